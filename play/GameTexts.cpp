#include "play/GameTexts.h"

#include <algorithm>
#include <cmath>

#include "app/TextUtil.h"

namespace play {

std::string gradeText(int difficulty, bool jpn) {
    if (difficulty < 0) return jpn ? "Grade: ヒントの解法外" : "Grade: beyond the hints";
    double v = difficulty < 1 ? 0.0 : std::log10((double)difficulty);
    return "Grade: " + std::to_string(v).substr(0, 4);
}

std::string spcText(int empty, int blanks) {
    return "#spc: " + std::to_string(empty) + "/" + std::to_string(blanks);
}

int secToRank(int t) {
    if (t < 60) return 0;
    if (t < 120) return (t - 60) / 10 + 1;
    if (t < 180) return (t - 120) / 20 + 7;
    if (t < 360) return (t - 180) / 30 + 10;
    if (t < 900) return (t - 360) / 60 + 16;
    return 25;
}

std::string rankString(int r, bool jpn) {
    static const char* const ja[10] = {"名人", "九段", "八段", "七段", "六段",
                                       "五段", "四段", "三段", "二段", "初段"};
    static const char* const en[10] = {"GMaster", "9-dan", "8-dan", "7-dan", "6-dan",
                                       "5-dan",   "4-dan", "3-dan", "2-dan", "shodan"};
    if (r < 0) r = 0;
    if (r > 25) r = 25;
    if (jpn) {
        if (r < 10) return std::string("（") + ja[r] + "）";
        return "（" + std::to_string(r - 9) + "級）";
    }
    if (r < 10) return std::string(" (") + en[r] + ")";
    return " (" + std::to_string(r - 9) + "-kyu)";
}

std::string statisticsLine(int nGame, int aveSec, int bestSec, bool rankGame, bool jpn) {
    std::string s = "N: " + std::to_string(nGame) + ", ave: " + secToMinSecString(aveSec) +
                    ", best: " + secToMinSecString(bestSec);
    if (rankGame) {
        int g = secToRank(bestSec);
        s += " Rank-";
        s += (char)('A' + g);
        s += rankString(g, jpn);
    }
    return s;
}

std::string checkResultText(int wrong, bool jpn) {
    if (wrong == 0) return jpn ? "間違っている箇所はありません。" : "There are no mistakes.";
    if (jpn) return std::to_string(wrong) + "箇所の間違いがあります。";
    if (wrong == 1) return "There is one mistake.";
    return "There are " + std::to_string(wrong) + " mistakes.";
}

std::string solvedMessage(bool rankPromoted, bool bestUpdated, bool jpn) {
    if (rankPromoted) return jpn ? "素晴らしい、ランクが上がりました！" : "Excellent, Rank promoted !";
    if (bestUpdated) return jpn ? "素晴らしい、最短時間更新 ！" : "Excellent, best updated !";
    return jpn ? "グッジョブ！" : "good job !!!";
}

std::string shareText(const std::string& title, int sec, bool rankPromoted, bool bestUpdated, int rank, bool jpn) {
    const std::string rankName = std::string("Rank-") + (char)('A' + std::clamp(rank, 0, 25)) + rankString(rank, jpn);
    if (jpn) {
        std::string s = title + "を" + secToMinSecString(sec) + "で解きました。";
        if (rankPromoted) s += "ランクが" + rankName + "に上がりました！";
        else if (bestUpdated) s += "最短時間更新！";
        return s + " - Puzzora Sudoku";
    }
    std::string s = title + " solved in " + secToMinSecString(sec);
    if (rankPromoted) s += ", promoted to " + rankName + " !";
    else if (bestUpdated) s += ", best time updated !";
    return s + " - Velvane Sudoku";
}

std::string sharedText(const std::string& copied, bool jpn) {
    return (jpn ? "クリップボードにコピーしました：\n" : "Copied to the clipboard:\n") + copied;
}

const char* shareFailedText(bool jpn) {
    return jpn ? "クリップボードにコピーできませんでした。" : "The result could not be copied to the clipboard.";
}

std::string titleText(const std::string& title, bool numbered, int qix) {
    return numbered ? title + " #" + std::to_string(qix + 1) : title;
}

const char* restartQuestion(bool jpn) { return jpn ? "リスタートしていいですか？" : "are you sure to restart ?"; }

const char* checkNoCoinsText(bool jpn) {
    return jpn ? "コイン数が不足しているので、チェック機能を\n利用できません。\n"
               : "Since the number of coins is insufficient,\nthe check function can not be used.\n";
}

const char* autoCandNoCoinsText(bool jpn) {
    return jpn ? "コイン数が0なので自動候補を実行できません。\n"
               : "Automatic candidate can not be executed\nbecause the number of coins is 0.\n";
}

const char* hintNoCoinsText(bool jpn) {
    return jpn ? "コイン数が不足しているので、ヒント機能を\n利用できません。\n"
               : "Since the number of coins is insufficient,\nthe hint function can not be used.\n";
}

const char* hintWrongNumberText(bool jpn) {
    return jpn ? "間違って入れられた数字があります。\n間違いを修正しないとヒント機能は使用できません。"
               : "There are numbers incorrectly entered.\nThe hint function can not be used until you correct the mistake.";
}

const char* hintCandidatesFilledText(bool jpn) {
    return jpn ? "ヒントを表示するには候補数字が必要なので、候補数字を計算しました。"
               : "In order to display hints, Candidate numbers are necessary, so candidate numbers are calculated.";
}

const char* hintNothingAppliesText(bool jpn) {
    return jpn ? "適用可能な解法はありません。" : "There are no applicable techniques to solve.";
}

const char* touchToPlayText() { return "Touch to Play"; }
const char* solvedLabelText() { return "Solved."; }
const char* morePuzzlesText() { return "more Puzzles:"; }
const char* appTitle() { return "Puzzora Sudoku"; }

}  // namespace play
