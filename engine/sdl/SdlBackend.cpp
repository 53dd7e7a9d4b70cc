// The SDL2 backend: window, software offscreen surface, images, text,
// drawing and the platform calls. SDL is included only here and in the other
// files of engine/sdl/ (AudioMixer.cpp, SdlPlatform.cpp).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>


#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/DrawPath.h"
#include "engine/sdl/Preloader.h"

namespace engine {

struct Image {
    SDL_Surface* surface = nullptr; // ARGB8888, straight alpha
    // One texture per renderer that has drawn the image (window, offscreen).
    SDL_Renderer* owner[2] = {nullptr, nullptr};
    SDL_Texture* texture[2] = {nullptr, nullptr};
    int opaque = -1; // every pixel alpha 255: 1, not: 0, not looked at yet: -1
    // Copies resized for the offscreen rasteriser, by pixel size (screens
    // draw an image at one or two sizes; kept few).
    struct Resized {
        int w, h;
        std::vector<uint32_t> pixels;
        bool opaque;
    };
    std::vector<Resized> resized;
    ~Image();
    void dropTextures() {
        for (int i = 0; i < 2; ++i) {
            if (texture[i]) SDL_DestroyTexture(texture[i]);
            texture[i] = nullptr;
            owner[i] = nullptr;
        }
    }
};

namespace {
std::set<Image*> g_images; // live images, so their textures go before their renderer
}

Image::~Image() {
    g_images.erase(this);
    if (SDL_WasInit(SDL_INIT_VIDEO) || owner[0] || owner[1]) dropTextures();
    if (surface) SDL_FreeSurface(surface);
}

Size imageSize(const Image& img) {
    return img.surface ? Size(static_cast<float>(img.surface->w), static_cast<float>(img.surface->h)) : Size();
}

namespace {

std::shared_ptr<Image> wrapSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* conv = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!conv) return nullptr;
    }
    auto img = std::make_shared<Image>();
    img->surface = conv;
    g_images.insert(img.get());
    return img;
}

class SdlBackend : public Backend {
public:
    // quit() is the orderly end; the destructor leaves SDL alone, as it may
    // run from exit() after the display has gone away.
    ~SdlBackend() override = default;

