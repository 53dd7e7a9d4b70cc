// Platform calls of the browser build that need no canvas.
#include <emscripten.h>

#include "engine/Platform.h"

namespace engine {

// The browser keeps the player's data in its own storage (see Store.h); there
// is no data folder.
std::string userDataFolder(const std::string&, const std::string&) { return {}; }
std::string programFolder() { return {}; } // the page's files are at fixed places

void showAlert(const std::string& title, const std::string& message) {
    std::string text = title + "\n\n" + message;
    EM_ASM({ window.alert(UTF8ToString($0)); }, text.c_str());
}

} // namespace engine
