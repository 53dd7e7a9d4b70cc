#include "play/BoardState.h"
#include "play/SaveRecord.h"
#include "play/CustomPuzzle.h"
#include "play/EngineBoard.h"
#include "board/BBoard99.h"

#include <gtest/gtest.h>

#include <random>

using namespace play;

namespace {

const char* kPuzzle = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const char* kSolution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

int idx(int r, int c) { return r * 9 + c; }

// Row 0 leaves 4, 7, 9 for cells 0..2 and cell 9's 9 forbids it there: no solution.
const std::string kUnsolvable = std::string("...123568" "9........") + std::string(63, '.');

struct Loaded : ::testing::Test {
    BoardState b;
    void SetUp() override { b.initBoard(std::string(kPuzzle)); }
    void place(int i, int d) {  // number-first: select d, tap i
        if (b.curNumber != d) b.apply(Move::select(d, true));
        b.apply(Move::tap(i, false, true));
    }
    void expectNoEqualNeighbours() {
        for (size_t k = 1; k < b.hist.size(); ++k) EXPECT_NE(b.hist[k - 1], b.hist[k]) << "at " << k;
    }
};

}  // namespace

TEST_F(Loaded, LoadSetsGivensAndOneSnapshot) {
    EXPECT_EQ(b.cell0[0], 5);
    EXPECT_EQ(b.cell[0], digitBit(5));
    EXPECT_EQ(b.cell[2], 0u);
    EXPECT_EQ(b.hist.size(), 1u);
    EXPECT_EQ(b.histPos, 0);
    EXPECT_EQ(b.blankCount(), 51);
    EXPECT_EQ(b.filledCount(), 30);
    EXPECT_FALSE(b.doUndo());  // undo right after loading does nothing
    EXPECT_FALSE(b.usedUndo);
}

TEST_F(Loaded, PlacingTheSameDigitAgainEmptiesTheCellAndEndsTheRun) {
    place(2, 4);
    EXPECT_EQ(b.cell[2], digitBit(4));
    EXPECT_EQ(b.runNumber, 4);
    EXPECT_EQ(b.runLength, 1);
    place(idx(1, 1), 4);  // a second 4 elsewhere extends the run
    EXPECT_EQ(b.runLength, 2);
    place(2, 4);  // same cell again: emptied
    EXPECT_EQ(b.cell[2], 0u);
    EXPECT_EQ(b.runNumber, 0);
    ASSERT_EQ(b.falls.size(), 1);
    EXPECT_EQ(b.falls[0].digit, 4);
    EXPECT_FALSE(b.falls[0].candidate);
    place(idx(2, 0), 4);
    EXPECT_EQ(b.runLength, 1);  // the run restarts
    EXPECT_EQ(b.hist.size(), 5u);
}

TEST_F(Loaded, PeersCandidatesFollowPlacedDigitsButStrikesStay) {
    // Cell (0,2) is empty; give it its candidates, then play in its row.
    b.apply(Move::longTouch(2, false));
    uint32_t c0 = b.cell[2];
    ASSERT_TRUE(isCandWord(c0));
    EXPECT_TRUE(b.usedCandidates);
    EXPECT_TRUE(c0 & digitBit(4));
    EXPECT_TRUE(c0 & digitBit(1));
    // Strike candidate 1 out by a swipe while 1 is selected.
    b.apply(Move::select(1, true));
    b.apply(Move::strike(2));
    EXPECT_FALSE(b.cell[2] & digitBit(1));
    EXPECT_TRUE(b.cell[2] & (digitBit(1) << kElimShift));
    // A 4 placed in the same row removes candidate 4 at once.
    place(3, 4);
    EXPECT_FALSE(b.cell[2] & digitBit(4));
    // Erasing that 4 (cell first) brings 4 back; the struck 1 stays out. The
    // erase button with no cell selected only drops the digit's selection.
    b.apply(Move::of(Move::Erase));
    ASSERT_EQ(b.curNumber, 0);
    b.apply(Move::tap(3, false, true));
    ASSERT_EQ(b.curCell, 3);
    b.apply(Move::of(Move::Erase));
    EXPECT_TRUE(b.cell[2] & digitBit(4));
    EXPECT_FALSE(b.cell[2] & digitBit(1));
    // Even the automatic candidates of a long touch do not bring a struck
    // candidate back.
    b.cell[2] = kCandFlag | (digitBit(1) << kElimShift);
    b.apply(Move::longTouch(2, false));
    EXPECT_TRUE(b.cell[2] & digitBit(4));
    EXPECT_FALSE(b.cell[2] & digitBit(1));
    expectNoEqualNeighbours();
}

