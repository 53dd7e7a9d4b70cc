// The hint command in the real game through velvane-drive: `board` puts a
// player's position on a pack question, the hint button and the panel's
// arrows are tapped, and the texts and the stored coins are checked. Also
// what `board` refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "drive_path.h"
#include "hint_positions.h"

namespace {

const hinttest::HintPosition& locked() { return hinttest::kPositions[3]; }  // HardPack-1 #1

std::string prelude() {
    return std::string("open pack 6 0\nwait 1.5\nboard ") + locked().digits + " " + locked().cands +
           "\n";
}

}  // namespace

TEST(HintDrive, ALockedCandidatesHintThroughTheRealGame) {
    ASSERT_EQ(std::string(locked().name), "Locked Candidates");
    const std::string en = prelude() +
                           "store nCoin int\n"
                           "tap 53.33 187.5\n"
                           "expect-text There is a \\\"Locked Candidates\\\" in a place highlighted with light green.\n"
                           "expect-text 1/4\n"
                           "store nCoin int\n"
                           "tap 563.33 295\ntap 563.33 295\ntap 563.33 295\n"
                           "expect-text Locked candidate digits have been deleted.\n"
                           "expect-text 4/4\n"
                           "tap 736.67 295\n"
                           "expect-no-text 4/4\n";
    ASSERT_EQ(drivetest::runDrive("hint_en", en, "--lang en"), 0) << drivetest::driveLog("hint_en");
    // The two balances the script printed: one coin less, stored while the panel is up.
    std::istringstream log(drivetest::driveLog("hint_en"));
    std::vector<int> coins;
    for (std::string line; std::getline(log, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) coins.push_back(std::stoi(line));
    ASSERT_EQ(coins.size(), 2u) << drivetest::driveLog("hint_en");
    EXPECT_EQ(coins[1], coins[0] - 1);
    const std::string ja = prelude() +
                           "tap 53.33 187.5\n"
                           "expect-text 薄緑で強調された箇所の数字から「ロックされた候補」があります。\n"
                           "tap 563.33 295\n"
                           "expect-text 強調された数字が他の候補数字をロックしています。\n";
    EXPECT_EQ(drivetest::runDrive("hint_ja", ja, "--lang ja"), 0) << drivetest::driveLog("hint_ja");
}

TEST(HintDrive, BoardKeepsTheCluesAndReadsOnlyWellFormedCandidates) {
    std::string changed = locked().digits;
    changed[2] = changed[2] == '8' ? '7' : '8';  // cell 2 holds the clue 8
    EXPECT_EQ(drivetest::runDrive("board_clue", "open pack 6 0\nwait 1.5\nboard " + changed + "\n", "--lang en"), 1)
        << drivetest::driveLog("board_clue");
    std::string cands = locked().cands;
    cands[0] = 'g';
    EXPECT_EQ(drivetest::runDrive("board_cands", "open pack 6 0\nwait 1.5\nboard " + std::string(locked().digits) +
                                                     " " + cands + "\n",
                                  "--lang en"),
              2);
    // A digit twice in a house is refused before the game or the engine sees it.
    std::string twice = locked().digits;
    int blank = static_cast<int>(twice.find_first_not_of("123456789"));
    int row = blank / 9;
    for (int c = 0; c < 9; ++c)
        if (twice[9 * row + c] >= '1' && twice[9 * row + c] <= '9') {
            twice[blank] = twice[9 * row + c];
            break;
        }
    EXPECT_EQ(drivetest::runDrive("board_twice", "open pack 6 0\nwait 1.5\nboard " + twice + "\n", "--lang en"), 2);
    EXPECT_NE(drivetest::driveLog("board_twice").find("twice"), std::string::npos) << drivetest::driveLog("board_twice");
}
