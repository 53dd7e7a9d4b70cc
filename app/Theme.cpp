/*
 * Decides between the light and dark look and applies it through two engine settings, the file
 * search folders and the colour map. g_dark remembers the look last applied, which darkOn()
 * reports.
 */
#include "app/Theme.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Keys.h"
#include "app/Palette.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Platform.h"

namespace theme {

namespace {

bool g_dark = false;

engine::Color4B mapDark(engine::Color4B c, engine::Paint p) { return darkColor(c, p); }

} // namespace

bool darkFor(int32_t choice) {
    if (choice == kDark) return true;
    if (choice == kLight) return false;
    return engine::engine().platform().prefersDark();
}

bool darkOn() { return g_dark; }

void apply() {
    bool dark = darkFor(keys::Theme.get());
    engine::Files& files = engine::engine().files();
    std::vector<std::string> paths = files.searchPaths();
    // Taking the dark folders out first keeps repeated calls from piling up duplicates, and leaves
    // the light look without them.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [](const std::string& s) { return s == kDarkImages || s == kDarkScreens; }),
                paths.end());
    if (dark) paths.insert(paths.begin(), {kDarkImages, kDarkScreens});
    if (dark != g_dark || paths != files.searchPaths()) files.setSearchPaths(paths);
    engine::setColorMap(dark ? &mapDark : nullptr);
    g_dark = dark;
}

} // namespace theme
