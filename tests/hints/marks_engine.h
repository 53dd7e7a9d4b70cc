// The hint marks and the presenters need the running engine for their
// pictures, not the game: one headless engine per process with the game's
// images, a fresh `g` for each user and a bare scene.
#pragma once

namespace hinttest {

// Starts the engine the first time; resets `g` and the scene every time.
class MarksEngine {
public:
    MarksEngine();
};

}  // namespace hinttest
