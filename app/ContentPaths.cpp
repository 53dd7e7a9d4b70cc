#include "app/ContentPaths.h"

#include <iterator>
#include <string>
#include <vector>

#include "app/Theme.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Platform.h"

namespace {

const char* const kSearchPaths[] = {"images", "screen", "sounds", "fonts"};

}  // namespace

void setContentPaths() {
    engine::Engine& e = engine::engine();
    // An installed game finds its content under its own prefix; a game run
    // from the build tree (and the tests) uses the tree's.
    e.files().setContentRoot(engine::installedContentFolder(engine::programFolder(), "velvane", VELVANE_CONTENT_DIR));
    e.files().setSearchPaths(std::vector<std::string>(std::begin(kSearchPaths), std::end(kSearchPaths)));
    e.audio().setSearchPaths(e.files().searchFolders());
    // The look the player chose, its pictures searched first.
    theme::apply();
}
