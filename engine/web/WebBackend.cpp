// The browser backend: a <canvas> drawn with its 2-D context, pointer and
// keyboard events, text laid out with the shipped fonts (loaded as FontFace),
// PNG images decoded by the browser. The browser side lives in
// web/velvane.js; the calls into it are declared in engine/web/WebBridge.h.
//
// A frame is recorded as a list of drawing commands (floats) and handed to
// the page in one call. When a frame's list equals the previous one and no
// image changed its pixels, nothing is sent: an idle screen costs the tree
// walk and nothing else.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <deque>
#include <map>
#include <sstream>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Store.h"
#include "engine/SceneDump.h"
#include "engine/TextBox.h"
#include "engine/web/WebBridge.h"
#include "engine/web/WebNodes.h"
#include "engine/web/WebReadout.h"

namespace engine {

struct Image {
    int id = 0;     // the page's picture (a decoded PNG or a text canvas)
    int width = 0;  // pixel size
    int height = 0;
    ~Image() { vw_release_image(id); }
};

Size imageSize(const Image& img) { return Size(static_cast<float>(img.width), static_cast<float>(img.height)); }

namespace {

// Commands of a frame: each starts with its code, then its numbers.
enum Op : int {
    kImage = 1,    // id, a, b, c, d, tx, ty, w, h, r, g, b, a, additive
    kRect = 2,     // x0, y0, x1, y1, r, g, b, a
    kQuad = 3,     // 4 x (x, y), r, g, b, a
    kPushClip = 4, // x, y, w, h
    kPopClip = 5,
};

// Events arrive from the page between frames and wait here for pollEvents.
struct Event {
    enum Kind { Down, Move, Up, Cancel, Key, Press, Text, Lifecycle, Quit } kind;
    Vec2 p;
    int value = 0;
    std::string text;
    KeyPress press;
};

class WebBackend;
WebBackend* g_backend = nullptr;

class WebBackend : public Backend {
public:
    WebBackend() { g_backend = this; }
    ~WebBackend() override {
        if (g_backend == this) g_backend = nullptr;
    }

    bool initVideo(bool) override { return true; }
    void quit() override {}
    bool displayAvailable() override { return true; }
    std::string lastError() override { return error_; }

    // The page decides the window; `place` (the desktop's saved window) does not apply.
    bool createWindow(const std::string& title, const SurfaceAttributes&, Size design, const WindowPlacement&) override {
        design_ = design;
        if (!vw_create_view(title.c_str())) {
            error_ = "no canvas element with id \"canvas\" on the page";
            return false;
        }
        window_ = true;
        return true;
    }
    bool hasWindow() const override { return window_; }
    // Shots of the screen are taken by the browser itself; there is no
    // offscreen surface here.
    bool createOffscreen(Size, float) override {
        error_ = "the browser build draws only to its canvas";
        return false;
    }
    bool hasOffscreen() const override { return false; }

    Letterbox windowLetterbox() const override {
        return computeLetterbox(static_cast<float>(vw_canvas_width()), static_cast<float>(vw_canvas_height()), design_);
    }

    // ----- events (the page calls the exported functions below) -----

    void queue(Event e) { events_.push_back(std::move(e)); }
    Vec2 toDesign(float cssX, float cssY) const {
        return windowToDesign({cssX, cssY}, static_cast<float>(vw_css_width()), static_cast<float>(vw_css_height()),
                              static_cast<float>(vw_canvas_width()), static_cast<float>(vw_canvas_height()), design_);
    }
    void markDirty() { dirty_ = true; }

    // 44 CSS pixels, the size a fingertip needs, in design points at the
    // scale the page draws at now.
    float minTouchPoints() const {
        float s = std::min(static_cast<float>(vw_css_width()) / design_.width,
                           static_cast<float>(vw_css_height()) / design_.height);
        return s > 0 ? 44.0f / s : 0.0f;
    }

