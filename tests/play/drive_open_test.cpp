// The driver's commands that open the puzzle screen as its callers do.
#include <gtest/gtest.h>

#include <string>

#include "drive_path.h"

using drivetest::driveLog;

namespace {

// The name becomes both the script file and the log file, so each run needs its own or it
// overwrites an earlier log. The tests below tell three exit statuses apart: 0 when the script
// passes, 1 when an expectation or a play command fails, 2 when a line cannot be accepted.
int runDrive(const std::string& name, const std::string& script) {
    return drivetest::runDrive(name, script, "--seed 3 --date 2025-01-15");
}

std::string logOf(const std::string& name) { return driveLog(name); }

}  // namespace

TEST(DriveOpen, PackQuestionSolvedOpensTheNext) {
    // The record has one character per question, 100 in all: the solved first question reads 0,
    // the second is marked = and the other 98 stay dashes.
    std::string rec = "0=" + std::string(98, '-');
    // The script counts questions from 0 and the titles count from 1, so "open pack 0 0" shows #1.
    // After the tap, the title and the stored index must both have moved on by one.
    EXPECT_EQ(runDrive("open_pack", "open pack 0 0\n"
                                    "wait 1.2\n"
                                    "expect-text BeginnerPack-1 #1\n"
                                    "expect-store saveData string \"\"\n"
                                    "play solve\n"
                                    "expect-text Solved.\n"
                                    "expect-store recBeginnerPack1 string " + rec + "\n"
                                    "expect-store nGamePB-1 int 1\n"
                                    "expect-store nSolved int 1\n"
                                    "wait 1.2\n"
                                    "tap 530 620\n"
                                    "expect-text BeginnerPack-1 #2\n"
                                    "expect-store qixBeginnerPack1 int 1\n"),
              0)
        << logOf("open_pack");
}

TEST(DriveOpen, DailyQuestionTenReturnsToTheScreenBelow) {
    // Index 9 is the last of the ten places in recDaily, so the solve changes only the tenth
    // character. The same tap that opened the next pack question here has none to go to, and the
    // title must vanish.
    EXPECT_EQ(runDrive("open_daily", "open daily 9\n"
                                     "wait 1.2\n"
                                     "expect-text DailyQuestion #10\n"
                                     "expect-store recDaily string ----------\n"
                                     "play solve\n"
                                     "expect-text good job !!!\n"
                                     "expect-store recDaily string ---------0\n"
                                     "wait 1.2\n"
                                     "tap 530 620\n"
                                     "wait 0.2\n"
                                     "expect-no-text DailyQuestion #10\n"),
              0)
        << logOf("open_daily");
}

// play solve right after open waits for the board to take taps (its taps
// fell in the opening flip), and fails when the board does not take them.
TEST(DriveOpen, PlaySolveWaitsForTheBoardAndFailsWhenItStaysUnsolved) {
    EXPECT_EQ(runDrive("solve_at_once", "open pack 0 0\nplay solve\nexpect-text Solved.\n"), 0)
        << logOf("solve_at_once");
    // The wait lets the opening flip finish, so it is the pause alone that keeps the taps from the
    // board.
    EXPECT_EQ(runDrive("solve_paused", "open pack 0 0\nwait 1.5\nkey p\nplay solve\n"), 1) << logOf("solve_paused");
    // Status 1 is shared by every failed expectation, so the log must also name this failure.
    EXPECT_NE(logOf("solve_paused").find("play solve: the puzzle is not solved after the taps"), std::string::npos)
        << logOf("solve_paused");
}

TEST(DriveOpen, OutOfRangeIsAScriptError) {
    struct { const char* name; const char* line; } cases[] = {
        {"bad_pack", "open pack 100 0\n"},  {"bad_question", "open pack 0 100\n"},
        {"bad_random", "open random 6\n"},  {"bad_daily", "open daily 10\n"},
        {"neg_pack", "open pack -1 0\n"},
    };
    for (auto c : cases) EXPECT_EQ(runDrive(c.name, c.line), 2) << c.name << ": " << logOf(c.name);
    // A well-formed line whose value does not match ends in 1, which keeps a failed check distinct
    // from the script errors above.
    EXPECT_EQ(runDrive("store_mismatch", "expect-store nCoin int 999\n"), 1);
}
