// velvane-engine daily YYYY-MM-DD, run as a process.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "puzzles/DailyQuestions.h"

namespace {

// The status is the exit code, or -1 when the process could not be started or did not exit
// normally. Only standard output is kept.
struct CliRun {
    int status;
    std::string out;
};

// The arguments go to the shell unquoted, so a blank separates two arguments and an empty string
// adds none. The refusal test relies on both.
CliRun run(const std::string& args) {
    const std::string cmd = std::string(VELVANE_ENGINE_CLI) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    CliRun r{-1, ""};
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Only text ended by a newline counts as a line; an unfinished tail is dropped. Ten lines
// therefore means ten line breaks.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    size_t start = 0, nl;
    while ((nl = text.find('\n', start)) != std::string::npos) {
        v.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return v;
}

TEST(DailyCommand, TenPuzzlesOfTheDateFromItsSeed) {
    const CliRun r = run("daily 2024-01-15");
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> got = lines(r.out);
    ASSERT_EQ(got.size(), 10u);
    // The seed of 15 January 2024 is 752974: the first question is the first
    // Beginner-band puzzle that seed gives.
    const CliRun gen = run("gen 752974 30 0 100 1");
    ASSERT_EQ(gen.status, 0);
    // One character per cell makes 81, so whatever follows the puzzle on that line is left out of
    // the comparison.
    EXPECT_EQ(gen.out.substr(0, 81), got[0]);
    std::vector<std::string> inProcess(10);
    fillDailyQuestions(inProcess, 752974);
    EXPECT_EQ(got, inProcess);
    EXPECT_EQ(run("daily 2024-01-15").out, r.out);
    EXPECT_NE(run("daily 2024-01-16").out, r.out);
}

// 2024 is a leap year, so 29 February passes there and fails in 2023. A refusal must exit with 2
// and print nothing on standard output.
TEST(DailyCommand, RefusesWhatIsNotACalendarDate) {
    EXPECT_EQ(run("daily 2024-02-29").status, 0);
    for (const char* bad : {"", "2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-1-15", "15.01.2024",
                            "2024-01-15 2024-01-16"}) {
        const CliRun r = run(std::string("daily ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "") << bad;
    }
}

}  // namespace
