/*
 * Works out which nodes of a scene and its overlay can take the focus, in reading order, and steps
 * through that list. A walk in drawing order gathers candidates with their boxes in design points,
 * dropping those gathered so far when a large enough cover is met. The list is then sorted into
 * rows, and nextFocus moves through it as a ring. The pointers are not owned, so a list must not
 * outlive its nodes.
 */
#include "engine/Focus.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Engine.h"

namespace engine {

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// A button takes touches only inside an enabled group whose listeners are on;
// a tap target only where no ancestor's listeners are off.
bool inActiveGroup(const Node* b, bool needGroup) {
    // A tap target starts out as grouped, while a button must still meet a ButtonGroup among its
    // ancestors.
    bool grouped = !needGroup;
    for (const Node* n = b->parent(); n; n = n->parent()) {
        if (!n->listenersEnabled()) return false;
        if (auto* g = dynamic_cast<const ButtonGroup*>(n)) {
            if (!g->isEnabled()) return false;
            grouped = true;
        }
    }
    return grouped;
}

struct Walk {
    Rect screen;
    std::vector<std::pair<Node*, Rect>> found;

    void visit(Node* n, const Affine& parentWorld, const Rect& clip) {
        if (!n->isVisible()) return;
        Affine world = parentWorld * n->nodeToParentTransform();
        Rect box = transformRect(Rect({0, 0}, n->contentSize()), world);
        Rect inner = n->clipsChildren() ? intersect(clip, box) : clip;
        // Sorting comes first because the loops below split the children at z-order 0.
        n->sortChildrenIfNeeded();
        const auto& kids = n->children();
        std::size_t i = 0;
        for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) visit(kids[i].get(), world, inner);
        // The node gets the outer clip, since its own clipping limits only its children.
        self(n, box, clip);
        for (; i < kids.size(); ++i) visit(kids[i].get(), world, inner);
    }

    void self(Node* n, const Rect& box, const Rect& clip) {
        // Both walks share the found list, so a cover in the overlay also drops the scene's
        // candidates.
        if (auto* layer = dynamic_cast<ColorLayer*>(n)) {
            // A cover over the whole screen hides what lies below it.
            if (layer->fillColor().a >= 64 && box.minX() <= screen.minX() + 1 && box.minY() <= screen.minY() + 1 &&
                box.maxX() >= screen.maxX() - 1 && box.maxY() >= screen.maxY() - 1)
                found.clear();
            return;
        }
        auto* b = dynamic_cast<Button*>(n);
        if (b ? !b->isEnabled() || !inActiveGroup(b, true) : !n->isKeyTarget() || !inActiveGroup(n, false)) return;
        // A 100 x 40 button with 60 x 40 in view passes (4800 against 4000); with 49 x 40 it is
        // left out (3920).
        Rect seen = intersect(box, clip);
        // At least half of the button is in view.
        if (seen.size.width * seen.size.height * 2 < box.size.width * box.size.height) return;
        found.push_back({n, box});
    }
};

} // namespace

std::vector<Node*> focusableButtons(Scene* scene, Scene* overlay) {
    std::vector<Node*> out;
    Size d = Engine::instance().designSize();
    Walk w;
    w.screen = Rect(0, 0, d.width, d.height);
    if (scene) w.visit(scene, Affine::identity(), w.screen);
    if (overlay) w.visit(overlay, Affine::identity(), w.screen);
    auto& f = w.found;
    auto cy = [](const Rect& r) { return r.minY() + r.size.height / 2; };
    auto cx = [](const Rect& r) { return r.minX() + r.size.width / 2; };
    // Rows: from the top down; a button whose centre lies within 24 points
    // of the row's first centre belongs to that row.
    std::stable_sort(f.begin(), f.end(), [&](const auto& a, const auto& b) { return cy(a.second) > cy(b.second); });
    // Distance is measured from the row's first centre, not the neighbour's: centres 500, 480 and
    // 470 give a row of two, then a new row.
    std::size_t start = 0;
    while (start < f.size()) {
        std::size_t end = start + 1;
        while (end < f.size() && cy(f[start].second) - cy(f[end].second) < 24) ++end;
        std::stable_sort(f.begin() + static_cast<long>(start), f.begin() + static_cast<long>(end),
                         [&](const auto& a, const auto& b) { return cx(a.second) < cx(b.second); });
        start = end;
    }
    for (auto& p : f) out.push_back(p.first);
    return out;
}

Node* nextFocus(const std::vector<Node*>& ring, Node* current, bool backward) {
    if (ring.empty()) return nullptr;
    auto it = std::find(ring.begin(), ring.end(), current);
    // A current node that is null or no longer listed enters the ring at one end.
    if (it == ring.end()) return backward ? ring.back() : ring.front();
    std::size_t i = static_cast<std::size_t>(it - ring.begin());
    std::size_t n = ring.size();
    // Adding n first keeps the unsigned index from wrapping below zero: from 0 of 3, backward
    // gives 2.
    return ring[backward ? (i + n - 1) % n : (i + 1) % n];
}

} // namespace engine
