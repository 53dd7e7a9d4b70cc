// Progress kept per puzzle through the driver, as a player meets it: several
// puzzles left half-done, the game killed, then started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "drive_path.h"

namespace {

// The value of `key=` in a saved record.
std::string field(const std::string& record, const std::string& key) {
    std::size_t at = record.find(key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 1;
    return record.substr(at, record.find('\n', at) - at);
}

// The clock's text for s seconds (under an hour), as the puzzle screen shows it.
std::string clockText(int s) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

struct Left {
    const char* open;   // the driver line that opens the puzzle
    const char* key;    // its record
    const char* title;  // the puzzle screen's title
    int blanksLeft;     // the blanks `play solve` leaves
};

}  // namespace

// Two pack questions and a daily question each left half-done, a random game
// played in between, the last pack question on show when the game is killed.
// Started again, "Continue" opens that last one; then each, reopened the way
// its screen opens it, shows its own board and clock.
TEST(DriveProgress, EveryPuzzleLeftHalfDoneResumesAfterAKillAndContinueOpensTheLast) {
    const Left left[] = {
        {"open pack 0 0", "progressBeginnerPack1-0", "BeginnerPack-1 #1", 30},
        {"open daily 0", "progressDaily-0", "DailyQuestion #1", 28},
        {"open random 1", "progressRandom", "Random Beginner", 26},
        {"open pack 0 1", "progressBeginnerPack1-1", "BeginnerPack-1 #2", 24},
    };
    const std::string store = std::string(PLAY_DRIVE_OUT) + "/progress.store";
    for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::remove((store + suffix).c_str());
    const std::string options = "--seed 3 --date 2025-01-15 --store '" + store + "'";

    // Different times on the clocks: each puzzle stays open a few seconds
    // longer than the one before; the last is on show when the game dies.
    std::string first = "wait 1\nexpect-no-text Continue\n";
    int wait = 3;
    for (const Left& l : left) {
        first += std::string(l.open) + "\nwait 1.5\nplay solve " + std::to_string(l.blanksLeft) + "\nwait " +
                 std::to_string(wait) + "\n";
        wait += 4;
        if (&l != &left[3]) first += "key back\nwait 1\n";
    }
    for (const Left& l : left) first += std::string("echo @") + l.key + "\nstore " + l.key + " string\n";
    first += "echo @order\nstore progressOrder string\ndie\n";
    EXPECT_NE(drivetest::runDrive("progress_1", first, options), 0) << "the run ends by its kill";
    const std::string log1 = drivetest::driveLog("progress_1");

    std::map<std::string, std::string> records;
    for (const Left& l : left) {
        std::size_t at = log1.find(std::string("@") + l.key + "\n");
        ASSERT_NE(at, std::string::npos) << log1;
        at = log1.find('\n', at) + 1;
        records[l.key] = log1.substr(at, log1.find("\n\n", at) - at + 1);
        ASSERT_NE(field(records[l.key], "time"), "") << l.key << ":\n" << records[l.key];
    }
    EXPECT_NE(log1.find("@order\nprogressBeginnerPack1-1 progressRandom progressDaily-0 progressBeginnerPack1-0\n"),
              std::string::npos)
        << log1;

    // What a puzzle shows when it opens on its record: its title, the blanks
    // left of its own board, its clock run on 1 s through the flip.
    auto shows = [&](const Left& l) {
        const std::string& r = records[l.key];
        std::string cell0 = field(r, "cell0");
        int blanks = (int)std::count(cell0.begin(), cell0.end(), '0');
        return std::string("wait 1.5\nexpect-text ") + l.title + "\nexpect-text #spc: " + std::to_string(l.blanksLeft) +
               "/" + std::to_string(blanks) + "\nexpect-text " + clockText(std::stoi(field(r, "time")) + 1) + "\n";
    };
    // Nothing is moved: each record is still the one the first run left.
    auto keepsItsRecord = [](const Left& l) {
        return std::string("echo @") + l.key + "\nstore " + l.key + " string\nkey back\nwait 1\n";
    };
    std::string second = "wait 1\nexpect-text Continue\ntap 400 322\n" + shows(left[3]) + keepsItsRecord(left[3]);
    for (int k = 0; k < 3; ++k) second += std::string(left[k].open) + "\n" + shows(left[k]) + keepsItsRecord(left[k]);
    EXPECT_EQ(drivetest::runDrive("progress_2", second, options), 0) << drivetest::driveLog("progress_2");
    const std::string log2 = drivetest::driveLog("progress_2");
    for (const Left& l : left) {
        std::size_t at = log2.find(std::string("@") + l.key + "\n");
        ASSERT_NE(at, std::string::npos) << log2;
        at = log2.find('\n', at) + 1;
        EXPECT_EQ(log2.substr(at, log2.find("\n\n", at) - at + 1), records[l.key]) << l.key;
    }

    // The next day: the daily question's record goes with yesterday's set,
    // the others stay for Continue, in the order the second run opened them;
    // the language switch turns its caption into Japanese.
    const std::string third = "wait 1\nopen daily 0\nwait 1.5\nexpect-store progressDaily-0 string \"\"\nkey back\n"
                              "wait 1\nexpect-text Continue\nexpect-store progressOrder string "
                              "progressRandom progressBeginnerPack1-0 progressBeginnerPack1-1\n"
                              "tap 400 1360\nexpect-text 続きから\n";
    EXPECT_EQ(drivetest::runDrive("progress_3", third, "--seed 3 --date 2025-01-16 --store '" + store + "'"), 0)
        << drivetest::driveLog("progress_3");
}
