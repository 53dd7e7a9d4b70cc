// Where an installed program finds its content: PREFIX/bin beside
// PREFIX/share/APP/content, else the built-in folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/Platform.h"

namespace fs = std::filesystem;

TEST(InstallPaths, ContentBesideTheProgramsPrefixElseTheBuiltInFolder) {
    fs::path root = fs::temp_directory_path() / ("velvane-prefix-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share/velvane/content/fonts");
    fs::create_directories(root / "other/share/velvane/content"); // no fonts: not content
    fs::create_directories(root / "other/bin");
    const std::string builtIn = "/src/content";
    struct Case {
        std::string programDir, want;
    } cases[] = {
        {(root / "bin").string() + "/", (root / "share/velvane/content").string()},
        {(root / "bin").string(), (root / "share/velvane/content").string()},
        {(root / "other/bin").string() + "/", builtIn},
        {root.string() + "/", builtIn},  // not a bin folder (a build tree)
        {"", builtIn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::installedContentFolder(c.programDir, "velvane", builtIn), c.want) << c.programDir;
    fs::remove_all(root);
}
