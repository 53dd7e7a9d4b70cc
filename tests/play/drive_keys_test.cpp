// The game through the driver as a desktop player has it: a pack puzzle
// reached from the top screen and solved with the keyboard alone, and a game
// killed half-done that reopens as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "board/BBoard99.h"
#include "drive_path.h"

namespace {

std::string firstPackPuzzle() {
    std::ifstream in(std::string(VELVANE_CONTENT_DIR) + "/bank/BeginnerPack1.txt");
    std::string line;
    std::getline(in, line);
    return line.substr(0, 81);
}

std::string solutionOf(const std::string& puzzle) {
    unsigned char q[81];
    for (int i = 0; i < 81; ++i) q[i] = puzzle[i] >= '1' && puzzle[i] <= '9' ? puzzle[i] - '0' : 0;
    BBoard99 b;
    b.setQuest(q);
    b.checkCandPruDtm();
    return b.ansText();
}

std::string tabs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key tab\n";
    return s;
}

// Arrow keys from cell `from` to cell `to` (row 0 is the bottom row).
std::string arrows(int from, int to) {
    std::string s;
    for (int c = from % 9; c < to % 9; ++c) s += "key right\n";
    for (int c = from % 9; c > to % 9; --c) s += "key left\n";
    for (int r = from / 9; r < to / 9; ++r) s += "key up\n";
    for (int r = from / 9; r > to / 9; --r) s += "key down\n";
    return s;
}

// Cell-first entry of `digits[i]` into every blank cell i of `puzzle`,
// leaving the last `leave` blanks; the cursor starts in the centre.
std::string typeSolution(const std::string& puzzle, const std::string& digits, int leave = 0) {
    std::vector<int> blanks;
    for (int i = 0; i < 81; ++i)
        if (puzzle[i] < '1' || puzzle[i] > '9') blanks.push_back(i);
    std::string s = "key up\n";
    int at = 40;
    for (std::size_t k = 0; k + leave < blanks.size(); ++k) {
        s += arrows(at, blanks[k]);
        at = blanks[k];
        s += "key " + std::string(1, digits[blanks[k]]) + "\n";
    }
    return s;
}

}  // namespace

TEST(DriveKeys, APackPuzzleFromTheTopScreenWithTheKeyboardAlone) {
    std::string puzzle = firstPackPuzzle(), solution = solutionOf(puzzle);
    ASSERT_EQ(solution.size(), 81u);
    std::string script = "wait 1\n" + tabs(9) + "expect-focus Pack Questions\nkey enter\nwait 1\n" + tabs(3) +
                         "expect-focus BeginnerPack-1\nkey enter\nwait 1\n" + tabs(5) +
                         "expect-focus rect_white.png\nkey enter\nwait 1.5\n"
                         "expect-text BeginnerPack-1 #1\n" +
                         typeSolution(puzzle, solution) +
                         "expect-text Solved.\n"
                         "expect-store nGamePB-1 int 1\n"
                         "expect-store saveData string \"\"\n";
    EXPECT_EQ(drivetest::runDrive("keys_road", script, "--seed 3 --date 2025-01-15"), 0)
        << drivetest::driveLog("keys_road");
}

TEST(DriveKeys, AGameKilledHalfDoneReopensAsItWas) {
    std::string puzzle = firstPackPuzzle(), solution = solutionOf(puzzle);
    std::string store = std::string(PLAY_DRIVE_OUT) + "/killed.store";
    std::remove(store.c_str());
    std::string options = "--seed 3 --date 2025-01-15 --store '" + store + "'";
    // Half the blanks typed, one candidate cell, one undo; 7 s on the clock;
    // then the process is killed.
    std::string first = "open pack 0 0\nwait 1.5\n" + typeSolution(puzzle, solution, 15) +
                        "key ctrl+z\nkey m\nkey 1\nkey 2\nkey m\nwait 7\n"
                        "echo record:\nstore saveData string\ndie\n";
    int rc = drivetest::runDrive("killed_1", first, options);
    std::string log1 = drivetest::driveLog("killed_1");
    EXPECT_NE(rc, 0) << "the run ends by its kill";
    std::size_t at = log1.find("record:\n");
    ASSERT_NE(at, std::string::npos) << log1;
    std::string record = log1.substr(at + 8);
    ASSERT_NE(record.find("histPos="), std::string::npos) << record;
    std::string time = record.substr(record.find("\ntime=") + 6);
    time = time.substr(0, time.find('\n'));

    // Reopened: the same record, the same remaining cells and time; one
    // redo and one undo walk the same history and save the same record.
    std::string second = "open pack 0 0\nwait 1.5\nexpect-text #spc: 16/" + std::to_string(std::count_if(
                             puzzle.begin(), puzzle.end(), [](char c) { return c < '1' || c > '9'; })) +
                         // the clock runs on from the saved time through the 1.5 s
                         "\nexpect-text 0:0" + std::to_string(std::stoi(time) + 1) + "\nkey ctrl+y\nkey ctrl+z\necho record:\nstore saveData string\n";
    EXPECT_EQ(drivetest::runDrive("killed_2", second, options), 0) << drivetest::driveLog("killed_2");
    std::string log2 = drivetest::driveLog("killed_2");
    at = log2.find("record:\n");
    ASSERT_NE(at, std::string::npos) << log2;
    std::string again = log2.substr(at + 8);
    // Everything but the time (the clock ran on while the screen was open).
    auto withoutTime = [](std::string r) {
        std::size_t t = r.find("\ntime=");
        return t == std::string::npos ? r : r.erase(t, r.find('\n', t + 1) - t);
    };
    EXPECT_EQ(withoutTime(again.substr(0, again.find("\n\n"))), withoutTime(record.substr(0, record.find("\n\n"))));
}
