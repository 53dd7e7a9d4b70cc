// The engine: one object that holds the director, the clock, the platform,
// the resource files, the settings store, the audio and the web client, and
// runs the frame loop in a window or headless.
//
//     engine::Engine& e = engine::Engine::instance();
//     e.director().runWithScene(...);
//     e.store().getInt("nCoin", 10);
//
// The store, audio and web client are made by the game at start-up (they
// need its file names and options) and handed over with setStore / setAudio /
// setWebClient; until then plain defaults are used (an in-memory store,
// audio without a device, an offline web client). The web client's poll()
// runs once per frame on the main thread.
//
// Window: one resizable, high-DPI window shows the whole design area at a
// uniform scale with bars where the aspect differs. Headless (tests, the
// driver): SDL's dummy video driver and a software renderer of the design
// size; a frame draws only when a shot asks for it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/Types.h"

namespace engine {

class Store;
class Audio;
class WebClient;
class Label;
class Backend;

// Where the design area lands in a window of w x h pixels.
struct Letterbox {
    float scale = 1;          // pixels per design point
    float offsetX = 0;        // left bar width in pixels
    float offsetY = 0;        // top bar height in pixels
    float width = 0, height = 0; // the design area in pixels
};
Letterbox computeLetterbox(float windowW, float windowH, Size design);
// A point of a window's own coordinates (points, y down; SDL's mouse
// coordinates) to design points, for a window of windowW x windowH points
// whose drawable has pixelW x pixelH pixels (more on high-DPI screens).
Vec2 windowToDesign(Vec2 p, float windowW, float windowH, float pixelW, float pixelH, Size design);

// How the program that runs the engine is named where the engine shows or
// stores something: the window, its messages on standard error, the web
// client's user agent and the per-user data folder of the settings store.
// The program sets it before it starts the engine; empty fields leave the
// title, the prefix and the user agent empty and keep the store in memory.
struct Product {
    std::string title;      // window title
    std::string program;    // prefix of the engine's messages ("name: ...")
    std::string userAgent;  // the web client's User-Agent
    std::string dataOrg;    // the per-user data folder is the platform's one
    std::string dataApp;    //   for (dataOrg, dataApp)
};

class Engine {
public:
    static Engine& instance();

    const Product& product() const { return product_; }
    void setProduct(Product p) { product_ = std::move(p); }

    Director& director() { return *director_; }
    Platform& platform() { return platform_; }
    Files& files() { return files_; }
    const Clock& clock() const { return *clock_; }
    // Installs a clock (the engine does not own it; nullptr: the system clock).
    void setClock(const Clock* c);

    Store& store();
    Audio& audio();
    WebClient& web();
    void setStore(std::unique_ptr<Store> s);
    void setAudio(std::unique_ptr<Audio> a);
    void setWebClient(std::unique_ptr<WebClient> w);

    // ----- view -----
    Size designSize() const { return design_; }
    void setDesignResolution(float w, float h); // show-all: the whole area at a uniform scale
    bool hasView() const;
    // Makes the window (or the offscreen surface when headless). The surface
    // attributes are the ones the application asked for.
    bool createView(const std::string& title);
    const SurfaceAttributes& surfaceAttributes() const { return surface_; }

    // ----- running -----
    // Opens a window and runs until the program ends; returns the exit code.
    // Prints one clear line and returns 1 when there is no display. In the
    // browser it returns 0 at once and the page runs the frames; `app` must
    // then outlive main().
    int runWindowed(Application& app);
    // Sets up SDL with the dummy video driver and a software renderer and
    // launches the app; the caller then steps frames with director().frame().
    // False when the app refused to start.
    bool startHeadless(Application& app);
    bool isHeadless() const { return headless_; }
    // The orderly end of every run (the window's loop and the driver call
    // it): stops the web client (its worker joined, transfers cancelled, no
    // callback after it) and leaves the SDL session. Also done at exit.
    void shutdown();
    Application* application() const { return app_; }

    // The window was minimised/hidden or restored (the window loop calls
    // these; tests call them to act out the change).
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }

    // Full screen on the desktop (F11) or back to the window. The window's
    // size and place are stored (settings "windowX", "windowY", "windowW",
    // "windowH") when the game ends and restored when it starts.
    void setFullScreen(bool on);
    bool isFullScreen() const { return fullScreen_; }
    static constexpr const char* kWindowX = "windowX";
    static constexpr const char* kWindowY = "windowY";
    static constexpr const char* kWindowW = "windowW";
    static constexpr const char* kWindowH = "windowH";

    // ----- content that comes later -----
    // The browser build fetches most of its content after the first frame
    // (the page keeps an empty file in each one's place meanwhile); on the
    // desktop every file is there from the start.
    // Whether the file at `path` (a full path, as Files::fullPathFor gives
    // it) is there to read whole.
    bool contentIn(const std::string& path) const;
    // Runs `then` once it is: at once when it is now, else at the frame after
    // it comes in. The platform fetches it ahead of the other files meanwhile
    // and, with `showWaiting` (the player waits for it), shows that it is
    // loading until then.
    void whenContentIn(const std::string& path, std::function<void()> then, bool showWaiting);
    // The platform's word that the file at `path` has come in.
    void contentArrived(const std::string& path);

    // ----- test seams -----
    // Draws the current scene(s) into an image (design size, or `scale`
    // pixels per point) and writes a PNG.
    bool saveScreenshot(const std::string& path, float scale = 1);
    // Draws the current scene(s) into the offscreen surface, at the design
    // size or at `scale` pixels per design point (a window of that scale).
    void drawOffscreen(float scale = 1);
    // The same drawing as RGBA bytes, row 0 at the top (width x height x 4).
    std::vector<uint8_t> renderPixels(int* width = nullptr, int* height = nullptr, float scale = 1);
    // The first shown label whose whole text is `text`, or nullptr.
    Label* findLabel(const std::string& text) const;
    // Every shown node in drawing order (the driver's dump).
    void forEachShownNode(const std::function<void(Node*, const Rect& worldBox)>& fn) const;
    // The window's letterbox (headless: scale 1, no bars).
    Letterbox letterbox() const;

    // Internal.
    Backend* backend() const { return backend_.get(); }
    ~Engine();

private:
    Engine();
    void pollWindowEvents(bool* quit);
    void drawFrame();
    void rememberWindowPlace();
    void storeWindowPlace();
    void runArrivedContent();

    std::unique_ptr<Director> director_;
    Platform platform_;
    Files files_;
    SystemClock systemClock_;
    const Clock* clock_ = nullptr;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<WebClient> web_;
    Product product_;
    std::unique_ptr<Backend> backend_;
    Size design_{800, 1400};
    SurfaceAttributes surface_;
    Application* app_ = nullptr;
    bool headless_ = false;
    bool background_ = false;
    bool shutDown_ = false;
    bool fullScreen_ = false;
    bool havePlace_ = false;
    WindowPlacement windowPlace_;
    // path -> what waits for it; the callbacks of files that came in, run
    // at the next frame.
    std::map<std::string, std::vector<std::function<void()>>> waitingContent_;
    std::vector<std::function<void()>> arrivedContent_;
};

// Shorthands.
inline Engine& engine() { return Engine::instance(); }
inline Director& director() { return Engine::instance().director(); }

} // namespace engine
