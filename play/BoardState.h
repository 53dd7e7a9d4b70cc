// The puzzle screen's own model of the game being played: givens, the word of
// every cell, selection, memo mode, marks, conflicts, completed digits and the
// undo/redo history. PuzzleSession holds one of these; it needs nothing beyond
// the standard library and board/, so every rule of play can be tested without
// a screen, through apply() and the fields it leaves.
//
// Cell word (32 bits), one per cell 0..80 (index = 9 * row + column):
//
//   bit  20 ........ 12  11  10 9  8 ........ 0
//        eliminated 9..1 CF  --    digit bits 9..1
//
//   CF clear: bits 0..8 hold the single placed/given digit, or nothing (word 0)
//   CF set:   bits 0..8 are the candidate marks of an empty cell
//   bits 12..20: candidates the player struck out by a swipe; automatic
//   candidates never bring them back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace play {

using Board = std::array<uint32_t, 81>;

constexpr uint32_t kDigitBits = 0x1FF;
constexpr uint32_t kCandFlag = 0x800;        // bit 11
constexpr uint32_t kElimBits = 0x1FF000;     // bits 12..20
constexpr int kElimShift = 12;
constexpr int kLongTouchMs = 750;

inline uint32_t digitBit(int d) { return (d >= 1 && d <= 9) ? (1u << (d - 1)) : 0u; }
// Lowest digit among bits 0..8, 0 when none.
inline int wordDigit(uint32_t w) {
    w &= kDigitBits;
    return w ? __builtin_ctz(w) + 1 : 0;
}
inline bool isCandWord(uint32_t w) { return (w & kCandFlag) != 0; }
inline bool holdsDigit(uint32_t w) { return !(w & kCandFlag) && (w & kDigitBits); }

// The 20 peers of every cell: the other cells of its row, column and block.
const std::array<std::array<uint8_t, 20>, 81>& peers();

// A digit or candidate mark that just left a cell; the screen drops a grey copy
// of it (the falling digits).
struct Fall {
    int cell;
    int digit;
    bool candidate;
};

// One thing the player does to the board: a touch, a number button, a
// command. BoardState::apply() carries it out.
struct Move {
    enum Kind {
        None,             // a touch that ends on nothing: only a new action starts
        TapCell,          // tap on `cell`; `afterLong`: the touch was a long touch
        PressNumber,      // number button `digit`
        SelectNumber,     // select `digit` (the next puzzle starts with 1)
        Strike,           // swipe off `cell`
        LongTouch,        // long touch on `cell`; `rankGame` skips candidates and marks
        Erase,
        AutoCandidates,   // these two join the next change: no snapshot, and the
        RemoveCandidates, // change highlight and the run stay as they are
        CursorTo,         // the keyboard's cell cursor onto `cell`: cell-first input from there
    };
    Kind kind = None;
    int cell = -1;
    int digit = 0;
    bool afterLong = false;
    bool numberBtn2 = false; // the "number button 2" setting (number-first input)
    bool rankGame = false;

    static Move tap(int i, bool afterLong, bool numberBtn2) { return {TapCell, i, 0, afterLong, numberBtn2, false}; }
    static Move press(int d, bool numberBtn2) { return {PressNumber, -1, d, false, numberBtn2, false}; }
    static Move select(int d, bool numberBtn2) { return {SelectNumber, -1, d, false, numberBtn2, false}; }
    static Move strike(int i) { return {Strike, i, 0, false, false, false}; }
    static Move longTouch(int i, bool rankGame) { return {LongTouch, i, 0, false, false, rankGame}; }
    static Move of(Kind k) { return {k, -1, 0, false, false, false}; }
    static Move cursorTo(int i) { return {CursorTo, i, 0, false, false, false}; }
};

// What a move changed.
struct MoveResult {
    bool placed = false;       // a number-first placement or mark toggle (the screen saves after it)
    int placedDigit = 0;       // digit the move placed, 0 none
    uint16_t newlyCompleted = 0; // bit d-1: digit d has all nine cells now and had not before
    int falls = 0;             // falling copies waiting in BoardState::falls
};

// Which cells the board lights up: those holding `digit` (the selected number
// or a tapped given), or, after an undo or redo, the cells it changed.
struct Highlight {
    std::array<bool, 81> cells{};
    int digit = 0;             // 0 none
    bool showsChange = false;  // `cells` shows the last undo/redo's change, not `digit`
};

