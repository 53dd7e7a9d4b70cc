// Runs velvane-engine as a separate process with arguments and standard input.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef VELVANE_ENGINE_PATH
#error "VELVANE_ENGINE_PATH must name the velvane-engine binary"
#endif

struct ProcResult {
    std::string out, err;
    int status = -1;
};

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Inside single quotes the shell takes every character literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// Blocks until the process ends. Its three streams go through temporary files, which are removed
// once both outputs have been read.
inline ProcResult engine(const std::vector<std::string>& args, const std::string& input = "") {
    static int n = 0;  // one counter for the whole test program: names never repeat
    const std::string base = ::testing::TempDir() + "velvane_engine_" + std::to_string(getpid()) + "_" + std::to_string(n++);
    {
        // The inner scope closes the file, so the input is fully written before the shell opens
        // it.
        std::ofstream in(base + ".in", std::ios::binary);
        in << input;
    }
    std::string cmd = quote(VELVANE_ENGINE_PATH);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " < " + quote(base + ".in") + " > " + quote(base + ".out") + " 2> " + quote(base + ".err");
    const int raw = std::system(cmd.c_str());
    ProcResult r;
    // std::system returns a wait status, not an exit code: exit 2 has to be unpacked before a test
    // can compare it with 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    for (const char* ext : {".in", ".out", ".err"}) std::remove((base + ext).c_str());
    return r;
}