    void pollEvents(const EventSink& sink) override {
        Button::setMinTouchSize(minTouchPoints());
        // A picture finished decoding or the canvas changed size: the frame
        // must be drawn again although no node changed.
        if (vw_needs_redraw() && sink.redraw) sink.redraw();
        while (!events_.empty()) {
            Event e = std::move(events_.front());
            events_.pop_front();
            switch (e.kind) {
            case Event::Down: sink.touchDown(e.value, e.p); break;
            case Event::Move: sink.touchMove(e.value, e.p); break;
            case Event::Up: sink.touchUp(e.value, e.p); break;
            case Event::Cancel: sink.touchCancel(e.value); break;
            case Event::Key: sink.keyRelease(e.value); break;
            case Event::Press:
                if (sink.keyPress) sink.keyPress(e.press);
                break;
            case Event::Text: sink.text(e.text); break;
            case Event::Lifecycle: sink.lifecycle(e.value != 0); break;
            case Event::Quit:
                if (sink.quit) sink.quit();
                break;
            }
        }
    }

    void waitMicros(int64_t) override {} // the browser paces the frames
    void waitForEvent(int64_t) override {}
    int64_t ticksMicros() override { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }
    void setTextInput(bool on) override { vw_text_input(on ? 1 : 0); }
    bool setFullScreen(bool on) override { return vw_full_screen(on ? 1 : 0) != 0; }
    // The browser owns the window; there is no place of it to keep.
    bool windowGeometry(int*, int*, int*, int*) const override { return false; }

    // The browser calls `frame` once per display refresh until it returns
    // false; the call returns at once and the page keeps running.
    bool runLoop(const std::function<bool()>& frame) override {
        loopFrame_ = frame;
        emscripten_set_main_loop_arg(
            [](void* self) {
                auto* b = static_cast<WebBackend*>(self);
                if (!b->loopFrame_()) {
                    emscripten_cancel_main_loop();
                    vw_game_ended();
                }
            },
            this, 0, 0);
        return false;
    }

    // ----- resources -----

    std::shared_ptr<Image> loadImage(const std::string& path) override {
        auto it = images_.find(path);
        if (it != images_.end()) return it->second;
        int size[2] = {0, 0};
        int id = vw_load_image(path.c_str(), size);
        if (id <= 0) {
            error_ = "not a PNG image the browser can read";
            return nullptr;
        }
        auto img = std::make_shared<Image>();
        img->id = id;
        img->width = size[0];
        img->height = size[1];
        images_[path] = img;
        return img;
    }

    // The browser decodes pictures away from the page's main thread already
    // (createImageBitmap in vw_load_image), so the frame that first shows one
    // does not wait for it; each file is read when first shown.
    void preloadImages(const std::vector<std::string>&) override {}

    // The page's files still on their way (web/velvane.js fetches most of
    // the content after the first frame).
    bool contentPending(const std::string& path) override { return vw_file_pending(path.c_str()) != 0; }
    void wantContent(const std::string& path, bool shown) override { vw_want_file(path.c_str(), shown ? 1 : 0); }

    // The browser keeps its own glyph caches for the canvas' text.
    void preloadGlyphs(const std::string&, float, const std::string&) override {}

    bool fontUsable(const std::string& path) override { return vw_font_ready(path.c_str()) != 0; }

    float textWidth(const std::string& fontPath, float size, const std::string& utf8) override {
        if (utf8.empty()) return 0;
        return static_cast<float>(vw_text_width(fontPath.c_str(), size, utf8.c_str()));
    }

    float lineHeight(const std::string& fontPath, float size) override {
        return static_cast<float>(vw_line_height(fontPath.c_str(), size, 1));
    }

    float glyphHeight(const std::string& fontPath, float size) override {
        return static_cast<float>(vw_line_height(fontPath.c_str(), size, 0));
    }

