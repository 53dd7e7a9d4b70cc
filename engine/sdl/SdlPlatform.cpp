// Platform calls that need SDL but no window.
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "engine/Platform.h"

namespace engine {

std::string userDataFolder(const std::string& org, const std::string& app) {
    char* dir = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!dir) return {};
    std::string out = dir;
    SDL_free(dir);
    return out;
}

} // namespace engine
