// Internal: the one narrow interface between the engine and the platform.
// The desktop backend (SDL) lives in engine/sdl/, the browser's in
// engine/web/; the build links one of them, and that one's create() is the
// backend. Nothing here names a type of either.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Label.h"
#include "engine/Types.h"

namespace engine {

struct Image;
struct Letterbox;

// Pixel size of an image.
Size imageSize(const Image& img);

class Backend {
public:
    virtual ~Backend() = default;
    static std::unique_ptr<Backend> create();

    // Session. initVideo(true) uses the dummy video driver.
    virtual bool initVideo(bool headless) = 0;
    virtual void quit() = 0;
    virtual bool displayAvailable() = 0;
    virtual std::string lastError() = 0;

    // The window (windowed runs) and the offscreen surface (shots, headless).
    // `place`: the window to restore (w <= 0: centred, 90 % of the screen).
    virtual bool createWindow(const std::string& title, const SurfaceAttributes& a, Size design,
                              const WindowPlacement& place) = 0;
    virtual bool hasWindow() const = 0;
    // The offscreen surface shows the design area at `scale` pixels per
    // point (1: design size); asked for again at another scale, it is made
    // anew at that size.
    virtual bool createOffscreen(Size design, float scale) = 0;
    virtual bool hasOffscreen() const = 0;
    virtual Letterbox windowLetterbox() const = 0;

    // Events of the window, translated: the callbacks receive design points.
    struct EventSink {
        std::function<void(int id, Vec2 p)> touchDown, touchMove, touchUp;
        std::function<void(int id)> touchCancel;
        std::function<void(int key)> keyRelease; // 0 Back, 1 Menu
        std::function<void(const std::string&)> text;
        std::function<void(const KeyPress&)> keyPress;
        // The window needs drawing again (exposed, resized).
        std::function<void()> redraw;
        std::function<void(bool background)> lifecycle;
        std::function<void()> quit;
    };
    virtual void pollEvents(const EventSink& sink) = 0;
    virtual void waitMicros(int64_t us) = 0;
    // Runs `frame` once per frame until it returns false. True when the
    // loop has ended on return (the desktop); false when the call returns at
    // once and the platform keeps calling `frame` (the browser's display
    // refresh), so the program goes on after main() returns.
    virtual bool runLoop(const std::function<bool()>& frame) = 0;
    // Sleeps until an event is waiting or `us` have passed.
    virtual void waitForEvent(int64_t us) = 0;
    virtual int64_t ticksMicros() = 0;
    virtual void setTextInput(bool on) = 0;
    // Full screen on the desktop or back to the window; false when refused.
    virtual bool setFullScreen(bool on) = 0;
    // Where the window is and how large (points); false without a window.
    virtual bool windowGeometry(int* x, int* y, int* w, int* h) const = 0;

    // Resources.
    virtual std::shared_ptr<Image> loadImage(const std::string& path) = 0;
    // Starts decoding these files ahead of use, off the frame path where the
    // platform can; loadImage of one of them then finds it ready (or waits
    // for the decode under way).
    virtual void preloadImages(const std::vector<std::string>& paths) = 0;
    virtual bool fontUsable(const std::string& path) = 0;
    // Gets the glyphs of `utf8` in this font and size ready ahead of use
    // (measured and rendered off the frame path where the platform can), so
    // the first label that shows them does not wait for them.
    virtual void preloadGlyphs(const std::string& fontPath, float size, const std::string& utf8) = 0;
    // What the preloading worker has done so far: pictures it decoded,
    // pictures loadImage() found ready, font steps it ran. It waits first
    // until the worker has nothing left to do (or cannot start yet), so a
    // test can tell a preload that ran from one that never did. Platforms
    // without a worker answer zeros at once.
    struct PreloadCounts {
        int decoded = 0, taken = 0, steps = 0;
    };
    virtual PreloadCounts waitPreloaded() { return {}; }
    // Width in points of one line of text; line height of the font.
    virtual float textWidth(const std::string& fontPath, float size, const std::string& utf8) = 0;
    virtual float lineHeight(const std::string& fontPath, float size) = 0;
    // Height of one line's glyphs from the highest ascent to the lowest
    // descent; may exceed the line height.
    virtual float glyphHeight(const std::string& fontPath, float size) = 0;
    // White text lines on transparent, each placed at (x offsets, i * lineHeight).
    // `reuse` (may be null): the label's previous image; when it has the same
    // size it is drawn over and returned, so a label whose text changes
    // allocates no new image.
    virtual std::shared_ptr<Image> renderText(const std::string& fontPath, float size,
                                              const std::vector<std::string>& lines,
                                              const std::vector<float>& xOffsets, float lineHeight,
                                              int width, int height, std::shared_ptr<Image> reuse) = 0;

    // Drawing. A frame goes to the window (toWindow) or the offscreen surface.
    // `m` maps the image's own space (points, y up, (0,0) lower left, size =
    // image size) to target pixels.
    virtual void beginFrame(bool toWindow) = 0;
    // A window frame that draws only inside `pixels` over the last frame's
    // pixels, which the window kept; false (nothing begun) where the window
    // does not keep them or has changed since the last whole frame.
    virtual bool beginPartialFrame(const Rect& pixels) = 0;
    virtual void drawImage(Image& img, const Affine& m, Color4B tint, bool additive) = 0;
    // The image stretched over the local rectangle `r` (for buttons whose
    // images differ in size from the button).
    virtual void drawImageRect(Image& img, const Rect& r, const Affine& m, Color4B tint, bool additive) = 0;
    virtual void fillRect(const Rect& r, const Affine& m, Color4B c) = 0;
    virtual void fillQuad(const Vec2 pts[4], Color4B c) = 0; // target pixels
    // Clip to a rectangle in target pixels (intersected with the current one).
    virtual void pushClip(const Rect& pixels) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // The offscreen surface as RGBA, row 0 at the top.
    virtual std::vector<uint8_t> readOffscreen(int* w, int* h) = 0;
    virtual bool writePNG(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) = 0;

    // Content that comes after start (the browser's page fetches most files
    // after the first frame): whether the file at `path` is still on its
    // way, and a request to fetch it ahead of the others (`shown`: saying
    // on the screen that it is loading until it is in). The desktop has
    // every file from the start.
    virtual bool contentPending(const std::string& /*path*/) { return false; }
    virtual void wantContent(const std::string& /*path*/, bool /*shown*/) {}

    // Platform.
    virtual std::string preferredLanguage() = 0;
    // Whether the desktop or the page asks programs for a dark look.
    virtual bool prefersDarkLook() { return false; }
    virtual bool openURL(const std::string& url) = 0;
    virtual std::string clipboardText() = 0;
    virtual bool setClipboardText(const std::string& text) = 0;
    // Whether the clipboard is the system's, read by other programs.
    virtual bool sharedClipboard() const { return true; }
};

// Per-draw state handed to Node::draw: the backend and the transform from
// design space to target pixels.
struct Node::DrawContext {
    Backend* backend = nullptr;
    Affine view;       // design -> pixels
    float pixelScale = 1;
    bool window = false; // drawing to the window (not a shot)
};

// Font file for a font name and a text ("Arial", "Meiryo", "Arial Bold.ttf";
// Japanese text always gets the Japanese font).
const std::string& resolveFont(const std::string& font, const std::string& text);
bool hasNonLatin1(const std::string& utf8);

} // namespace engine