    bool initVideo(bool headless) override {
        if (headless && !videoUp_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (!videoUp_) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                error_ = SDL_GetError();
                return false;
            }
            videoUp_ = true;
        }
        ensureLibs();
        return true;
    }

    void ensureLibs() {
        if (!imgUp_) {
            IMG_Init(IMG_INIT_PNG);
            imgUp_ = true;
        }
        if (!ttfUp_) {
            if (TTF_WasInit() || TTF_Init() == 0) ttfUp_ = true;
        }
    }

    void quit() override {
        preloader_.stop();
        for (Image* i : g_images) i->dropTextures();
        {
            std::lock_guard<std::mutex> lock(ttfMutex_);
            for (auto& f : fonts_)
                if (f.second) TTF_CloseFont(f.second);
            fonts_.clear();
            lastCut_ = lastWhole_ = nullptr;
            lastPt_ = 0;
            lastPath_.clear();
        }
        if (offRenderer_) SDL_DestroyRenderer(offRenderer_);
        offRenderer_ = nullptr;
        if (offSurface_) SDL_FreeSurface(offSurface_);
        offSurface_ = nullptr;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        surfaceWindow_ = false;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (ttfUp_) TTF_Quit();
        ttfUp_ = false;
        if (imgUp_) IMG_Quit();
        imgUp_ = false;
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoUp_ = false;
    }

    bool displayAvailable() override {
        if (!videoUp_) return false;
        // Without a display SDL falls back to drivers that show nothing.
        const char* d = SDL_GetCurrentVideoDriver();
        std::string name = d ? d : "";
        if (name == "offscreen" || name == "dummy" || name == "evdev") {
            error_ = "no display found: DISPLAY and WAYLAND_DISPLAY are unset or unusable";
            return false;
        }
        if (SDL_GetNumVideoDisplays() <= 0) {
            error_ = "the display has no screens";
            return false;
        }
        return true;
    }
    std::string lastError() override { return error_.empty() ? std::string(SDL_GetError()) : error_; }

    bool createWindow(const std::string& title, const SurfaceAttributes& a, Size design,
                      const WindowPlacement& place) override {
        design_ = design;
        // The drawing surface asked for before the window exists.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

        int w = static_cast<int>(design.width), h = static_cast<int>(design.height);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // Fit the portrait area in 90 % of the screen.
            float s = std::min(1.0f, std::min(usable.w * 0.9f / design.width, usable.h * 0.9f / design.height));
            w = std::max(1, static_cast<int>(design.width * s));
            h = std::max(1, static_cast<int>(design.height * s));
        }
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (place.w >= 200 && place.h >= 200) {
            // The size and place the window had when the game was last left,
            // as long as some of it is still on one of the screens.
            w = place.w;
            h = place.h;
            SDL_Rect want{place.x, place.y, place.w, place.h}, screen, overlap;
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
                if (SDL_GetDisplayBounds(i, &screen) == 0 && SDL_IntersectRect(&want, &screen, &overlap) &&
                    overlap.w >= 100 && overlap.h >= 100) {
                    x = place.x;
                    y = place.y;
                }
        }
        // Made hidden and without GL: the way it is drawn is chosen first
        // (engine/sdl/DrawPath.h), and it shows once it can be drawn.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
        if (!window_) {
            error_ = SDL_GetError();
            return false;
        }
        DrawFacts facts = environmentDrawFacts(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "");
        if (facts.videoDriver == "x11") facts.x11DirectRendering = x11DirectRendering(window_);
        if (chooseDrawPath(facts) == DrawPath::Accelerated) {
            // SDL's GL renderer makes the window a GL one itself.
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            // The renderer the player named is kept whatever runs it.
            if (renderer_ && facts.renderDriverHint.empty() && rendersInSoftware(renderer_)) {
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
                SDL_DestroyWindow(window_);
                window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
                if (!window_) {
                    error_ = SDL_GetError();
                    return false;
                }
            }
        }
        if (!renderer_) {
            // SDL would back the window surface with a GL texture unless told not to.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            SDL_Surface* ws = SDL_GetWindowSurface(window_);
            surfaceWindow_ = ws && (ws->format->format == SDL_PIXELFORMAT_RGB888 ||
                                    ws->format->format == SDL_PIXELFORMAT_ARGB8888);
            if (!surfaceWindow_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_ && !surfaceWindow_) {
            error_ = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 200, 200);
        SDL_ShowWindow(window_);
        return true;
    }

    // Whether a GL renderer runs on a software rasteriser.
    static bool rendersInSoftware(SDL_Renderer* r) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
        if (std::strcmp(info.name, "software") == 0) return true;
        if (std::strncmp(info.name, "opengl", 6) != 0) return false;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned kRenderer = 0x1F01; // GL_RENDERER
        const unsigned char* name = getString ? getString(kRenderer) : nullptr;
        return name && isSoftwareRasteriser(reinterpret_cast<const char*>(name));
    }

    bool hasWindow() const override { return renderer_ != nullptr || surfaceWindow_; }

    // The window's drawable size in pixels.
    void windowPixels(int* w, int* h) const {
        *w = 0;
        *h = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, w, h);
        else if (window_) SDL_GetWindowSizeInPixels(window_, w, h);
    }

    bool createOffscreen(Size design, float scale) override {
        design_ = design;
        int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
        int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
        if (offRenderer_ && offSurface_->w == w && offSurface_->h == h) return true;
        if (offRenderer_) SDL_DestroyRenderer(offRenderer_);
        offRenderer_ = nullptr;
        if (offSurface_) SDL_FreeSurface(offSurface_);
        ensureLibs();
        offSurface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!offSurface_) {
            error_ = SDL_GetError();
            return false;
        }
        offRenderer_ = SDL_CreateSoftwareRenderer(offSurface_);
        if (!offRenderer_) {
            error_ = SDL_GetError();
            return false;
        }
        return true;
    }

    bool hasOffscreen() const override { return offRenderer_ != nullptr; }

    Letterbox windowLetterbox() const override {
        int w = 0, h = 0;
        windowPixels(&w, &h);
        return computeLetterbox(static_cast<float>(w), static_cast<float>(h), design_);
    }

    // Window coordinates (points, or 0..1 for finger events) -> design points.
    Vec2 toDesign(float wx, float wy, bool normalized) {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        windowPixels(&pw, &ph);
        Vec2 p = normalized ? Vec2(wx * ww, wy * wh) : Vec2(wx, wy);
        return windowToDesign(p, static_cast<float>(ww), static_cast<float>(wh), static_cast<float>(pw),
                              static_cast<float>(ph), design_);
    }

    void pollEvents(const EventSink& sink) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                if (sink.quit) sink.quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                sink.touchDown(0, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                sink.touchMove(0, toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                sink.touchUp(0, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false));
                break;
            case SDL_MOUSEWHEEL:
                // A turn of the wheel pages a list as PageUp and PageDown do.
                if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0 && sink.keyPress) {
                    KeyPress k;
                    int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    k.code = y > 0 ? KeyCode::PageUp : KeyCode::PageDown;
                    sink.keyPress(k);
                }
                break;
            case SDL_FINGERDOWN:
                sink.touchDown(fingerId(e.tfinger.fingerId), toDesign(e.tfinger.x, e.tfinger.y, true));
                break;
            case SDL_FINGERMOTION:
                sink.touchMove(fingerId(e.tfinger.fingerId), toDesign(e.tfinger.x, e.tfinger.y, true));
                break;
            case SDL_FINGERUP:
                sink.touchUp(fingerId(e.tfinger.fingerId), toDesign(e.tfinger.x, e.tfinger.y, true));
                break;
            case SDL_KEYDOWN: {
                KeyPress k;
                k.repeat = e.key.repeat != 0;
                if (translateKey(e.key.keysym, &k) && sink.keyPress) sink.keyPress(k);
                break;
            }
            case SDL_KEYUP:
                switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    sink.keyRelease(0);
                    break;
                case SDLK_F10:
                case SDLK_MENU:
                case SDLK_APPLICATION:
                    sink.keyRelease(1);
                    break;
                default:
                    break;
                }
                break;
            case SDL_TEXTINPUT:
                sink.text(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_ENTER:
                    if (sink.redraw) sink.redraw();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    sink.lifecycle(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // The window's contents may be gone (a compositor that
                    // dropped them while it was hidden): it is drawn again.
                    if (sink.redraw) sink.redraw();
                    sink.lifecycle(false);
                    break;
                default:
                    break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                sink.lifecycle(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                sink.lifecycle(false);
                break;
            default:
                break;
            }
        }
    }

    // A key going down as the engine's KeyPress; false for keys the game
    // does not use.
    static bool translateKey(const SDL_Keysym& s, KeyPress* k) {
        k->ctrl = (s.mod & KMOD_CTRL) != 0;
        k->shift = (s.mod & KMOD_SHIFT) != 0;
        SDL_Keycode c = s.sym;
        bool numLock = (s.mod & KMOD_NUM) != 0;
        if (c >= SDLK_0 && c <= SDLK_9) {
            k->code = KeyCode::Digit;
            k->digit = static_cast<int>(c - SDLK_0);
            return true;
        }
        if (c >= SDLK_a && c <= SDLK_z) {
            k->code = KeyCode::Letter;
            k->letter = static_cast<char>('a' + (c - SDLK_a));
            return true;
        }
        if (c >= SDLK_KP_1 && c <= SDLK_KP_0 && numLock) {
            k->code = KeyCode::Digit;
            k->digit = c == SDLK_KP_0 ? 0 : static_cast<int>(c - SDLK_KP_1) + 1;
            k->keypad = true;
            return true;
        }
        switch (c) {
        // The keypad without Num Lock moves like the arrows.
        case SDLK_LEFT: case SDLK_KP_4: k->code = KeyCode::Left; return true;
        case SDLK_RIGHT: case SDLK_KP_6: k->code = KeyCode::Right; return true;
        case SDLK_UP: case SDLK_KP_8: k->code = KeyCode::Up; return true;
        case SDLK_DOWN: case SDLK_KP_2: k->code = KeyCode::Down; return true;
        case SDLK_BACKSPACE: k->code = KeyCode::Backspace; return true;
        case SDLK_DELETE: case SDLK_KP_PERIOD: k->code = KeyCode::Delete; return true;
        case SDLK_TAB: k->code = KeyCode::Tab; return true;
        case SDLK_RETURN: case SDLK_KP_ENTER: k->code = KeyCode::Enter; k->keypad = c == SDLK_KP_ENTER; return true;
        case SDLK_SPACE: k->code = KeyCode::Space; return true;
        case SDLK_F11: k->code = KeyCode::F11; return true;
        case SDLK_PAGEUP: case SDLK_KP_9: k->code = KeyCode::PageUp; return true;
        case SDLK_PAGEDOWN: case SDLK_KP_3: k->code = KeyCode::PageDown; return true;
        default: return false;
        }
    }

    int fingerId(SDL_FingerID f) {
        auto it = fingers_.find(f);
        if (it != fingers_.end()) return it->second;
        int id = nextFinger_++;
        fingers_[f] = id;
        return id;
    }

    bool runLoop(const std::function<bool()>& frame) override {
        while (frame()) {
        }
        return true;
    }

    void waitMicros(int64_t us) override { std::this_thread::sleep_for(std::chrono::microseconds(us)); }
    void waitForEvent(int64_t us) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<int64_t>(1, us / 1000))); }
    int64_t ticksMicros() override {
        return static_cast<int64_t>(SDL_GetPerformanceCounter() * 1e6 / SDL_GetPerformanceFrequency());
    }
    bool setFullScreen(bool on) override {
        if (!window_) return false;
        return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    }

    bool windowGeometry(int* x, int* y, int* w, int* h) const override {
        if (!window_) return false;
        SDL_GetWindowPosition(window_, x, y);
        SDL_GetWindowSize(window_, w, h);
        return true;
    }

    void setTextInput(bool on) override {
        if (!window_) return;
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    // ----- resources -----

    std::shared_ptr<Image> loadImage(const std::string& path) override {
        auto it = images_.find(path);
        if (it != images_.end()) {
            if (it->second.kept) return it->second.kept;
            if (std::shared_ptr<Image> img = it->second.shown.lock()) return img;
            images_.erase(it);
        }
        ensureLibs();
        Preloader::Decoded d;
        if (!preloader_.takeImage(path, &d)) d = Preloader::decode(path, false);
        std::shared_ptr<Image> img = wrapSurface(d.surface);
        if (!img) {
            error_ = d.error;
            return nullptr;
        }
        img->opaque = d.opaque;
        // A large picture lives while a node shows it (engine/Sprite.h).
        images_[path] = isLargePicture(*img) ? Cached{nullptr, img} : Cached{img, {}};
        return img;
    }

    void preloadImages(const std::vector<std::string>& paths) override {
        ensureLibs(); // the image loader is set up here, not on the worker
        std::vector<std::string> wanted;
        for (const std::string& p : paths) {
            auto it = images_.find(p);
            if (it == images_.end() || (!it->second.kept && it->second.shown.expired())) wanted.push_back(p);
        }
        preloader_.addImages(wanted);
    }

    PreloadCounts waitPreloaded() override {
        Preloader::Counts c = preloader_.waitIdle();
        return {c.decoded, c.taken, c.steps};
    }

    static int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

    // The font at a point size, opened on first use. The caller holds
    // ttfMutex_. Null (with `error` set) when the file cannot be opened.
    TTF_Font* openFont(const std::string& path, int pt, std::string* error) {
        auto key = std::make_pair(path, pt);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        SDL_RWops* file = fontFiles_.open(path);
        TTF_Font* f = file ? TTF_OpenFontRW(file, 1, pt) : TTF_OpenFont(path.c_str(), pt);
        if (!f && error) *error = TTF_GetError();
        fonts_[key] = f;
        return f;
    }

    // A font file may come with a copy cut down to the characters of the
    // game's own texts in its folder (tools/content/make_game_font.py makes
    // the Japanese font's, named otherwise as its licence wants). Every size
    // is a FreeType face of its own, with its own copies of the file's tables
    // (the whole Japanese font's character map alone is 245 KB, the cut-down
    // one's 12 KB) and the file pages its glyphs are read from, so a text
    // every character of which the cut-down copy has is drawn from it: the
    // same outlines, hinting and metrics, the same pixels. Empty: no copy.
    const std::string& cutDownFile(const std::string& path) {
        auto it = cutDown_.find(path);
        if (it != cutDown_.end()) return it->second;
        static const char* const kCutDown[][2] = {{"ipaexg.ttf", "velvane-texts-gothic.ttf"}};
        std::string cut;
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string file = path.substr(folder.size());
        for (const auto& c : kCutDown)
            if (file == c[0] && Files::exists(folder + c[1])) cut = folder + c[1];
        return cutDown_.emplace(path, cut).first->second;
    }

    // Whether `f` has a glyph for every character of the texts (malformed
    // UTF-8 counts as missing: the whole font draws it as before).
    static bool hasEvery(TTF_Font* f, const std::string* texts, std::size_t count) {
        for (std::size_t t = 0; t < count; ++t) {
            const std::string& s = texts[t];
            for (std::size_t i = 0; i < s.size();) {
                const unsigned char c = static_cast<unsigned char>(s[i]);
                if (c >= 0x20 && c < 0x7F) { // printable ASCII: always in
                    ++i;
                    continue;
                }
                const std::size_t len = utf8ValidLength(s, i);
                if (len == 0) return false;
                Uint32 cp = len == 1 ? c : (c & (0x7Fu >> len));
                for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
                if (!TTF_GlyphIsProvided32(f, cp)) return false;
                i += len;
            }
        }
        return true;
    }

    // The font of `path` at `pt` that draws the texts: the cut-down copy
    // when it has them all, else the whole file. The caller holds ttfMutex_.
    TTF_Font* fontFor(const std::string& path, int pt, const std::string* texts, std::size_t count,
                      std::string* error) {
        const std::string& cut = cutDownFile(path);
        if (!cut.empty()) {
            TTF_Font* f = openFont(cut, pt, nullptr);
            if (f && hasEvery(f, texts, count)) return f;
        }
        return openFont(path, pt, error);
    }

    // The main thread's way to a font for the texts (none: for the
    // metrics, which the cut-down copy shares); the caller holds ttfMutex_.
    TTF_Font* font(const std::string& path, float size, const std::string* texts = nullptr, std::size_t count = 0) {
        ensureLibs();
        int pt = pointSize(size);
        // Labels ask for the same font many times in a row: no key building.
        if (pt != lastPt_ || path != lastPath_) {
            const std::string& cut = cutDownFile(path);
            lastCut_ = cut.empty() ? nullptr : openFont(cut, pt, nullptr);
            lastWhole_ = nullptr;
            lastPt_ = pt;
            lastPath_ = path;
        }
        if (lastCut_ && hasEvery(lastCut_, texts, count)) return lastCut_;
        if (!lastWhole_) lastWhole_ = openFont(path, pt, &error_);
        return lastWhole_;
    }

    bool fontUsable(const std::string& path) override {
        std::lock_guard<std::mutex> lock(ttfMutex_);
        return font(path, 12) != nullptr;
    }

    void preloadGlyphs(const std::string& fontPath, float size, const std::string& text) override {
        ensureLibs(); // the font library is set up here, not on the worker
        // Pieces of a few characters: the main thread waits for the font
        // lock at most one piece's measuring and rendering.
        std::vector<std::string> pieces;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t j = i;
            for (int n = 0; n < 8 && j < text.size(); ++n) {
                j += utf8SeqLen(static_cast<unsigned char>(text[j]));
            }
            pieces.push_back(text.substr(i, j - i));
            i = j;
        }
        int pt = pointSize(size);
        std::size_t next = 0;
        auto task = [this, fontPath, pt, text, pieces = std::move(pieces), next]() mutable {
            if (next >= pieces.size()) return false;
            std::lock_guard<std::mutex> lock(ttfMutex_);
            TTF_Font* f = fontFor(fontPath, pt, &text, 1, nullptr);
            if (!f) return false;
            // Measuring loads the glyphs' metrics, rendering their pixels:
            // both stay in the font's glyph cache for the labels to come.
            const std::string& piece = pieces[next++];
            int w = 0, h = 0;
            TTF_SizeUTF8(f, piece.c_str(), &w, &h);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, piece.c_str(), SDL_Color{255, 255, 255, 255}))
                SDL_FreeSurface(s);
            return next < pieces.size();
        };
        preloader_.addTask(std::move(task));
    }

    float textWidth(const std::string& fontPath, float size, const std::string& utf8) override {
        std::lock_guard<std::mutex> lock(ttfMutex_);
        TTF_Font* f = font(fontPath, size, &utf8, 1);
        if (!f || utf8.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }

    float lineHeight(const std::string& fontPath, float size) override {
        std::lock_guard<std::mutex> lock(ttfMutex_);
        TTF_Font* f = font(fontPath, size);
        return f ? static_cast<float>(TTF_FontLineSkip(f)) : size;
    }

    float glyphHeight(const std::string& fontPath, float size) override {
        std::lock_guard<std::mutex> lock(ttfMutex_);
        TTF_Font* f = font(fontPath, size);
        return f ? static_cast<float>(TTF_FontHeight(f)) : size;
    }

    std::shared_ptr<Image> renderText(const std::string& fontPath, float size, const std::vector<std::string>& lines,
                                      const std::vector<float>& xs, float lh, int width, int height,
                                      std::shared_ptr<Image> reuse) override {
        std::lock_guard<std::mutex> lock(ttfMutex_);
        TTF_Font* f = font(fontPath, size, lines.data(), lines.size());
        width = std::max(1, width);
        height = std::max(1, height);
        bool sameSize = reuse && reuse->surface && reuse->surface->w == width && reuse->surface->h == height;
        SDL_Surface* out = sameSize ? reuse->surface
                                    : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) return nullptr;
        // A label's image is its own: when the size changes, the kept Image takes
        // the new surface, so a changing text does not make a new Image each time.
        bool reusing = sameSize || (reuse && reuse.use_count() == 1);
        if (reusing && !sameSize) {
            if (reuse->surface) SDL_FreeSurface(reuse->surface);
            reuse->surface = out;
        }
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        if (f) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].empty()) continue;
                SDL_Surface* ls = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
                if (!ls) continue;
                SDL_SetSurfaceBlendMode(ls, SDL_BLENDMODE_NONE);
                SDL_Rect dst{static_cast<int>(std::lround(xs[i])), static_cast<int>(std::lround(i * lh)), ls->w, ls->h};
                SDL_BlitSurface(ls, nullptr, out, &dst);
                SDL_FreeSurface(ls);
            }
        }
        if (reusing) {
            // New pixels: the old textures and resized copies are stale.
            reuse->dropTextures();
            reuse->resized.clear();
            reuse->opaque = -1;
            return reuse;
        }
        return wrapSurface(out);
    }

    // ----- drawing -----

    static ConstPixelView viewOf(const Image& img) {
        return {static_cast<const uint32_t*>(img.surface->pixels), img.surface->w, img.surface->h, img.surface->pitch / 4};
    }

    SDL_Texture* textureFor(Image& img) {
        int slot = cur_ == renderer_ ? 0 : 1;
        if (img.owner[slot] == cur_ && img.texture[slot]) return img.texture[slot];
        if (img.texture[slot]) SDL_DestroyTexture(img.texture[slot]);
        img.texture[slot] = SDL_CreateTextureFromSurface(cur_, img.surface);
        img.owner[slot] = cur_;
        return img.texture[slot];
    }

    bool beginPartialFrame(const Rect& px) override {
        if (!surfaceWindow_ || !shownSurface_) return false;
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s != shownSurface_ || s->w != shownW_ || s->h != shownH_) return false;
        int x0 = std::max(0, static_cast<int>(std::floor(px.minX())));
        int y0 = std::max(0, static_cast<int>(std::floor(px.minY())));
        int x1 = std::min(s->w, static_cast<int>(std::ceil(px.maxX())));
        int y1 = std::min(s->h, static_cast<int>(std::ceil(px.maxY())));
        if (x1 <= x0 || y1 <= y0) return false;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        // The kept pixels are drawn over: no clear, and every drawing is
        // clipped to the rectangle.
        clips_.clear();
        softTarget_ = s;
        soft_ = true;
        cur_ = nullptr;
        partial_ = {x0, y0, x1 - x0, y1 - y0};
        canvas_.setTarget({static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4});
        clips_.push_back(Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                              static_cast<float>(y1 - y0)));
        applyClip();
        return true;
    }

    void beginFrame(bool toWindow) override {
        clips_.clear();
        partial_ = {0, 0, 0, 0};
        softTarget_ = nullptr;
        if (toWindow && surfaceWindow_) {
            softTarget_ = SDL_GetWindowSurface(window_);
            if (softTarget_ && SDL_MUSTLOCK(softTarget_) && SDL_LockSurface(softTarget_) != 0) softTarget_ = nullptr;
        } else if (!toWindow) {
            softTarget_ = offSurface_;
        }
        soft_ = softTarget_ != nullptr;
        if (soft_) {
            // Offscreen frames, and the window where it has a surface, are
            // drawn by our own rasteriser.
            cur_ = nullptr;
            canvas_.setTarget({static_cast<uint32_t*>(softTarget_->pixels), softTarget_->w, softTarget_->h,
                               softTarget_->pitch / 4});
            canvas_.setClip({0, 0, softTarget_->w, softTarget_->h});
            canvas_.clear(0xFF000000u);
            return;
        }
        cur_ = toWindow ? renderer_ : offRenderer_;
        if (!cur_) return;
        SDL_RenderSetClipRect(cur_, nullptr);
        SDL_SetRenderDrawBlendMode(cur_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(cur_, 0, 0, 0, 255);
        SDL_RenderClear(cur_);
    }

    // The copy of `img` at w x h pixels, made on first use.
    const Image::Resized& resizedCopy(Image& img, int w, int h) {
        for (const auto& r : img.resized)
            if (r.w == w && r.h == h) return r;
        if (img.resized.size() >= 6) img.resized.erase(img.resized.begin());
        Image::Resized r{w, h, resizeImage(viewOf(img), w, h), false};
        r.opaque = allOpaque({r.pixels.data(), w, h, w});
        img.resized.push_back(std::move(r));
        return img.resized.back();
    }

    void drawImage(Image& img, const Affine& m, Color4B tint, bool additive) override {
        if (soft_ && img.surface && tint.a > 0) {
            if (img.opaque < 0) img.opaque = allOpaque(viewOf(img)) ? 1 : 0;
            // A scaled but upright image: draw a copy made at its pixel size,
            // at whole-pixel place, through the unscaled fast path.
            float w = static_cast<float>(img.surface->w), h = static_cast<float>(img.surface->h);
            bool scaled = std::fabs(m.a - 1) > 1e-4f || std::fabs(m.d + 1) > 1e-4f;
            if (scaled && !additive && m.axisAligned() && m.a > 0 && m.d < 0) {
                int left = static_cast<int>(std::lround(m.tx));
                int right = static_cast<int>(std::lround(m.tx + m.a * w));
                int top = static_cast<int>(std::lround(m.ty + m.d * h));
                int bottom = static_cast<int>(std::lround(m.ty));
                int pw = right - left, ph = bottom - top;
                if (pw <= 0 || ph <= 0) return;
                if (pw <= 2048 && ph <= 2048) {
                    const Image::Resized& r = resizedCopy(img, pw, ph);
                    Affine place{1, 0, 0, -1, static_cast<float>(left), static_cast<float>(bottom)};
                    canvas_.drawImage({r.pixels.data(), pw, ph, pw}, r.opaque, place, tint, false);
                    return;
                }
            }
            canvas_.drawImage(viewOf(img), img.opaque == 1, m, tint, additive);
            return;
        }
        if (!cur_ || !img.surface || tint.a == 0) return;
        SDL_Texture* tex = textureFor(img);
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, tint.a);
        float w = static_cast<float>(img.surface->w), h = static_cast<float>(img.surface->h);
        if (m.axisAligned()) {
            float x0 = m.tx, x1 = m.a * w + m.tx;
            float yb = m.ty, yt = m.d * h + m.ty; // image bottom / top in pixels
            SDL_FRect dst{std::min(x0, x1), std::min(yb, yt), std::fabs(x1 - x0), std::fabs(yt - yb)};
            if (dst.w <= 0 || dst.h <= 0) return;
            int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d > 0 ? SDL_FLIP_VERTICAL : 0);
            if (flip == 0) SDL_RenderCopyF(cur_, tex, nullptr, &dst);
            else SDL_RenderCopyExF(cur_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
        SDL_Color c{tint.r, tint.g, tint.b, tint.a};
        SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c, {0, 1}},
                           {{p[1].x, p[1].y}, c, {1, 1}},
                           {{p[2].x, p[2].y}, c, {1, 0}},
                           {{p[3].x, p[3].y}, c, {0, 0}}};
        // The vertex colour does the tinting here.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(cur_, tex, v, 4, idx, 6);
    }

    void drawImageRect(Image& img, const Rect& r, const Affine& m, Color4B tint, bool additive) override {
        if (!img.surface || img.surface->w == 0 || img.surface->h == 0) return;
        Affine place{r.size.width / img.surface->w, 0, 0, r.size.height / img.surface->h, r.origin.x, r.origin.y};
        drawImage(img, m * place, tint, additive);
    }

    void fillRect(const Rect& r, const Affine& m, Color4B c) override {
        if ((!cur_ && !soft_) || c.a == 0) return;
        if (m.axisAligned()) {
            Rect px = transformRect(r, m);
            // Snap to whole pixels: edges round to the nearest pixel
            // boundary, and anything with an area covers at least one pixel,
            // so 1-point lines stay sharp and visible at every scale.
            int x0 = static_cast<int>(std::lround(px.minX())), x1 = static_cast<int>(std::lround(px.maxX()));
            int y0 = static_cast<int>(std::lround(px.minY())), y1 = static_cast<int>(std::lround(px.maxY()));
            if (px.size.width > 0 && x1 == x0) x1 = x0 + 1;
            if (px.size.height > 0 && y1 == y0) y1 = y0 + 1;
            if (x1 <= x0 || y1 <= y0) return;
            if (soft_) {
                canvas_.fillRect(x0, y0, x1, y1, c);
                return;
            }
            SDL_SetRenderDrawBlendMode(cur_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(cur_, c.r, c.g, c.b, c.a);
            SDL_Rect ir{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderFillRect(cur_, &ir);
            return;
        }
        Vec2 p[4] = {m.apply(r.origin), m.apply({r.maxX(), r.minY()}), m.apply({r.maxX(), r.maxY()}),
                     m.apply({r.minX(), r.maxY()})};
        fillQuad(p, c);
    }

    void fillQuad(const Vec2 p[4], Color4B col) override {
        if (soft_ && col.a > 0) {
            canvas_.fillQuad(p, col);
            return;
        }
        if (!cur_ || col.a == 0) return;
        SDL_Color c{col.r, col.g, col.b, col.a};
        SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c, {0, 0}},
                           {{p[1].x, p[1].y}, c, {0, 0}},
                           {{p[2].x, p[2].y}, c, {0, 0}},
                           {{p[3].x, p[3].y}, c, {0, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(cur_, nullptr, v, 4, idx, 6);
    }

    void applyClip() {
        if (soft_) {
            ClipRect c{0, 0, softTarget_->w, softTarget_->h};
            if (!clips_.empty()) {
                const Rect& r = clips_.back();
                c.x0 = std::max(0, static_cast<int>(std::floor(r.minX() + 0.5f)));
                c.y0 = std::max(0, static_cast<int>(std::floor(r.minY() + 0.5f)));
                c.x1 = std::min(softTarget_->w, static_cast<int>(std::floor(r.maxX() + 0.5f)));
                c.y1 = std::min(softTarget_->h, static_cast<int>(std::floor(r.maxY() + 0.5f)));
            }
            canvas_.setClip(c);
            return;
        }
        if (!cur_) return;
        if (clips_.empty()) {
            SDL_RenderSetClipRect(cur_, nullptr);
            return;
        }
        const Rect& r = clips_.back();
        SDL_Rect sr{static_cast<int>(std::floor(r.origin.x + 0.5f)), static_cast<int>(std::floor(r.origin.y + 0.5f)),
                    static_cast<int>(std::floor(r.maxX() + 0.5f)) - static_cast<int>(std::floor(r.origin.x + 0.5f)),
                    static_cast<int>(std::floor(r.maxY() + 0.5f)) - static_cast<int>(std::floor(r.origin.y + 0.5f))};
        if (sr.w <= 0 || sr.h <= 0) sr = {0, 0, 0, 0};
        SDL_RenderSetClipRect(cur_, &sr);
    }

    void pushClip(const Rect& px) override {
        Rect r = clips_.empty() ? px : intersectRects(clips_.back(), px);
        clips_.push_back(r);
        applyClip();
    }

    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
        applyClip();
    }

    void endFrame() override {
        if (!preloadAllowed_) {
            preloadAllowed_ = true;
            preloader_.allowStart();
        }
        if (soft_) {
            canvas_.finish();
            if (softTarget_ != offSurface_) {
                if (SDL_MUSTLOCK(softTarget_)) SDL_UnlockSurface(softTarget_);
                if (partial_.w > 0) {
                    SDL_UpdateWindowSurfaceRects(window_, &partial_, 1);
                } else {
                    SDL_UpdateWindowSurface(window_);
                    shownSurface_ = softTarget_;
                    shownW_ = softTarget_->w;
                    shownH_ = softTarget_->h;
                }
                partial_ = {0, 0, 0, 0};
            }
        }
        soft_ = false;
        softTarget_ = nullptr;
        if (!cur_) return;
        if (cur_ == renderer_) SDL_RenderPresent(cur_);
        else SDL_RenderFlush(cur_);
        cur_ = nullptr;
    }

    std::vector<uint8_t> readOffscreen(int* w, int* h) override {
        std::vector<uint8_t> out;
        if (!offSurface_) return out;
        int W = offSurface_->w, H = offSurface_->h;
        out.resize(static_cast<std::size_t>(W) * H * 4);
        // 0xAARRGGBB words to the bytes R, G, B, A (opaque: the screen has
        // no transparency).
        for (int y = 0; y < H; ++y) {
            const uint32_t* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(offSurface_->pixels) +
                                                                   static_cast<std::size_t>(y) * offSurface_->pitch);
            uint32_t* o = reinterpret_cast<uint32_t*>(out.data()) + static_cast<std::size_t>(y) * W;
            for (int x = 0; x < W; ++x) {
                uint32_t p = in[x];
                o[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
        if (w) *w = W;
        if (h) *h = H;
        return out;
    }

    // PNG of an opaque RGBA picture as 8-bit RGB, deflated at zlib's fastest
    // level: a shot is written in a few milliseconds, and screens (flat
    // colours) still pack small.
    bool writePNG(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) override {
        if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return false;
        std::vector<uint8_t> raw(static_cast<std::size_t>(w * 3 + 1) * h);
        for (int y = 0; y < h; ++y) {
            uint8_t* out = &raw[static_cast<std::size_t>(y) * (w * 3 + 1)];
            const uint8_t* in = &rgba[static_cast<std::size_t>(y) * w * 4];
            *out++ = 1; // "Sub" filter: each byte minus the one to its left
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<uint8_t>(in[x * 4 + c] - (x ? in[x * 4 - 4 + c] : 0));
        }
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> packed(packedSize);
        if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 1) != Z_OK) return false;
        packed.resize(packedSize);

        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        auto be32 = [](uint8_t* p, uint32_t v) {
            p[0] = static_cast<uint8_t>(v >> 24); p[1] = static_cast<uint8_t>(v >> 16);
            p[2] = static_cast<uint8_t>(v >> 8); p[3] = static_cast<uint8_t>(v);
        };
        auto chunk = [&](const char* type, const uint8_t* data, std::size_t n) {
            uint8_t head[8];
            be32(head, static_cast<uint32_t>(n));
            std::memcpy(head + 4, type, 4);
            uLong crc = crc32(0, head + 4, 4);
            if (n) crc = crc32(crc, data, static_cast<uInt>(n));
            uint8_t tail[4];
            be32(tail, static_cast<uint32_t>(crc));
            std::fwrite(head, 1, 8, f);
            if (n) std::fwrite(data, 1, n, f);
            std::fwrite(tail, 1, 4, f);
        };
        static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::fwrite(sig, 1, 8, f);
        uint8_t ihdr[13];
        be32(ihdr, static_cast<uint32_t>(w));
        be32(ihdr + 4, static_cast<uint32_t>(h));
        ihdr[8] = 8;  // bits per channel
        ihdr[9] = 2;  // RGB
        ihdr[10] = ihdr[11] = ihdr[12] = 0;
        chunk("IHDR", ihdr, 13);
        chunk("IDAT", packed.data(), packed.size());
        chunk("IEND", nullptr, 0);
        bool ok = std::ferror(f) == 0;
        return std::fclose(f) == 0 && ok;
    }

    // ----- platform -----

    std::string preferredLanguage() override {
        std::string lang;
        SDL_Locale* l = SDL_GetPreferredLocales();
        if (l) {
            if (l[0].language) lang = l[0].language;
            SDL_free(l);
        }
        return lang;
    }

    // The freedesktop appearance setting, read once through the desktop
    // portal: 1 is "prefer dark", 2 "prefer light", 0 no preference. No
    // portal (no session bus, no gdbus, no answer within a second) is light.
    bool prefersDarkLook() override {
        if (lookAsked_) return lookDark_;
        lookAsked_ = true;
        FILE* p = popen("gdbus call --session --timeout 1 --dest org.freedesktop.portal.Desktop "
                        "--object-path /org/freedesktop/portal/desktop "
                        "--method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme "
                        "2>/dev/null",
                        "r");
        if (!p) return false;
        char buf[128] = {0};
        size_t n = fread(buf, 1, sizeof buf - 1, p);
        pclose(p);
        std::string out(buf, n);
        // The answer reads "(<<uint32 1>>,)"; older portals say "(<uint32 1>,)".
        std::size_t at = out.find("uint32 ");
        lookDark_ = at != std::string::npos && out.compare(at + 7, 1, "1") == 0;
        return lookDark_;
    }

    bool openURL(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }

    std::string clipboardText() override {
        if (!SDL_HasClipboardText()) return {};
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
    bool setClipboardText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }

private:
    bool videoUp_ = false, imgUp_ = false, ttfUp_ = false;
    bool lookAsked_ = false, lookDark_ = false; // the desktop's appearance, asked once
    std::string error_;
    Size design_{800, 1400};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* offSurface_ = nullptr;
    SDL_Renderer* offRenderer_ = nullptr;
    SDL_Renderer* cur_ = nullptr;
    bool surfaceWindow_ = false; // the window drawn by the canvas into its surface
    bool soft_ = false; // drawing the frame with the canvas, into softTarget_
    SDL_Surface* softTarget_ = nullptr;
    // The window surface of the last whole frame, which partial frames draw over.
    SDL_Surface* shownSurface_ = nullptr;
    int shownW_ = 0, shownH_ = 0;
    SDL_Rect partial_{0, 0, 0, 0}; // the partial frame under way (w 0: none)
    Canvas canvas_;
    std::vector<Rect> clips_;
    struct Cached {
        std::shared_ptr<Image> kept;
        std::weak_ptr<Image> shown;
    };
    std::map<std::string, Cached> images_;
    // The fonts and their glyph caches are shared with the preloader's
    // worker: every SDL_ttf call on either thread holds ttfMutex_.
    std::mutex ttfMutex_;
    FontFiles fontFiles_; // before fonts_: it outlives them
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> cutDown_; // a font file's cut-down copy, or ""
    TTF_Font* lastCut_ = nullptr;   // the last size's cut-down font, or null
    TTF_Font* lastWhole_ = nullptr; // and its whole font, null until a text needs it
    int lastPt_ = 0;
    std::string lastPath_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    // Last: destroyed first, so its worker has stopped before the fonts go.
    Preloader preloader_;
    bool preloadAllowed_ = false; // set at the end of the first drawn frame
};

} // namespace

std::unique_ptr<Backend> Backend::create() { return std::make_unique<SdlBackend>(); }

} // namespace engine
