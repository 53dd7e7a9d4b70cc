// Internal to the browser backend: walks over the running scene's nodes
// of one type, for what the page reads off the scene (engine/web/).
#pragma once

#include "engine/Node.h"

namespace engine {

// Calls f on every node of type T shown under n.
template <class T, class F> void eachShown(engine::Node* n, const F& f) {
    if (!n || !n->isVisible()) return;
    if (auto* t = dynamic_cast<T*>(n)) f(t);
    for (const auto& c : n->children()) eachShown<T>(c.get(), f);
}

// Calls f on every node of type T under n, shown or not.
template <class T, class F> void eachNode(engine::Node* n, const F& f) {
    if (!n) return;
    if (auto* t = dynamic_cast<T*>(n)) f(t);
    for (const auto& c : n->children()) eachNode<T>(c.get(), f);
}

} // namespace engine
