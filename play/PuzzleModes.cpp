#include "play/PuzzleModes.h"

namespace play {

namespace {

enum Take : uint8_t {
    N,  // refused: nothing happens
    Y,  // taken by this mode
    U,  // this mode leaves it to the mode beneath
};

constexpr int kModes = 7;
constexpr int kInputs = static_cast<int>(PuzzleInput::Background) + 1;

// Which mode takes what. A column a mode, a row an input; what a taken input
// does can differ with the mode that took it (the screen says so).
constexpr Take kTakes[kInputs][kModes] = {
    //                   Making Playing Solved Hint Menu Paused Dialog
    /* Back          */ {Y,     Y,      Y,     Y,   N,   Y,     N},  // stops the making, leaves, closes the hint, resumes
    /* Menu          */ {Y,     Y,      Y,     N,   Y,   U,     N},  // opens the menu, or closes it
    /* Coin          */ {N,     Y,      N,     N,   N,   N,     N},
    /* Memo          */ {Y,     Y,      Y,     N,   N,   N,     N},
    /* Restart       */ {N,     Y,      Y,     Y,   N,   N,     N},  // asks first
    /* Pause         */ {N,     Y,      N,     N,   N,   U,     N},  // pauses or resumes a bare board only
    /* Check         */ {N,     Y,      N,     N,   N,   N,     N},
    /* Undo, Redo    */ {N,     Y,      N,     N,   N,   N,     N},
    /* Hint          */ {N,     Y,      N,     N,   N,   N,     N},
    /* Help          */ {Y,     Y,      Y,     Y,   Y,   N,     N},
    /* AutoCand.     */ {N,     Y,      N,     N,   N,   N,     N},
    /* Erase         */ {N,     Y,      N,     N,   N,   N,     N},
    /* Next          */ {Y,     Y,      Y,     Y,   N,   N,     N},
    /* Share         */ {N,     N,      Y,     U,   U,   N,     N},  // once solved
    /* HintPage      */ {N,     N,      N,     Y,   N,   N,     N},  // not through the pause cover: the board is hidden
    /* Resume        */ {N,     Y,      N,     N,   N,   U,     N},  // as Pause, and only resumes
    /* RemoveCand.   */ {Y,     Y,      Y,     U,   U,   N,     U},
    /* Keys          */ {N,     Y,      Y,     Y,   U,   Y,     Y},  // no board yet while making
    /* BoardKeys     */ {N,     Y,      N,     N,   N,   N,     N},
    /* TouchBegan    */ {N,     Y,      N,     N,   Y,   U,     N},  // the menu: any touch closes it
    /* TouchMoved    */ {Y,     Y,      Y,     U,   U,   N,     U},
    /* TouchEnded    */ {Y,     Y,      N,     N,   U,   Y,     N},  // paused: resumes; refused: the touch is dropped
    /* LongTouch     */ {Y,     Y,      N,     U,   U,   N,     U},
    /* Background    */ {N,     Y,      N,     U,   U,   N,     U},  // pauses the game
};

constexpr int rank(PuzzleMode m) { return static_cast<int>(m) < static_cast<int>(PuzzleMode::Hint) ? 0 : static_cast<int>(m) - 2; }

}  // namespace

PuzzleInput inputOf(PuzzleCommand c) {
    switch (c) {
        case PuzzleCommand::Back: return PuzzleInput::Back;
        case PuzzleCommand::Menu: return PuzzleInput::Menu;
        case PuzzleCommand::Coin: return PuzzleInput::Coin;
        case PuzzleCommand::Memo: return PuzzleInput::Memo;
        case PuzzleCommand::Restart: return PuzzleInput::Restart;
        case PuzzleCommand::Pause: return PuzzleInput::Pause;
        case PuzzleCommand::Check: return PuzzleInput::Check;
        case PuzzleCommand::Undo:
        case PuzzleCommand::Redo: return PuzzleInput::Undo;
        case PuzzleCommand::Hint: return PuzzleInput::Hint;
        case PuzzleCommand::Help: return PuzzleInput::Help;
        case PuzzleCommand::AutoCandidates: return PuzzleInput::AutoCandidates;
        case PuzzleCommand::Erase: return PuzzleInput::Erase;
        case PuzzleCommand::Next: return PuzzleInput::Next;
        case PuzzleCommand::Share: return PuzzleInput::Share;
        case PuzzleCommand::HintForward:
        case PuzzleCommand::HintBack:
        case PuzzleCommand::HintClose: return PuzzleInput::HintPage;
    }
    return PuzzleInput::Back;
}

bool PuzzleModes::has(PuzzleMode m) const {
    for (int i = 0; i < depth_; ++i)
        if (stack_[i] == m) return true;
    return false;
}

bool PuzzleModes::takes(PuzzleInput in, PuzzleMode* by) const {
    for (int i = depth_ - 1; i >= 0; --i) {
        switch (kTakes[static_cast<int>(in)][static_cast<int>(stack_[i])]) {
            case U: continue;
            case N: return false;
            case Y:
                if (by) *by = stack_[i];
                return true;
        }
    }
    return false;
}

bool PuzzleModes::set(PuzzleMode m, bool on) {
    if (rank(m) == 0) {
        if (stack_[0] == m) return false;
        stack_[0] = m;
        return true;
    }
    if (has(m) == on) return false;
    if (on) {
        int at = depth_;
        while (rank(stack_[at - 1]) > rank(m)) --at;
        for (int i = depth_; i > at; --i) stack_[i] = stack_[i - 1];
        stack_[at] = m;
        ++depth_;
    } else {
        int at = 0;
        while (stack_[at] != m) ++at;
        for (int i = at; i + 1 < depth_; ++i) stack_[i] = stack_[i + 1];
        --depth_;
    }
    return true;
}

}  // namespace play