TEST_F(Loaded, UndoRestoresExactlyAndRedoHighlightsTheChangedCell) {
    Board loaded = b.cell;
    place(2, 4);
    Board after = b.cell;
    ASSERT_TRUE(b.doUndo());
    EXPECT_EQ(b.cell, loaded);
    EXPECT_TRUE(b.usedUndo);
    for (bool h : b.highlight.cells) EXPECT_FALSE(h);
    EXPECT_EQ(b.curNumber, 0);  // the selection is cleared
    ASSERT_TRUE(b.doRedo());
    EXPECT_EQ(b.cell, after);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(b.highlight.cells[i], i == 2) << i;
    EXPECT_FALSE(b.doRedo());
}

TEST_F(Loaded, UndoHighlightsTheMoveBeforeTheRestoredState) {
    place(2, 4);
    place(3, 6);
    b.doUndo();
    for (int i = 0; i < 81; ++i) EXPECT_EQ(b.highlight.cells[i], i == 2) << i;
}

TEST_F(Loaded, NewMoveAfterTwoUndosDiscardsTheRedoBranch) {
    place(2, 4);
    place(3, 6);
    place(5, 8);
    b.doUndo();
    b.doUndo();
    EXPECT_EQ(b.histPos, 1);
    place(idx(1, 1), 7);
    EXPECT_EQ(b.hist.size(), 3u);
    EXPECT_EQ(b.histPos, 2);
    EXPECT_FALSE(b.canRedo());
    EXPECT_EQ(b.cell[3], 0u);
    EXPECT_EQ(b.cell[5], 0u);
}

TEST_F(Loaded, AutomaticCandidatesJoinTheNextChange) {
    b.apply(Move::select(4, true));
    Board before = b.cell;
    size_t n = b.hist.size();
    b.apply(Move::of(Move::AutoCandidates));
    EXPECT_EQ(b.hist.size(), n);  // no snapshot yet
    for (int i = 0; i < 81; ++i) {
        if (!b.isGiven(i)) {
            EXPECT_TRUE(isCandWord(b.cell[i])) << i;
        }
    }
    place(2, 4);
    EXPECT_TRUE(isCandWord(b.cell[3]));
    b.doUndo();
    EXPECT_EQ(b.cell, before);
}

TEST_F(Loaded, ConflictsCountPeersMarksButCandidateCellsNeverConflict) {
    // Cell (0,2) gets mark 4 by memo; a 4 placed in (0,3) conflicts with it.
    b.memoMode = true;
    place(2, 4);
    ASSERT_EQ(b.cell[2], kCandFlag | digitBit(4));
    b.memoMode = false;
    place(3, 4);
    // Placing removed the mark from the peer (it is recomputed), so set it again by hand.
    b.cell[2] = kCandFlag | digitBit(4);
    b.recompute();
    EXPECT_TRUE(b.overlap[3]);
    EXPECT_FALSE(b.overlap[2]);
    // A digit that repeats a given in its column conflicts both ways.
    b.initBoard(std::string(kPuzzle));
    place(idx(2, 0), 5);  // column 0 holds a given 5 in row 0
    EXPECT_TRUE(b.overlap[idx(2, 0)]);
    EXPECT_TRUE(b.overlap[0]);
    // All nine 4s placed are completed, until a mark 4 beside one of them
    // makes that digit conflict.
    b.initBoard(std::string(kPuzzle));
    int blank = -1;
    for (int i = 0; i < 81; ++i) {
        if (!b.isGiven(i) && kSolution[i] == '4') place(i, 4);
        if (!b.isGiven(i) && kSolution[i] != '4' && blank < 0) blank = i;
    }
    ASSERT_TRUE(b.completed[3]);
    b.memoMode = true;
    place(blank, 4);
    ASSERT_EQ(b.cell[blank], kCandFlag | digitBit(4));
    EXPECT_FALSE(b.completed[3]);
}

