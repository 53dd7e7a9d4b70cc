// What the puzzle screen tells a screen reader: its board and number
// buttons as lines the browser build mirrors in the page (an ARIA grid of
// 81 named cells, a button a number), and what each change did.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace play {

class PuzzleModes;
class PuzzleSession;

class GameAccess {
public:
    GameAccess(const PuzzleSession& session, const PuzzleModes& modes) : session_(session), modes_(modes) {}

    // A cell as it is read: "row 3, column 5, 7", "row 1, column 2, empty,
    // candidates 1 4 9" (rows counted from the top), with ", given" and
    // ", conflict" as they apply.
    std::string cellName(int i) const;
    // The lines of `screen` while it is the running scene's.
    void start(engine::Node* screen);
    void stop(engine::Node* screen);
    void announce(const std::string& text);
    // Tells the screen reader what the last change did: the cell under the
    // cursor when it moved or changed, a new conflict.
    void tellChanges();

private:
    const PuzzleSession& session_;
    const PuzzleModes& modes_;
    int toldCursor_ = -2;        // what the screen reader was last told
    std::string toldCell_;
    int toldConflicts_ = 0;
};

}  // namespace play
