// The roads of the game walked through velvane-drive from the top screen by
// taps, swipes and keys alone, as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "drive_path.h"

namespace {

// Passes the script to the driver and hands back its result, which the tests expect to be 0 when
// each step held and 1 when a line failed. The name is also the key under which logOf finds the
// output afterwards. Seed and date are fixed, so expected values such as the stored day stay the
// same from run to run; only the language can be changed by a test.
int run(const std::string& name, const std::string& script, const std::string& lang = "en") {
    return drivetest::runDrive(name, script, "--seed 5 --date 2025-01-15 --lang " + lang);
}

std::string logOf(const std::string& name) { return drivetest::driveLog(name); }

// Taps question i of the daily screen, solves it and comes back.
std::string solveDaily(int i) {
    // Five questions to a row, in two rows, with y growing upwards: i = 0 is at (88, 775), i = 4
    // at (712, 775), and i = 7 gives 88 + 156 * 2 = 400 and 775 - 215 = 560.
    int x = 88 + 156 * (i % 5), y = 775 - 215 * (i / 5);
    return "tap " + std::to_string(x) + " " + std::to_string(y) +
           "\nwait 1.2\nplay solve\nwait 1.2\ntap 40 1360\nwait 1.2\n";
}

} // namespace

TEST(Roads, PackQuestionAndBack) {
    // The record is 2 + 98 = 100 characters long, as many as the pack's questions in "0 / 100".
    // Solving question 1 must leave a 0 in the first place and dashes from the third on.
    std::string rec = "0=" + std::string(98, '-');
    EXPECT_EQ(run("road_pack", "wait 1\n"
                               "tap 400 675\nwait 0.6\n"
                               "expect-text Pack List\n"
                               "tap 400 1150\nwait 0.6\n"
                               "expect-text BeginnerPack-1\n"
                               "expect-text 0 / 100\n"
                               "tap 160 1020\nwait 1.2\n"
                               "expect-text BeginnerPack-1 #1\n"
                               "play solve\nwait 1.2\n"
                               "tap 40 1360\nwait 1.2\n"
                               "expect-store recBeginnerPack1 string " + rec + "\n"
                               "dump\n"
                               "tap 40 1360\nwait 0.6\n"
                               "expect-text Pack List\n"
                               "dump\n"
                               "tap 40 1360\nwait 0.6\n"
                               "expect-text Velvane Sudoku\n"),
              0)
        << logOf("road_pack");
    // The average depends on the solving time, so the search stops just before it. The next one
    // includes the closing quote and so pins the end of the label. Both look through the two
    // dumps, taken on the pack's screen and on the pack list.
    EXPECT_NE(logOf("road_pack").find("text=\"1 / 100 ave: "), std::string::npos);
    EXPECT_NE(logOf("road_pack").find("text=\" 1/100\""), std::string::npos);
}

TEST(Roads, RandomLevelAndBack) {
    // The store is checked after leaving the puzzle, and the dump is taken then too, so the
    // level's line must already count the solved game.
    EXPECT_EQ(run("road_random", "wait 1\n"
                                 "tap 400 550\nwait 0.6\n"
                                 "expect-text Random\n"
                                 "expect-text Rank-Z (16-kyu)\n"
                                 "tap 400 800\nwait 1.2\n"
                                 "expect-text Random Normal\n"
                                 "play solve\nwait 1.2\n"
                                 "tap 40 1360\nwait 1.2\n"
                                 "expect-store nGameRN int 1\n"
                                 "dump\n"),
              0)
        << logOf("road_random");
    EXPECT_NE(logOf("road_random").find("text=\"N: 1, ave: "), std::string::npos);
}

TEST(Roads, TenDailyQuestionsMakeADay) {
    // N/A must show before anything is solved, so that the streak of 1 day expected at the end can
    // only come from this run.
    std::string script = "wait 1\ntap 400 800\nwait 0.6\nexpect-text Daily Questions\nexpect-text N/A\n";
    // Each piece ends back on the daily screen, which is where the next one starts its tap, so the
    // ten can simply be joined.
    for (int i = 0; i < 10; ++i) script += solveDaily(i);
    // One 0 per solved question makes the ten zeros. The ten together count as a single day, dated
    // by the fixed date given to the driver and written with slashes.
    script += "expect-store recDaily string 0000000000\n"
              "expect-store CurStreakDays int 1\n"
              "expect-store CountDQSolved int 1\n"
              "expect-store dqDays string 2025/01/15\n"
              "expect-text 1 days\n"
              "dump\n";
    EXPECT_EQ(run("road_daily", script), 0) << logOf("road_daily");
    std::string log = logOf("road_daily");
    // Times are matched only by their beginnings, since the rest varies with the solving.
    EXPECT_NE(log.find("text=\"Total time: "), std::string::npos);
    EXPECT_NE(log.find("text=\"#10:  0:0"), std::string::npos);
}