TEST_F(Loaded, CompletedDigitsAndSolvedTest) {
    // Fill every blank with its solution digit, one per digit run.
    for (int d = 1; d <= 9; ++d)
        for (int i = 0; i < 81; ++i) {
            if (!b.isGiven(i) && kSolution[i] - '0' == d) place(i, d);
        }
    EXPECT_TRUE(b.isFull());
    EXPECT_TRUE(b.isSolved());
    for (bool c : b.completed) EXPECT_TRUE(c);
    expectNoEqualNeighbours();
    // A Latin square passes rows and columns but not blocks.
    std::string latin;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) latin += (char)('1' + (r + c) % 9);
    b.initBoard(latin);
    EXPECT_TRUE(b.isFull());
    EXPECT_FALSE(b.isSolved());
    for (bool c : b.completed) EXPECT_FALSE(c);  // every digit conflicts in a block
}

TEST_F(Loaded, CellFirstEntryAndMemoMarks) {
    b.apply(Move::tap(2, false, true));
    ASSERT_EQ(b.curCell, 2);
    b.runNumber = 4;
    EXPECT_EQ(b.apply(Move::press(4, true)).placedDigit, 4);
    EXPECT_EQ(b.cell[2], digitBit(4));
    EXPECT_EQ(b.lastNumber, 4);
    EXPECT_EQ(b.runNumber, 0);
    b.apply(Move::press(4, true));
    EXPECT_EQ(b.cell[2], 0u);
    b.memoMode = true;
    for (int d : {1, 2, 1}) b.apply(Move::press(d, true));
    EXPECT_EQ(b.cell[2], kCandFlag | digitBit(2));
    EXPECT_TRUE(b.usedCandidates);
    EXPECT_EQ(b.curCell, 2);  // the selection stays for more typing
    b.apply(Move::tap(2, false, true));
    EXPECT_EQ(b.curCell, -1);  // a second tap drops it
    expectNoEqualNeighbours();

    // A number-first mark over a placed digit drops the digit as a falling copy.
    b.memoMode = false;
    place(3, 6);
    b.falls.clear();
    b.memoMode = true;
    place(3, 2);
    ASSERT_EQ(b.falls.size(), 1);
    EXPECT_EQ(b.falls[0].cell, 3);
    EXPECT_EQ(b.falls[0].digit, 6);
    EXPECT_FALSE(b.falls[0].candidate);
    EXPECT_EQ(b.cell[3], kCandFlag | digitBit(2));
}

TEST_F(Loaded, NumberButtonSecondTouchFollowsTheSetting) {
    b.apply(Move::press(3, true));
    EXPECT_EQ(b.curNumber, 3);
    b.apply(Move::press(3, true));
    EXPECT_EQ(b.curNumber, 0);
    for (bool s : b.btnSel) EXPECT_FALSE(s);
    b.apply(Move::press(3, false));
    b.apply(Move::press(3, false));
    EXPECT_EQ(b.curNumber, 3);
    EXPECT_TRUE(b.btnSel[2]);
}