    std::shared_ptr<Image> renderText(const std::string& fontPath, float size, const std::vector<std::string>& lines,
                                      const std::vector<float>& xs, float lh, int width, int height,
                                      std::shared_ptr<Image> reuse) override {
        width = std::max(1, width);
        height = std::max(1, height);
        // A label's image is its own: redraw into it when nobody else holds it.
        std::shared_ptr<Image> img = reuse && reuse.use_count() == 1 ? std::move(reuse) : std::make_shared<Image>();
        joined_.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i) joined_ += '\n';
            joined_ += lines[i];
        }
        img->id = vw_render_text(img->id, fontPath.c_str(), size, joined_.c_str(), xs.data(),
                                 static_cast<int>(xs.size()), lh, width, height);
        img->width = width;
        img->height = height;
        dirty_ = true; // the same commands may now show other pixels
        return img;
    }

    // ----- drawing -----

    // The canvas is drawn whole each frame.
    bool beginPartialFrame(const Rect&) override { return false; }

    void beginFrame(bool toWindow) override {
        drawing_ = toWindow && window_;
        cmds_.clear();
        clips_.clear();
    }

    void push(std::initializer_list<float> v) { cmds_.insert(cmds_.end(), v); }

    void drawImage(Image& img, const Affine& m, Color4B tint, bool additive) override {
        if (!drawing_ || tint.a == 0 || img.width <= 0 || img.height <= 0) return;
        float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
        // The picture's rows run downwards: flip its own space first.
        Affine f = m * Affine{1, 0, 0, -1, 0, h};
        push({kImage, static_cast<float>(img.id), f.a, f.b, f.c, f.d, f.tx, f.ty, w, h, static_cast<float>(tint.r),
              static_cast<float>(tint.g), static_cast<float>(tint.b), static_cast<float>(tint.a),
              additive ? 1.f : 0.f});
    }

    void drawImageRect(Image& img, const Rect& r, const Affine& m, Color4B tint, bool additive) override {
        if (img.width <= 0 || img.height <= 0) return;
        Affine place{r.size.width / img.width, 0, 0, r.size.height / img.height, r.origin.x, r.origin.y};
        drawImage(img, m * place, tint, additive);
    }

    void fillRect(const Rect& r, const Affine& m, Color4B c) override {
        if (!drawing_ || c.a == 0) return;
        if (m.axisAligned()) {
            // Whole pixels, as the desktop draws them: 1-point lines stay sharp.
            Rect px = transformRect(r, m);
            float x0 = std::round(px.minX()), x1 = std::round(px.maxX());
            float y0 = std::round(px.minY()), y1 = std::round(px.maxY());
            if (px.size.width > 0 && x1 == x0) x1 = x0 + 1;
            if (px.size.height > 0 && y1 == y0) y1 = y0 + 1;
            if (x1 <= x0 || y1 <= y0) return;
            push({kRect, x0, y0, x1, y1, static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                  static_cast<float>(c.a)});
            return;
        }
        Vec2 p[4] = {m.apply(r.origin), m.apply({r.maxX(), r.minY()}), m.apply({r.maxX(), r.maxY()}),
                     m.apply({r.minX(), r.maxY()})};
        fillQuad(p, c);
    }

