// Reopening a game left in progress. The saved record (play/SaveRecord.h)
// continues the puzzle only when it is the one the calling screen chose: the
// same pack question with the same givens, today's daily question with the
// same givens, or a random or rank game of the same set (its puzzle is the
// record's, so it is not generated again). A damaged record, one of another
// puzzle and one whose board is already solved start the puzzle fresh.
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "play/GameLayer.h"
#include "play/GameLinks.h"
#include "play/SaveRecord.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/RandomPuzzle.h"

using namespace engine;
using namespace play;

namespace {

bool sameGivens(const SavedGame& s, const std::string& puzzle) {
    if (puzzle.size() < 81) return false;
    unsigned char q[81];
    questionBytes(puzzle, q);
    for (int i = 0; i < 81; ++i)
        if (s.cell0[i] != q[i]) return false;
    return true;
}

bool isChosenPuzzle(const SavedGame& s) {
    if (s.mode != static_cast<int>(g.mode)) return false;
    switch (g.mode) {
        case GameMode::Pack:
            return s.title == g.title && s.recKey == g.recKey && s.qix == g.qix && sameGivens(s, packQuestion(g.qix));
        case GameMode::Daily: return s.qix == g.qix && sameGivens(s, ::dailyQuestion(g.qix));
        case GameMode::Random:
        case GameMode::Rank: return s.difficulty == g.difficulty && s.statPostFix == g.statPostFix;
        case GameMode::Custom: return sameGivens(s, g.customPuzzle);
    }
    return false;
}

bool boardSolved(const SavedGame& s) {
    BoardState probe;
    probe.initBoard(s.cell0.data());
    probe.cell = s.cell;
    return probe.isFull() && probe.isSolved();
}

}  // namespace

bool GameLayer::resumeSavedGame() {
    SavedGame s;
    if (!parseSaveRecord(keys::saveData.get(), &s) || !isChosenPuzzle(s) || boardSolved(s)) return false;
    initBoard(s.cell0.data());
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
