#include "play/PuzzleRecord.h"

#include "app/Global.h"
#include "play/BoardState.h"
#include "play/GameLinks.h"
#include "play/Progress.h"
#include "puzzles/DailyQuestions.h"

namespace play {

namespace {

bool isChosenPuzzle(const PuzzleChoice& c, const SavedGame& s) {
    if (s.mode != static_cast<int>(c.mode)) return false;
    switch (c.mode) {
        case GameMode::Pack:
            // The pack by its record key: its title is in the language of the day it was saved.
            return s.recKey == c.recKey && s.qix == c.qix && sameGivens(s, packQuestion(c, c.qix));
        case GameMode::Daily: return s.qix == c.qix && sameGivens(s, ::dailyQuestion(c.qix));
        case GameMode::Random:
        case GameMode::Rank: return s.difficulty == c.difficulty && s.statPostFix == c.statPostFix;
        case GameMode::Custom: return sameGivens(s, c.customPuzzle);
    }
    return false;
}

bool resumable(const PuzzleChoice& c, const std::string& record, SavedGame* s) {
    return parseSaveRecord(record, s) && isChosenPuzzle(c, *s) && !savedBoardSolved(*s);
}

}  // namespace

bool PuzzleRecord::findResumable(const PuzzleChoice& choice, SavedGame* out) {
    return resumable(choice, keys::progressAt(progressKeyOf(choice)).get(), out) ||
           resumable(choice, keys::saveData.get(), out);
}

void PuzzleRecord::choose(const PuzzleChoice& choice) {
    release();
    progress_ = keys::progressAt(progressKeyOf(choice));
    owned_ = false;
    noted_ = false;
    // A puzzle on show counts once it has something to continue.
    if (!keys::puzzleOnShow.get().empty()) keys::puzzleOnShow.set("");
}

void PuzzleRecord::note() {
    noteProgress(progress_.name());
    keys::puzzleOnShow.set(progress_.name());
    noted_ = true;
}

void PuzzleRecord::write(const PuzzleChoice& choice, const BoardState& bs, bool hintUsed, int seconds, bool solved) {
    // Nothing worth keeping: no change since the puzzle was loaded (or every
    // change undone). Candidates filled in or cleared by command join the
    // history only with the next change, so a board that differs from the
    // first snapshot is kept even at position 0.
    if ((bs.histPos == 0 && (bs.hist.empty() || bs.cell == bs.hist[0])) || solved) {
        keys::saveData.set("");
        // Emptied in place (no allocation on this path); the key goes when
        // the puzzle is let go.
        if (owned_) progress_.set("");
        return;
    }
    SaveInfo info;
    info.mode = static_cast<int>(choice.mode);  // the record's number of the mode
    info.title = choice.title;
    info.recKey = choice.recKey;
    info.pageKey = choice.pageKey;
    info.qix = choice.qix;
    info.statPostFix = choice.statPostFix;
    info.difficulty = choice.difficulty;
    // Built in a kept buffer: a save follows every placement.
    buf_.clear();
    appendSaveRecord(buf_, info, bs.cell0, bs.cell, seconds);
    appendSaveHistory(buf_, saveHistoryOf(bs, hintUsed));
    keys::saveData.set(buf_);
    progress_.set(buf_);
    owned_ = true;
    if (!noted_) note();
}

void PuzzleRecord::drop() {
    dropProgress(progress_.name());
    owned_ = false;
}

void PuzzleRecord::release() {
    if (!progress_.name().empty() && progress_.isSet() && progress_.get().empty()) dropProgress(progress_.name());
}

}  // namespace play
