/*
 * Plays the moves of a Sudoku game on 81 cell words and keeps the undo history. apply() starts an
 * action, runs one step and then recomputes conflicts, completed digits and the highlight. The
 * steps edit `cell` in place and record it through appendIfChanged(), which compares it with
 * hist[histPos]; initBoard() pushes the first snapshot and so has to run before any of them. Undo
 * and redo only move histPos and copy a snapshot back. Whatever leaves a cell by a tap, a strike
 * or an erase is queued in `falls` until the caller clears it.
 */
#include "play/BoardState.h"

#include "board/PuzzleText.h"

namespace play {

namespace {

std::array<std::array<uint8_t, 20>, 81> buildPeers() {
    std::array<std::array<uint8_t, 20>, 81> t{};
    for (int i = 0; i < 81; ++i) {
        // br and bc are the block's first row and column: cell 50 has r = 5, c = 5, so br = bc =
        // 3. Row and column give 8 peers each and the rest of the block 4 more, so n ends at
        // exactly 20.
        int r = i / 9, c = i % 9, br = r / 3 * 3, bc = c / 3 * 3, n = 0;
        for (int j = 0; j < 81; ++j) {
            if (j == i) continue;
            int jr = j / 9, jc = j % 9;
            if (jr == r || jc == c || (jr / 3 * 3 == br && jc / 3 * 3 == bc)) t[i][n++] = (uint8_t)j;
        }
    }
    return t;
}

}  // namespace

const std::array<std::array<uint8_t, 20>, 81>& peers() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const auto table = buildPeers();
    return table;
}

// ---- loading -------------------------------------------------------------------

void BoardState::initBoard(const uint8_t q[81]) {
    for (int i = 0; i < 81; ++i) {
        cell0[i] = (q[i] >= 1 && q[i] <= 9) ? q[i] : 0;
        cell[i] = digitBit(cell0[i]);
    }
    hist.clear();
    // The loaded puzzle is snapshot 0, the floor that undo cannot pass.
    hist.push_back(cell);
    histPos = 0;
    curCell = -1;
    curNumber = 0;
    memoMode = false;
    highlight.cells.fill(false);
    mark.fill(false);
    btnSel.fill(false);
    lastNumber = runNumber = runLength = 0;
    usedCandidates = usedUndo = false;
    highlight.showsChange = false;
    highlight.digit = 0;
    falls.clear();
    recompute();
}

void BoardState::initBoard(const std::string& puzzle) {
    uint8_t q[81];
    readPuzzle(puzzle, q);
    initBoard(q);
}

// ---- queries -------------------------------------------------------------------

int BoardState::filledCount() const {
    int n = 0;
    for (uint32_t w : cell) n += holdsDigit(w);
    return n;
}

int BoardState::blankCount() const {
    int n = 0;
    for (uint8_t g : cell0) n += (g == 0);
    return n;
}

bool BoardState::isSolved() const {
    for (int h = 0; h < 9; ++h) {
        uint32_t row = 0, col = 0, blk = 0;
        // b0 is the block's first cell: h = 5 gives 27 + 6 = 33 (row 3, column 6), and k = 4 then
        // adds 9 + 1 for cell 43. Nine cells can cover nine bits only if each digit occurs once.
        // Candidate marks are ORed in as well, so the answer means something only on a full board.
        int b0 = (h / 3) * 27 + (h % 3) * 3;
        for (int k = 0; k < 9; ++k) {
            row |= cell[h * 9 + k];
            col |= cell[k * 9 + h];
            blk |= cell[b0 + (k / 3) * 9 + k % 3];
        }
        if ((row & kDigitBits) != kDigitBits || (col & kDigitBits) != kDigitBits ||
            (blk & kDigitBits) != kDigitBits)
            return false;
    }
    return true;
}

// ---- candidates ----------------------------------------------------------------

void BoardState::calcCandidate(int i) {
    uint32_t placed = 0;
    for (uint8_t p : peers()[i])
        if (!isCandWord(cell[p])) placed |= cell[p] & kDigitBits;
    uint32_t elim = (cell[i] & kElimBits) >> kElimShift;
    // With 1 and 2 placed among the peers and 3 struck out, the marks are 0x1F8 and the word
    // becomes 0x49F8. The set is rebuilt from scratch: marks the player toggled by hand are
    // replaced, and only the elimination bits carry over.
    cell[i] = (kDigitBits & ~(placed | elim)) | kCandFlag | (cell[i] & kElimBits);
}

