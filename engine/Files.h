// Resource lookup: a content root and search folders under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    // The folder the search paths are relative to (the game's content/).
    void setContentRoot(const std::string& dir) {
        root_ = dir;
        ++version_;
    }
    const std::string& contentRoot() const { return root_; }
    // Folders searched in order, relative to the content root unless absolute.
    void setSearchPaths(const std::vector<std::string>& folders) {
        paths_ = folders;
        ++version_;
    }
    // Changes with every change of the root or the search paths, so lookups
    // may be cached.
    uint64_t version() const { return version_; }
    const std::vector<std::string>& searchPaths() const { return paths_; }
    // The search folders as full paths.
    std::vector<std::string> searchFolders() const;
    // Full path of `file`: an absolute path that exists as it is; otherwise
    // the first search folder holding it, then the content root. Empty when
    // absent.
    std::string fullPathFor(const std::string& file) const;
    static bool exists(const std::string& path);

private:
    std::string root_;
    std::vector<std::string> paths_;
    uint64_t version_ = 0;
};

} // namespace engine
