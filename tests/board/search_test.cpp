// Technique searches on small hand-made positions: what is found first, and the
// hint it returns.
#include <gtest/gtest.h>

#include "board_fixtures.h"

using fixtures::blankSlate;
using fixtures::open;

namespace {
std::vector<int32_t> v(std::initializer_list<int32_t> l) { return l; }
}  // namespace

// ---- singles ----------------------------------------------------------------------

TEST(SearchSingles, FullHousePrefersRowsAndNamesTheMissingDigit) {
    BBoard99 b;
    Hint h;
    std::string p = fixtures::kGrid;
    p[4] = '.';   // row 0 has one empty cell (digit 5)
    p[36] = '.';  // column 0 has one empty cell (digit 3)
    fixtures::load(b, p);
    ASSERT_TRUE(h = b.searchFullHouse());
    EXPECT_EQ(h.tech, TECH_FULL_HOUSE);
    EXPECT_EQ(h.single.house.type, TYPE_HORZ);
    EXPECT_EQ(h.single.house.base, 0);
    EXPECT_EQ(h.single.cell, 4);
    EXPECT_EQ(h.single.digit, 5);

    // A column only, then a block only.
    p = fixtures::kGrid;
    p[36] = p[37] = '.';  // row 4 has two, column 0 has one
    fixtures::load(b, p);
    ASSERT_TRUE(h = b.searchFullHouse());
    EXPECT_EQ(h.single.house.type, TYPE_VERT);
    EXPECT_EQ(h.single.house.base, 0);
    EXPECT_EQ(h.single.cell, 36);
    EXPECT_EQ(h.single.digit, 3);
}

TEST(SearchSingles, FullHouseWithADuplicateNamesTheLowestMissingDigit) {
    BBoard99 b;
    Hint h;
    std::string p = std::string("11345678.") + std::string(72, '.');  // 2 and 9 missing
    fixtures::load(b, p);
    ASSERT_TRUE(h = b.searchFullHouse());
    EXPECT_EQ(h.single.cell, 8);
    EXPECT_EQ(h.single.digit, 2);
}

TEST(SearchSingles, FullHouseNeedsExactlyOneEmptyCell) {
    BBoard99 b;
    Hint h;
    unsigned char q[81] = {0};
    b.setQuest(q);
    EXPECT_FALSE(h = b.searchFullHouse());
    EXPECT_EQ(h.tech, TECH_NONE);
    fixtures::load(b, fixtures::kGrid);
    EXPECT_FALSE(h = b.searchFullHouse());
}

TEST(SearchSingles, HiddenSinglePrefersBlocksAndTheHighestDigit) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {3, 5});
    open(b, 10, {5, 7});  // block 0: 3 and 7 once each
    ASSERT_TRUE(h = b.searchHiddenSingle());
    EXPECT_EQ(h.tech, TECH_HIDDEN_SINGLE);
    EXPECT_EQ(h.single.cell, 10);
    EXPECT_EQ(h.single.digit, 7);
    EXPECT_EQ(h.single.house.type, TYPE_BLOCK);
    EXPECT_EQ(h.single.house.base, 0);

    blankSlate(b);
    open(b, 3, {4});
    open(b, 12, {4});  // block 3 twice, row 0 once
    open(b, 80, {6});  // block 60 once
    ASSERT_TRUE(h = b.searchHiddenSingle());
    EXPECT_EQ(h.single.cell, 80);
    EXPECT_EQ(h.single.house.type, TYPE_BLOCK);
    EXPECT_EQ(h.single.house.base, 60);

    b.m_cand[80] = 0;  // now only the row single is left
    ASSERT_TRUE(h = b.searchHiddenSingle());
    EXPECT_EQ(h.single.cell, 3);
    EXPECT_EQ(h.single.digit, 4);
    EXPECT_EQ(h.single.house.type, TYPE_HORZ);
    EXPECT_EQ(h.single.house.base, 0);
}

TEST(SearchSingles, HiddenSingleIgnoresDigitsMissingEverywhere) {
    // Incomplete player marks: digit 9 appears nowhere, 1 and 2 at least twice in
    // every house that has them.
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {1, 2});
    open(b, 1, {1, 2});
    open(b, 9, {1, 2});
    open(b, 10, {1, 2});
    EXPECT_FALSE(h = b.searchHiddenSingle());
    EXPECT_EQ(h.tech, TECH_NONE);
}

