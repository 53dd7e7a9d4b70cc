// The puzzle screen's keys. Digits (the row above the letters or the keypad)
// press the number buttons; the arrows move the keyboard's cell cursor for
// cell-first input; Backspace and Delete erase the cell under the cursor and
// keep the cursor there; Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; Ctrl+C
// copies the puzzle (its clues) to the clipboard; M memo,
// H hint, C check, P pause, Space resumes. Escape (Back) and F10 (Menu) are the
// key-release handler's; Tab and Enter reach the screen's buttons through the
// engine's focus ring. Each key does exactly what its button or touch does,
// with the same refusals.
#include "app/Keys.h"
#include "engine/Engine.h"
#include "play/CustomPuzzle.h"
#include "play/GameLayer.h"

using namespace engine;
using namespace play;

namespace {

// The cell an arrow leads to from `from`; row 0 is the bottom row on the
// screen, so Up goes to the next row. The cursor stops at the board's edge.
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

bool isArrow(KeyCode k) { return k == KeyCode::Left || k == KeyCode::Right || k == KeyCode::Up || k == KeyCode::Down; }

}  // namespace

bool GameLayer::onKeyPressed(const KeyPress& k) {
    if (making()) return true;  // no board yet
    // A key held down repeats only the cursor's moves and erasing; a held
    // digit or command acts once (a repeated digit would clear it again).
    if (k.repeat && !isArrow(k.code) && k.code != KeyCode::Backspace && k.code != KeyCode::Delete) return true;
    if (k.ctrl) {
        if (k.code != KeyCode::Letter) return false;
        switch (k.letter) {
            case 'z': k.shift ? doRedo() : doUndo(); return true;
            case 'y': doRedo(); return true;
            case 'c':
                // The puzzle out: its clues, "." for the blanks.
                Engine::instance().platform().setClipboardText(cluesText(bs.cell0));
                return true;
            default: return false;
        }
    }
    // Paused: only resuming; the hidden board takes nothing.
    if (paused) {
        if (k.code == KeyCode::Space || (k.code == KeyCode::Letter && k.letter == 'p')) doPause();
        return true;
    }
    if (k.code == KeyCode::Letter) {
        switch (k.letter) {
            case 'm': doMemo(); return true;
            case 'h': doHint(); return true;
            case 'c': doCheck(); return true;
            case 'p': doPause(); return true;
            default: return false;
        }
    }
    // The board itself: as touches, refused while a dialog, a hint or the
    // menu is shown and after the solve.
    if (msgBoxOpen || hintShown || menuShown || solved) return false;
    if (k.code == KeyCode::Digit && k.digit >= 1) {
        applyMove(Move::press(k.digit, keys::numberBtn2.get() != 0), true);
        return true;
    }
    if (isArrow(k.code)) {
        // The first arrow shows the cursor where it was last (the centre at
        // first); the next ones move it.
        int from = bs.curCell >= 0 ? bs.curCell : -1;
        int to = from >= 0 ? stepCell(from, k.code) : (keyCell_ >= 0 ? keyCell_ : 40);
        keyCell_ = to;
        bs.apply(Move::cursorTo(to));
        updateView();
        return true;
    }
    if (k.code == KeyCode::Backspace || k.code == KeyCode::Delete) {
        int at = bs.curCell;
        doErase();
        if (at >= 0) {
            bs.apply(Move::cursorTo(at));
            updateView();
        }
        return true;
    }
    return false;
}
