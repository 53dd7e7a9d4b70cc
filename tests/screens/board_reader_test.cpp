// What the puzzle screen tells a screen reader (the browser build mirrors it
// in the page): the 81 cells named by row from the top, column and content,
// the number buttons, and announcements of moves, conflicts and hint pages.
#include "screens_fixture.h"

#include <sstream>

#include "engine/Platform.h"
#include "play/BoardState.h"
#include "play/GameLayer.h"

using namespace screenstest;

namespace {

class BoardReader : public ScreensTest {
protected:
    engine::Platform& platform() { return engine::engine().platform(); }
    std::string said() {
        std::string out;
        for (const std::string& s : platform().takeAnnouncements()) out += s + "\n";
        return out;
    }
};

} // namespace

TEST_F(BoardReader, CellsNamesMovesConflictsAndHintsAreTold) {
    GameLayer* gl = openFirstPackPuzzle();
    ASSERT_NE(gl, nullptr);
    const play::BoardState& bs = gl->session().bs;

    // The lines: 81 cells, top row first, and the nine number buttons.
    std::istringstream lines(platform().accessibleLines());
    std::string line;
    int cells = 0, numbers = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("cell\t", 0) == 0) {
            if (cells == 0) {
                EXPECT_NE(line.find("\trow 1, column 1, "), std::string::npos) << line;
            }
            ++cells;
        }
        numbers += line.rfind("number\t", 0) == 0;
    }
    EXPECT_EQ(cells, 81);
    EXPECT_EQ(numbers, 9);

    // Names: a given, an empty cell and one with candidates. Cell 72 is the
    // top row's first (row 0 is drawn at the bottom).
    int given = 0, empty = -1;
    while (!bs.isGiven(given)) ++given;
    for (int i = 0; i < 81 && empty < 0; ++i)
        if (!bs.isGiven(i)) empty = i;
    auto where = [](int i) { return "row " + std::to_string(9 - i / 9) + ", column " + std::to_string(i % 9 + 1); };
    EXPECT_EQ(gl->cellName(given), where(given) + ", " + std::to_string(bs.cell0[given]) + ", given");
    EXPECT_EQ(gl->cellName(empty), where(empty) + ", empty");

    // A move through the keys: the cursor's cell, then the digit placed; a
    // digit that clashes with a given is a conflict, told once.
    said();
    press(engine::KeyCode::Up);
    EXPECT_NE(said().find(where(40) + ", "), std::string::npos);
    int clash = 0;
    for (int i = 0; i < 81 && clash == 0; ++i)
        if (bs.isGiven(i) && i / 9 == empty / 9) clash = bs.cell0[i];
    ASSERT_GT(clash, 0);
    tap(GameLayer::cellCenter(empty));
    said();
    press(engine::KeyCode::Digit, clash);
    std::string told = said();
    EXPECT_NE(told.find(where(empty) + ", " + std::to_string(clash) + ", conflict"), std::string::npos) << told;
    EXPECT_NE(told.find("Conflict: the same digit twice in a row, column or block"), std::string::npos) << told;
    press(engine::KeyCode::Backspace);
    EXPECT_EQ(said().find("Conflict"), std::string::npos);

    // A hint's pages are read as they turn.
    press(engine::KeyCode::Letter, 0, 'h');
    wait(1);
    told = said();
    EXPECT_NE(told.find("Full House"), std::string::npos) << told;
}
