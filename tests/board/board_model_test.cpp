// Loading, candidates, peer clearing and the text forms of a board.
#include <gtest/gtest.h>

#include "board_fixtures.h"

using fixtures::kGrid;

TEST(BoardModel, EmptyQuestHasNoCluesAndAllCandidates) {
    BBoard99 b;
    unsigned char q[81] = {0};
    b.setQuest(q);
    EXPECT_EQ(b.qText(), std::string(81, '.'));
    EXPECT_EQ(b.ansText(), std::string(81, '.'));
    for (int i = 0; i < 81; ++i) {
        // Bits 0 to 8 stand for the digits 1 to 9, so 0x1FF leaves every digit open.
        EXPECT_EQ(b.m_cand[i], 0x1FF);
        EXPECT_FALSE(b.m_fixed[i]);
    }
}

TEST(BoardModel, SetQuestCopiesCluesAndMarksThemFixed) {
    BBoard99 b;
    // Leftovers of an earlier board must not survive the load.
    fixtures::load(b, kGrid);
    b.checkCandPruDtm();
    // Plants a mask other than 0x1FF, so a load that left old candidates alone would be caught
    // below.
    b.m_cand[5] = 3;
    std::string p = kGrid;
    // Blanks the even cells and leaves 40 clues, so fixed and free cells alternate across the
    // board.
    for (int i = 0; i < 81; i += 2) p[i] = '.';
    fixtures::load(b, p);
    EXPECT_EQ(b.qText(), p);
    // The working cells hold masks and not digits, yet must read back as the same puzzle, while
    // the answer stays blank.
    EXPECT_EQ(BBoard99::text(b.m_cell), p);
    EXPECT_EQ(b.ansText(), std::string(81, '.'));
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(b.m_fixed[i], p[i] != '.') << i;
        EXPECT_EQ(b.m_cand[i], 0x1FF) << i;  // candidates are not computed on load
    }
}

TEST(BoardModel, CandidatesOfAFiveInCellZero) {
    BBoard99 b;
    unsigned char q[81] = {0};
    q[0] = 5;
    b.setQuest(q);
    b.calcCandidates();
    // The 8 other cells of the row, the 8 of the column and the 4 of the block not yet counted
    // make 20 peers.
    const int peers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 27, 36, 45, 54, 63, 72, 10, 11, 19, 20};
    std::vector<bool> isPeer(81, false);
    for (int p : peers) isPeer[p] = true;
    EXPECT_EQ(b.m_cand[0], 0);
    // Digit 5 is bit 4, or 0x010, so a peer keeps 0x1EF and other cells stay at 0x1FF.
    for (int i = 1; i < 81; ++i) EXPECT_EQ(b.m_cand[i], isPeer[i] ? 0x1FF & ~0x010 : 0x1FF) << i;

    // setupCandidate of the clues gives the same masks.
    BBoard99 c;
    c.setQuest(q);
    c.setupCandidate(c.m_quest);
    EXPECT_EQ(fixtures::cands(c), fixtures::cands(b));
}

TEST(BoardModel, SetupCandidateEqualsCalcCandidatesOnPartialGrids) {
    // Random partial grids (clues of the known grid, some removed).
    BBoard99 a, b;
    // A fixed seed makes the 50 boards the same on every run, so a failure can be repeated.
    uint32_t x = 12345;
    for (int round = 0; round < 50; ++round) {
        std::string p = kGrid;
        for (int i = 0; i < 81; ++i) {
            x = x * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so the upper half is
            // used. About one clue in three remains.
            if ((x >> 16) % 3) p[i] = '.';
        }
        fixtures::load(a, p);
        fixtures::load(b, p);
        a.calcCandidates();
        b.setupCandidate(b.m_quest);
        ASSERT_EQ(fixtures::cands(a), fixtures::cands(b)) << p;
        // Only empty cells are compared with calcCandidate; filled ones have no candidates.
        for (int i = 0; i < 81; ++i)
            if (!a.m_cell[i]) { EXPECT_EQ(a.m_cand[i], a.calcCandidate(i)); }
    }
}

TEST(BoardModel, SetCellPlacesAndClearsPeersButZeroRestoresNothing) {
    BBoard99 b;
    unsigned char q[81] = {0};
    b.setQuest(q);
    b.calcCandidates();
    // Cell 40 is row 4, column 4, in the block that starts at cell 30. Digit 9 is bit 8, so the
    // cell holds 0x100 and its peers fall to 0x0FF.
    b.setCell(40, 9);  // centre
    EXPECT_EQ(b.m_cell[40], 0x100);
    EXPECT_EQ(b.m_cand[40], 0);
    int cleared = 0;
    for (int i = 0; i < 81; ++i) {
        if (i == 40) continue;
        const bool peer = i / 9 == 4 || i % 9 == 4 || blockIX0(i) == 30;
        EXPECT_EQ(b.m_cand[i], peer ? 0x0FF : 0x1FF) << i;
        cleared += peer;
    }
    EXPECT_EQ(cleared, 20);
    // Taking the digit away only empties the cell. Code that goes back a step has to recompute or
    // restore the candidates itself.
    b.setCell(40, 0);
    EXPECT_EQ(b.m_cell[40], 0);
    EXPECT_EQ(b.m_cand[40], 0);     // not restored
    EXPECT_EQ(b.m_cand[41], 0x0FF);  // nor the peers
}

