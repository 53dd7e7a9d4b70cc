/*
 * Turns numbers and flags of the game into display strings and keeps no state between calls. For
 * the statistics line a best time goes through secToRank() to a grade, which gives the letter and,
 * through rankString(), the name. Most wording comes from the string table, with values filled in
 * by textf().
 */
#include "play/GameTexts.h"

#include <algorithm>
#include <cmath>

#include "app/TextUtil.h"
#include "app/Texts.h"

namespace play {

std::string gradeText(int difficulty, bool jpn) {
    if (difficulty < 0) return text(Text::GradeBeyondHints, jpn);
    // Scores below 1 skip the logarithm, since log10(0) is minus infinity. A score of 340 gives
    // "2.531479", cut to "2.53".
    double v = difficulty < 1 ? 0.0 : std::log10((double)difficulty);
    return "Grade: " + std::to_string(v).substr(0, 4);
}

std::string spcText(int empty, int blanks) {
    return "#spc: " + std::to_string(empty) + "/" + std::to_string(blanks);
}

// The bands widen with time and join without gaps: 119 s gives 59 / 10 + 1 = 6 and 120 s gives 7;
// 899 s gives 539 / 60 + 16 = 24 and 900 s gives 25. Resizing one band shifts the offsets of those
// after it.
int secToRank(int t) {
    if (t < 60) return 0;
    if (t < 120) return (t - 60) / 10 + 1;
    if (t < 180) return (t - 120) / 20 + 7;
    if (t < 360) return (t - 180) / 30 + 10;
    if (t < 900) return (t - 360) / 60 + 16;
    return 25;
}

std::string rankString(int r, bool jpn) {
    r = std::clamp(r, 0, 25);
    // Grades 0 to 9 are looked up by offset from RankGMaster; 10 to 25 become kyu 1 to 16, so
    // grade 12 is kyu 3.
    if (r < 10) return text(textAfter(Text::RankGMaster, r, Text::RankShodan), jpn);
    return textf(Text::RankKyu, jpn, {std::to_string(r - 9)});
}

std::string statisticsLine(int nGame, int aveSec, int bestSec, bool rankGame, bool jpn) {
    std::string s = "N: " + std::to_string(nGame) + ", ave: " + secToMinSecString(aveSec) +
                    ", best: " + secToMinSecString(bestSec);
    if (rankGame) {
        // The grade is within 0 to 25, so the letter needs no clamp: 95 s is grade 4, letter E.
        int g = secToRank(bestSec);
        s += " Rank-";
        s += (char)('A' + g);
        s += rankString(g, jpn);
    }
    return s;
}

std::string checkResultText(int wrong, bool jpn) {
    if (wrong == 0) return text(Text::NoMistakes, jpn);
    if (wrong == 1) return text(Text::OneMistake, jpn);
    return textf(Text::Mistakes, jpn, {std::to_string(wrong)});
}

std::string solvedMessage(bool rankPromoted, bool bestUpdated, bool jpn) {
    // A promotion outranks a new best when both happened, as in shareText().
    if (rankPromoted) return text(Text::RankPromoted, jpn);
    if (bestUpdated) return text(Text::BestUpdated, jpn);
    return text(Text::GoodJob, jpn);
}

std::string shareText(const std::string& title, int sec, bool rankPromoted, bool bestUpdated, int rank, bool jpn) {
    // Clamped as in rankString(), so letter and name agree.
    const std::string rankName = std::string("Rank-") + (char)('A' + std::clamp(rank, 0, 25)) + rankString(rank, jpn);
    std::string s = textf(Text::ShareSolved, jpn, {title, secToMinSecString(sec)});
    if (rankPromoted) s += textf(Text::SharePromoted, jpn, {rankName});
    else if (bestUpdated) s += text(Text::ShareBest, jpn);
    return s + text(Text::ShareSignature, jpn);
}

std::string sharedText(const std::string& copied, bool jpn) {
    return textf(Text::Copied, jpn, {copied});
}

const char* shareFailedText(bool jpn) {
    return text(Text::CopyFailed, jpn);
}

std::string titleText(const std::string& title, bool numbered, int qix) {
    // qix counts from 0, the title from 1.
    return numbered ? title + " #" + std::to_string(qix + 1) : title;
}

std::string titleText(const PuzzleChoice& c) { return titleText(c.title, c.numbered(), c.qix); }

const char* restartQuestion(bool jpn) { return text(Text::RestartQuestion, jpn); }

const char* checkNoCoinsText(bool jpn) {
    return text(Text::CheckNoCoins, jpn);
}

const char* autoCandNoCoinsText(bool jpn) {
    return text(Text::AutoCandidatesNoCoins, jpn);
}

const char* hintNoCoinsText(bool jpn) {
    return text(Text::HintNoCoins, jpn);
}

const char* hintWrongNumberText(bool jpn) {
    return text(Text::HintWrongNumber, jpn);
}

const char* hintCandidatesFilledText(bool jpn) {
    return text(Text::HintCandidatesFilled, jpn);
}

const char* hintNothingAppliesText(bool jpn) {
    return text(Text::HintNothingApplies, jpn);
}

const char* touchToPlayText() { return "Touch to Play"; }
const char* solvedLabelText() { return "Solved."; }
const char* morePuzzlesText() { return "more Puzzles:"; }
const char* appTitle() { return "Puzzora Sudoku"; }

}  // namespace play
