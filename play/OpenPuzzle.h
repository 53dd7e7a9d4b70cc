// Filling `g` for a puzzle exactly as the calling screens do before they push
// the puzzle screen, for the driver and tests: the level screen for a pack
// question, the random screen for random and rank games, the daily screen
// for a daily question.
#pragma once

namespace play {

int packCount();                 // entries of g_packItems
void enterPack(int packIndex);   // the pack list screen's part: the pack's identity into g
void prepareQuestion(int q);     // the level screen's part: record, qix (mode Pack)
void prepareRandom(int difficulty);
void prepareRank();
void prepareDaily(int q);        // the daily screen's creation steps, then mode, qix, title
// Pushes a new puzzle screen with the horizontal flip of 1 s; false when it
// could not be built.
bool pushPuzzleScreen();

}  // namespace play
