// The puzzle screen's keys, as commands. Digits (the row above the letters
// or the keypad) press the number buttons; the arrows move the keyboard's
// cell cursor for cell-first input; Backspace and Delete erase the cell
// under the cursor and keep the cursor there; Ctrl+Z undoes, Ctrl+Y and
// Ctrl+Shift+Z redo; Ctrl+C copies the puzzle (its clues) to the clipboard;
// M memo, H hint, C check, P pause, Space resumes. Escape (Back) and F10
// (Menu) come as key releases; Tab and Enter reach the screen's buttons
// through the engine's focus ring. Each key does exactly what its button or
// touch does, with the same refusals: the screen's mode table says which
// mode takes it (play/PuzzleModes.h).
#pragma once

#include "engine/Node.h"
#include "play/PuzzleCommand.h"

namespace play {

struct KeyCommand {
    enum Kind {
        None,        // not a key of the puzzle screen
        Command,     // `command`, as its button (undo, redo, memo, hint, check, pause)
        CopyPuzzle,
        Resume,      // Space: resumes only
        Digit,       // `digit` 1..9
        Arrow,       // `arrow`
        Erase,
    };
    Kind kind = None;
    PuzzleCommand command = PuzzleCommand::Back;
    int digit = 0;
    engine::KeyCode arrow = engine::KeyCode::None;

    bool is(PuzzleCommand c) const { return kind == Command && command == c; }
};

KeyCommand keyCommand(const engine::KeyPress& k);

// A key held down repeats only the cursor's moves and erasing; a held digit
// or command acts once (a repeated digit would clear it again).
bool keyRepeats(engine::KeyCode code);

// The cell an arrow leads to from `from`; row 0 is the bottom row on the
// screen, so Up goes to the next row. The cursor stops at the board's edge.
int stepCell(int from, engine::KeyCode k);

}  // namespace play
