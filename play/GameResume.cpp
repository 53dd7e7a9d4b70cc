// Reopening a game left half-done. The puzzle's own record (play/Progress.h)
// continues it, or else the game in progress under "saveData" when it is
// the chosen puzzle's (a store from before the records per puzzle): the
// same pack question with the same givens, today's daily question with the
// same givens, or a random or rank game of the same set (its puzzle is the
// record's, so it is not generated again). A damaged record, one of another
// puzzle and one whose board is already solved start the puzzle fresh.
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "play/GameLayer.h"
#include "play/GameLinks.h"
#include "play/Progress.h"
#include "play/SaveRecord.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/RandomPuzzle.h"

using namespace engine;
using namespace play;

namespace {

bool isChosenPuzzle(const SavedGame& s) {
    if (s.mode != static_cast<int>(g.mode)) return false;
    switch (g.mode) {
        case GameMode::Pack:
            // The pack by its record key: its title is in the language of the day it was saved.
            return s.recKey == g.recKey && s.qix == g.qix && sameGivens(s, packQuestion(g.qix));
        case GameMode::Daily: return s.qix == g.qix && sameGivens(s, ::dailyQuestion(g.qix));
        case GameMode::Random:
        case GameMode::Rank: return s.difficulty == g.difficulty && s.statPostFix == g.statPostFix;
        case GameMode::Custom: return sameGivens(s, g.customPuzzle);
    }
    return false;
}

bool resumable(const std::string& record, SavedGame* s) {
    return parseSaveRecord(record, s) && isChosenPuzzle(*s) && !savedBoardSolved(*s);
}

}  // namespace

bool GameLayer::resumeSavedGame() {
    SavedGame s;
    if (!resumable(keys::progressAt(chosenProgressKey()).get(), &s) && !resumable(keys::saveData.get(), &s))
        return false;
    initBoard(s.cell0.data());
    // The record is this game's: emptied when its moves are all undone,
    // and it is the game played last, on show.
    progressOwned_ = true;
    notePuzzleRecord();
    bs.cell = s.cell;
    bs.hist = std::move(s.hist);
    if (bs.hist.capacity() < 200) bs.hist.reserve(200);
    bs.histPos = s.histPos;
    bs.mark = s.mark;
    bs.usedCandidates = s.usedCandidates;
    bs.usedUndo = s.usedUndo;
    hintUsed = s.hintUsed;
    bs.recompute();
    baseSec = s.seconds;
    elapsedSec = s.seconds;
    clockStart = nowMicros();
    timerLabel_->setString(secToMinSecString(s.seconds));
    updateNSPCLabel();
    updateView();
    return true;
}
