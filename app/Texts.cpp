/*
 * Keeps the game's wording in Japanese and English in one compiled-in table and looks entries up
 * by their Text name. The numeric value of a name is its row index, so no search is needed, and
 * static assertions stop the build when table and names drift apart. text() yields the stored
 * literal, textf() fills the {} places in it, and textAfter() steps from one name to a later one
 * in a run of related names. The overloads without a language argument read g.langJpn at the
 * moment of the call, so strings fetched earlier keep their language.
 */
#include "app/Texts.h"

#include "app/Global.h"

namespace {

// One text in both languages. The lookup goes by position and never reads the name field, which is
// there for inNameOrder() to compare at compile time.
struct Row {
    Text name;
    const char* ja;
    const char* en;
};

// A new text needs its name in the Text enum and its row here at the same position. Both languages
// must have their {} places in the same order, because textf() hands out its arguments by
// position: CellPlace takes the row first and the column second in either language. Spaces, commas
// and line breaks at the ends of entries, as in ", locked" or "Total time: ", belong to the text;
// the functions below neither add nor trim any.
constexpr Row kRows[] = {
    {Text::AppTitle, "Puzzora Sudoku",
     "Velvane Sudoku"},
    {Text::Yes, "はい",
     "Yes"},
    {Text::No, "いいえ",
     "No"},
    {Text::After, "後で",
     "After"},
    {Text::AreYouSure, "後悔しませんか？",
     "Are You Sure ?"},
    {Text::RewardedOffer, "動画広告をみて、コインを5枚ゲット\nしますか？",
     "Would you like to watch video ads\nand get 5 coins ?"},
    {Text::DailyChallengeTitle, "デイリー チャレンジ",
     "Daily Challenge"},
    {Text::NoCoinsToShuffle, "コインが無いのでシャフルできません。\nリワード広告を見るとコインを増やすことができます。",
     "can't shuffle because of no coins.\nYou can increase coins when you see reward ads."},
    {Text::DailyChallengeReward, "デイリーチャレンジ報酬として{}コインをゲットしました。",
     "You got {} coins as a daily challenge reward."},
    {Text::SetBeginner, "入門",
     "Beginner"},
    {Text::SetEasy, "初級",
     "Easy"},
    {Text::SetNormal, "中級",
     "Normal"},
    {Text::SetHard, "上級",
     "Hard"},
    {Text::SetExtreme, "難問",
     "Extreme"},
    {Text::SetRank, "ランク",
     "Rank"},
    {Text::ClearAllStatistics, "全統計クリア",
     "Clear All Statistics"},
    {Text::RandomTitle, "ランダム",
     "Random"},
    {Text::SettingsTitle, "設定",
     "Settings"},
    {Text::NumberHighlightOn, "選択数字ハイライト ON",
     "Highlight selected Numbers ON"},
    {Text::NumberHighlightOff, "選択数字ハイライト OFF",
     "Highlight selected Numbers OFF"},
    {Text::HouseHighlightOn, "行列ブロック ハイライト ON",
     "Highlight House ON"},
    {Text::HouseHighlightOff, "行列ブロック ハイライト OFF",
     "Highlight House OFF"},
    {Text::NumberTwiceClears, "数字ボタン２回タッチ：選択解除",
     "touch Number Button twice : clear selection"},
    {Text::NumberTwiceKeeps, "数字ボタン２回タッチ：選択維持",
     "touch Number Button twice : keep selection"},
    {Text::ThemeLight, "テーマ：ライト",
     "Theme : Light"},
    {Text::ThemeDark, "テーマ：ダーク",
     "Theme : Dark"},
    {Text::ThemeSystem, "テーマ：システムに合わせる",
     "Theme : System"},
    {Text::SoundEffectOn, "効果音 ON",
     "Sound Effect ON"},
    {Text::SoundEffectOff, "効果音 OFF",
     "Sound Effect OFF"},
    {Text::StatisticsTitle, "統計",
     "Statistics"},
    {Text::LastTimes, "最近30回の時間：{}",
     "Last 30 times: {}"},
    {Text::NoSolvesYet, "まだ解いていません",
     "No solves yet"},
    {Text::BestTime, "最速 {}",
     "best {}"},
    {Text::CalendarTitle, "毎日の問題：最近12週間",
     "Daily Questions: last 12 weeks"},
    {Text::CurrentStreakDays, "現在の連続記録: {}日",
     "Current streak: {} days"},
    {Text::LongestStreakDays, "最長連続記録: {}日",
     "Longest streak: {} days"},
    {Text::PackListTitle, "パック リスト",
     "Pack List"},
    {Text::UnlockOne, "1コイン使ってこの問題のロックを解除しますか？",
     "Do you use 1 coin to unlock the problem ?"},
    {Text::UnlockAll, "10コイン使ってこのパックの全問題をロック解除しますか？",
     "Do you use 10 coins to unlock all the problems of this pack ?"},
    {Text::UnlockNoCoins, "コイン数が不足しているので、この問題の\nロックを解除できません。\n",
     "Since the number of coins is insufficient,\nthe problem can not be unlocked.\n"},
    {Text::UnlockAllNoCoins, "全問題をロック解除するには10コイン必要です。",
     "Ten coins are required to unlock all problems."},
    {Text::QuestionLocked, "、ロック中",
     ", locked"},
    {Text::QuestionSolved, "、解答済み",
     ", solved"},
    {Text::DailyTitle, "毎日の問題",
     "Daily Questions"},
    {Text::Days, "{}日",
     "{} days"},
    {Text::TotalTime, "合計タイム: ",
     "Total time: "},
    {Text::CurrentStreak, "現在の連続記録: ",
     "Current streak: "},
    {Text::StreakAtYesterday, "昨日時点の連続記録: ",
     "Streak at yesterday: "},
    {Text::LongestStreak, "最長連続記録: ",
     "Longest streak: "},
    {Text::ClearCount, "クリア回数: ",
     "Clear Count: "},
    {Text::AverageTotalTime, "平均合計タイム: ",
     "Avg. of total time: "},
    {Text::BestTotalTime, "最小合計タイム: ",
     "Best of total time: "},
    {Text::ModeDaily, "毎日の問題",
     "Daily Questions"},
    {Text::ModePacks, "パック問題",
     "Pack Questions"},
    {Text::ModeRandom, "ランダム問題",
     "Random Questions"},
    {Text::ModeTechniques, "解法チャレンジ",
     "Solving Tech chal."},
    {Text::Continue, "続きから",
     "Continue"},
    {Text::Rating, "このパズルをたくさん遊んでくれて\nありがとうございます。\nどうか、このアプリを評価して\nいただけないでしょうか？",
     "Thank you for playing this Puzzle\nso many times.\nCould you evaluate this App ?"},
    {Text::DamagedStore, "進み具合を読み込めませんでした。\n壊れたファイルは次の名前で残してあります：\n{}",
     "Your saved progress could not be read.\nThe damaged file is kept as\n{}"},
    {Text::Exit, "「Puzzora Sudoku」を終了しますか？",
     "Exit 'Velvane Sudoku' ?"},
    {Text::PuzzleBadText, "問題は81マスです。\n数字1〜9と、空きマスは「.」か「0」で\n書いてください。",
     "A puzzle is 81 cells:\nthe digits 1-9, and . or 0 for a blank cell."},
    {Text::PuzzleRepeatedClue, "同じ行・列・ブロックに\n同じ数字のヒントがあります。",
     "The clues repeat a digit\nin a row, a column or a block."},
    {Text::PuzzleNoSolution, "この問題には解がありません。",
     "This puzzle has no solution."},
    {Text::PuzzleManySolutions, "この問題には解が複数あります。",
     "This puzzle has more than one solution."},
    {Text::GradeBeyondHints, "Grade: ヒントの解法外",
     "Grade: beyond the hints"},
    {Text::RankGMaster, "（名人）",
     " (GMaster)"},
    {Text::Rank9Dan, "（九段）",
     " (9-dan)"},
    {Text::Rank8Dan, "（八段）",
     " (8-dan)"},
    {Text::Rank7Dan, "（七段）",
     " (7-dan)"},
    {Text::Rank6Dan, "（六段）",
     " (6-dan)"},
    {Text::Rank5Dan, "（五段）",
     " (5-dan)"},
    {Text::Rank4Dan, "（四段）",
     " (4-dan)"},
    {Text::Rank3Dan, "（三段）",
     " (3-dan)"},
    {Text::Rank2Dan, "（二段）",
     " (2-dan)"},
    {Text::RankShodan, "（初段）",
     " (shodan)"},
    {Text::RankKyu, "（{}級）",
     " ({}-kyu)"},
    {Text::NoMistakes, "間違っている箇所はありません。",
     "There are no mistakes."},
    {Text::OneMistake, "1箇所の間違いがあります。",
     "There is one mistake."},
    {Text::Mistakes, "{}箇所の間違いがあります。",
     "There are {} mistakes."},
    {Text::RankPromoted, "素晴らしい、ランクが上がりました！",
     "Excellent, Rank promoted !"},
    {Text::BestUpdated, "素晴らしい、最短時間更新 ！",
     "Excellent, best updated !"},
    {Text::GoodJob, "グッジョブ！",
     "good job !!!"},
    {Text::ShareSolved, "{}を{}で解きました。",
     "{} solved in {}"},
    {Text::SharePromoted, "ランクが{}に上がりました！",
     ", promoted to {} !"},
    {Text::ShareBest, "最短時間更新！",
     ", best time updated !"},
    {Text::ShareSignature, " - Puzzora Sudoku",
     " - Velvane Sudoku"},
    {Text::Copied, "クリップボードにコピーしました：\n{}",
     "Copied to the clipboard:\n{}"},
    {Text::CopyFailed, "クリップボードにコピーできませんでした。",
     "The result could not be copied to the clipboard."},
    {Text::RestartQuestion, "リスタートしていいですか？",
     "are you sure to restart ?"},
    {Text::CheckNoCoins, "コイン数が不足しているので、チェック機能を\n利用できません。\n",
     "Since the number of coins is insufficient,\nthe check function can not be used.\n"},
    {Text::AutoCandidatesNoCoins, "コイン数が0なので自動候補を実行できません。\n",
     "Automatic candidate can not be executed\nbecause the number of coins is 0.\n"},
    {Text::HintNoCoins, "コイン数が不足しているので、ヒント機能を\n利用できません。\n",
     "Since the number of coins is insufficient,\nthe hint function can not be used.\n"},
    {Text::HintWrongNumber, "間違って入れられた数字があります。\n間違いを修正しないとヒント機能は使用できません。",
     "There are numbers incorrectly entered.\nThe hint function can not be used until you correct the mistake."},
    {Text::HintCandidatesFilled, "ヒントを表示するには候補数字が必要なので、候補数字を計算しました。",
     "In order to display hints, Candidate numbers are necessary, so candidate numbers are calculated."},
    {Text::HintNothingApplies, "適用可能な解法はありません。",
     "There are no applicable techniques to solve."},
    {Text::CellPlace, "{}行{}列、",
     "row {}, column {}, "},
    {Text::CellHidden, "非表示",
     "hidden"},
    {Text::CellGiven, "、初期配置",
     ", given"},
    {Text::CellConflict, "、矛盾",
     ", conflict"},
    {Text::CellEmpty, "空き",
     "empty"},
    {Text::CellCandidates, "、候補 {}",
     ", candidates {}"},
};

// Passes only when row i carries the name with value i for each i below Text::Count, which also
// means the names run from 0 without gaps.
constexpr bool inNameOrder() {
    for (int i = 0; i < static_cast<int>(Text::Count); ++i)
        if (static_cast<int>(kRows[i].name) != i) return false;
    return true;
}
// Catches a missing row, and also a surplus one at the end, which the order check would not see
// because it stops at Text::Count.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == static_cast<std::size_t>(Text::Count), "a row for every name");
// Guards against swapped rows, where the number still fits: with the SetEasy and SetNormal rows
// exchanged, text() would show "Normal" for SetEasy.
static_assert(inNameOrder(), "the rows in the order of the names");

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* text(Text t, bool jpn) {
    const int i = static_cast<int>(t);
    // Text::Count itself and values cast from outside the enum end here with an empty string
    // instead of reading beyond the table.
    if (i < 0 || i >= static_cast<int>(Text::Count)) return "";
    return jpn ? kRows[i].ja : kRows[i].en;
}

const char* text(Text t) { return text(t, g.langJpn); }

// Picks a text by number from names that stand next to each other in the enum. From SetBeginner
// with last SetExtreme, offset 2 gives SetNormal; offset 5 would reach SetRank, so it falls back
// to SetBeginner. Inserting or reordering names inside such a run changes what an offset means.
Text textAfter(Text first, int offset, Text last) {
    const int i = static_cast<int>(first) + offset;
    // An offset outside the run yields the first name, so the result never lies past last.
    if (offset < 0 || i > static_cast<int>(last)) return first;
    return static_cast<Text>(i);
}

// Copies the form to the output and puts the next argument in place of each {}. With "A" and
// "1:05", the English ShareSolved becomes "A solved in 1:05". Surplus arguments are ignored.
std::string textf(Text t, bool jpn, std::initializer_list<std::string> args) {
    const std::string form = text(t, jpn);
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < form.size(); ++i) {
        // Going byte by byte is fine for Japanese, since in UTF-8 no byte of a multi-byte
        // character equals a brace. Once the arguments run out, a remaining {} fails this test and
        // is copied as it stands.
        if (form[i] == '{' && i + 1 < form.size() && form[i + 1] == '}' && arg != args.end()) {
            // Only the form is scanned, so a {} inside an argument is not filled in turn.
            out += *arg++;
            // Together with the loop's own step this passes over both braces.
            ++i;
        } else {
            out += form[i];
        }
    }
    return out;
}

std::string textf(Text t, std::initializer_list<std::string> args) { return textf(t, g.langJpn, args); }
