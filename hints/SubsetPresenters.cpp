// Naked and hidden pairs and triples: a band over the house, red circles on
// the subset's digits and red crosses on the candidates the last page removes.
// The masks walked are the engine's, which equal the player's candidates here.
#include "hints/PresenterKit.h"
#include "hints/Presenters.h"

namespace hints {

namespace {

// Type, pages and the band over the house.
void beginSubset(play::HintScreen& s, int type) {
    beginHint(s, type);
    const BBoard99& bd = s.boardEngine();
    Marker(s.hint()).setupEmpNode(bd.m_hintEmpType, bd.m_hintEmpIX0);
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
void markHidden(play::HintScreen& s, Pick marked) {
    play::HintState& h = s.hint();
    const BBoard99& bd = s.boardEngine();
    Marker m(h);
    const unsigned subset = (unsigned)bd.m_hintBits;
    for (int k = 0; k < 9; ++k) {
        const int c = houseCell(bd.m_hintEmpType, bd.m_hintIX0, k);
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

void doHintNakedPairs(play::HintScreen& s) {
    beginSubset(s, TECH_NAKED_PAIRS);
    ExclusionLayers layers(s);
    layers.attach();
    const BBoard99& bd = s.boardEngine();
    int digits[9];
    if (digitsOf((unsigned)bd.m_hintBits, digits) != 2) return;
    Marker m(s.hint());
    for (int k = 0; k < 9; ++k) {
        const int c = houseCell(bd.m_hintEmpType, bd.m_hintEmpIX0, k);
        m.pairMarker(c, bd.m_cand[c], (unsigned)bd.m_hintBits, digits[0], digits[1]);
    }
}

void doHintNakedTriples(play::HintScreen& s) {
    beginSubset(s, TECH_NAKED_TRIPLES);
    ExclusionLayers layers(s);
    layers.attach();
    const BBoard99& bd = s.boardEngine();
    int digits[9];
    if (digitsOf((unsigned)bd.m_hintBits, digits) != 3) return;
    const int highFirst[3] = {digits[2], digits[1], digits[0]};
    Marker m(s.hint());
    for (int k = 0; k < 9; ++k) {
        const int c = houseCell(bd.m_hintEmpType, bd.m_hintEmpIX0, k);
        m.tripleMarker(c, bd.m_cand[c], (unsigned)bd.m_hintBits, highFirst);
    }
}

void doHintHiddenPairs(play::HintScreen& s) {
    beginSubset(s, TECH_HIDDEN_PAIRS);
    ExclusionLayers layers(s);
    layers.attach();
    // The two pair cells: those holding both pair digits.
    markHidden(s, [](unsigned cand, unsigned pair) { return (cand & pair) == pair; });
}

void doHintHiddenTriples(play::HintScreen& s) {
    beginSubset(s, TECH_HIDDEN_TRIPLES);
    ExclusionLayers layers(s);
    layers.attach();
    // Cells holding a triple digit and another digit; a cell of triple digits
    // alone has nothing to show.
    markHidden(s, [](unsigned cand, unsigned triple) { return (cand & triple) && (cand & ~triple); });
}

void present(int tech, play::HintScreen& s) {
    switch (tech) {
        case TECH_FULL_HOUSE: doHintFullHouse(s); break;
        case TECH_HIDDEN_SINGLE: doHintHiddenSingle(s); break;
        case TECH_NAKED_SINGLE: doHintNakedSingle(s); break;
        case TECH_LOCKED_CANDIDATES: doHintLockedCandidates(s); break;
        case TECH_NAKED_PAIRS: doHintNakedPairs(s); break;
        case TECH_HIDDEN_PAIRS: doHintHiddenPairs(s); break;
        case TECH_X_WING: doHintXWing(s); break;
        case TECH_NAKED_TRIPLES: doHintNakedTriples(s); break;
        case TECH_HIDDEN_TRIPLES: doHintHiddenTriples(s); break;
        default: break;
    }
}

}  // namespace hints