TEST(SearchSingles, NakedSingleSkipsFilledCells) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    b.m_cand[0] = numberToBits(4);  // filled cell with a stale one-bit mask
    open(b, 5, {2, 3});
    open(b, 6, {8});
    ASSERT_TRUE(h = b.searchNakedSingle());
    EXPECT_EQ(h.tech, TECH_NAKED_SINGLE);
    EXPECT_EQ(h.single.cell, 6);
    EXPECT_EQ(h.single.digit, 8);
    b.m_cand[6] = 0;
    EXPECT_FALSE(h = b.searchNakedSingle());
    EXPECT_EQ(h.tech, TECH_NONE);
}

// ---- locked candidates ------------------------------------------------------------

TEST(SearchLocked, PointingNeedsSomethingToRemoveAndColumnsComeFirst) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    // Blocks 0 and 3: digit 5 only in columns 0 and 5, and neither column has a 5
    // elsewhere; rows 0 and 1 hold it in two blocks each: nothing to do.
    open(b, 0, {5});
    open(b, 9, {5});
    open(b, 5, {5});
    open(b, 14, {5});
    EXPECT_FALSE(h = b.searchLockedCandidates());
    EXPECT_EQ(h.tech, TECH_NONE);

    // Block base 3: digit 2 only in column 4, and cell 40 of column 4 has a 2.
    open(b, 4, {2, 6});
    open(b, 13, {2, 6});
    open(b, 40, {2, 6});
    // Block base 6: 6 and 8 only in row 0, which has them in cells 2 and 11 too.
    open(b, 6, {8, 6});
    open(b, 7, {8, 6});
    open(b, 2, {8, 6});
    open(b, 11, {8, 6});
    ASSERT_TRUE(h = b.searchLockedCandidates());
    EXPECT_EQ(h.tech, TECH_LOCKED_CANDIDATES);
    EXPECT_EQ(h.locked.srcType, TYPE_BLOCK);
    EXPECT_EQ(h.locked.dstType, TYPE_VERT);
    EXPECT_EQ(h.locked.digit, 2);
    EXPECT_EQ(h.locked.srcCell, 4);
    EXPECT_EQ(h.locked.srcBase, 3);
    EXPECT_EQ(h.locked.srcOrigin, 21);
    EXPECT_EQ(h.locked.dstLine, 4);

    const auto before = fixtures::cands(b);
    ASSERT_TRUE(b.applyTech(h));
    auto after = fixtures::cands(b);
    EXPECT_EQ(after[40], numberToBits(6));
    after[40] = before[40];
    EXPECT_EQ(after, before);  // nothing else
}

TEST(SearchLocked, PointingAlongARow) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 6, {8, 6});
    open(b, 7, {8, 6});
    open(b, 2, {8, 6});
    open(b, 11, {8, 6});  // keeps block 0 from pointing along row 0 itself
    ASSERT_TRUE(h = b.searchLockedCandidates());
    EXPECT_EQ(h.locked.srcType, TYPE_BLOCK);
    EXPECT_EQ(h.locked.dstType, TYPE_HORZ);
    EXPECT_EQ(h.locked.digit, 6);  // digits 6 and 8 both point; the lower wins
    EXPECT_EQ(h.locked.srcCell, 6);
    EXPECT_EQ(h.locked.srcBase, 6);
    EXPECT_EQ(h.locked.srcOrigin, 24);
    EXPECT_EQ(h.locked.dstLine, 0);
    ASSERT_TRUE(b.applyTech(h));
    EXPECT_EQ(b.m_cand[2], 0x080);  // lost the 6, kept the 8
    EXPECT_EQ(b.m_cand[6], 0x0A0);
}