TEST_F(Loaded, TapOnGivenSwitchesSelectionAndNeverSelectsTheCell) {
    b.apply(Move::select(3, true));
    b.apply(Move::tap(4, false, true));  // given 7
    EXPECT_EQ(b.curNumber, 7);
    EXPECT_TRUE(b.btnSel[6]);
    EXPECT_EQ(b.curCell, -1);
    EXPECT_EQ(b.hist.size(), 1u);
    EXPECT_TRUE(b.highlight.cells[4]);  // the cells holding 7 light up
    b.apply(Move::of(Move::Erase));  // no cell selected: the selection only
    b.apply(Move::tap(4, false, true));
    EXPECT_EQ(b.curCell, -1);
    EXPECT_EQ(b.curNumber, 0);
    EXPECT_TRUE(b.highlight.cells[4]);
}

TEST_F(Loaded, SwipeWithoutSelectedDigitAndLongTouchCases) {
    b.apply(Move::longTouch(2, false));
    Board c = b.cell;
    b.apply(Move::strike(2));  // no digit selected
    EXPECT_EQ(b.cell, c);
    // Long touch on a placed digit toggles its mark, board unchanged.
    place(3, 6);
    size_t n = b.hist.size();
    b.apply(Move::longTouch(3, false));
    EXPECT_TRUE(b.mark[3]);
    b.apply(Move::longTouch(3, false));
    EXPECT_FALSE(b.mark[3]);
    EXPECT_EQ(b.hist.size(), n);
    // Rank games and givens: nothing.
    b.apply(Move::longTouch(5, true));
    EXPECT_EQ(b.cell[5], 0u);
    b.apply(Move::longTouch(0, false));
    EXPECT_EQ(b.cell[0], digitBit(5));
}

TEST_F(Loaded, EraseClearsTheWholeSelection) {
    b.apply(Move::tap(2, false, true));
    b.apply(Move::press(4, true));
    b.apply(Move::of(Move::Erase));
    EXPECT_EQ(b.cell[2], 0u);
    EXPECT_EQ(b.curCell, -1);
    EXPECT_EQ(b.curNumber, 0);
    EXPECT_EQ(b.falls.size(), 1);
    EXPECT_EQ(b.hist.size(), 3u);
}

TEST_F(Loaded, RemoveAllCandidatesLeavesHistoryAlone) {
    place(3, 6);
    b.apply(Move::of(Move::AutoCandidates));
    ASSERT_TRUE(isCandWord(b.cell[2]));
    size_t n = b.hist.size();
    b.apply(Move::of(Move::RemoveCandidates));
    EXPECT_EQ(b.hist.size(), n);
    EXPECT_EQ(b.cell[3], digitBit(6));
    EXPECT_EQ(b.cell[2], 0u);
}

// Any sequence of moves keeps the history free of equal neighbours, keeps
// hist[histPos] equal to the board after every recorded move, and undo then
// redo of everything lands on the same board.
TEST_F(Loaded, RandomPlayKeepsHistoryInvariants) {
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
        int op = rng() % 10, i = rng() % 81, d = rng() % 9 + 1;
        int posBefore = b.histPos;
        size_t sizeBefore = b.hist.size();
        switch (op) {
            case 0: b.apply(Move::select(d, rng() % 2)); break;
            case 1: b.apply(Move::tap(i, false, true)); break;
            case 2: b.apply(Move::press(d, true)); break;
            case 3: b.memoMode = !b.memoMode; break;
            case 4: b.apply(Move::strike(i)); break;
            case 5: b.apply(Move::longTouch(i, false)); break;
            case 6: b.apply(Move::of(Move::Erase)); break;
            case 7: b.doUndo(); break;
            case 8: b.doRedo(); break;
            case 9: if (rng() % 8 == 0) b.apply(Move::of(Move::AutoCandidates)); break;
        }
        b.falls.clear();
        if (b.histPos != posBefore || b.hist.size() != sizeBefore) {
            ASSERT_EQ(b.cell, b.hist[b.histPos]) << "step " << step << " op " << op;
        }
        for (int k = 0; k < 81; ++k) {
            if (b.isGiven(k)) {
                ASSERT_EQ(b.cell[k], digitBit(b.cell0[k]));
            }
        }
    }
    expectNoEqualNeighbours();
    int pos = b.histPos;
    Board here = b.hist[pos];
    while (b.doUndo()) {}
    EXPECT_EQ(b.cell, b.hist[0]);
    while (b.histPos < pos) b.doRedo();
    EXPECT_EQ(b.cell, here);
}

