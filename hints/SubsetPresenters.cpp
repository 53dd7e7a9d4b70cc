// Naked and hidden pairs and triples: a band over the house, red circles on
// the subset's digits and red crosses on the candidates the last page removes.
// The masks walked are the engine's, which equal the player's candidates here.
#include "hints/PresenterKit.h"
#include "hints/Presenters.h"

namespace hints {

namespace {

// The hint, its pages and the band over the house.
void beginSubset(play::HintScreen& s, int tech, const Hint& hint) {
    beginHint(s, tech, hint);
    Marker(s.hint()).setupEmpNode(hint.subset.house.type, hint.subset.house.base);
}

// Digits of a mask, ascending.
int digitsOf(unsigned mask, int out[9]) {
    int n = 0;
    for (int d = 1; d <= 9; ++d)
        if (mask & (1u << (d - 1))) out[n++] = d;
    return n;
}

// The hidden subsets: in every cell that `marked` picks, circles on the subset's
// digits and crosses (removals) on the others.
template <typename Pick>
void markHidden(play::HintScreen& s, const SubsetHint& hidden, Pick marked) {
    play::HintState& h = s.hint();
    const BBoard99& bd = s.boardEngine();
    Marker m(h);
    const unsigned subset = hidden.bits;
    for (int k = 0; k < 9; ++k) {
        const int c = houseCell(hidden.house.type, hidden.house.base, k);
        const unsigned cand = bd.m_cand[c];
        if (!marked(cand, subset)) continue;
        for (int j = 1; j <= 9; ++j) {
            const unsigned bit = 1u << (j - 1);
            if (!(cand & bit)) continue;
            if (subset & bit)
                m.candCircle(h.exclusion, c, j, 0);
            else
                m.removal(h.exclusion, c, j, 0);
        }
    }
}

}  // namespace

void doHintNakedPairs(const Hint& hint, play::HintScreen& s) {
    beginSubset(s, TECH_NAKED_PAIRS, hint);
    ExclusionLayers layers(s);
    layers.attach();
    const BBoard99& bd = s.boardEngine();
    const SubsetHint& pair = hint.subset;
    int digits[9];
    if (digitsOf(pair.bits, digits) != 2) return;
    Marker m(s.hint());
    for (int k = 0; k < 9; ++k) {
        const int c = houseCell(pair.house.type, pair.house.base, k);
        m.pairMarker(c, bd.m_cand[c], pair.bits, digits[0], digits[1]);
    }
}

void doHintNakedTriples(const Hint& hint, play::HintScreen& s) {
    beginSubset(s, TECH_NAKED_TRIPLES, hint);
    ExclusionLayers layers(s);
    layers.attach();
    const BBoard99& bd = s.boardEngine();
    const SubsetHint& triple = hint.subset;
    int digits[9];
    if (digitsOf(triple.bits, digits) != 3) return;
    const int highFirst[3] = {digits[2], digits[1], digits[0]};
    Marker m(s.hint());
    for (int k = 0; k < 9; ++k) {
        const int c = houseCell(triple.house.type, triple.house.base, k);
        m.tripleMarker(c, bd.m_cand[c], triple.bits, highFirst);
    }
}

void doHintHiddenPairs(const Hint& hint, play::HintScreen& s) {
    beginSubset(s, TECH_HIDDEN_PAIRS, hint);
    ExclusionLayers layers(s);
    layers.attach();
    // The two pair cells: those holding both pair digits.
    markHidden(s, hint.subset, [](unsigned cand, unsigned pair) { return (cand & pair) == pair; });
}

void doHintHiddenTriples(const Hint& hint, play::HintScreen& s) {
    beginSubset(s, TECH_HIDDEN_TRIPLES, hint);
    ExclusionLayers layers(s);
    layers.attach();
    // Cells holding a triple digit and another digit; a cell of triple digits
    // alone has nothing to show.
    markHidden(s, hint.subset, [](unsigned cand, unsigned triple) { return (cand & triple) && (cand & ~triple); });
}

void present(const Hint& hint, play::HintScreen& s) {
    switch (hint.tech) {
        case TECH_FULL_HOUSE: doHintFullHouse(hint, s); break;
        case TECH_HIDDEN_SINGLE: doHintHiddenSingle(hint, s); break;
        case TECH_NAKED_SINGLE: doHintNakedSingle(hint, s); break;
        case TECH_LOCKED_CANDIDATES: doHintLockedCandidates(hint, s); break;
        case TECH_NAKED_PAIRS: doHintNakedPairs(hint, s); break;
        case TECH_HIDDEN_PAIRS: doHintHiddenPairs(hint, s); break;
        case TECH_X_WING: doHintXWing(hint, s); break;
        case TECH_NAKED_TRIPLES: doHintNakedTriples(hint, s); break;
        case TECH_HIDDEN_TRIPLES: doHintHiddenTriples(hint, s); break;
        default: break;
    }
}

}  // namespace hints
