// Internal: the listeners a node carries, read by the director.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace engine {

struct Node::Hooks {
    std::vector<TouchListener> touch;
    std::vector<MultiTouchListener> multi;
    std::vector<KeyListener> keys;
    std::vector<KeyPressListener> presses;
};

} // namespace engine
