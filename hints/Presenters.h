// The nine technique presenters. Each takes the Hint the board engine's search
// returned for its technique on the screen's engine: it keeps the hint in the
// hint state, appends its pages in the interface language, draws its marks into
// the hint layers and, for the candidate techniques, fills the removal list.
// The emphasis layer exists when a presenter runs; those that need the
// exclusion layer and its line layer create them.
#pragma once

struct Hint;

namespace play {
class HintScreen;
}

namespace hints {

// Singles: the last page enters a number.
void doHintFullHouse(const Hint& hint, play::HintScreen& s);
void doHintHiddenSingle(const Hint& hint, play::HintScreen& s);
void doHintNakedSingle(const Hint& hint, play::HintScreen& s);
// One digit's candidates removed.
void doHintLockedCandidates(const Hint& hint, play::HintScreen& s);
void doHintXWing(const Hint& hint, play::HintScreen& s);
// Subsets inside one house.
void doHintNakedPairs(const Hint& hint, play::HintScreen& s);
void doHintHiddenPairs(const Hint& hint, play::HintScreen& s);
void doHintNakedTriples(const Hint& hint, play::HintScreen& s);
void doHintHiddenTriples(const Hint& hint, play::HintScreen& s);

// The presenter of the hint's technique (nothing for a code outside 1..9).
void present(const Hint& hint, play::HintScreen& s);

}  // namespace hints
