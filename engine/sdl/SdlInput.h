// The SDL backend's input: SDL's events as the engine's touches, keys, text
// and window changes. The mouse's left button is touch 0; each finger gets a
// touch number of its own, from 1.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/Backend.h"

namespace engine {

class SdlInput {
public:
    // Window coordinates (points, or 0..1 when `normalized`, as finger events
    // give them) to design points.
    using ToDesign = std::function<Vec2(float x, float y, bool normalized)>;

    // Hands every waiting event to the sink.
    void poll(const Backend::EventSink& sink, const ToDesign& toDesign);

private:
    // A key going down as the engine's KeyPress; false for keys the game
    // does not use.
    static bool translateKey(const SDL_Keysym& s, KeyPress* k);
    int fingerId(SDL_FingerID f);

    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool mouseDown_ = false;
};

}  // namespace engine
