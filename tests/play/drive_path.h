// Running velvane-drive from a test: the binary and a scratch folder are
// handed in by the build.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifndef VELVANE_DRIVE
#error "VELVANE_DRIVE must name the velvane-drive binary"
#endif

namespace drivetest {

// Writes `script` as NAME.vds, runs it with `options` and returns the exit
// status; the output goes to NAME.log. The runs have no ads (the house
// interstitial would take the first tap after a solve) unless `options`
// names another provider with --ads.
inline int runDrive(const std::string& name, const std::string& script, const std::string& options) {
    std::string dir = PLAY_DRIVE_OUT;
    std::system(("mkdir -p '" + dir + "'").c_str());
    std::string path = dir + "/" + name + ".vds";
    std::ofstream(path) << script;
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(VELVANE_DRIVE) + "' --ads none " + options +
                      " --out '" + dir + "' '" + path + "' > '" + dir + "/" + name + ".log' 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

inline std::string driveLog(const std::string& name) {
    std::ifstream in(std::string(PLAY_DRIVE_OUT) + "/" + name + ".log");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace drivetest