TEST(SearchLocked, ClaimingFromARow) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {3, 9});
    open(b, 1, {3, 9});
    open(b, 10, {3, 9});
    open(b, 5, {9});
    open(b, 14, {9});
    // 9 is in both rows of the band outside block 0; 3 sits in block 0 only: row 0
    // claims it for the block, so cell 10 loses it.
    ASSERT_TRUE(h = b.searchLockedCandidates());
    EXPECT_EQ(h.locked.srcType, TYPE_HORZ);
    EXPECT_EQ(h.locked.dstType, TYPE_BLOCK);
    EXPECT_EQ(h.locked.digit, 3);
    EXPECT_EQ(h.locked.srcCell, 0);
    EXPECT_EQ(h.locked.srcBase, 0);
    EXPECT_EQ(h.locked.dstBlock, 0);
    const auto before = fixtures::cands(b);
    ASSERT_TRUE(b.applyTech(h));
    auto after = fixtures::cands(b);
    EXPECT_EQ(after[10], numberToBits(9));
    after[10] = before[10];
    EXPECT_EQ(after, before);
}

TEST(SearchLocked, ClaimingFromAColumn) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    // Digit 6: column 4 has it only in cell 22 (block base 3), block 3 also in cell 5.
    for (int ix : {5, 6, 7, 22, 25}) open(b, ix, {6});
    ASSERT_TRUE(h = b.searchLockedCandidates());
    EXPECT_EQ(h.locked.srcType, TYPE_VERT);
    EXPECT_EQ(h.locked.dstType, TYPE_BLOCK);
    EXPECT_EQ(h.locked.digit, 6);
    EXPECT_EQ(h.locked.srcCell, 4);
    EXPECT_EQ(h.locked.srcBase, 4);
    EXPECT_EQ(h.locked.dstBlock, 3);
    const auto before = fixtures::cands(b);
    ASSERT_TRUE(b.applyTech(h));
    auto after = fixtures::cands(b);
    EXPECT_EQ(after[5], 0);
    after[5] = before[5];
    EXPECT_EQ(after, before);
}

// ---- pairs, triples, X-Wing -------------------------------------------------------

TEST(SearchSubsets, NakedPairNeedsSomethingToRemove) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {4, 7});
    open(b, 1, {4, 7});  // alone in row 0: nothing to remove there
    open(b, 9, {4, 5});  // but block 0 has another 4
    ASSERT_TRUE(h = b.nakedPairs());
    EXPECT_EQ(h.tech, TECH_NAKED_PAIRS);
    EXPECT_EQ(h.subset.house.type, TYPE_BLOCK);
    EXPECT_EQ(h.subset.house.base, 0);
    EXPECT_EQ(h.subset.bits, 0x048);
    EXPECT_EQ(fixtures::digitsOf(h), v({4, 7}));

    // A later pair of row 0 that does remove something comes before any block.
    open(b, 5, {1, 2});
    open(b, 6, {1, 2});
    open(b, 8, {1, 9});
    ASSERT_TRUE(h = b.nakedPairs());
    EXPECT_EQ(h.subset.house.type, TYPE_HORZ);
    EXPECT_EQ(h.subset.house.base, 0);
    EXPECT_EQ(fixtures::digitsOf(h), v({1, 2}));
    ASSERT_TRUE(b.applyTech(h));
    EXPECT_EQ(b.m_cand[8], numberToBits(9));
    EXPECT_EQ(b.m_cand[0], 0x048);
    EXPECT_EQ(b.m_cand[5], 0x003);
}

TEST(SearchSubsets, HiddenPairAlreadyBareIsNotReported) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {4, 7});
    open(b, 1, {4, 7});
    open(b, 2, {5, 6});
    open(b, 3, {5, 6});
    EXPECT_FALSE(h = b.hiddenPairs());
    EXPECT_EQ(h.tech, TECH_NONE);

    open(b, 5, {1, 2, 9});
    open(b, 6, {1, 2, 8});
    open(b, 7, {8, 9});
    ASSERT_TRUE(h = b.hiddenPairs());
    EXPECT_EQ(h.tech, TECH_HIDDEN_PAIRS);
    EXPECT_EQ(h.subset.house.type, TYPE_HORZ);
    EXPECT_EQ(h.subset.bits, 0x003);
    EXPECT_EQ(fixtures::digitsOf(h), v({1, 2}));
    ASSERT_TRUE(b.applyTech(h));
    EXPECT_EQ(b.m_cand[5], 0x003);
    EXPECT_EQ(b.m_cand[6], 0x003);
    EXPECT_EQ(b.m_cand[7], 0x180);
}

