// Platform calls that need SDL but no window.
#include <SDL_filesystem.h>
#include <SDL_messagebox.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined(__unix__) && !defined(__ANDROID__)
#include <pwd.h>
#include <unistd.h>
#define VELVANE_XDG 1
#endif

#include "engine/Platform.h"

namespace engine {

#ifdef VELVANE_XDG
namespace {

// An environment value that names an absolute folder, or empty. The XDG
// rules say an empty or relative value is to be ignored.
std::string absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || v[0] != '/') return {};
    return v;
}

} // namespace

std::string userDataHome() {
    std::string base = absoluteEnv("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = absoluteEnv("HOME");
        if (home.empty()) {
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
        }
        // "/" as home would put the game's folder at the root: none then.
        if (home.empty() || home.find_first_not_of('/') == std::string::npos) return {};
        base = home + "/.local/share";
    }
    if (base.find_first_not_of('/') == std::string::npos) return {};
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}
#endif

std::string userDataFolder(const std::string& org, const std::string& app) {
#ifdef VELVANE_XDG
    // Our own lookup: SDL takes an empty XDG_DATA_HOME for a folder and
    // would create ORG/APP at the root of the file system.
    std::string base = userDataHome();
    if (base.empty() || org.empty() || app.empty()) return {};
    std::string dir = base + "/" + org + "/" + app + "/";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return dir;
#else
    char* dir = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!dir) return {};
    std::string out = dir;
    SDL_free(dir);
    return out;
#endif
}

void showAlert(const std::string& title, const std::string& message) {
    // Works before SDL is started; without a display it returns an error,
    // and the console line the caller printed is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

std::string programFolder() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

} // namespace engine
