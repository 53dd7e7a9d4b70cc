// The commands of the puzzle screen's buttons and keys.
#pragma once

namespace play {

enum class PuzzleCommand {
    Back, Menu, Coin, Memo, Restart, Pause, Check, Undo, Redo, Hint, Help, AutoCandidates, Erase,
    Next, Share,                      // the solved card's
    HintForward, HintBack, HintClose, // the hint panel's
};

}  // namespace play