TEST(SearchSubsets, HiddenTripleListsTheThreeCellDigitFirst) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {2, 5, 9});
    open(b, 1, {2, 5, 7});
    open(b, 2, {5, 7});
    open(b, 4, {9, 1});
    open(b, 5, {1, 9});
    ASSERT_TRUE(h = b.hiddenTriples());
    EXPECT_EQ(h.tech, TECH_HIDDEN_TRIPLES);
    EXPECT_EQ(h.subset.house.type, TYPE_HORZ);
    EXPECT_EQ(h.subset.house.base, 0);
    EXPECT_EQ(fixtures::digitsOf(h), v({5, 2, 7}));
    EXPECT_EQ(h.subset.digits[0], 5);
    EXPECT_EQ(h.subset.bits, 0x052);
    ASSERT_TRUE(b.applyTech(h));
    EXPECT_EQ(b.m_cand[0], 0x012);
    EXPECT_EQ(b.m_cand[4], 0x101);
}

TEST(SearchSubsets, NakedTripleOfThreePairsInABlock) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {1, 2});
    open(b, 1, {2, 3});
    open(b, 2, {1, 3});
    open(b, 10, {3, 4});  // in block 0 only, not in row 0
    ASSERT_TRUE(h = b.nakedTriples());
    EXPECT_EQ(h.tech, TECH_NAKED_TRIPLES);
    EXPECT_EQ(h.subset.house.type, TYPE_BLOCK);
    EXPECT_EQ(h.subset.house.base, 0);
    EXPECT_EQ(h.subset.bits, 0x007);
    EXPECT_EQ(fixtures::digitsOf(h), v({1, 2, 3}));
    ASSERT_TRUE(b.applyTech(h));
    EXPECT_EQ(b.m_cand[10], numberToBits(4));
    EXPECT_EQ(b.m_cand[2], 0x005);
}

TEST(SearchSubsets, NakedTripleNeedsTheFirstTwoCellsToCoverThreeDigits) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    open(b, 0, {1, 2});
    open(b, 1, {1, 2});
    open(b, 2, {1, 3});
    open(b, 5, {3, 8});
    // {1,2},{1,2},{1,3} hold three digits in three cells, but the first two cells
    // cover only two of them, so the scan never sees that triple (cell 5's 3 would
    // be removable).
    EXPECT_FALSE(h = b.nakedTriples());
    EXPECT_EQ(h.tech, TECH_NONE);
}

TEST(SearchXWing, RowsOneAndSixColumnsTwoAndSeven) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    const int d = 6;
    for (int ix : {11, 16, 56, 61}) open(b, ix, {d, 1});
    open(b, 29, {d, 2});  // (3,2)
    open(b, 79, {d, 2});  // (8,7)
    ASSERT_TRUE(h = b.xWing());
    EXPECT_EQ(h.tech, TECH_X_WING);
    EXPECT_EQ(h.xWing.lineType, TYPE_HORZ);
    EXPECT_EQ(h.xWing.base1, 9);
    EXPECT_EQ(h.xWing.base2, 54);
    EXPECT_EQ(h.xWing.y1, 1);
    EXPECT_EQ(h.xWing.y2, 6);
    EXPECT_EQ(h.xWing.x1, 2);
    EXPECT_EQ(h.xWing.x2, 7);
    EXPECT_EQ(h.xWing.digit, d);
    EXPECT_EQ(fixtures::cellsOf(h), v({29, 79}));
    EXPECT_EQ(fixtures::removedDigitsOf(h), v({d, d}));
    ASSERT_TRUE(b.applyTech(h));
    EXPECT_EQ(b.m_cand[29], numberToBits(2));
    EXPECT_EQ(b.m_cand[79], numberToBits(2));
    EXPECT_EQ(b.m_cand[11], 0x021);
}

TEST(SearchXWing, ColumnsWhenRowsGiveNothing) {
    BBoard99 b;
    Hint h;
    blankSlate(b);
    // Digit 4 in columns 0 and 8 only at rows 2 and 5; row 2 also has it at column 3.
    for (int ix : {18, 26, 45, 53}) open(b, ix, {4, 9});
    open(b, 21, {4, 9});
    ASSERT_TRUE(h = b.xWing());
    EXPECT_EQ(h.xWing.lineType, TYPE_VERT);
    EXPECT_EQ(h.xWing.base1, 0);
    EXPECT_EQ(h.xWing.base2, 8);
    EXPECT_EQ(h.xWing.x1, 0);
    EXPECT_EQ(h.xWing.x2, 8);
    EXPECT_EQ(h.xWing.y1, 2);
    EXPECT_EQ(h.xWing.y2, 5);
    EXPECT_EQ(h.xWing.digit, 4);
    EXPECT_EQ(fixtures::cellsOf(h), v({21}));
    EXPECT_EQ(fixtures::removedDigitsOf(h), v({4}));
}