    void fillQuad(const Vec2 p[4], Color4B c) override {
        if (!drawing_ || c.a == 0) return;
        push({kQuad, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, static_cast<float>(c.r),
              static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)});
    }

    void pushClip(const Rect& px) override {
        Rect r = clips_.empty() ? px : intersectRects(clips_.back(), px);
        clips_.push_back(r);
        if (drawing_) push({kPushClip, r.origin.x, r.origin.y, r.size.width, r.size.height});
    }

    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
        if (drawing_) push({kPopClip});
    }

    void endFrame() override {
        if (!drawing_) return;
        drawing_ = false;
        // vw_needs_redraw: the page resized the canvas or finished decoding a picture.
        bool same = cmds_ == last_ && !dirty_ && !vw_needs_redraw();
        dirty_ = false;
        if (same) {
            ++skipped_;
            return;
        }
        vw_draw(cmds_.data(), static_cast<int>(cmds_.size()));
        last_.swap(cmds_);
        ++sent_;
    }

    std::vector<uint8_t> readOffscreen(int* w, int* h) override {
        if (w) *w = 0;
        if (h) *h = 0;
        return {};
    }
    bool writePNG(const std::string&, const std::vector<uint8_t>&, int, int) override { return false; }

    // ----- platform -----

    std::string preferredLanguage() override {
        char buf[16] = {0};
        vw_language(buf, sizeof buf);
        return buf;
    }

    bool prefersDarkLook() override { return vw_prefers_dark() != 0; }

    bool openURL(const std::string& url) override {
        // Only web addresses, absolute or relative to the page (the game's
        // own site serves the browser build, so its links are relative): a
        // javascript: or data: URL would run in the page.
        size_t colon = url.find(':');
        bool relative = colon == std::string::npos || colon > url.find_first_of("/?#");
        if (!relative && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            error_ = "not a web address";
            return false;
        }
        return vw_open_url(url.c_str()) != 0;
    }

    // The page's clipboard needs a user gesture and answers later; the game
    // in the browser keeps a clipboard of its own.
    std::string clipboardText() override { return clipboard_; }
    bool setClipboardText(const std::string& text) override {
        clipboard_ = text;
        return true;
    }
    bool sharedClipboard() const override { return false; }

    // Frames handed to the page and frames found unchanged, for the probes.
    int framesSent() const { return sent_; }
    int framesSkipped() const { return skipped_; }

private:
    std::string clipboard_;
    std::string error_;
    Size design_{800, 1400};
    bool window_ = false;
    bool drawing_ = false;
    bool dirty_ = true;
    std::vector<float> cmds_, last_;
    std::vector<Rect> clips_;
    std::string joined_;
    std::map<std::string, std::shared_ptr<Image>> images_;
    std::deque<Event> events_;
    std::function<bool()> loopFrame_;
    int sent_ = 0, skipped_ = 0;
};

void queue(Event::Kind k, float x, float y, int value) {
    if (!g_backend) return;
    Event e{k, {}, value, {}, {}};
    if (k == Event::Down || k == Event::Move || k == Event::Up) e.p = g_backend->toDesign(x, y);
    g_backend->queue(std::move(e));
}

} // namespace

std::unique_ptr<Backend> Backend::create() { return std::make_unique<WebBackend>(); }

} // namespace engine

// ----- called by the page -----

using engine::Event;