// Refreshes just the peers that already show marks; blank ones (word 0) stay blank.
void BoardState::updateCandidates(int i) {
    for (uint8_t p : peers()[i])
        if (isCandWord(cell[p])) calcCandidate(p);
}

// ---- moves ---------------------------------------------------------------------

MoveResult BoardState::apply(const Move& m) {
    // Copied before the step so that only digits completed by this move are reported: digit 4 sets
    // 0x8 once, not on every later move.
    const std::array<bool, 9> completedBefore = completed;
    const bool joinsNextChange = m.kind == Move::AutoCandidates || m.kind == Move::RemoveCandidates;
    if (!joinsNextChange) beginAction();
    MoveResult r;
    switch (m.kind) {
        case Move::None: break;
        case Move::TapCell: r.placed = tapCell(m.cell, m.afterLong, m.numberBtn2); break;
        case Move::PressNumber: pressNumber(m.digit, m.numberBtn2); break;
        case Move::SelectNumber: selectNumber(m.digit, m.numberBtn2); break;
        case Move::Strike: strike(m.cell); break;
        case Move::LongTouch: longTouch(m.cell, m.rankGame); break;
        case Move::Erase: doErase(); break;
        case Move::AutoCandidates: autoCandidates(); break;
        case Move::RemoveCandidates: removeAllCandidates(); break;
        case Move::CursorTo: cursorTo(m.cell); break;
    }
    recompute();
    r.placedDigit = lastNumber;
    for (int d = 0; d < 9; ++d)
        if (completed[d] && !completedBefore[d]) r.newlyCompleted |= (uint16_t)(1u << d);
    // Counts all copies still waiting, including those of earlier moves that were not drained.
    r.falls = falls.size();
    return r;
}

void BoardState::beginAction() {
    highlight.showsChange = false;
    lastNumber = 0;
    // Returns the highlight from a tapped given's digit to the selected number. The run is left
    // alone here, since it spans several touches.
    highlight.digit = curNumber;
}

void BoardState::flipCell(int i, int d) {
    if (i < 0 || i > 80 || isGiven(i) || d < 1 || d > 9) return;
    uint32_t bit = digitBit(d);
    uint32_t& w = cell[i];
    if (!memoMode) {
        if (holdsDigit(w) && wordDigit(w) == d) {
            w = 0;
            // 0 matches no digit, so the next placement starts a run of length 1.
            runNumber = 0;
            addFall(i, d, false);
        } else {
            if (holdsDigit(w)) addFall(i, wordDigit(w), false);
            // The whole word is replaced, so the cell's marks and elimination bits go too.
            w = bit;
            lastNumber = d;
            // Placing 5, 5, 5 gives a run of 3; a 7 after that starts again at 1.
            if (d == runNumber) {
                ++runLength;
            } else {
                runNumber = d;
                runLength = 1;
            }
        }
        updateCandidates(i);
    } else {
        if (isCandWord(w)) {
            if (w & bit) addFall(i, d, true);
        } else {
            if (holdsDigit(w)) addFall(i, wordDigit(w), false);
            // An empty mark word first, so that the toggle below sets just the new mark: a placed
            // 5 (0x10) with 3 tapped becomes 0x804.
            w = kCandFlag;
        }
        w ^= bit;
        usedCandidates = true;
    }
    appendIfChanged();
}

void BoardState::typeDigit(int d) {
    int i = curCell;
    if (i < 0 || i > 80 || isGiven(i) || d < 1 || d > 9) return;
    uint32_t bit = digitBit(d);
    uint32_t& w = cell[i];
    if (memoMode) {
        if (!isCandWord(w)) {
            if (holdsDigit(w)) addFall(i, wordDigit(w), false);
            w = kCandFlag;
        } else if (w & bit) {
            addFall(i, d, true);
        }
        w ^= bit;
        usedCandidates = true;
    } else {
        if (holdsDigit(w) && wordDigit(w) == d) {
            addFall(i, d, false);
            w = 0;
        } else {
            if (holdsDigit(w)) addFall(i, wordDigit(w), false);
            w = bit;
            lastNumber = d;
        }
        updateCandidates(i);
    }
    appendIfChanged();
    // Cell-first input breaks a run of number-first placements.
    runNumber = 0;
}

