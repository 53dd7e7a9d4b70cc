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

TEST(DriveKeys, PuzzlesInOutAndInAgain) {
    std::string puzzle = firstPackPuzzle();
    std::string zeros = puzzle;
    for (char& c : zeros)
        if (c == '.') c = '0';
    std::string lines;
    for (int r = 0; r < 9; ++r) lines += puzzle.substr(9 * r, 9) + "\\n";
    const long blanks = std::count(puzzle.begin(), puzzle.end(), '.');
    // In from the top screen (nine lines of digits and zeros), out with
    // Ctrl+C, in again from the random screen: the same puzzle each time.
    std::string script = "wait 1\nclipboard " + lines + "\nkey ctrl+v\nwait 1.5\n"
                         "expect-text Custom\n"
                         "key ctrl+c\nexpect-clipboard " + puzzle + "\n"
                         // Left half-done, it continues the same way up.
                         "play solve 20\nkey back\nwait 1\ntap 400 322\nwait 1.5\n"
                         "expect-text Custom\nexpect-text #spc: 20/" + std::to_string(blanks) + "\n"
                         "key ctrl+c\nexpect-clipboard " + puzzle + "\n"
                         "key back\nwait 1\n"
                         "tap 400 550\nwait 1\nexpect-text Random\n"
                         "clipboard " + zeros + "\nkey ctrl+v\nwait 1.5\nexpect-text Custom\n"
                         "key ctrl+c\nexpect-clipboard " + puzzle + "\n"
                         // Solved, it counts for its own set only.
                         "play solve\nexpect-text Solved.\n"
                         "expect-store nGameRC int 1\n"
                         "expect-store nGamePB-1 int 0\n"
                         "expect-store rank int 25\n"
                         "expect-store dcCleared bool false\n";
    EXPECT_EQ(drivetest::runDrive("paste_road", script, "--seed 3 --date 2025-01-15"), 0)
        << drivetest::driveLog("paste_road");
}

TEST(DriveKeys, RefusedPuzzlesSayWhyAndChangeNothing) {
    std::string puzzle = firstPackPuzzle();
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"bad_length", puzzle.substr(3), "A puzzle is 81 cells:\\nthe digits 1-9, and . or 0 for a blank cell."},
        {"no_solution", "12345678.........9" + std::string(63, '.'), "This puzzle has no solution."},
        {"many_solutions", "1" + std::string(80, '.'), "This puzzle has more than one solution."},
        {"repeated_clue", "11" + std::string(79, '.'), "The clues repeat a digit\\nin a row, a column or a block."},
    };
    for (const Case& c : cases) {
        std::string script = std::string("wait 1\nclipboard ") + c.text + "\nkey ctrl+v\nwait 1.5\n" +
                             "expect-text " + c.message + "\n"
                             "expect-no-text Custom\n"
                             "expect-store saveData string \"\"\n"
                             "key enter\n"  // nothing focused: Enter answers the box's only button
                             "expect-no-text " + c.message + "\n"
                             "key ctrl+v\nwait 1.5\nexpect-text " + c.message + "\n"
                             "key tab\nexpect-focus button:OK\nkey enter\n"
                             "expect-no-text " + c.message + "\n"
                             "expect-text Velvane Sudoku\n";
        EXPECT_EQ(drivetest::runDrive(c.name, script, "--seed 3 --date 2025-01-15"), 0)
            << c.name << "\n" << drivetest::driveLog(c.name);
    }
}
