/*
 * Puts the board into words for a screen reader. The callback that start registers reads the
 * session and modes afresh on each call, while tellChanges announces what differs from its own
 * previous call. Both take a cell's wording from cellName, so it reads the same either way. The
 * callback keeps pointers to this object and the screen, so stop has to run before either is gone.
 */
#include "play/GameAccess.h"

#include <sstream>

#include "app/Global.h"
#include "app/Texts.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "play/BoardView.h"
#include "play/CellNumber.h"
#include "play/PuzzleModes.h"
#include "play/PuzzleSession.h"

using namespace engine;

namespace play {

namespace {

// The board's row counted from the top, 1..9 (row 0 of the board is drawn at the bottom).
int rowFromTop(int i) { return 9 - i / 9; }

} // namespace

std::string GameAccess::cellName(int i) const {
    bool jpn = g.langJpn;
    // Cell 74 is in board row 8, so it is read as row 1, column 3.
    int r = rowFromTop(i), c = i % 9 + 1;
    std::string name = textf(Text::CellPlace, jpn, {std::to_string(r), std::to_string(c)});
    const BoardState& bs = session_.bs;
    uint32_t w = bs.cell[i];
    // Leaves before the cell word is looked at, so a paused board gives away its places but no
    // digits.
    if (modes_.has(PuzzleMode::Paused)) return name + text(Text::CellHidden, jpn);
    if (holdsDigit(w)) {
        name += std::to_string(wordDigit(w));
        if (bs.isGiven(i)) name += text(Text::CellGiven, jpn);
        if (bs.overlap[i]) name += text(Text::CellConflict, jpn);
        return name;
    }
    name += text(Text::CellEmpty, jpn);
    if (isCandWord(w)) {
        std::string digits;
        for (int d = 1; d <= 9; ++d)
            if (w & (1u << (d - 1))) digits += (digits.empty() ? "" : " ") + std::to_string(d);
        if (!digits.empty()) name += textf(Text::CellCandidates, jpn, {digits});
    }
    return name;
}

void GameAccess::start(Node* screen) {
    engine::engine().platform().setAccessibleLines(screen, [this, screen] {
        // "cell i x y w h selected name", top row first; "number d x y w h selected name".
        const BoardState& bs = session_.bs;
        std::ostringstream out;
        // Under another screen (the settings, a pushed help page) the board is not on show.
        const Node* root = screen;
        while (root->parent()) root = root->parent();
        if (root != engine::director().runningScene()) return std::string();
        // Board row 8 is drawn at the top, so the first line written is cell 72, while i stays the
        // model's index.
        for (int r = 8; r >= 0; --r)
            for (int c = 0; c < 9; ++c) {
                int i = r * 9 + c;
                Vec2 p = BoardView::cellCenter(i);
                const float k = BoardView::kCell;
                out << "cell\t" << i << '\t' << p.x - k / 2 << '\t' << p.y - k / 2 << '\t' << k << '\t' << k
                    << '\t' << (bs.curCell == i ? 1 : 0) << '\t' << cellName(i) << '\n';
            }
        if (!modes_.has(PuzzleMode::Hint))
            for (int d = 1; d <= 9; ++d) {
                Vec2 p = BoardView::numberButtonCenter(d);
                // The button's rectangle is 110 by 100 around its centre, hence the 55 and 50
                // taken off.
                out << "number\t" << d << '\t' << p.x - 55 << '\t' << p.y - 50 << '\t' << 110 << '\t' << 100 << '\t'
                    << (bs.btnSel[d - 1] ? 1 : 0) << '\t' << textf(Text::NumberButton, {std::to_string(d)}) << '\n';
            }
        return out.str();
    });
}

void GameAccess::stop(Node* screen) { engine::engine().platform().setAccessibleLines(screen, nullptr); }

void GameAccess::announce(const std::string& text) {
    if (!text.empty()) engine::engine().platform().announce(text);
}

void GameAccess::tellChanges() {
    const BoardState& bs = session_.bs;
    int conflicts = 0;
    for (int i = 0; i < 81; ++i) conflicts += bs.overlap[i] ? 1 : 0;
    std::string cell = bs.curCell >= 0 ? cellName(bs.curCell) : std::string();
    // The wording is compared as well as the position, so a digit entered or a pause under a
    // resting cursor is read out too. Without a cursor no cell is read.
    if (bs.curCell >= 0 && (bs.curCell != toldCursor_ || cell != toldCell_)) announce(cell);
    // Only a rise is announced: going from 2 to 4 conflicting cells speaks, going from 4 to 0 is
    // just stored, and the next conflict then counts as a rise again.
    if (conflicts > toldConflicts_)
        announce(text(Text::ConflictAnnounce));
    toldCursor_ = bs.curCell;
    toldCell_ = cell;
    toldConflicts_ = conflicts;
}

}  // namespace play
