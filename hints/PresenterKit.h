// Small pieces the presenters share.
#pragma once

#include <memory>

#include "board/BBoard99.h"
#include "engine/DrawNode.h"
#include "hints/HintMarks.h"
#include "play/HintScreen.h"

namespace hints {

// The nine cells of a house in walking order (base + the house's offsets).
inline int houseCell(int type, int base, int k) {
    const int* dix = type == TYPE_HORZ ? g_horzDIX : type == TYPE_VERT ? g_vertDIX : g_blockDIX;
    return base + dix[k];
}

// Starts a hint of technique `tech` (the presenter's own): the hint kept in
// the hint state under that code, and its pages in the interface language.
void beginHint(play::HintScreen& s, int tech, const Hint& hint);

// The exclusion layer (hidden until the page before the last) and its line
// layer. The line layer is drawn into at once; `attach()` makes it the
// exclusion layer's child, right away or after the marks as a presenter needs.
class ExclusionLayers {
public:
    explicit ExclusionLayers(play::HintScreen& s);
    ~ExclusionLayers() { attach(); }
    void attach();

private:
    play::HintState& hint_;
    std::unique_ptr<engine::DrawNode> pending_;
};

}  // namespace hints