TEST(Search, EveryFailedSearchReturnsNoTechnique) {
    BBoard99 b;
    fixtures::load(b, fixtures::kGrid);
    b.calcCandidates();  // nothing open, nothing to find
    Hint (BBoard99::*searches[])() const = {&BBoard99::searchFullHouse, &BBoard99::searchHiddenSingle,
                                            &BBoard99::searchNakedSingle, &BBoard99::searchLockedCandidates,
                                            &BBoard99::nakedPairs, &BBoard99::hiddenPairs,
                                            &BBoard99::nakedTriples, &BBoard99::hiddenTriples,
                                            &BBoard99::xWing, &BBoard99::searchTech};
    for (auto s : searches) {
        const Hint h = (b.*s)();
        EXPECT_FALSE(h);
        EXPECT_EQ(h.tech, TECH_NONE);
    }
}

TEST(Search, ApplicationTraceLines) {
    // The lines an application writes with the trace switch on, for a few records.
    struct Case {
        const char* what;
        void (*setup)(BBoard99&);
        Hint (BBoard99::*search)() const;
        const char* lines;
    };
    const Case cases[] = {
        {"pointing along a row",
         [](BBoard99& b) {
             for (int ix : {6, 7, 2, 11}) open(b, ix, {8, 6});
         },
         &BBoard99::searchLockedCandidates, "locked num = 6\nlock src: BLOCK\nlock src block ix: G1\nlock dst: HORZ, y = 0\n"},
        {"pointing along a column",
         [](BBoard99& b) {
             for (int ix : {4, 13, 40}) open(b, ix, {2, 6});
         },
         &BBoard99::searchLockedCandidates, "locked num = 2\nlock src: BLOCK\nlock src block ix: E1\nlock dst: VERT, x = 4\n"},
        {"claiming from a row",
         [](BBoard99& b) {
             for (int ix : {0, 1, 10}) open(b, ix, {3, 9});
             open(b, 5, {9});
             open(b, 14, {9});
         },
         &BBoard99::searchLockedCandidates, "locked num = 3\nlock src: HORZ\nlock src ix: A1\nm_lockDstBIX0 = A1\n"},
        {"claiming from a column",
         [](BBoard99& b) {
             for (int ix : {5, 6, 7, 22, 25}) open(b, ix, {6});
         },
         &BBoard99::searchLockedCandidates, "locked num = 6\nlock src: VERT\nlock src ix: E1\nm_lockDstBIX0 = D1\n"},
        {"naked triple",
         [](BBoard99& b) {
             open(b, 0, {1, 2});
             open(b, 1, {2, 3});
             open(b, 2, {1, 3});
             open(b, 10, {3, 4});
         },
         &BBoard99::nakedTriples, "Naked Triples:\nm_hintEmpIX0 = A1\nbit = 123------\nTYPE_BLOCK\n"},
        {"hidden triple",
         [](BBoard99& b) {
             open(b, 0, {2, 5, 9});
             open(b, 1, {2, 5, 7});
             open(b, 2, {5, 7});
             open(b, 4, {9, 1});
             open(b, 5, {1, 9});
         },
         &BBoard99::hiddenTriples, "Hidden Triples:\nhintType = HORZ, hintIX0 = 0, hintEmpIX0 = A1\n"},
        {"naked single",
         [](BBoard99& b) { open(b, 80, {7}); }, &BBoard99::searchNakedSingle, "Naked Single:\nix = I9, n = 7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BBoard99 b;
        blankSlate(b);
        c.setup(b);
        const Hint h = (b.*c.search)();
        ASSERT_TRUE(h);
        b.m_verbose = true;
        EXPECT_EQ(fixtures::captureStdout([&] { b.applyTech(h); }), c.lines);
    }
}
