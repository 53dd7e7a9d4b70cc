// What a game implements to be run by the engine.
#pragma once

namespace engine {

// The drawing surface a game asks for before the window is made.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    // Asked once, before the window is made.
    virtual SurfaceAttributes surfaceAttributes() { return {}; }
    // The app has finished launching: set up the view and run the first
    // scene. Returning false ends the run.
    virtual bool onLaunched() = 0;
    // The window was minimised or hidden / is back. The usual reaction is
    // Director::stopAnimation() / startAnimation().
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
};

} // namespace engine