TEST(SaveRecord, LinesAndWords) {
    BoardState b;
    b.initBoard(std::string(kPuzzle));
    b.cell[2] = kCandFlag | digitBit(1) | digitBit(3);  // 805
    b.cell[3] = digitBit(9);                           // 100
    SaveInfo info;
    info.mode = 0;
    info.title = "BeginnerPack-3";
    info.recKey = "recBeginnerPack3";
    info.pageKey = "lpBeginnerPack3";
    info.qix = 4;
    info.statPostFix = "PB-3";
    info.difficulty = 1;
    std::string s = saveRecordText(info, b.cell0, b.cell, 125);
    std::string expectCell0 = "cell0=530070000600195000098000060800060003400803001700020006060000280000419005000080079\n";
    EXPECT_EQ(s.rfind("mode=pack\npack=BeginnerPack-3\npackRec=recBeginnerPack3\npackList=lpBeginnerPack3\nqix=4\n"
              "statPostFix=PB-3\n", 0), 0u);
    EXPECT_NE(s.find("difficulty=1\n" + expectCell0 + "cell=10 4 805 100 40 "), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 15), " 100 \ntime=125\n");
    int lines = 0;
    for (char ch : s) lines += ch == '\n';
    EXPECT_EQ(lines, 10);

    info.mode = 1;
    info.statPostFix = "RB";
    s = saveRecordText(info, b.cell0, b.cell, 0);
    EXPECT_EQ(s.rfind("mode=random\nqix=4\nstatPostFix=RB\ndifficulty=1\ncell0=", 0), 0u) << s;
    lines = 0;
    for (char ch : s) lines += ch == '\n';
    EXPECT_EQ(lines, 7);
    info.mode = 9;
    EXPECT_EQ(saveRecordText(info, b.cell0, b.cell, 0).rfind("mode=pack\n", 0), 0u);
}

TEST_F(Loaded, SetPositionIsOneHistoryStepThatUndoTakesBack) {
    Board words = b.cell;
    words[idx(0, 2)] = digitBit(4);
    words[idx(0, 3)] = kCandFlag | digitBit(2) | digitBit(6);
    b.setPosition(words);
    EXPECT_EQ(b.cell, words);
    EXPECT_EQ(b.histPos, 1);
    EXPECT_TRUE(b.usedCandidates);
    b.setPosition(words);  // the same again: no step
    EXPECT_EQ(b.histPos, 1);
    b.apply(Move::of(Move::None));
    EXPECT_TRUE(b.doUndo());
    EXPECT_EQ(b.cell, b.hist[0]);
}

namespace {

// A game with some history: placements, a candidate cell, a struck-out
// candidate, a long-touch mark and one undo.
struct PlayedGame {
    BoardState b;
    SaveInfo info;
    PlayedGame() {
        b.initBoard(std::string(kPuzzle));
        b.apply(Move::select(4, false));
        b.apply(Move::tap(2, false, false));
        b.apply(Move::tap(3, false, false));
        b.apply(Move::select(1, false));
        b.apply(Move::longTouch(6, false));   // candidates of cell 6
        b.apply(Move::strike(6));             // 1 struck out of them
        b.apply(Move::longTouch(2, false));   // the mark on the 4 in cell 2
        b.apply(Move::of(Move::AutoCandidates)); // joins the next change: not in the history yet
        b.doUndo();
        info.mode = 1;
        info.qix = 0;
        info.statPostFix = "RE";
        info.difficulty = 2;
    }
    std::string record(int seconds = 321) const {
        std::string s = saveRecordText(info, b.cell0, b.cell, seconds);
        appendSaveHistory(s, saveHistoryOf(b, true));
        return s;
    }
};

}  // namespace

