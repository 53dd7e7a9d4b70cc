// Texts and numbers of the puzzle screen that follow from the game state alone:
// the grade label, the remaining-cells label, the rank grade of rank games, the
// statistics line, the check result and the messages of a solve, put together
// from the string table (app/Texts.h); `jpn` picks the Japanese texts.
#pragma once

#include <string>

#include "app/PuzzleChoice.h"

namespace play {

// "Grade: " + decimal logarithm of the score (0 when the score is below 1),
// cut to at most four characters ("Grade: 2.53"). A puzzle the hint
// techniques cannot finish (score -1, only a puzzle from outside) says so
// instead of showing a number, which would read as the easiest grade.
std::string gradeText(int difficulty, bool jpn);

// "#spc: " + cells without a digit + "/" + cells without a given.
std::string spcText(int empty, int blanks);

// Rank grade 0 (best) .. 25 from a solving time in seconds.
int secToRank(int sec);
// The grade name in parentheses: " (9-dan)" in English, "（九段）" in Japanese.
std::string rankString(int r, bool jpn);

// "N: n, ave: m:ss, best: m:ss" and, in rank games, " Rank-" + letter + name.
std::string statisticsLine(int nGame, int aveSec, int bestSec, bool rankGame, bool jpn);

// Message box text of the check command for `wrong` wrong digits.
std::string checkResultText(int wrong, bool jpn);

// Message shown on a solve.
std::string solvedMessage(bool rankPromoted, bool bestUpdated, bool jpn);

// What the solved screen's share icon copies: the set (and number), the time,
// what the solve achieved and the game's name, on one line.
std::string shareText(const std::string& title, int sec, bool rankPromoted, bool bestUpdated, int rank, bool jpn);
// The message box after the share icon: the copied text, or that it failed.
std::string sharedText(const std::string& copied, bool jpn);
const char* shareFailedText(bool jpn);

// Title of the puzzle screen: `title` and, for pack and daily puzzles, " #" + (qix + 1).
std::string titleText(const std::string& title, bool numbered, int qix);
// The same for a chosen puzzle: numbered where its set numbers its questions.
std::string titleText(const PuzzleChoice& c);

// Texts of the commands.
const char* restartQuestion(bool jpn);
const char* checkNoCoinsText(bool jpn);
const char* autoCandNoCoinsText(bool jpn);
const char* hintNoCoinsText(bool jpn);
// Message boxes of a hint press that shows no hint.
const char* hintWrongNumberText(bool jpn);
const char* hintCandidatesFilledText(bool jpn);
const char* hintNothingAppliesText(bool jpn);
const char* touchToPlayText();
const char* solvedLabelText();
const char* morePuzzlesText();
const char* appTitle();   // title of every message box of the puzzle screen

}  // namespace play