extern "C" {

// phase 0 down, 1 move, 2 up, 3 cancel; (x, y) in CSS pixels of the canvas.
EMSCRIPTEN_KEEPALIVE void velvane_web_touch(int phase, int id, float x, float y) {
    static const Event::Kind kinds[] = {Event::Down, Event::Move, Event::Up, Event::Cancel};
    if (phase < 0 || phase > 3) return;
    engine::queue(kinds[phase], x, y, id);
}

// Released: 0 Back, 1 Menu.
EMSCRIPTEN_KEEPALIVE void velvane_web_key(int key) {
    if (key == 0 || key == 1) engine::queue(Event::Key, 0, 0, key);
}

// Pressed: a key of engine::KeyCode (1 Digit .. 14 PageDown), with its digit or
// letter and modifiers.
EMSCRIPTEN_KEEPALIVE void velvane_web_keypress(int code, int digit, int letter, int ctrl, int shift, int keypad) {
    if (!engine::g_backend || code <= 0 || code > static_cast<int>(engine::KeyCode::PageDown)) return;
    Event e{Event::Press, {}, 0, {}, {}};
    e.press.code = static_cast<engine::KeyCode>(code);
    e.press.digit = digit;
    e.press.letter = static_cast<char>(letter);
    e.press.ctrl = ctrl != 0;
    e.press.shift = shift != 0;
    e.press.keypad = keypad != 0;
    engine::g_backend->queue(std::move(e));
}

EMSCRIPTEN_KEEPALIVE void velvane_web_text(const char* utf8) {
    if (!engine::g_backend || !utf8 || !*utf8) return;
    engine::g_backend->queue(Event{Event::Text, {}, 0, utf8, {}});
}

// The page hidden (1) or shown again (0). Handled at once, not at the next
// frame: a hidden page gets no frames.
EMSCRIPTEN_KEEPALIVE void velvane_web_lifecycle(int background) {
    if (!engine::g_backend) return;
    if (background) engine::Engine::instance().enterBackground();
    else engine::Engine::instance().enterForeground();
}

// Another tab takes the game over: this one pauses and saves as in the
// background, closes the store and stops for good.
EMSCRIPTEN_KEEPALIVE void velvane_web_release_store() {
    if (!engine::g_backend) return;
    engine::Engine& e = engine::Engine::instance();
    e.enterBackground();
    e.audio().stopBackgroundMusic();
    e.store().flush();
    e.store().close();
    emscripten_cancel_main_loop();
}

// Screens on the game's stack (the page keeps a history entry for each).
EMSCRIPTEN_KEEPALIVE int velvane_web_screen_count() {
    return static_cast<int>(engine::director().sceneCount());
}

// A font came in after the first frame: the labels with characters beyond
// Latin-1 (the ones it may serve) are laid out again with it.
EMSCRIPTEN_KEEPALIVE void velvane_web_fonts_changed() {
    engine::Director& d = engine::director();
    auto again = [](engine::Label* l) {
        if (!engine::hasNonLatin1(l->string())) return;
        std::string text = l->string();
        l->setString(std::string());
        l->setString(text);
    };
    for (std::size_t i = 0; i < d.sceneCount(); ++i) engine::eachNode<engine::Label>(d.sceneAt(i), again);
    engine::eachNode<engine::Label>(d.overlay(), again);
}

// A file the page fetched after the start came in (VW.fileArrived).
EMSCRIPTEN_KEEPALIVE void velvane_web_content_arrived(const char* path) {
    if (path) engine::Engine::instance().contentArrived(path);
}

EMSCRIPTEN_KEEPALIVE float velvane_web_min_touch() { return engine::Button::minTouchSize(); }

// The box of the button pushed now ("x y w h" in design points), or "".
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* velvane_web_pushed() {
    static std::string text;
    text = engine::web::pushedButtonBox();
    return text.c_str();
}

// Whether the point (CSS pixels of the canvas) is on a text box: the page
// then focuses its text field inside the touch's own handler, where a phone
// opens its keyboard. Its box in design points goes to out[0..3]: left,
// top (y up from the bottom), width, height; the page places it at the
// scale it draws at then, which a keyboard may change.
EMSCRIPTEN_KEEPALIVE int velvane_web_text_box_at(float x, float y, float* out) {
    if (!engine::g_backend) return 0;
    engine::Vec2 p = engine::g_backend->toDesign(x, y);
    engine::Rect hit;
    bool found = false;
    engine::eachShown<engine::TextBox>(engine::director().runningScene(), [&](engine::TextBox* t) {
        engine::Rect r = t->worldBox();
        if (!found && r.containsPoint(p)) {
            hit = r;
            found = true;
        }
    });
    if (!found) return 0;
    out[0] = hit.origin.x;
    out[1] = hit.maxY();
    out[2] = hit.size.width;
    out[3] = hit.size.height;
    return 1;
}

EMSCRIPTEN_KEEPALIVE void velvane_web_redraw() {
    if (engine::g_backend) engine::g_backend->markDirty();
}

// Frames sent to the canvas and frames skipped as unchanged.
EMSCRIPTEN_KEEPALIVE int velvane_web_frames_sent() { return engine::g_backend ? engine::g_backend->framesSent() : 0; }
EMSCRIPTEN_KEEPALIVE int velvane_web_frames_skipped() {
    return engine::g_backend ? engine::g_backend->framesSkipped() : 0;
}

// What the page mirrors for a screen reader (engine/web/WebReadout.h).
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* velvane_web_a11y() {
    static std::string text;
    text = engine::web::accessibleText();
    return text.c_str();
}

// For tests and probes (window.velvane.dump()): the node dump of the running
// scene, as velvane-drive's `dump` prints it. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* velvane_web_dump() {
    static std::string text;
    std::ostringstream out;
    engine::dumpScene(out);
    text = out.str();
    return text.c_str();
}

} // extern "C"
