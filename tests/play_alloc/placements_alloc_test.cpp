// Heap allocations of play after a warm-up: 60 number-first placements, an
// undo and a redo. The history keeps its snapshots in one vector with room
// reserved up front, so a snapshot costs an allocation only when that vector
// has to grow; that growth is the one allocation allowed here. Everything
// else the screen does per touch and per frame (labels, sounds, the saved
// record, the view, drawing the frame) must reuse what the warm-up made.
//
// VELVANE_ALLOC_TRACE=1 prints a backtrace of every allocation counted in the
// watched part, to find where an unexpected one comes from.
#include <gtest/gtest.h>

#include <vector>

#include "alloc_counter.h"
#include "play/BoardState.h"
#include "play_fixture.h"

namespace {

using play::digitBit;

// The 60 placements: the blanks of the sparse puzzle ordered by their
// solution digit (number-first: each digit is chosen once, then its cells),
// leaving four blanks so the puzzle stays unsolved.
struct Move {
    int cell;
    int digit;
};
std::vector<Move> sixtyPlacements() {
    std::vector<Move> moves;
    for (int d = 1; d <= 9; ++d)
        for (int i = 0; i < 81; ++i)
            if (playfix::kSparsePuzzle[i] == '0' && playfix::kSparseSolution[i] - '0' == d) moves.push_back({i, d});
    moves.resize(60);
    return moves;
}

// Counts how many times the history's storage was replaced while `step` ran.
struct HistoryWatch {
    const std::vector<play::Board>& hist;
    int growths = 0;
    template <class F>
    void step(F&& f) {
        const play::Board* before = hist.data();
        std::size_t cap = hist.capacity();
        f();
        if (hist.data() != before || hist.capacity() != cap) ++growths;
    }
};

// The board model alone. Past the 200 reserved snapshots the history grows,
// and that growth is the only allocation; 250 moves (placements, then the same
// digits removed again) cross it once.
TEST(PlayAllocations, BoardModelAllocatesOnlyHistoryGrowth) {
    const std::vector<Move> moves = sixtyPlacements();
    struct Case {
        int moves;
        int growths;
    } cases[] = {{60, 0}, {250, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        play::BoardState b;
        b.initBoard(std::string(playfix::kSparsePuzzle));
        HistoryWatch w{b.hist};
        int64_t before = alloc_count::count();
        for (int k = 0; k < c.moves; ++k) {
            const Move& m = moves[k % moves.size()];
            w.step([&] {
                if (b.curNumber != m.digit) b.apply(play::Move::select(m.digit, true));
                b.apply(play::Move::tap(m.cell, false, true));
                b.falls.clear();
            });
        }
        w.step([&] { b.doUndo(); });
        w.step([&] { b.doRedo(); });
        int64_t allocs = alloc_count::count() - before;

        ASSERT_EQ(b.hist.size(), (std::size_t)c.moves + 1);
        ASSERT_EQ(b.histPos, c.moves);
        EXPECT_EQ(w.growths, c.growths);
        EXPECT_EQ(allocs, w.growths);
    }
}

TEST(PlayAllocations, ScreenPlacementsUndoRedoAllocateOnlyHistoryGrowth) {
    playfix::reset();
    GameLayer* gl = playfix::openPuzzle(playfix::kSparsePuzzle);
    ASSERT_NE(gl, nullptr);
    // Every frame is drawn, as the player sees it.
    playfix::setDrawFrames(true);
    struct DrawOff {
        ~DrawOff() { playfix::setDrawFrames(false); }
    } drawOff;
    const std::vector<Move> moves = sixtyPlacements();

    auto round = [&](HistoryWatch& w) {
        for (const Move& m : moves) {
            if (gl->session().bs.curNumber != m.digit) w.step([&] { playfix::pressNumber(m.digit); });
            w.step([&] { playfix::tapCell(m.cell); });
        }
        w.step([&] { playfix::tap(playfix::undoButton()); });
        w.step([&] { playfix::tap(playfix::redoButton()); });
    };
    auto checkPlayed = [&] {
        for (const Move& m : moves) ASSERT_EQ(gl->session().bs.cell[m.cell], digitBit(m.digit)) << "cell " << m.cell;
        ASSERT_EQ(gl->session().bs.hist.size(), 61u);
        ASSERT_EQ(gl->session().bs.histPos, 60);
        ASSERT_FALSE(gl->modes().has(play::PuzzleMode::Solved));
    };

    // Warm-up: the same game once, then undone back to the loaded puzzle so
    // the watched round replays it over the kept history storage.
    HistoryWatch warm{gl->session().bs.hist};
    round(warm);
    checkPlayed();
    while (gl->session().bs.canUndo()) playfix::tap(playfix::undoButton());
    ASSERT_EQ(gl->session().bs.histPos, 0);

    HistoryWatch w{gl->session().bs.hist};
    bool trace = alloc_count::traceRequested();
    int64_t before = alloc_count::count();
    if (trace) alloc_count::setTrace(true);
    round(w);
    if (trace) alloc_count::setTrace(false);
    int64_t allocs = alloc_count::count() - before;

    checkPlayed();
    EXPECT_EQ(allocs, w.growths) << allocs << " allocations beyond the history's growth over 60 placements, undo and "
                                 << "redo (run with VELVANE_ALLOC_TRACE=1 for their call sites)";
}

}  // namespace