// The falling copies the last moves produced, oldest first; the screen drains
// them. Fixed room: a move that drops more than it holds drops the rest unseen.
class Falls {
public:
    void add(const Fall& f) {
        if (n_ < (int)items_.size()) items_[n_++] = f;
    }
    int size() const { return n_; }
    const Fall& operator[](int k) const { return items_[k]; }
    const Fall* begin() const { return items_.data(); }
    const Fall* end() const { return items_.data() + n_; }
    void clear() { n_ = 0; }

private:
    std::array<Fall, 32> items_{};
    int n_ = 0;
};

class BoardState {
public:
    std::array<uint8_t, 81> cell0{};   // given digit 1..9 or 0
    Board cell{};                      // current words
    std::vector<Board> hist;           // snapshots; hist[histPos] == last recorded board
    int histPos = 0;
    int curNumber = 0;                 // selected digit (number-first), 0 none
    int curCell = -1;                  // selected cell (cell-first), -1 none
    bool memoMode = false;
    Highlight highlight;
    std::array<bool, 81> mark{};       // long-touch marks of digit cells
    std::array<bool, 81> overlap{};    // conflicting digit
    std::array<bool, 9> btnSel{};      // number buttons drawn selected
    std::array<bool, 9> completed{};   // digits in all nine cells, none conflicting
    int lastNumber = 0;                // digit placed by the current touch
    int runNumber = 0, runLength = 0;  // run of number-first placements
    bool usedCandidates = false;
    bool usedUndo = false;
    Falls falls;                       // produced by the last moves; the screen drains them

    BoardState() { hist.reserve(200); }

    // ---- loading -------------------------------------------------------------
    void initBoard(const uint8_t q[81]);
    void initBoard(const std::string& puzzle);  // "1".."9" givens, anything else blank

    // ---- queries -------------------------------------------------------------
    bool isGiven(int i) const { return cell0[i] != 0; }
    int filledCount() const;   // cells holding a digit
    int blankCount() const;    // cells without a given
    bool isFull() const { return filledCount() == 81; }
    bool isSolved() const;     // every house ORs to 511 (asked only when full)
    bool canUndo() const { return histPos > 0; }
    bool canRedo() const { return histPos + 1 < (int)hist.size(); }

    // ---- moves -----------------------------------------------------------------
    // Carries out one move: starts a new action (except for the two candidate
    // commands), does it, then recomputes conflicts, completed digits and the
    // highlight.
    MoveResult apply(const Move& move);
    // Puts `words` on the board as a player's moves would leave it, in one
    // history step (tools and tests set up positions with it; clues are the
    // caller's to keep).
    void setPosition(const Board& words);
    bool doUndo();
    bool doRedo();

    // ---- what a hint does to the board ----------------------------------------
    // Places digit d in cell i as a number-first tap does, in memo mode too.
    void placeHintDigit(int i, int d);
    // Strikes candidate d out of cell i, as a swipe would, in a history step of
    // its own whatever is selected.
    void strikeHintCandidate(int i, int d);

    // Conflicts, completed digits and the highlight, after the board was changed
    // other than by a move.
    void recompute() { calcOverlap(); checkNumberCompleted(); refreshHighlight(); }
    // highlight.cells from highlight.digit, unless it shows a change.
    void refreshHighlight();

private:
    std::array<bool, 9> digitOverlap_{};  // digits placed somewhere in conflict

    // The single steps apply() is made of (each records a snapshot when the
    // board changed).
    void calcCandidate(int i);
    void updateCandidates(int i);
    void flipCell(int i, int d);           // tap while digit d is selected
    void typeDigit(int d);                 // number button with a selected cell
    void selectNumber(int d, bool numberBtn2);  // number button, no cell selected
    // A tap on cell i. afterLong: the touch was a long touch (only a given's
    // digit is highlighted then). Returns true when a number-first placement
    // or mark toggle happened (the screen saves the game after those).
    bool tapCell(int i, bool afterLong, bool numberBtn2);
    void pressNumber(int d, bool numberBtn2);   // cell-first or number-first by state
    bool strike(int i);                    // swipe off a candidate cell
    // Long touch on cell i; rank games skip the candidate/mark action.
    void longTouch(int i, bool rankGame);
    void doErase();
    // Selects cell i for cell-first input and drops the digit selection. Unlike
    // a tap it also rests on a given cell, so the keyboard cursor can cross
    // the board; typing there does nothing, as on any given.
    void cursorTo(int i);
    void autoCandidates();                 // no snapshot: joins the next change
    void removeAllCandidates();            // no snapshot either

    void clearSelection();
    bool appendIfChanged();
    void appendToHist(const Board& b);
    void calcOverlap();
    void checkNumberCompleted();
    void beginAction();    // a new touch or button: drop change highlight, lastNumber
    void addFall(int i, int d, bool cand);
    void addFallsOf(int i, uint32_t word);  // everything the word shows
};

}  // namespace play