void BoardState::selectNumber(int d, bool numberBtn2) {
    if (d < 1 || d > 9) return;
    highlight.cells.fill(false);
    // Only with numberBtn2 does pressing the selected button again release it; otherwise it stays
    // selected.
    if (btnSel[d - 1] && numberBtn2) {
        curNumber = 0;
        btnSel.fill(false);
        highlight.digit = 0;
        return;
    }
    btnSel.fill(false);
    btnSel[d - 1] = true;
    curNumber = d;
    highlight.digit = d;
    // Selecting changes no cell, but this records candidates that an earlier command filled in
    // without a snapshot.
    appendIfChanged();
}

void BoardState::pressNumber(int d, bool numberBtn2) {
    if (curCell >= 0)
        typeDigit(d);
    else
        selectNumber(d, numberBtn2);
}

bool BoardState::tapCell(int i, bool afterLong, bool numberBtn2) {
    if (i < 0 || i > 80) return false;
    if (isGiven(i)) {
        int g = cell0[i];
        // Tapping a given switches an active selection to its digit. Excluding the digit already
        // selected keeps selectNumber() from releasing it.
        if (!afterLong && curNumber != 0 && curNumber != g) selectNumber(g, numberBtn2);
        highlight.digit = g;
        return false;
    }
    if (afterLong) return false;
    if (curNumber != 0) {
        flipCell(i, curNumber);
        return true;
    }
    if (curCell == i) {
        curCell = -1;
        highlight.cells.fill(false);
        highlight.digit = 0;
    } else {
        curCell = i;
    }
    return false;
}

bool BoardState::strike(int i) {
    if (i < 0 || i > 80 || curNumber == 0) return false;
    uint32_t bit = digitBit(curNumber);
    uint32_t& w = cell[i];
    if (!isCandWord(w) || !(w & bit)) return false;
    addFall(i, curNumber, true);
    // The mark is known to be set, so XOR clears it: striking 4 from 0x80C (marks 3 and 4) gives
    // 0x8804.
    w = (w ^ bit) | (bit << kElimShift);
    appendIfChanged();
    return true;
}

void BoardState::longTouch(int i, bool rankGame) {
    if (i < 0 || i > 80 || isGiven(i)) return;
    if (!rankGame) {
        if (cell[i] == 0 || isCandWord(cell[i])) {
            calcCandidate(i);
            usedCandidates = true;
        } else {
            // Marks are not part of the snapshots, so undo leaves them as they are.
            mark[i] = !mark[i];
        }
    }
    // Moves an existing cell selection but never creates one.
    if (curCell >= 0 && curCell != i) curCell = i;
    appendIfChanged();
}

void BoardState::doErase() {
    if (curCell >= 0 && !isGiven(curCell)) {
        // Must read the word before it is cleared.
        addFallsOf(curCell, cell[curCell]);
        cell[curCell] = 0;
        updateCandidates(curCell);
    }
    clearSelection();
    appendIfChanged();
}

void BoardState::cursorTo(int i) {
    if (i < 0 || i > 80) return;
    curNumber = 0;
    btnSel.fill(false);
    // beginAction() has just copied the old selection here, so it is cleared again.
    highlight.digit = 0;
    curCell = i;
}

void BoardState::autoCandidates() {
    for (int i = 0; i < 81; ++i)
        if (cell[i] == 0) calcCandidate(i);
    // The next step that records a snapshot takes these marks along, so one undo removes both.
    usedCandidates = true;
}

void BoardState::setPosition(const Board& words) {
    beginAction();
    cell = words;
    for (uint32_t w : cell) usedCandidates |= isCandWord(w);
    appendIfChanged();
    recompute();
}

