// Keyboard focus: which buttons Tab, Shift+Tab and Enter reach.
//
// The keyboard reaches the buttons a player could tap: enabled, shown, in a
// button group that takes touches, and the nodes a screen marks as tap
// targets (Node::setKeyTarget: a picture the screen's own touch handler
// answers, such as a question of a list); all of them on screen (inside every scroll view that
// clips them) and not covered by a full-screen layer drawn above them - so
// while a dialog or the pause cover lies over a screen, only the dialog's
// buttons are reachable, and no screen needs code of its own for it. They
// are visited in reading order: rows from the top of the screen down, each
// row from left to right.
#pragma once

#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class Scene;

// The reachable buttons of a scene and of the overlay drawn above it (either
// may be nullptr), in reading order.
std::vector<Node*> focusableButtons(Scene* scene, Scene* overlay = nullptr);

// The next button after `current` (or before it when `backward`); the first
// (or last) one when `current` is not among them; nullptr when none.
Node* nextFocus(const std::vector<Node*>& ring, Node* current, bool backward);

} // namespace engine
