/*
 * Translates key presses into command values and arrow keys into cell steps. The functions keep no
 * state and carry nothing out, so acting on the result is left to the caller.
 */
#include "play/GameKeys.h"

using engine::KeyCode;

namespace play {

namespace {

bool isArrow(KeyCode k) { return k == KeyCode::Left || k == KeyCode::Right || k == KeyCode::Up || k == KeyCode::Down; }

// Back merely fills the command field here; kind says what the press means.
KeyCommand of(KeyCommand::Kind kind) { return {kind, PuzzleCommand::Back, 0, KeyCode::None}; }
KeyCommand command(PuzzleCommand c) { return {KeyCommand::Command, c, 0, KeyCode::None}; }

}  // namespace

KeyCommand keyCommand(const engine::KeyPress& k) {
    // Each path in this branch returns, so Ctrl+C copies the puzzle and never falls through to the
    // plain "c" that asks for a check.
    if (k.ctrl) {
        if (k.code != KeyCode::Letter) return {};
        switch (k.letter) {
            case 'z': return command(k.shift ? PuzzleCommand::Redo : PuzzleCommand::Undo);
            case 'y': return command(PuzzleCommand::Redo);
            case 'c': return of(KeyCommand::CopyPuzzle);
            default: return {};
        }
    }
    if (k.code == KeyCode::Letter) {
        switch (k.letter) {
            case 'm': return command(PuzzleCommand::Memo);
            case 'h': return command(PuzzleCommand::Hint);
            case 'c': return command(PuzzleCommand::Check);
            case 'p': return command(PuzzleCommand::Pause);
            default: return {};
        }
    }
    if (k.code == KeyCode::Space) return of(KeyCommand::Resume);
    // Digit 0 fails this test and ends as the empty command.
    if (k.code == KeyCode::Digit && k.digit >= 1) return {KeyCommand::Digit, PuzzleCommand::Back, k.digit, KeyCode::None};
    if (isArrow(k.code)) return {KeyCommand::Arrow, PuzzleCommand::Back, 0, k.code};
    if (k.code == KeyCode::Backspace || k.code == KeyCode::Delete) return of(KeyCommand::Erase);
    return {};
}

bool keyRepeats(KeyCode code) { return isArrow(code) || code == KeyCode::Backspace || code == KeyCode::Delete; }

// Rows count upward, so Up from 40 gives 49. Steps stop at the edges without wrapping: Right from
// 8 stays 8. `from` has to be 0..80.
int stepCell(int from, KeyCode k) {
    int r = from / 9, c = from % 9;
    switch (k) {
        case KeyCode::Left: c = c > 0 ? c - 1 : 0; break;
        case KeyCode::Right: c = c < 8 ? c + 1 : 8; break;
        case KeyCode::Up: r = r < 8 ? r + 1 : 8; break;
        case KeyCode::Down: r = r > 0 ? r - 1 : 0; break;
        default: break;
    }
    return 9 * r + c;
}

}  // namespace play