TEST(Roads, NameBoxAndRankButton) {
    // The driver sends for real: to a local port nobody listens on, which
    // refuses at once, so the post ends (with an error) without the network.
    setenv("VELVANE_WEB_BASE", "http://127.0.0.1:9/", 1);
    // The five backspaces must empty the box before typing, because the store is compared with the
    // whole name. The name holds a space and a non-ASCII letter to exercise the encoding checked
    // below. The requests are listed only after web-settle, once the post has had time to end.
    EXPECT_EQ(run("road_name", "wait 1\ntap 400 800\nwait 0.6\n"
                               "tap 266.7 200\n"
                               "text-backspace\ntext-backspace\ntext-backspace\ntext-backspace\ntext-backspace\n"
                               "text Ann ナ\n"
                               "text-return\n"
                               "expect-store UserName string Ann ナ\n"
                               "tap 533.3 200\nweb-settle 20\n"
                               "requests\nurls\n"),
              0)
        << logOf("road_name");
    std::string log = logOf("road_name");
    // The name goes out as percent-encoded UTF-8: the space is %20 and ナ, U+30CA, is the bytes e3
    // 83 8a. The search is case-sensitive, so the hex digits must stay lower case.
    EXPECT_NE(log.find("act=post&userName=Ann%20%e3%83%8a&userid="), std::string::npos) << log;
    EXPECT_NE(log.find("games/Sudoku/form/rank.php"), std::string::npos) << log;
    // Typing with no box being edited is the game not as expected.
    EXPECT_EQ(run("road_no_box", "wait 1\ntext hello\n"), 1);
    // A line that fails while the box is being edited ends the run with 1,
    // the box going with the screens at exit.
    EXPECT_EQ(run("road_fail_editing", "wait 1\ntap 400 800\nwait 0.6\ntap 266.7 200\nexpect-text nothing\n"), 1);
    // The variable belongs to the whole test process, so it is removed to keep later tests off the
    // local port.
    unsetenv("VELVANE_WEB_BASE");
}

TEST(Roads, HelpFromEveryButtonAndBetweenPages) {
    // The daily page is reached twice, once by swiping left from the top screen's page and once
    // straight from its own button, so both ways must agree. The last check finds the puzzle's
    // title again, showing that closing the help returns to the puzzle under it.
    EXPECT_EQ(run("road_help", "wait 1\n"
                               "tap 750 1200\nwait 0.6\nexpect-text 【Top Scene】\n"
                               "swipe 600 900 300 900\nwait 0.4\nexpect-text 【Daily Challenge】\n"
                               "tap 400 180\nwait 0.4\n"
                               "key back\nwait 0.2\n"
                               "tap 750 976\nwait 0.6\nexpect-text 【Daily Challenge】\n"
                               "key back\n"
                               "tap 400 675\nwait 0.6\ntap 400 1150\nwait 0.6\ntap 160 1020\nwait 1.2\n"
                               "tap 140 187.5\nwait 0.6\nexpect-text 【Puzzle Scene】\n"
                               "key back\nwait 0.2\nexpect-text BeginnerPack-1 #1\n"),
              0)
        << logOf("road_help");
}

TEST(Roads, SettingsFromThePackLevelAndRandomScreens) {
    // Settings is opened from three screens and closed by the back key or by the corner tap, and a
    // text of the screen underneath is expected after each return. From the pack's screen two back
    // keys are needed, one to the pack list and one to the top screen.
    EXPECT_EQ(run("road_settings", "wait 1\n"
                                   "tap 400 675\nwait 0.6\n"
                                   "tap 760 1360\nwait 1.2\nexpect-text Settings\n"
                                   "key back\nwait 1.2\nexpect-text Pack List\n"
                                   "tap 400 1150\nwait 0.6\n"
                                   "tap 760 1360\nwait 1.2\nexpect-text Settings\n"
                                   "tap 40 1360\nwait 1.2\nexpect-text BeginnerPack-1\n"
                                   "key back\nwait 0.6\nkey back\nwait 0.6\n"
                                   "tap 400 550\nwait 0.6\n"
                                   "tap 760 1360\nwait 1.2\nexpect-text Settings\n"
                                   "key back\nwait 1.2\nexpect-text Clear All Statistics\n"
                                   "key back\nwait 0.6\nexpect-text Velvane Sudoku\n"),
              0)
        << logOf("road_settings");
}

TEST(Roads, JapaneseScreens) {
    // The taps use the same points as the English runs, so the layout must not move with the
    // language. Each screen is left by the back key before the next is opened from the top.
    EXPECT_EQ(run("road_ja", "wait 1\n"
                             "expect-text Puzzora Sudoku\nexpect-text デイリー チャレンジ\n"
                             "tap 400 675\nwait 0.6\nexpect-text パック リスト\nexpect-text 入門パック-1\n"
                             "key back\nwait 0.2\n"
                             "tap 400 550\nwait 0.6\nexpect-text ランダム\nexpect-text 全統計クリア\nexpect-text Rank-Z（16級）\n"
                             "key back\nwait 0.2\n"
                             "tap 400 800\nwait 0.6\nexpect-text 毎日の問題\nexpect-text 現在の連続記録: \nexpect-text 0日\n"
                             "key back\nwait 0.2\n"
                             "tap 750 550\nwait 0.6\nexpect-text 【ランダム問題】\n",
                  "ja"),
              0)
        << logOf("road_ja");
}