TEST(SaveRecord, ReadsBackEverythingThatReopensTheGame) {
    PlayedGame p;
    SavedGame r;
    ASSERT_TRUE(parseSaveRecord(p.record(), &r)) << p.record();
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.statPostFix, "RE");
    EXPECT_EQ(r.difficulty, 2);
    EXPECT_EQ(r.seconds, 321);
    EXPECT_EQ(r.cell0, p.b.cell0);
    EXPECT_EQ(r.cell, p.b.cell);
    EXPECT_EQ(r.hist, p.b.hist);
    EXPECT_EQ(r.histPos, p.b.histPos);
    EXPECT_EQ(r.mark, p.b.mark);
    EXPECT_TRUE(r.mark[2]);
    EXPECT_TRUE(r.usedCandidates);
    EXPECT_TRUE(r.usedUndo);
    EXPECT_TRUE(r.hintUsed);
    EXPECT_LT(r.histPos + 1, (int)r.hist.size()) << "the undone move stays redoable";

    // A pack record keeps the pack's identity.
    p.info.mode = 0;
    p.info.title = "EasyPack-2";
    p.info.recKey = "recEasyPack2";
    p.info.pageKey = "lpEasyPack2";
    p.info.qix = 7;
    ASSERT_TRUE(parseSaveRecord(p.record(), &r));
    EXPECT_EQ(r.title, "EasyPack-2");
    EXPECT_EQ(r.recKey, "recEasyPack2");
    EXPECT_EQ(r.pageKey, "lpEasyPack2");
    EXPECT_EQ(r.qix, 7);
}

TEST(SaveRecord, TheFirstFormStillLoads) {
    PlayedGame p;
    std::string old = saveRecordText(p.info, p.b.cell0, p.b.cell, 90);
    SavedGame r;
    ASSERT_TRUE(parseSaveRecord(old, &r));
    EXPECT_EQ(r.cell, p.b.cell);
    EXPECT_EQ(r.seconds, 90);
    // Its history: the givens, then the board as saved.
    ASSERT_EQ(r.hist.size(), 2u);
    EXPECT_EQ(r.histPos, 1);
    EXPECT_EQ(r.hist[1], p.b.cell);
    BoardState fresh;
    fresh.initBoard(std::string(kPuzzle));
    EXPECT_EQ(r.hist[0], fresh.cell);
    EXPECT_FALSE(r.usedUndo);
}

TEST(SaveRecord, DamagedRecordsAreRefused) {
    PlayedGame p;
    const std::string good = p.record();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no last line feed", good.substr(0, good.size() - 1)},
        {"unknown mode", replaced("mode=random", "mode=puzzle")},
        {"line out of order", replaced("qix=0\nstatPostFix=RE", "statPostFix=RE\nqix=0")},
        {"short cell0", replaced("cell0=53", "cell0=5")},
        {"a given's word is not its digit", replaced("cell=10 4 ", "cell=8 4 ")},
        {"a placed cell with two digits", replaced("cell=10 4 8 ", "cell=10 4 c ")},
        {"a word with unknown bits", replaced("cell=10 4 8 ", "cell=10 4 400 ")},
        {"history past its end", replaced("histPos=" + std::to_string(p.b.histPos), "histPos=99")},
        {"history cell out of the board", replaced("hist=2:", "hist=81:")},
        {"history of an empty step", replaced("hist=", "hist= ")},
        {"a flag not 0 or 1", replaced("usedUndo=1", "usedUndo=yes")},
        {"a line after the history", good + "extra=1\n"},
        {"negative time", replaced("time=321", "time=-5")},
    };
    for (const Case& c : cases) {
        SavedGame r;
        EXPECT_FALSE(parseSaveRecord(c.text, &r)) << c.why;
    }
}

