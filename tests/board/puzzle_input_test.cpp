// The check of puzzles from outside: a digit twice in a row, column or block.
#include <gtest/gtest.h>

#include <string>

#include "board/PuzzleInput.h"
#include "board/PuzzleText.h"
#include "board_fixtures.h"

namespace {

std::optional<board::RepeatedClue> check(const std::string& text) {
    unsigned char q[81];
    readPuzzle(text, q);
    return board::findRepeatedClue(q);
}

TEST(PuzzleInput, FindsTheFirstRepeatedClueOfEachHouseKind) {
    const std::string grid = fixtures::kGrid;
    EXPECT_FALSE(check(grid));                   // a full valid grid
    EXPECT_FALSE(check(std::string(81, '.')));   // an empty board
    struct Case {
        int a, b;           // two cells given the same digit, the rest blank
        int type, house;
        const char* text;
    };
    for (Case c : {Case{2, 7, 0, 0, "row 1 holds the clue 5 twice (cells 1,3 and 1,8)"},
                   Case{4, 76, 1, 4, "column 5 holds the clue 5 twice (cells 1,5 and 9,5)"},
                   Case{60, 80, 2, 8, "block 9 holds the clue 5 twice (cells 7,7 and 9,9)"}}) {
        std::string t(81, '.');
        t[c.a] = t[c.b] = '5';
        auto r = check(t);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->digit, 5);
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->house, c.house);
        EXPECT_EQ(r->first, c.a);
        EXPECT_EQ(r->second, c.b);
        EXPECT_EQ(board::describe(*r), c.text);
    }
    // One changed cell of a full grid repeats a digit in all three houses:
    // the row is named first.
    std::string bad = grid;
    bad[0] = grid[1];
    auto r = check(bad);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type, 0);
}

} // namespace
