// The order in which the hint command asks the board engine for the next
// technique. It differs from grading (searchTech): the X-Wing comes before the
// pairs, because a player sees one digit's pattern sooner than a subset.
//
// Both steps read m_cell and m_cand (set them first) and leave the found
// technique in the hint record (m_tech names it, 0 when nothing applies).
// The hint command runs the singles first; the candidate techniques only on
// candidates the player has written completely, so it keeps them apart.
#pragma once

#include "board/BBoard99.h"

// Full House, Hidden Single, Naked Single; the first that applies.
inline bool searchHintSingle(BBoard99& b) {
    return b.searchFullHouse() || b.searchHiddenSingle() || b.searchNakedSingle();
}

// Locked Candidates, X-Wing, Naked Pairs, Hidden Pairs, Naked Triples, Hidden
// Triples; the first that applies.
inline bool searchHintCandidateTechnique(BBoard99& b) {
    return b.searchLockedCandidates() || b.xWing() || b.nakedPairs() || b.hiddenPairs() || b.nakedTriples() ||
           b.hiddenTriples();
}
