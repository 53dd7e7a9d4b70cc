// Stand-in for the help screens until they exist: a scene with the title bar
// and a back button (and the Back key) that returns to the screen below.
#pragma once

#include <memory>

#include "engine/Node.h"

std::unique_ptr<engine::Scene> createHelpScene();
