// The order in which the hint command asks the board engine for the next
// technique. It differs from grading (searchTech): the X-Wing comes before the
// pairs, because a player sees one digit's pattern sooner than a subset.
//
// Both steps read m_cell and m_cand (set them first) and return the technique
// found (a false Hint when nothing applies). The hint command runs the singles
// first; the candidate techniques only on candidates the player has written
// completely, so it keeps them apart.
#pragma once

#include "board/BBoard99.h"

// Full House, Hidden Single, Naked Single; the first that applies.
inline Hint searchHintSingle(const BBoard99& b) {
    if (Hint h = b.searchFullHouse()) return h;
    if (Hint h = b.searchHiddenSingle()) return h;
    return b.searchNakedSingle();
}

// Locked Candidates, X-Wing, Naked Pairs, Hidden Pairs, Naked Triples, Hidden
// Triples; the first that applies.
inline Hint searchHintCandidateTechnique(const BBoard99& b) {
    if (Hint h = b.searchLockedCandidates()) return h;
    if (Hint h = b.xWing()) return h;
    if (Hint h = b.nakedPairs()) return h;
    if (Hint h = b.hiddenPairs()) return h;
    if (Hint h = b.nakedTriples()) return h;
    return b.hiddenTriples();
}
