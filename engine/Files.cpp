/*
 * Resolves resource names to paths by probing the file system on each call, joining the content
 * root, search folder and file name in turn.
 */
#include "engine/Files.h"

#include <sys/stat.h>

namespace engine {

bool Files::exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An absolute second part replaces the first, which is how an absolute search folder escapes the
// content root.
static std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (!b.empty() && b[0] == '/') return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

std::vector<std::string> Files::searchFolders() const {
    std::vector<std::string> out;
    for (const auto& p : paths_) out.push_back(join(root_, p));
    return out;
}

std::string Files::fullPathFor(const std::string& file) const {
    if (file.empty()) return {};
    if (file[0] == '/') return exists(file) ? file : std::string();
    for (const auto& p : paths_) {
        std::string full = join(join(root_, p), file);
        if (exists(full)) return full;
    }
    if (!root_.empty()) {
        std::string full = join(root_, file);
        if (exists(full)) return full;
    }
    // Last resort: the name as given, relative to the working directory.
    return exists(file) ? file : std::string();
}

} // namespace engine