TEST(CustomPuzzle, TextsInAndTheirVerdicts) {
    const std::string good = kPuzzle;
    std::string dots;
    for (char c : good) dots += c == '.' ? '0' : c;
    std::string spaced;
    for (int r = 0; r < 9; ++r) spaced += " " + good.substr(9 * r, 9) + "\r\n";
    const std::string noSolution = "12345678.........9" + std::string(63, '.');
    struct Case {
        const char* why;
        std::string text;
        PuzzleCheck want;
    } cases[] = {
        {"the puzzle string", good, PuzzleCheck::Ok},
        {"0 for the blanks", dots, PuzzleCheck::Ok},
        {"nine lines with spaces", spaced, PuzzleCheck::Ok},
        {"80 cells", good.substr(1), PuzzleCheck::BadText},
        {"82 cells", good + "1", PuzzleCheck::BadText},
        {"a letter", "x" + good.substr(1), PuzzleCheck::BadText},
        {"empty", "", PuzzleCheck::BadText},
        {"a 5 twice in row 1", "55" + good.substr(2), PuzzleCheck::RepeatedClue},
        {"a cell with no digit left", noSolution, PuzzleCheck::NoSolution},
        {"one clue", "1" + std::string(80, '.'), PuzzleCheck::ManySolutions},
    };
    for (const Case& c : cases) {
        std::string out = "unchanged";
        EXPECT_EQ(checkPuzzleText(c.text, &out), c.want) << c.why;
        EXPECT_EQ(out, c.want == PuzzleCheck::Ok ? good : "unchanged") << c.why;
        EXPECT_EQ(puzzleCheckMessage(c.want, false).empty(), c.want == PuzzleCheck::Ok) << c.why;
        EXPECT_EQ(puzzleCheckMessage(c.want, true).empty(), c.want == PuzzleCheck::Ok) << c.why;
    }
    // Turned over on the way in (the game keeps its first row at the
    // bottom) and back on the way out: the clues with "." blanks, the same
    // text that went in.
    const std::string inside = flipRows(good);
    EXPECT_EQ(inside.substr(0, 9), good.substr(72, 9));
    EXPECT_EQ(inside.substr(72, 9), good.substr(0, 9));
    EXPECT_EQ(flipRows(inside), good);
    BoardState b;
    b.initBoard(inside);
    EXPECT_EQ(cluesText(b.cell0), good);
}

// The one crossing into the board engine: the givens' solution, and which cell
// words reach the engine as numbers and which as candidates.
TEST_F(Loaded, TheEngineGetsTheSolutionNumbersAndMarksApart) {
    BBoard99 bd;
    EXPECT_EQ(solveGivens(b, bd), kSolution);
    const int number = idx(0, 2), oneMark = idx(0, 3), marks = idx(0, 5), struck = idx(0, 6), empty = idx(0, 7);
    b.cell[number] = digitBit(4);
    b.cell[oneMark] = kCandFlag | digitBit(6);                              // a mark, not a number
    b.cell[marks] = kCandFlag | digitBit(1) | digitBit(8);
    b.cell[struck] = kCandFlag | digitBit(9) | (digitBit(2) << kElimShift);  // 2 struck out
    b.cell[empty] = 0;
    copyNumbers(b, bd);
    copyCandidates(b, bd);
    EXPECT_EQ(bd.m_cell[idx(0, 0)], numberToBits(5));  // a given
    EXPECT_EQ(bd.m_cell[number], numberToBits(4));
    EXPECT_EQ(bd.m_cand[number], 0);
    for (int i : {oneMark, marks, struck, empty}) EXPECT_EQ(bd.m_cell[i], 0) << i;
    EXPECT_EQ(bd.m_cand[oneMark], numberToBits(6));
    EXPECT_EQ(bd.m_cand[marks], numberToBits(1) | numberToBits(8));
    EXPECT_EQ(bd.m_cand[struck], numberToBits(9));
    EXPECT_EQ(bd.m_cand[empty], 0);

    // Givens with no solution: dots, as the check and the hint read them.
    BoardState none;
    none.initBoard(kUnsolvable);
    EXPECT_EQ(solveGivens(none, bd), std::string(81, '.'));
}