void BoardState::placeHintDigit(int i, int d) {
    const bool memo = memoMode;
    // Memo mode is off only for this call, or flipCell() would toggle a mark. As it is a toggle, a
    // cell already holding d would lose it.
    memoMode = false;
    flipCell(i, d);
    memoMode = memo;
}

void BoardState::strikeHintCandidate(int i, int d) {
    const uint32_t bit = digitBit(d);
    // The caller must pass a candidate that is marked; XOR would set an unmarked one.
    cell[i] = (cell[i] ^ bit) | (bit << kElimShift);
    addFall(i, d, true);
    appendToHist(cell);
}

void BoardState::removeAllCandidates() {
    for (uint32_t& w : cell)
        if (isCandWord(w)) w = 0;
}

bool BoardState::doUndo() {
    if (histPos <= 0) return false;
    clearSelection();
    --histPos;
    cell = hist[histPos];
    highlight.cells.fill(false);
    // Lights the change that led to the board now shown: after moves A, B, C, undoing C lights B's
    // cells. At snapshot 0 nothing is lit.
    if (histPos > 0) {
        const Board& before = hist[histPos - 1];
        for (int i = 0; i < 81; ++i) highlight.cells[i] = cell[i] != before[i];
    }
    highlight.showsChange = true;
    usedUndo = true;
    calcOverlap();
    checkNumberCompleted();
    return true;
}

bool BoardState::doRedo() {
    if (!canRedo()) return false;
    clearSelection();
    ++histPos;
    const Board& next = hist[histPos];
    // Compared before `cell` is overwritten, while it still holds the old board.
    for (int i = 0; i < 81; ++i) highlight.cells[i] = cell[i] != next[i];
    cell = next;
    highlight.showsChange = true;
    calcOverlap();
    checkNumberCompleted();
    return true;
}

// ---- helpers -------------------------------------------------------------------

void BoardState::clearSelection() {
    curCell = -1;
    curNumber = 0;
    highlight.cells.fill(false);
    btnSel.fill(false);
    highlight.digit = 0;
}

bool BoardState::appendIfChanged() {
    if (cell == hist[histPos]) return false;
    appendToHist(cell);
    return true;
}

void BoardState::appendToHist(const Board& b) {
    // With 5 snapshots and histPos 2, three are kept, the new one becomes index 3 and redo is no
    // longer possible.
    hist.resize(histPos + 1);  // drop the redo branch (no reallocation)
    hist.push_back(b);
    histPos = (int)hist.size() - 1;
}

void BoardState::calcOverlap() {
    overlap.fill(false);
    digitOverlap_.fill(false);
    for (int i = 0; i < 81; ++i) {
        uint32_t w = cell[i];
        if (!holdsDigit(w)) continue;
        uint32_t bit = w & kDigitBits;
        // Only cells holding a digit are flagged, givens included; a peer that merely has the mark
        // is not.
        for (uint8_t p : peers()[i])
            if (cell[p] & bit) {  // peers' marks count as well as their digits
                overlap[i] = true;
                digitOverlap_[wordDigit(w) - 1] = true;
                break;
            }
    }
}

void BoardState::checkNumberCompleted() {
    int count[10] = {};
    for (uint32_t w : cell)
        if (holdsDigit(w)) ++count[wordDigit(w)];
    // Reads digitOverlap_, so calcOverlap() has to run first.
    for (int d = 1; d <= 9; ++d) completed[d - 1] = count[d] >= 9 && !digitOverlap_[d - 1];
}

void BoardState::refreshHighlight() {
    // An undo or redo highlight stays until beginAction() or a new puzzle drops it.
    if (highlight.showsChange) return;
    const int d = highlight.digit;
    for (int i = 0; i < 81; ++i) highlight.cells[i] = d != 0 && holdsDigit(cell[i]) && wordDigit(cell[i]) == d;
}

void BoardState::addFall(int i, int d, bool cand) {
    falls.add(Fall{i, d, cand});
}

void BoardState::addFallsOf(int i, uint32_t word) {
    if (holdsDigit(word)) {
        addFall(i, wordDigit(word), false);
    } else if (isCandWord(word)) {
        for (int d = 1; d <= 9; ++d)
            if (word & digitBit(d)) addFall(i, d, true);
    }
}

}  // namespace play
