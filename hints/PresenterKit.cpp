/*
 * Sets up what presenters share: the stored hint with its pages, and the exclusion layers.
 */
#include "hints/PresenterKit.h"

#include "app/Global.h"
#include "hints/HintTexts.h"

namespace hints {

void beginHint(play::HintScreen& s, int tech, const Hint& hint) {
    play::HintState& h = s.hint();
    h.found = hint;
    // Must follow the copy, which would overwrite the code.
    h.found.tech = tech;
    appendPages(tech, g.langJpn, h.pages);
}

ExclusionLayers::ExclusionLayers(play::HintScreen& s) : hint_(s.hint()) {
    hint_.exclusion = s.addExclusionLayer();
    pending_ = engine::DrawNode::create();
    hint_.lines = pending_.get();
}

void ExclusionLayers::attach() {
    // Moving empties pending_, so the destructor's repeat call does nothing.
    if (pending_ && hint_.exclusion) hint_.exclusion->addChild(std::move(pending_));
}

}  // namespace hints
