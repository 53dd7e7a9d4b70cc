// What the puzzle screen is showing, and so what it takes.
//
// A puzzle is being made, played or has been solved; over it may lie, from
// the bottom up, the hint panel, the side menu, the pause cover and a message
// box (a window hidden while the hint is open pauses the game under the
// panel; the share icon's message opens over the solved card). The screen's
// state is that stack of modes, one enum, and one table says for every input
// (a command of a button or a key, the board's keys, the finger, the window
// going to the background) whether the mode on top takes it, refuses it or
// leaves it to the mode beneath.
#pragma once

#include <array>
#include <cstdint>

#include "play/PuzzleCommand.h"

namespace play {

enum class PuzzleMode : uint8_t {
    // At the bottom, one of these three.
    Making,   // a random puzzle is being made: the board stands empty
    Playing,
    Solved,   // the solved card is up
    // Over it, in this order from the bottom.
    Hint,     // the hint panel explains a step
    Menu,     // the side menu
    Paused,   // the cover hides the board; a touch resumes
    Dialog,   // a message box
};

enum class PuzzleInput : uint8_t {
    // The commands (PuzzleCommand): Redo goes as Undo, the hint panel's three buttons as HintPage.
    Back, Menu, Coin, Memo, Restart, Pause, Check, Undo, Hint, Help, AutoCandidates, Erase, Next, Share, HintPage,
    Resume,            // Space
    RemoveCandidates,  // the menu's entry, once the menu has gone
    Keys,              // any key press at all
    BoardKeys,         // digits, arrows, Backspace and Delete
    TouchBegan, TouchMoved, TouchEnded, LongTouch,
    Background,        // the window hidden or minimised
};

PuzzleInput inputOf(PuzzleCommand c);

class PuzzleModes {
public:
    PuzzleMode top() const { return stack_[depth_ - 1]; }
    bool has(PuzzleMode m) const;
    // Whether the screen takes `in`, and which mode took it (`by`): the top
    // mode, or the first one beneath that the modes above leave it to.
    bool takes(PuzzleInput in, PuzzleMode* by = nullptr) const;
    // A bottom mode replaces the bottom one (`on` is not read); one that lies
    // over it goes in at its place or comes out. False when nothing changed.
    bool set(PuzzleMode m, bool on);

private:
    std::array<PuzzleMode, 5> stack_{{PuzzleMode::Playing}};
    int depth_ = 1;
};

}  // namespace play
