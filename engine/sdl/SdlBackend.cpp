// The SDL2 backend: the video and its libraries, the window and the software
// offscreen surface, the image cache, drawing and the platform calls. Its
// parts are in the other files of engine/sdl/: the window (SdlWindow), input
// (SdlInput), fonts and text (SdlFonts), pictures (SdlImage), screenshots
// (PngFile), sound (AudioMixer), the calls without a window (SdlPlatform).
// SDL is included only in engine/sdl/.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <map>
#include <thread>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/DrawPath.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/Preloader.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

namespace {

// Puts the engine's Backend on SDL2. A frame takes one of two routes: our own canvas writes
// straight into a surface's pixels, or an SDL renderer draws. beginFrame or beginPartialFrame
// picks the route by setting soft_ and softTarget_, or cur_; image, fill and clip calls read
// those, and endFrame shows the result and resets them, so drawing calls between frames do
// nothing. Images are cached by path and may arrive already decoded from preloader_, which fonts_
// also uses for its glyph work. initVideo comes before a window, and quit releases everything in
// dependency order.
class SdlBackend : public Backend {
public:
    // quit() is the orderly end; the destructor leaves SDL alone, as it may
    // run from exit() after the display has gone away.
    ~SdlBackend() override = default;

    // May be called again: the subsystem is started once, guarded by videoUp_. The driver is
    // chosen inside SDL_InitSubSystem, so the dummy driver hint has to be set before it and would
    // have no effect on video that is already up.
    bool initVideo(bool headless) override {
        if (headless && !videoUp_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // SDL would otherwise also report each touch as a mouse event, and one tap would arrive
        // twice.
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

    // Called from every path that needs the libraries, as offscreen drawing, image loading and
    // fonts can come before initVideo. The flags make repeated calls cheap, and a failed TTF_Init
    // leaves ttfUp_ false, so the next call tries again.
    void ensureLibs() {
        if (!imgUp_) {
            IMG_Init(IMG_INIT_PNG);
            imgUp_ = true;
        }
        if (!ttfUp_) {
            if (TTF_WasInit() || TTF_Init() == 0) ttfUp_ = true;
        }
    }

    // The order matters. The preloader stops first because its glyph tasks use the open fonts.
    // Textures go before the renderers that own them, fonts before TTF_Quit, and each renderer
    // before the surface or window it draws into. Pointers and flags are reset as they go, so a
    // second call finds nothing left to release.
    void quit() override {
        preloader_.stop();
        dropAllTextures();
        fonts_.closeAll();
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
        // The present handles go in and whatever openGameWindow leaves in `made` is copied back
        // even when it fails, so the members follow the handles that really exist.
        SdlWindow made{window_, renderer_, surfaceWindow_};
        const bool ok = openGameWindow(title, a, design, place, &made, &error_);
        window_ = made.window;
        renderer_ = made.renderer;
        surfaceWindow_ = made.drawnBySurface;
        return ok;
    }

    // A bare SDL window is not enough: there must also be a way to draw into it, either a renderer
    // or its surface.
    bool hasWindow() const override { return renderer_ != nullptr || surfaceWindow_; }

    // The window's drawable size in pixels.
    void windowPixels(int* w, int* h) const {
        *w = 0;
        *h = 0;
        // Pixels, not points: on a high-density display this is larger than SDL_GetWindowSize
        // reports. Without a renderer and a window both stay 0.
        if (renderer_) SDL_GetRendererOutputSize(renderer_, w, h);
        else if (window_) SDL_GetWindowSizeInPixels(window_, w, h);
    }

    bool createOffscreen(Size design, float scale) override {
        design_ = design;
        // Rounded to the nearest pixel and never below 1, so a tiny scale still gives a valid
        // surface. A design of 800 x 1400 at scale 0.5 makes 400 x 700.
        int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
        int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
        // The same pixel size keeps the surface and its renderer. Otherwise the renderer is
        // destroyed first, as it draws into the surface that is freed next.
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
        // Finger positions are fractions of the window: 0.5 in a window 400 points wide becomes
        // 200. Everything is then in points, and windowToDesign gets both the point and the pixel
        // size because the two can differ.
        Vec2 p = normalized ? Vec2(wx * ww, wy * wh) : Vec2(wx, wy);
        return windowToDesign(p, static_cast<float>(ww), static_cast<float>(wh), static_cast<float>(pw),
                              static_cast<float>(ph), design_);
    }

    void pollEvents(const EventSink& sink) override {
        input_.poll(sink, [this](float x, float y, bool normalized) { return toDesign(x, y, normalized); });
    }

    // Blocks the caller until `frame` returns false.
    bool runLoop(const std::function<bool()>& frame) override {
        while (frame()) {
        }
        return true;
    }

    void waitMicros(int64_t us) override { std::this_thread::sleep_for(std::chrono::microseconds(us)); }
    // SDL counts in milliseconds, so the time is cut to whole ones with a minimum of 1: 2900 us
    // waits up to 2 ms, 500 us up to 1 ms. The null event leaves whatever arrives in the queue for
    // pollEvents.
    void waitForEvent(int64_t us) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<int64_t>(1, us / 1000))); }
    int64_t ticksMicros() override {
        // The 1e6 turns the product into a double, so a large counter cannot overflow 64-bit
        // integers before the division. A counter of 5,000,000,000 at 1 GHz gives 5,000,000 us.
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
        // A cache entry holds either a strong reference, which keeps the image, or a weak one for
        // a large picture. Once the last user of a large picture lets go, its entry is dead; it is
        // erased here and the file is loaded anew.
        auto it = images_.find(path);
        if (it != images_.end()) {
            if (it->second.kept) return it->second.kept;
            if (std::shared_ptr<Image> img = it->second.shown.lock()) return img;
            images_.erase(it);
        }
        ensureLibs();
        Preloader::Decoded d;
        // Takes the pixels the preloader has ready, and otherwise decodes on the calling thread,
        // which then waits for the file.
        if (!preloader_.takeImage(path, &d)) d = Preloader::decode(path, false);
        std::shared_ptr<Image> img = wrapSurface(d.surface);
        // A failure is not cached, so a later call with the same path tries again.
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
            // Only pictures not in memory are passed on. A large picture nobody shows any more
            // counts as missing, as loadImage would have to decode it again.
            if (it == images_.end() || (!it->second.kept && it->second.shown.expired())) wanted.push_back(p);
        }
        preloader_.addImages(wanted);
    }

    PreloadCounts waitPreloaded() override {
        Preloader::Counts c = preloader_.waitIdle();
        return {c.decoded, c.taken, c.steps};
    }

    bool fontUsable(const std::string& path) override { return fonts_.fontUsable(path); }
    void preloadGlyphs(const std::string& fontPath, float size, const std::string& text) override {
        fonts_.preloadGlyphs(fontPath, size, text);
    }
    float textWidth(const std::string& fontPath, float size, const std::string& utf8) override {
        return fonts_.textWidth(fontPath, size, utf8);
    }
    float lineHeight(const std::string& fontPath, float size) override { return fonts_.lineHeight(fontPath, size); }
    float glyphHeight(const std::string& fontPath, float size) override { return fonts_.glyphHeight(fontPath, size); }
    std::shared_ptr<Image> renderText(const std::string& fontPath, float size, const std::vector<std::string>& lines,
                                      const std::vector<float>& xs, float lh, int width, int height,
                                      std::shared_ptr<Image> reuse) override {
        // `reuse` is moved, not copied: for a new size renderText keeps the old Image only when
        // its use count is 1, and a copy held here would raise the count and force a new Image
        // each time.
        return fonts_.renderText(fontPath, size, lines, xs, lh, width, height, std::move(reuse));
    }

    // ----- drawing -----

    SDL_Texture* textureFor(Image& img) {
        // An image has one texture slot for the window's renderer and one for any other, since a
        // texture works only with the renderer that made it. The texture is made on first use and
        // then kept, so code that changes an image's pixels must drop its textures, as
        // SdlFonts::renderText does.
        int slot = cur_ == renderer_ ? 0 : 1;
        if (img.owner[slot] == cur_ && img.texture[slot]) return img.texture[slot];
        if (img.texture[slot]) SDL_DestroyTexture(img.texture[slot]);
        img.texture[slot] = SDL_CreateTextureFromSurface(cur_, img.surface);
        img.owner[slot] = cur_;
        return img.texture[slot];
    }

    // Starts a frame that redraws only `px` over what the window already shows. False means no
    // frame was begun and the drawing state is as it was. It needs a window drawn by surface and a
    // whole frame shown before.
    bool beginPartialFrame(const Rect& px) override {
        if (!surfaceWindow_ || !shownSurface_) return false;
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        // A resize can give the window a new surface without the old pixels, so pointer and size
        // must both match the last whole frame. A null surface fails the first test, as
        // shownSurface_ is not null here.
        if (s != shownSurface_ || s->w != shownW_ || s->h != shownH_) return false;
        // The rectangle grows outward to whole pixels, so partly covered ones are redrawn too, and
        // is then cut to the surface: 10.3 to 20.2 becomes 10 to 21.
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
        // The pitch is in bytes and the canvas counts in 32-bit pixels, hence the division by 4.
        canvas_.setTarget({static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4});
        // The rectangle is the bottom of the clip stack, so every pushClip is intersected with it.
        // Pushes and pops must balance: one pop too many would remove it and let drawing out over
        // the kept pixels.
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
            // A surface that cannot be locked is given up. soft_ then stays false and the code
            // goes on to the renderer, and with no renderer either the frame draws nothing.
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
        // At most six sizes are kept per image, and the one made first goes first, however
        // recently it was used. The returned reference holds only until the next call for this
        // image, because adding or erasing moves the entries.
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
            // A negative value means not yet known. The pixels are scanned once and the answer
            // kept until the image's content changes and renderText sets it back to -1.
            if (img.opaque < 0) img.opaque = allOpaque(viewOf(img)) ? 1 : 0;
            // A scaled but upright image: draw a copy made at its pixel size,
            // at whole-pixel place, through the unscaled fast path.
            float w = static_cast<float>(img.surface->w), h = static_cast<float>(img.surface->h);
            // Image space has y up and the target has y down, so an unscaled upright image has a =
            // 1 and d = -1, which is why 1 is added to d here.
            bool scaled = std::fabs(m.a - 1) > 1e-4f || std::fabs(m.d + 1) > 1e-4f;
            if (scaled && !additive && m.axisAligned() && m.a > 0 && m.d < 0) {
                // The edges are rounded and the size taken from them, so two images sharing an
                // edge meet without a gap or overlap. With tx 10.4, a 0.5 and a width of 101, left
                // is 10, right is 60.9 rounded to 61, and the copy is 51 pixels wide.
                int left = static_cast<int>(std::lround(m.tx));
                int right = static_cast<int>(std::lround(m.tx + m.a * w));
                int top = static_cast<int>(std::lround(m.ty + m.d * h));
                int bottom = static_cast<int>(std::lround(m.ty));
                int pw = right - left, ph = bottom - top;
                if (pw <= 0 || ph <= 0) return;
                // Larger results are not cached, which bounds the memory of the copies; the canvas
                // scales those directly.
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
            // (tx, ty) is where the image's bottom left corner lands. With ty 300, d -1 and a
            // height of 100, the top is at 200, so the rectangle starts at y 200. SDL wants
            // positive sizes, so mirroring is taken out of them and passed as flip flags; a
            // positive d is upside down because d is negative for an upright image.
            float x0 = m.tx, x1 = m.a * w + m.tx;
            float yb = m.ty, yt = m.d * h + m.ty; // image bottom / top in pixels
            SDL_FRect dst{std::min(x0, x1), std::min(yb, yt), std::fabs(x1 - x0), std::fabs(yt - yb)};
            if (dst.w <= 0 || dst.h <= 0) return;
            int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d > 0 ? SDL_FLIP_VERTICAL : 0);
            if (flip == 0) SDL_RenderCopyF(cur_, tex, nullptr, &dst);
            else SDL_RenderCopyExF(cur_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // The corners run bottom left, bottom right, top right, top left. Texture row 0 is the top
        // of the picture, so the bottom corners get v = 1. Two triangles sharing the diagonal 0-2
        // make the quad.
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
        // Besides a missing surface, this keeps the divisions below from dividing by zero.
        if (!img.surface || img.surface->w == 0 || img.surface->h == 0) return;
        // Maps image pixels onto `r`: a picture 200 pixels wide in a rectangle 50 wide gets the
        // factor 0.25. This is applied before `m`, so drawImage sees one combined transform.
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
            // A line from 10.1 to 10.4 rounds to 10 at both edges and would vanish; it is widened
            // to 10 to 11.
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
        // A rotated or skewed rectangle is not snapped to pixels; its corners go round the outline
        // in the order fillQuad needs.
        Vec2 p[4] = {m.apply(r.origin), m.apply({r.maxX(), r.minY()}), m.apply({r.maxX(), r.maxY()}),
                     m.apply({r.minX(), r.maxY()})};
        fillQuad(p, c);
    }

    // The points must follow the outline, either way round: the renderer route splits the quad
    // into triangles 0-1-2 and 0-2-3, and crossed corners would give another shape.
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

    // Passes the top of the clip stack to whichever route draws the frame; an empty stack means
    // the whole target. Edges are rounded, halves upward, so 10.5 becomes 11, and the canvas clip
    // is also cut to the surface, since the canvas writes directly into its pixels.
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
        // An empty or inverted clip becomes a zero-sized rectangle. A null pointer would mean the
        // opposite, as it turns clipping off.
        if (sr.w <= 0 || sr.h <= 0) sr = {0, 0, 0, 0};
        SDL_RenderSetClipRect(cur_, &sr);
    }

    void pushClip(const Rect& px) override {
        // Each entry is stored already intersected with the one below it, so the top alone is the
        // clip in force and a pop needs no recomputing. Inside 0 to 100, pushing 50 to 200 leaves
        // 50 to 100.
        Rect r = clips_.empty() ? px : intersectRects(clips_.back(), px);
        clips_.push_back(r);
        applyClip();
    }

    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
        applyClip();
    }

    // Closes either kind of frame. The canvas is finished before the surface is unlocked and
    // shown, and an offscreen frame needs neither step, since its pixels are read later by
    // readOffscreen.
    void endFrame() override {
        if (!preloadAllowed_) {
            preloadAllowed_ = true;
            preloader_.allowStart();
        }
        if (soft_) {
            canvas_.finish();
            if (softTarget_ != offSurface_) {
                if (SDL_MUSTLOCK(softTarget_)) SDL_UnlockSurface(softTarget_);
                // A partial frame sends only its rectangle to the screen. Only a whole window
                // frame records the surface and size, which beginPartialFrame later checks
                // against.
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
        // With these cleared, and cur_ too, a drawing call outside a frame finds no target and
        // returns.
        soft_ = false;
        softTarget_ = nullptr;
        if (!cur_) return;
        // Only the window has something to present; any other renderer just has its queued drawing
        // carried out.
        if (cur_ == renderer_) SDL_RenderPresent(cur_);
        else SDL_RenderFlush(cur_);
        cur_ = nullptr;
    }

    // Without an offscreen surface the result is empty and `w` and `h` are left untouched. Either
    // pointer may be null.
    std::vector<uint8_t> readOffscreen(int* w, int* h) override {
        std::vector<uint8_t> out;
        if (!offSurface_) return out;
        int W = offSurface_->w, H = offSurface_->h;
        out.resize(static_cast<std::size_t>(W) * H * 4);
        // 0xAARRGGBB words to the bytes R, G, B, A (opaque: the screen has
        // no transparency).
        for (int y = 0; y < H; ++y) {
            // Surface rows start `pitch` bytes apart, which may be more than the width needs,
            // while the output rows are packed without gaps.
            const uint32_t* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(offSurface_->pixels) +
                                                                   static_cast<std::size_t>(y) * offSurface_->pitch);
            uint32_t* o = reinterpret_cast<uint32_t*>(out.data()) + static_cast<std::size_t>(y) * W;
            for (int x = 0; x < W; ++x) {
                uint32_t p = in[x];
                // Red and blue change places and green stays. 0xFF112233 becomes 0xFF332211, which
                // a little-endian machine stores as the bytes 11 22 33 FF.
                o[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
        if (w) *w = W;
        if (h) *h = H;
        return out;
    }

    bool writePNG(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) override {
        return writeRgbPng(path, rgba, w, h);
    }

    // ----- platform -----

    std::string preferredLanguage() override {
        std::string lang;
        SDL_Locale* l = SDL_GetPreferredLocales();
        if (l) {
            // SDL lists the locales by preference, so the first one counts. Only its language code
            // is used, without the country; no list gives an empty string.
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
        // Set before the question is asked, so a failure is remembered as light and not asked
        // again. The first call can hold up its thread while the command runs, and later changes
        // of the desktop setting are not noticed.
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
        // The digit follows the 7 characters of "uint32 ". In "(<<uint32 1>>,)" the match is at 3,
        // so the character compared is at 10.
        lookDark_ = at != std::string::npos && out.compare(at + 7, 1, "1") == 0;
        return lookDark_;
    }

    bool openURL(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }

    std::string clipboardText() override {
        if (!SDL_HasClipboardText()) return {};
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        // SDL allocated the text, so it is copied into the string first and then released with
        // SDL's own free.
        SDL_free(t);
        return s;
    }
    bool setClipboardText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }

private:
    // What this backend has started; quit shuts down only what is marked here.
    bool videoUp_ = false, imgUp_ = false, ttfUp_ = false;
    bool lookAsked_ = false, lookDark_ = false; // the desktop's appearance, asked once
    std::string error_;
    Size design_{800, 1400};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* offSurface_ = nullptr;
    SDL_Renderer* offRenderer_ = nullptr;
    // The renderer of the frame under way; null between frames and while the canvas draws.
    SDL_Renderer* cur_ = nullptr;
    bool surfaceWindow_ = false; // the window drawn by the canvas into its surface
    bool soft_ = false; // drawing the frame with the canvas, into softTarget_
    SDL_Surface* softTarget_ = nullptr;
    // The window surface of the last whole frame, which partial frames draw over.
    SDL_Surface* shownSurface_ = nullptr;
    // shownSurface_ is only compared, never read through, so it may outlive the surface it named;
    // the size is kept here for the same check.
    int shownW_ = 0, shownH_ = 0;
    SDL_Rect partial_{0, 0, 0, 0}; // the partial frame under way (w 0: none)
    Canvas canvas_;
    // In target pixels. The last entry is the clip in force.
    std::vector<Rect> clips_;
    // Only one of the two is set: `kept` owns an ordinary image, `shown` merely watches a large
    // picture owned by its users.
    struct Cached {
        std::shared_ptr<Image> kept;
        std::weak_ptr<Image> shown;
    };
    std::map<std::string, Cached> images_;
    SdlInput input_;
    // error_ and preloader_ are handed over to be shared. preloader_ is declared below and not yet
    // constructed at this point, so the SdlFonts constructor must not use it.
    SdlFonts fonts_{[this] { ensureLibs(); }, error_, preloader_};
    // Last: destroyed first, so its worker has stopped before the fonts go.
    Preloader preloader_;
    bool preloadAllowed_ = false; // set at the end of the first drawn frame
};

} // namespace

std::unique_ptr<Backend> Backend::create() { return std::make_unique<SdlBackend>(); }

} // namespace engine