TEST(BoardModel, MaskFunctions) {
    struct Case {
        uint16_t mask;
        int number;
        char ch;
        const char* cand;
        const char* hex;
    };
    const Case cases[] = {
        {0x000, 0, '.', "---------", "000"}, {0x001, 1, '1', "1--------", "001"},
        {0x005, 1, '1', "1-3------", "005"}, {0x100, 9, '9', "--------9", "100"},
        {0x1FF, 1, '1', "123456789", "1ff"}, {0x0A0, 6, '6', "-----6-8-", "0a0"},
        {0x800, 0, '.', "---------", "800"},  // bits above 8 are not digits
        {0xA10, 5, '5', "----5----", "a10"},
    };
    // With several digits in a mask the lowest one is reported, while candStr shows them all:
    // 0x0A0 holds 6 and 8 and reads as 6.
    for (const Case& c : cases) {
        EXPECT_EQ(bitsToNumber(c.mask), c.number) << c.mask;
        EXPECT_EQ(bit2char(c.mask), c.ch) << c.mask;
        EXPECT_EQ(candStr(c.mask), c.cand) << c.mask;
        EXPECT_EQ(to_hex3str(c.mask), c.hex) << c.mask;
    }
    // Numbers outside 1 to 9 give an empty mask, so 0 can stand for a blank cell.
    for (int n = -1; n <= 10; ++n) EXPECT_EQ(numberToBits(n), (n >= 1 && n <= 9) ? 1 << (n - 1) : 0) << n;
    EXPECT_EQ(bit2DBstr(0), "・");
    EXPECT_EQ(bit2DBstr(0x001), "１");
    EXPECT_EQ(bit2DBstr(0x180), "８");
}

TEST(BoardModel, NamesAndHouseBases) {
    EXPECT_EQ(ixToStr(0), "A1");
    EXPECT_EQ(ixToStr(8), "I1");
    EXPECT_EQ(ixToStr(9), "A2");
    EXPECT_EQ(ixToStr(80), "I9");
    EXPECT_EQ(typeToStr(0), "HORZ");
    EXPECT_EQ(typeToStr(1), "VERT");
    EXPECT_EQ(typeToStr(2), "BLOCK");
    EXPECT_EQ(typeToStr(3), "???");
    EXPECT_EQ(typeToStr(-1), "???");
    for (int ix = 0; ix < 81; ++ix) {
        const int r = ix / 9, c = ix % 9;
        EXPECT_EQ(horzIX0(ix), 9 * r);
        EXPECT_EQ(vertIX0(ix), c);
        // Cell 40 gives 27 * 1 + 3 * 1 = 30, the top left cell of the middle block.
        EXPECT_EQ(blockIX0(ix), 27 * (r / 3) + 3 * (c / 3));
    }
    // Each table walks its house.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(g_horzDIX[k], k);
        EXPECT_EQ(g_vertDIX[k], 9 * k);
        // The tables hold steps from a house's first cell: entry 4 of the block table is 10, and
        // 30 + 10 is cell 40.
        EXPECT_EQ(g_blockDIX[k], 9 * (k / 3) + k % 3);
        EXPECT_EQ(g_blockOffset[k], g_blockDIX[k]);
    }
    // For a position within a group of three, the two steps lead to the other two positions, in
    // either order.
    for (int p = 0; p < 3; ++p) {
        const int a = p + g_dx1[p], b = p + g_dx2[p];
        EXPECT_TRUE(a != p && b != p && a != b && a >= 0 && a < 3 && b >= 0 && b < 3);
    }
}

TEST(BoardModel, TextTakesTheLowestDigitOfEachMask) {
    uint16_t v[81] = {0};
    v[0] = 0x006;  // {2,3}
    v[80] = 0x100;
    const std::string t = BBoard99::text(v);
    EXPECT_EQ(t.size(), 81u);
    EXPECT_EQ(t[0], '2');
    EXPECT_EQ(t[80], '9');
    EXPECT_EQ(t.substr(1, 79), std::string(79, '.'));
}

TEST(BoardModel, TraceGrids) {
    BBoard99 b;
    std::string p = kGrid;
    p[1] = '.';
    fixtures::load(b, p);
    const std::string db = BBoard99::textDB(b.m_cell);
    // The letters are full-width characters of several bytes, so the line is cut at its newline
    // and not at a fixed length.
    EXPECT_EQ(db.substr(0, db.find('\n') + 1), "  ＡＢＣＤＥＦＧＨＩ\n");
    EXPECT_NE(db.find("\n1:１・３４５６７８９\n"), std::string::npos) << db;
    EXPECT_NE(db.find("\n9:９７８５３１６４２\n"), std::string::npos) << db;
    EXPECT_EQ(db.back(), '\n');

    b.calcCandidates();
    const std::string ct = b.candText9();
    const std::string head = ct.substr(0, ct.find('\n') + 1);
    EXPECT_EQ(head.size(), 89u);
    EXPECT_EQ(head, "       A         B         C         D         E         F         G         H         I\n");
    // With one blank in the full grid only its own digit 2 is left; filled cells show nine dashes.
    EXPECT_NE(ct.find("\n1: --------- -2------- --------- "), std::string::npos) << ct;
    // Nine rows of "R: " + nine 10-character cells.
    size_t lines = 0;
    for (char ch : ct) lines += ch == '\n';
    EXPECT_EQ(lines, 10u);
    // A row takes 3 characters for its label, 90 for its cells and 1 for the newline, so the total
    // is 89 + 9 * 94 = 935.
    EXPECT_EQ(ct.size(), 89u + 9 * (3 + 90 + 1));
}
