/*
 * Holds one shared, non-owning HintFlow pointer, null until set.
 */
#include "play/HintScreen.h"

namespace play {

namespace {
HintFlow* g_hintFlow = nullptr;
}

void setHintFlow(HintFlow* flow) { g_hintFlow = flow; }
HintFlow* hintFlow() { return g_hintFlow; }

}  // namespace play
