// The nine technique presenters. Each runs right after the board engine's
// search for its technique succeeded on the screen's engine: it sets the hint
// type, appends its pages in the interface language, draws its marks into the
// hint layers and, for the candidate techniques, fills the removal list.
// The emphasis layer exists when a presenter runs; those that need the
// exclusion layer and its line layer create them.
#pragma once

namespace play {
class HintScreen;
}

namespace hints {

// Singles: the last page enters a number.
void doHintFullHouse(play::HintScreen& s);
void doHintHiddenSingle(play::HintScreen& s);
void doHintNakedSingle(play::HintScreen& s);
// One digit's candidates removed.
void doHintLockedCandidates(play::HintScreen& s);
void doHintXWing(play::HintScreen& s);
// Subsets inside one house.
void doHintNakedPairs(play::HintScreen& s);
void doHintHiddenPairs(play::HintScreen& s);
void doHintNakedTriples(play::HintScreen& s);
void doHintHiddenTriples(play::HintScreen& s);

// The presenter of technique code 1..9 (nothing for other codes).
void present(int tech, play::HintScreen& s);

}  // namespace hints
