// Searches and applications on every position met while grading generated puzzles:
// an application changes exactly what its hint names, changes something, and never
// loses the solution.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "board_fixtures.h"

namespace {

// A label for failure messages with a pointer to a const search method, so one loop can run
// searches of the same signature on a board they leave unchanged.
struct Search {
    const char* name;
    Hint (BBoard99::*run)() const;
};

// Run one by one on each position, so a harder technique is checked even where an easier one also
// applies and grading would take that first.
const Search kSearches[] = {
    {"searchFullHouse", &BBoard99::searchFullHouse},
    {"searchHiddenSingle", &BBoard99::searchHiddenSingle},
    {"searchNakedSingle", &BBoard99::searchNakedSingle},
    {"searchLockedCandidates", &BBoard99::searchLockedCandidates},
    {"nakedPairs", &BBoard99::nakedPairs},
    {"hiddenPairs", &BBoard99::hiddenPairs},
    {"nakedTriples", &BBoard99::nakedTriples},
    {"hiddenTriples", &BBoard99::hiddenTriples},
    {"xWing", &BBoard99::xWing},
};

using Removal = std::pair<int, int>;  // (cell, digit)

// Compares the candidate masks one way only: a digit that appears in after but not in before goes
// unreported. If cell 10 goes from {2,5,7} to {5}, the result is (10,2) and (10,7).
std::set<Removal> removals(const BBoard99& before, const BBoard99& after) {
    std::set<Removal> r;
    for (int i = 0; i < 81; ++i)
        for (int d = 1; d <= 9; ++d)
            if ((before.m_cand[i] & numberToBits(d)) && !(after.m_cand[i] & numberToBits(d))) r.insert({i, d});
    return r;
}

// ix0 must be the base cell of the house, since the offsets are added to it: column 4 has base 4,
// row 4 has base 36. A type that is neither HORZ nor VERT is taken as a block.
std::vector<int> houseCells(int type, int ix0) {
    const int* dix = type == TYPE_HORZ ? g_horzDIX : type == TYPE_VERT ? g_vertDIX : g_blockDIX;
    std::vector<int> cells;
    for (int k = 0; k < 9; ++k) cells.push_back(ix0 + dix[k]);
    return cells;
}

// Compares base cells, so passing some other cell of the house as ix0 gives false even when ix
// lies in that house.
bool inHouse(int ix, int type, int ix0) {
    if (type == TYPE_HORZ) return horzIX0(ix) == ix0;
    if (type == TYPE_VERT) return vertIX0(ix) == ix0;
    return blockIX0(ix) == ix0;
}

// Checks one found step against the position it came from.
void checkApplication(const BBoard99& found, const Hint& h, const uint16_t solution[81], const std::string& where) {
    SCOPED_TRACE(where);
    // The step is applied to a copy; found stays as the position before it, which the comparisons
    // below need.
    BBoard99 after = found;
    const int before = found.m_difficulty;
    ASSERT_TRUE(after.applyTech(h));
    // Points indexed by technique code 1 to 9; slot 0 is filler. The difference is compared, not
    // the total, because the walk carries its score from position to position.
    static const int kWeight[10] = {0, 1, 2, 3, 100, 1000, 1000, 1000, 10000, 10000};
    EXPECT_EQ(after.m_difficulty - before, kWeight[h.tech]);

    // Sound: the solution survives.
    for (int i = 0; i < 81; ++i) {
        if (after.m_cell[i]) {
            EXPECT_EQ(after.m_cell[i], solution[i]) << "cell " << i;
        } else {
            // The solution mask holds one digit, so a non-zero AND means that digit is still a
            // candidate.
            EXPECT_TRUE(after.m_cand[i] & solution[i]) << "cell " << i << " lost its digit";
        }
    }

    const std::set<Removal> gone = removals(found, after);
    const int t = h.tech;
    if (t <= TECH_NAKED_SINGLE) {
        // One number placed; its digit leaves the cell's peers and the cell itself.
        const int ix = h.single.cell;
        EXPECT_EQ(found.m_cell[ix], 0);
        EXPECT_TRUE(found.m_cand[ix] & numberToBits(h.single.digit));
        for (int i = 0; i < 81; ++i)
            if (i != ix) { EXPECT_EQ(after.m_cell[i], found.m_cell[i]); }
        EXPECT_EQ(after.m_cell[ix], numberToBits(h.single.digit));
        for (const Removal& r : gone) {
            // The filled cell may lose candidates of other digits too, so the digit and peer
            // checks don't apply to it.
            if (r.first == ix) continue;
            EXPECT_EQ(r.second, h.single.digit);
            EXPECT_TRUE(horzIX0(r.first) == horzIX0(ix) || vertIX0(r.first) == vertIX0(ix) ||
                        blockIX0(r.first) == blockIX0(ix));
        }
        return;
    }
    // The remaining techniques only remove candidates; no cell may be filled or cleared.
    EXPECT_EQ(fixtures::cells(after), fixtures::cells(found));
    ASSERT_FALSE(gone.empty()) << "the step changes nothing";

    if (t == TECH_LOCKED_CANDIDATES) {
        // Source and destination houses from the hint.
        int srcType, srcIX0, dstType, dstIX0;
        if (h.locked.srcType == TYPE_BLOCK) {
            srcType = TYPE_BLOCK;
            srcIX0 = blockIX0(h.locked.srcCell);
            EXPECT_EQ(srcIX0, h.locked.srcBase);
            EXPECT_EQ(h.locked.srcOrigin, srcIX0 + 18);
            dstType = h.locked.dstType;
            // Turns a line number into a base cell: 4 gives cell 4 for a column and cell 36 for a
            // row.
            dstIX0 = dstType == TYPE_VERT ? h.locked.dstLine : 9 * h.locked.dstLine;
            EXPECT_TRUE(inHouse(h.locked.srcCell, dstType, dstIX0));
        } else {
            srcType = h.locked.srcType;
            // For a line source, srcCell has to be the line's base cell, as inHouse compares it
            // with the base exactly.
            srcIX0 = h.locked.srcCell;
            dstType = TYPE_BLOCK;
            dstIX0 = h.locked.dstBlock;
            EXPECT_EQ(h.locked.dstType, TYPE_BLOCK);
        }
        for (const Removal& r : gone) {
            EXPECT_EQ(r.second, h.locked.digit);
            EXPECT_TRUE(inHouse(r.first, dstType, dstIX0)) << r.first;
            // Cells shared by both houses hold the locked digit itself, so a removal there could
            // lose the solution.
            EXPECT_FALSE(inHouse(r.first, srcType, srcIX0)) << r.first;
        }
        // The digit is confined: inside the destination it stays only on the source.
        for (int ix : houseCells(dstType, dstIX0))
            if (after.m_cand[ix] & numberToBits(h.locked.digit)) { EXPECT_TRUE(inHouse(ix, srcType, srcIX0)); }
        return;
    }
    if (t == TECH_X_WING) {
        std::set<Removal> named;
        for (int c : h.xWing) named.insert({c, h.xWing.digit});
        EXPECT_EQ(named.size(), static_cast<size_t>(h.xWing.count));
        // Equality works both ways: nothing removed that the hint leaves out, and nothing named
        // that stayed.
        EXPECT_EQ(gone, named);
        EXPECT_LT(h.xWing.x1, h.xWing.x2);
        EXPECT_LT(h.xWing.y1, h.xWing.y2);
        for (int y : {h.xWing.y1, h.xWing.y2})
            for (int x : {h.xWing.x1, h.xWing.x2})
                EXPECT_TRUE(found.m_cand[9 * y + x] & numberToBits(h.xWing.digit));
        return;
    }
    // Pairs and triples.
    const bool naked = t == TECH_NAKED_PAIRS || t == TECH_NAKED_TRIPLES;
    const size_t size = (t == TECH_NAKED_PAIRS || t == TECH_HIDDEN_PAIRS) ? 2 : 3;
    ASSERT_EQ(fixtures::digitsOf(h).size(), size);
    uint16_t bits = 0;
    for (int d : fixtures::digitsOf(h)) bits |= numberToBits(d);
    EXPECT_EQ(bits, h.subset.bits);
    // Catches a repeated digit: 4 and 4 would leave one bit set where a pair needs two.
    EXPECT_EQ(__builtin_popcount(bits), static_cast<int>(size));
    // The subset's cells: naked - cells whose candidates lie within the digits;
    // hidden - cells holding any of the digits. Exactly `size` of them.
    std::vector<int> subset;
    for (int ix : houseCells(h.subset.house.type, h.subset.house.base)) {
        const uint16_t c = found.m_cand[ix];
        // The test for 0 matters for naked subsets, as an empty mask would otherwise count as
        // lying within the digits. With digits {2,5}, a cell {2,5,7} is outside a naked pair but
        // belongs to a hidden one.
        if (naked ? (c != 0 && (c & ~bits) == 0) : (c & bits) != 0) subset.push_back(ix);
    }
    EXPECT_EQ(subset.size(), size);
    // A hidden triple's first digit is in all three of its cells.
    if (t == TECH_HIDDEN_TRIPLES) {
        // The other two digits may each be absent from one of the cells, so only the first is
        // tested.
        for (int ix : subset) EXPECT_TRUE(found.m_cand[ix] & numberToBits(h.subset.digits[0])) << ix;
    }
    for (const Removal& r : gone) {
        EXPECT_TRUE(inHouse(r.first, h.subset.house.type, h.subset.house.base));
        const bool inSubset = std::find(subset.begin(), subset.end(), r.first) != subset.end();
        const bool digitInSet = (bits & numberToBits(r.second)) != 0;
        // Together with the next check: a naked subset removes its own digits from the other cells
        // of the house, a hidden one removes other digits from its own cells.
        EXPECT_EQ(inSubset, !naked) << r.first;
        EXPECT_EQ(digitInSet, naked) << r.first;
    }
}

// Positions along grading paths of puzzles from each band, with the solution.
struct Position {
    // Keeps the candidates as narrowed by the earlier steps, not just those that follow from the
    // digits.
    BBoard99 board;
    std::vector<uint16_t> solution;
};

// Generates puzzles for four score bands, solves each for its answer, then replays grading from
// the clues and stores a copy of the board before each search.
std::vector<Position> gradingPositions() {
    struct Band {
        int seed, minScore, maxScore, count;
    };
    const Band bands[] = {{11, 0, 100, 2}, {12, 100, 1000, 4}, {13, 1000, 10000, 6}, {14, 10000, 2147483647, 2}};
    std::vector<Position> out;
    BBoard99 g;
    for (const Band& band : bands) {
        // Seeding per band keeps a band's puzzles independent of how many the bands before it
        // drew.
        BBoard99::setSeed(band.seed);
        for (int n = 0; n < band.count; ++n) {
            g.genQuest(81, band.minScore, band.maxScore);
            BBoard99 walk;
            std::memcpy(walk.m_quest, g.m_quest, sizeof walk.m_quest);
            // Has to come before m_ans is copied, and before the cells and candidates are set back
            // to the starting position.
            EXPECT_TRUE(walk.checkCandPruDtm());
            std::vector<uint16_t> solution(walk.m_ans, walk.m_ans + 81);
            std::memcpy(walk.m_cell, walk.m_quest, sizeof walk.m_cell);
            walk.setupCandidate(walk.m_cell);
            walk.m_difficulty = 0;
            // There is no step limit: the loop ends because each applied step must fill a cell or
            // remove a candidate. The last position, where nothing more is found, is stored too.
            while (true) {
                out.push_back({walk, solution});
                const Hint h = walk.searchTech();
                if (!h || !walk.applyTech(h)) break;
            }
        }
    }
    return out;
}

}  // namespace

TEST(SearchProperties, ApplicationsDoWhatTheHintSays) {
    const std::vector<Position> positions = gradingPositions();
    // Guards against a short corpus, on which the loop below would pass while checking little.
    ASSERT_GT(positions.size(), 500u);
    int found[10] = {0};
    for (size_t p = 0; p < positions.size(); ++p) {
        const Position& pos = positions[p];
        for (const Search& s : kSearches) {
            const BBoard99& b = pos.board;
            const Hint h = (b.*s.run)();
            if (!h) continue;
            ++found[h.tech];
            checkApplication(b, h, pos.solution.data(), std::string(s.name) + " at position " + std::to_string(p));
            // An ASSERT inside checkApplication leaves only that function, so the test has to stop
            // itself; otherwise one fault could repeat over hundreds of positions.
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
        // searchTech finds what the first successful search of grading order finds.
        if (const Hint h = pos.board.searchTech())
            checkApplication(pos.board, h, pos.solution.data(), "searchTech at " + std::to_string(p));
    }
    // The corpus exercises every technique.
    for (int t = 1; t <= 9; ++t) EXPECT_GT(found[t], 0) << "technique " << t << " never found";
}
