// velvane-drive as a program: script errors, options, output forms, the
// store round trip and the interactive mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "child_output.h"

namespace {

// The game's version, from CMake as app/Version.h has it.
constexpr const char kVersion[] = VELVANE_VERSION;

struct Result {
    int status = -1;
    std::string out, err;
};

// One scratch folder per test run, removed when the program ends.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        // mkdtemp writes the final name into this array, so it has to be writable. If it fails,
        // the shared /tmp takes its place.
        char tmpl[] = "/tmp/drive-test-XXXXXX";
        path = mkdtemp(tmpl) ? tmpl : "/tmp";
    }
    ~ScratchDir() {
        // The fallback folder holds other programs' files, so only a folder made here is removed.
        if (path != "/tmp") std::filesystem::remove_all(path);
    }
};

std::string tempPath(const std::string& name) {
    static ScratchDir dir;
    return dir.path + "/" + name;
}

// Runs the tool on `script` (written to a file) with `options`.
Result drive(const std::string& script, const std::string& options = "") {
    // The counter gives each run its own script, .out and .err files, so several runs in one test
    // do not overwrite each other.
    static int n = 0;
    std::string file = tempPath("script" + std::to_string(++n) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the tool starts.
    std::ofstream(file) << script;
    std::string out = file + ".out", err = file + ".err";
    // The shell splits options at its spaces, which is how one string carries several arguments.
    // The two dummy drivers let SDL run without a screen or sound device.
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + VELVANE_DRIVE + " " + options + " " +
                      file + " >" + out + " 2>" + err;
    Result r;
    int rc = std::system(cmd.c_str());
    // A tool killed by a signal has no exit code and gives -1, which cannot be mistaken for a real
    // status of 0 to 255.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::stringstream o, e;
    o << std::ifstream(out).rdbuf();
    e << std::ifstream(err).rdbuf();
    r.out = o.str();
    r.err = e.str();
    return r;
}

TEST(Drive, LinesNotUnderstoodStopWithStatusTwoAndTheirNumber) {
    struct Case {
        const char* line;
    } cases[] = {
        {"fly 10 10"},        {"tap 10"},           {"tap a 10"},         {"tap 1 2 3"},
        {"key home"},         {"store nCoin float"}, {"frames 1.5"},      {"echo"},
        {"wait"},             {"set nCoin int 5"},  // after another command
        {"swipe 1 2 3"},      {"hold 1 2"},
        // Numbers out of their range, or beyond int32.
        {"play solve -5"},    {"open pack 4294967296 0"}, {"open pack -1 0"}, {"wait 1e300"},
        {"wait -1"},          {"frames -1"},        {"tap 1e7 10"},       {"open random 0"},
        {"open daily 10"},    {"hold 1 2 2000000"}, {"web-settle 601"},   {"frames 99999999999999999999"},
    };
    for (const Case& c : cases) {
        Result r = drive(std::string("echo first\n\n# a comment\n") + c.line + "\necho after\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.err.find("line 4"), std::string::npos) << c.line << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.line << ": nothing runs when a line is not understood";
    }
}

// What does not exist is refused like a line not understood (exit 2, its
// line number), and an echoed control byte stays on its one line.
TEST(Drive, MissingPackOrQuestionStopsWithStatusTwo) {
    for (const char* line : {"open pack 100000 0", "open pack 0 100000"}) {
        Result r = drive(std::string("echo first\n") + line + "\necho after\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.out, "first\n");
        EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    }
    Result r = drive("tap 1\x1b[2J\xff 2\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("\\x1B[2J\\xFF"), std::string::npos) << r.err;
}

TEST(Drive, HelpPrintsUsageAndCommandsWithStatusZero) {
    Result r = drive("", "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: velvane-drive", 0), 0u) << r.out;
    for (const char* c : {"  tap X Y", "  wait SECONDS", "  play solve [LEAVE]"}) EXPECT_NE(r.out.find(c), std::string::npos) << c;
    EXPECT_EQ(r.err, "");
}

// SIGTERM or SIGINT while the driver is inside a script that cannot end by
// itself before the signal: a file of waits longer than any test (6 x 10^9
// frames), or a pipe that stays open. The test sends the signal once the
// driver's output shows it got there. It ends with status 128 + the signal
// and the store closed (its log folded in and its lock free).
TEST(Drive, EndsOnSigtermOrSigintWithTheStoreClosed) {
    std::string waits = "set nCoin int 40\necho inside\n";
    for (int i = 0; i < 100; ++i) waits += "wait 1000000\n";
    const std::string script = tempPath("long.txt");
    std::ofstream(script) << waits;
    for (int sig : {SIGTERM, SIGINT}) {
        for (bool interactive : {false, true}) {
            SCOPED_TRACE(std::to_string(sig) + (interactive ? " reading a pipe" : " in a long wait"));
            const std::string store = tempPath("signal" + std::to_string(sig) + (interactive ? "i" : "w") + ".db");
            const std::string err = store + ".err";
            int in[2], out[2];
            ASSERT_EQ(pipe(in), 0);
            ASSERT_EQ(pipe(out), 0);
            pid_t pid = fork();
            if (pid == 0) {
                close(in[1]);
                close(out[0]);
                dup2(in[0], 0);
                dup2(out[1], 1);
                int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(errFd, 2);
                setenv("SDL_VIDEODRIVER", "dummy", 1);
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                execl(VELVANE_DRIVE, VELVANE_DRIVE, "--store", store.c_str(), interactive ? "-" : script.c_str(),
                      (char*)nullptr);
                _exit(98);
            }
            close(in[0]);
            close(out[1]);
            std::string line;
            if (interactive) {
                const std::string first = "set nCoin int 40\nstore nCoin int\n";
                ASSERT_EQ(write(in[1], first.data(), first.size()), (ssize_t)first.size());
                // Its answer printed: the driver goes back to a pipe that stays open.
                EXPECT_TRUE(readChildLine(out[0], &line));
                EXPECT_EQ(line, "42");
            } else {
                EXPECT_TRUE(readChildLine(out[0], &line));
                EXPECT_EQ(line, "inside");
            }
            kill(pid, sig);
            // The pipe closes when the driver ends; a minute without that is a hang.
            pollfd p{out[0], POLLIN, 0};
            const bool ended = poll(&p, 1, 60000) == 1 && !readChildLine(out[0], &line);
            if (!ended) kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            close(in[1]);
            close(out[0]);
            ASSERT_TRUE(ended) << "still running a minute after the signal";
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
            std::stringstream said;
            said << std::ifstream(err).rdbuf();
            EXPECT_NE(said.str().find(sig == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT"), std::string::npos)
                << said.str();
            EXPECT_FALSE(std::filesystem::exists(store + "-wal")) << "the store was not closed";
            int lock = open((store + ".lock").c_str(), O_RDONLY);
            ASSERT_GE(lock, 0);
            EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
            close(lock);
            // The 40 coins set, and the login bonus of the first start.
            EXPECT_EQ(drive("store nCoin int\n", "--store " + store).out, "42\n");
        }
    }
}

TEST(Drive, BadOptionsStopWithStatusTwo) {
    // The dates are well formed but do not exist: February never has 30 days and 2023 is no leap
    // year. 24:00:00 is one second past the last valid time.
    for (const char* opt : {"--date 2025-02-30", "--date 2023-02-29", "--time 24:00:00", "--lang fr", "--seed x",
                            "--frobnicate"}) {
        Result r = drive("echo x\n", opt);
        EXPECT_EQ(r.status, 2) << opt;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << opt;
    }
}

TEST(Drive, ExpectationsFailWithStatusOne) {
    Result ok = drive(std::string("expect-text version ") + kVersion + "\nexpect-no-text version 9\necho fine\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, "fine\n");
    Result bad = drive("echo before\nexpect-text No such text\necho after\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "before\n");
    EXPECT_NE(bad.err.find("line 2"), std::string::npos);
    EXPECT_NE(bad.err.find("No such text"), std::string::npos);
    EXPECT_EQ(drive(std::string("expect-no-text version ") + kVersion + "\n").status, 1);
}

TEST(Drive, SetThenStoreRoundTripsEveryTypeWithEscapes) {
    Result r = drive(
        "set nCoin int 42\n"
        "set FallNumber bool false\n"
        "set UserName string two\\nlines \\\\ \\\"q\\\"\n"
        "set lastDay string \"\"\n"
        "store nCoin int\n"
        "store FallNumber bool\n"
        "store UserName string\n"
        "store rank int\n"       // missing: the key's default
        "store bestSecRB int\n"  // a family key's default
        "store langJpn int\n"
        "echo a\\nb\n"
        "echo \"\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // 44: the 42 set, and the login bonus of 2, as lastDay "" is not the
    // driver's day (2025/01/15 unless --date says otherwise).
    std::regex expect("44\nfalse\ntwo\nlines \\\\ \"q\"\n25\n-1\n0\na\nb\n\n");
    EXPECT_TRUE(std::regex_match(r.out, expect)) << r.out;
}

TEST(Drive, DumpListsVisibleNodesInDrawingOrder) {
    Result r = drive("dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line, first;
    std::getline(in, first);
    EXPECT_EQ(first, "node x=0.00 y=0.00 w=800.00 h=1400.00");
    std::regex lineForm(R"((node|layer|sprite|label|button|toggle|drawnode|particles|scrollview|textbox) x=-?\d+\.\d\d y=-?\d+\.\d\d w=\d+\.\d\d h=\d+\.\d\d( text="([^"\\]|\\.)*")?( image=\S+)?( color=\d+,\d+,\d+,\d+)?( enabled=[01])?)");
    bool background = false, version = false;
    int n = 1;
    while (std::getline(in, line)) {
        ++n;
        EXPECT_TRUE(std::regex_match(line, lineForm)) << line;
        if (line == "layer x=0.00 y=0.00 w=800.00 h=1400.00 color=220,237,200,255") background = true;
        if (line.find(std::string("text=\"version ") + kVersion + "\"") != std::string::npos) {
            version = true;
            EXPECT_TRUE(background) << "drawn after the background";
        }
    }
    EXPECT_TRUE(background);
    EXPECT_TRUE(version);
    EXPECT_GT(n, 3);
}

TEST(Drive, StoreFileKeepsItsValuesAcrossRunsAndDateIsTheGames) {
    std::string store = tempPath("kept.db");
    Result a = drive("store nStart int\nstore lastDay string\n", "--store " + store + " --date 2024-02-29 --time 23:59:00");
    ASSERT_EQ(a.status, 0) << a.err;
    // The first run on a new file counts one start. The day comes from --date, but is stored with
    // slashes instead of dashes.
    EXPECT_EQ(a.out, "1\n2024/02/29\n");
    // This run reads the file that the first one left, so the count goes from 1 to 2.
    Result b = drive("store nStart int\n", "--store " + store);
    EXPECT_EQ(b.out, "2\n");
    // Without --store each run starts fresh.
    EXPECT_EQ(drive("store nStart int\n").out, "1\n");
    EXPECT_EQ(drive("store nStart int\n").out, "1\n");
}

TEST(Drive, ShotsWriteDesignSizePngs) {
    std::string dir = tempPath("");
    // The shot's name is the rest of the line, space included, and becomes the file name with .png
    // added.
    Result r = drive("shot first screen\n", "--out " + dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream png(dir + "/first screen.png", std::ios::binary);
    ASSERT_TRUE(png.good());
    unsigned char h[24];
    png.read(reinterpret_cast<char*>(h), 24);
    EXPECT_EQ(h[1], 'P');
    // A PNG keeps its width and height as big-endian 32-bit numbers at bytes 16 and 20, after the
    // 8-byte signature and the header chunk's length and type. The 24 bytes read end just after
    // the height.
    auto be32 = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    EXPECT_EQ(be32(16), 800);
    EXPECT_EQ(be32(20), 1400);
}

TEST(Drive, InteractiveModeAnswersEachLineAsItArrives) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // The child must not keep the write end of its own input, or closing the parent's end
        // would never show it an end of file.
        close(toChild[1]);
        close(fromChild[0]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(VELVANE_DRIVE, VELVANE_DRIVE, "-", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and static destructors of the
        // forked test program, which would otherwise run a second time in the child.
        _exit(127);
    }
    close(toChild[0]);
    // While the parent held this write end open, hear() could never get an end of file after the
    // tool exits.
    close(fromChild[1]);
    FILE* in = fdopen(fromChild[0], "r");
    auto say = [&](const std::string& s) { ASSERT_EQ(write(toChild[1], s.data(), s.size()), static_cast<ssize_t>(s.size())); };
    // fgets blocks until a full line or the end of the output, so a tool that kept its answers
    // buffered would hang the test here.
    auto hear = [&] {
        char buf[512];
        return fgets(buf, sizeof buf, in) ? std::string(buf) : std::string("<eof>");
    };
    // Each answer comes while the tool still waits for more input.
    say("echo one\n");
    EXPECT_EQ(hear(), "one\n");
    say("store nStart int\n");
    EXPECT_EQ(hear(), "1\n");
    // A tap prints nothing, so the next answer heard has to be that of the echo.
    say("tap 400 700\necho two\n");
    EXPECT_EQ(hear(), "two\n");
    say("bogus\n");
    close(toChild[1]);
    EXPECT_EQ(hear(), "<eof>");
    int st = 0;
    // Collects the finished child and its status. Here the bad line ends the tool with 2 only when
    // it is reached, after the earlier lines have run and answered.
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 2);
    fclose(in);
}

} // namespace
