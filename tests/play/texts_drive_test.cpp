// Every text the puzzle screen, its menu, the settings screen and its dialogs
// show, checked through velvane-drive's expect-text in both languages. One
// script per language plays the same path: rank game (check results, restart
// question, menu, settings, pause, solve), then two random games (coin
// shortage offers, best time, good job).
#include <gtest/gtest.h>

#include <string>

#include "drive_path.h"

namespace {

// Expected wording for one language: lang goes to the driver's --lang option, and the other fields
// become operands of expect-text or expect-no-text, so their spacing and punctuation are part of
// what is checked.
struct Texts {
    const char* lang;
    const char* noMistakes;
    const char* oneMistake;
    const char* twoMistakes;
    const char* restart;
    const char* yes;
    const char* no;
    const char* menuSettings;
    const char* menuRemove;
    const char* settingsTitle;
    const char* numOn;
    const char* numOff;
    const char* houseOn;
    const char* houseOff;
    const char* btn2On;
    const char* btn2Off;
    const char* seOn;
    const char* seOff;
    const char* promoted;
    const char* best;
    const char* goodJob;
    const char* checkShort;  // reason + offer, escaped for the script
    const char* autoShort;
    const char* offer;
    const char* reward;  // challenge 14 (a Random Beginner puzzle) pays 3 coins
};

// Filled by position, and every field is a const char*, so two swapped strings still compile and
// show up only in a run. The doubled backslash puts the two characters \n into the script; a real
// line break would split the command.
const Texts kEnglish = {
    "en", "There are no mistakes.", "There is one mistake.", "There are 2 mistakes.", "are you sure to restart ?",
    "Yes", "No", "Settings...", "remove All Candidates", "Settings", "Highlight selected Numbers ON",
    "Highlight selected Numbers OFF", "Highlight House ON", "Highlight House OFF",
    "touch Number Button twice : clear selection", "touch Number Button twice : keep selection", "Sound Effect ON",
    "Sound Effect OFF", "Excellent, Rank promoted !", "Excellent, best updated !", "good job !!!",
    "Since the number of coins is insufficient,\\nthe check function can not be used.\\nWould you like to watch video "
    "ads\\nand get 5 coins ?",
    "Automatic candidate can not be executed\\nbecause the number of coins is 0.\\nWould you like to watch video "
    "ads\\nand get 5 coins ?",
    "Would you like to watch video ads\\nand get 5 coins ?", "You got 3 coins as a daily challenge reward."};

const Texts kJapanese = {
    "ja", "間違っている箇所はありません。", "1箇所の間違いがあります。", "2箇所の間違いがあります。",
    "リスタートしていいですか？", "はい", "いいえ", "設定…", "候補数字全削除", "設定", "選択数字ハイライト ON",
    "選択数字ハイライト OFF", "行列ブロック ハイライト ON", "行列ブロック ハイライト OFF",
    "数字ボタン２回タッチ：選択解除", "数字ボタン２回タッチ：選択維持", "効果音 ON", "効果音 OFF",
    "素晴らしい、ランクが上がりました！", "素晴らしい、最短時間更新 ！", "グッジョブ！",
    "コイン数が不足しているので、チェック機能を\\n利用できません。\\n動画広告をみて、コインを5枚ゲット\\nしますか？",
    "コイン数が0なので自動候補を実行できません。\\n動画広告をみて、コインを5枚ゲット\\nしますか？",
    "動画広告をみて、コインを5枚ゲット\\nしますか？", "デイリーチャレンジ報酬として3コインをゲットしました。"};

// Builds one command per line, played top to bottom in a single run. Coins spent, mistakes placed
// and settings toggled carry over, so adding or moving a check shifts the coin totals and messages
// expected further down.
std::string script(const Texts& t) {
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\n"; };
    auto expect = [&](const std::string& text) { line("expect-text " + text); };
    const char* check = "tap 53.33 302.5";
    // Today's challenge is 14, "Solve a Random Beginner Q".
    line("set dcDate string 2025/01/15");
    line("set dcIX int 14");
    line("open rank");
    line("wait 1.2");
    expect("Rank");
    for (const char* c : {"#coins", "memo", "restart", "pause", "check", "undo", "redo", "hint", "help", "autoCnd",
                          "erase"})
        expect(c);
    line(check);
    expect(t.noMistakes);
    expect("Puzzora Sudoku");
    expect("OK");
    line("key back");
    line("play wrong");
    line(check);
    expect(t.oneMistake);
    line("key back");
    line("play wrong");
    line(check);
    expect(t.twoMistakes);
    line("key back");
    line("tap 660 417.5");
    expect(t.restart);
    expect(t.yes);
    expect(t.no);
    line("tap 264 615");

    line("expect-no-text " + std::string(t.restart));
    // Ten coins and the first-run login bonus, less three checks.
    line("expect-store nCoin int 6");
    // Six coins cover three more checks at two each, which brings the store to 0, so the check
    // after them gives the shortage text.
    for (int k = 0; k < 3; ++k) {
        line(check);
        line("key back");
    }
    line("expect-store nCoin int 0");
    line(check);
    expect(t.checkShort);
    line("key back");
    line("tap 53.33 417.5");
    expect(t.offer);
    line("key back");
    line("tap 760 1360");
    line("wait 0.3");
    expect(t.menuSettings);
    expect(t.menuRemove);
    line("tap 533.33 1280");
    line("wait 1.2");
    expect(t.settingsTitle);
    expect(t.numOn);
    expect(t.houseOn);
    expect(t.btn2On);
    expect("BGM ON");
    expect(t.seOn);
    // One tap per switch; all five were just seen ON, so each must now read OFF.
    for (int y : {890, 795, 700, 605, 510}) line("tap 400 " + std::to_string(y));
    expect(t.numOff);
    expect(t.houseOff);
    expect(t.btn2Off);
    expect("BGM OFF");
    expect(t.seOff);
    line("key back");
    line("wait 0.2");
    line("tap 746.67 417.5");
    expect("Touch to Play");
    line("tap 400 700");
    line("expect-no-text Touch to Play");
    // Stops short of the full solution, so Solved. must not show until the plain play solve below.
    line("play solve 1");

    line("expect-no-text Solved.");
    line("play solve");
    expect("Solved.");
    expect("more Puzzles:");
    expect(t.promoted);
    line("wait 1.2");
    line("key back");
    line("wait 0.2");
    line("open random 1");
    line("wait 1.2");
    // Relies on the coins still being 0 after the rank game.
    line("tap 660 187.5");
    expect(t.autoShort);
    line("key back");
    line("play solve");
    expect(t.best);
    expect(t.reward);
    line("wait 1.2");
    line("tap 530 620");
    // Lets a minute pass so that this game is slower than the first random one, sets no best time
    // and gets the plain message.
    line("wait 60");
    line("play solve");
    expect(t.goodJob);
    return s;
}

// Returns the driver's status, where the tests take 0 as success. The fixed seed and date keep the
// runs repeatable.
int runScript(const Texts& t, const std::string& name) {
    return drivetest::runDrive(name, script(t), std::string("--seed 7 --date 2025-01-15 --lang ") + t.lang);
}

std::string logOf(const std::string& name) { return drivetest::driveLog(name); }

}  // namespace

// The name ties the run to its log and differs per language. The log is read only when the
// expectation fails.
TEST(PuzzleScreenTexts, EnglishThroughTheDriver) {
    EXPECT_EQ(runScript(kEnglish, "texts_en"), 0) << logOf("texts_en");
}

TEST(PuzzleScreenTexts, JapaneseThroughTheDriver) {
    EXPECT_EQ(runScript(kJapanese, "texts_ja"), 0) << logOf("texts_ja");
}
