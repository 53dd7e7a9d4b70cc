#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Store.h"
#include "engine/WebClient.h"

namespace engine {

// The smaller ratio wins so the whole design area fits, and the spare space is split evenly. A
// 1000 x 1400 window with an 800 x 1400 design gives min(1.25, 1) = 1, side bars of 100 and none
// above. A zero or negative size yields the default letterbox, with scale 1 and no area.
Letterbox computeLetterbox(float w, float h, Size design) {
    Letterbox lb;
    if (w <= 0 || h <= 0 || design.width <= 0 || design.height <= 0) return lb;
    lb.scale = std::min(w / design.width, h / design.height);
    lb.width = design.width * lb.scale;
    lb.height = design.height * lb.scale;
    lb.offsetX = (w - lb.width) / 2;
    lb.offsetY = (h - lb.height) / 2;
    return lb;
}

// Goes from points to pixels, removes the bar, divides by the scale and flips y. With a 500 x 700
// point window of 1000 x 1400 pixels and an 800 x 1400 design, (250, 0) becomes pixel (500, 0),
// then design point (400, 1400). A point on a bar is not clamped, so it lands outside the design
// area.
Vec2 windowToDesign(Vec2 p, float windowW, float windowH, float pixelW, float pixelH, Size design) {
    float px = windowW > 0 ? p.x * pixelW / windowW : p.x;
    float py = windowH > 0 ? p.y * pixelH / windowH : p.y;
    Letterbox lb = computeLetterbox(pixelW, pixelH, design);
    if (lb.scale <= 0) return {};
    return {(px - lb.offsetX) / lb.scale, design.height - (py - lb.offsetY) / lb.scale};
}

Engine& Engine::instance() {
    static Engine e;
    return e;
}

Engine::Engine() : director_(std::make_unique<Director>()), clock_(&systemClock_), backend_(Backend::create()) {
    director_->setPerFrameHook([this] {
        if (web_) web_->poll();
        runArrivedContent();
    });
    director_->setDrawFunction([this] { drawFrame(); });
    director_->setFullScreenHook([this] { setFullScreen(!fullScreen_); });
}

Engine::~Engine() {
    // At process exit. A window that was not shut down in order (exit() from
    // a lost display connection, say) is left to the operating system with
    // the scene tree and the backend: tearing down a window whose display is
    // gone can hang. Everything else - a headless run (tests, the driver) or
    // a window shut down in order - is released here, scenes before SDL, so
    // that a leak checker sees a clean exit.
    if (!shutDown_ && !headless_ && backend_ && backend_->hasWindow()) {
        (void)director_.release();
        (void)backend_.release();
        return;
    }
    if (!shutDown_) shutdown();
    director_.reset(); // the scene tree and its images (their textures went with quit())
    web_.reset();
    audio_.reset();
    store_.reset();
}

void Engine::setClock(const Clock* c) { clock_ = c ? c : &systemClock_; }

// The reference lasts until setStore() replaces the object, so callers should not keep it across
// that call. The same holds for audio() and web().
Store& Engine::store() {
    if (!store_) store_ = std::make_unique<Store>(); // in memory until the game opens its file
    return *store_;
}

Audio& Engine::audio() {
    if (!audio_) audio_ = std::make_unique<Audio>(); // no device: silent, still recording
    return *audio_;
}

WebClient& Engine::web() {
    if (!web_) {
        WebClient::Options o;
        o.offline = true;
        o.record = true; // until the game installs its own: tests read it
        web_ = std::make_unique<WebClient>(o);
    }
    return *web_;
}

// Each setter destroys the object it replaces. Passing null just drops the current one, and the
// next accessor call builds the plain default again.
void Engine::setStore(std::unique_ptr<Store> s) { store_ = std::move(s); }
void Engine::setAudio(std::unique_ptr<Audio> a) { audio_ = std::move(a); }
void Engine::setWebClient(std::unique_ptr<WebClient> w) { web_ = std::move(w); }

void Engine::setDesignResolution(float w, float h) {
    design_ = {w, h};
    platform_.setVisibleArea(design_, {0, 0});
}

bool Engine::hasView() const { return headless_ ? backend_->hasOffscreen() : backend_->hasWindow(); }

bool Engine::createView(const std::string& title) {
    if (hasView()) return true;
    if (headless_) return backend_->createOffscreen(design_, 1);
    WindowPlacement place;
    if (store_) {
        // Where the window was when the game was last left.
        place.x = store_->getInt(kWindowX, 0);
        place.y = store_->getInt(kWindowY, 0);
        place.w = store_->getInt(kWindowW, 0);
        place.h = store_->getInt(kWindowH, 0);
    }
    if (!backend_->createWindow(title, surface_, design_, place)) {
        platform_.log("could not create the window: " + backend_->lastError());
        return false;
    }
    director_->setDrawEachFrame(true);
    director_->setDrawOnlyOnChange(true);
    noteVisualChange();
    return true;
}

void Engine::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    if (on) rememberWindowPlace();
    fullScreen_ = on;
    if (backend_->hasWindow() && !backend_->setFullScreen(on)) fullScreen_ = !on;
    noteVisualChange();
}

void Engine::rememberWindowPlace() {
    int x = 0, y = 0, w = 0, h = 0;
    if (fullScreen_ || !backend_->windowGeometry(&x, &y, &w, &h)) return;
    windowPlace_.x = x;
    windowPlace_.y = y;
    windowPlace_.w = w;
    windowPlace_.h = h;
    havePlace_ = true;
}

void Engine::storeWindowPlace() {
    rememberWindowPlace();
    if (!havePlace_ || !store_) return;
    store_->setInt(kWindowX, windowPlace_.x);
    store_->setInt(kWindowY, windowPlace_.y);
    store_->setInt(kWindowW, windowPlace_.w);
    store_->setInt(kWindowH, windowPlace_.h);
}

// The mode and surface attributes must be set before onLaunched(), because the app may call
// createView() from there and that call reads both.
bool Engine::startHeadless(Application& app) {
    headless_ = true;
    platform_.setOpenUrls(false);
    if (!backend_->initVideo(true)) {
        platform_.log("could not start SDL: " + backend_->lastError());
        return false;
    }
    app_ = &app;
    surface_ = app.surfaceAttributes();
    director_->setDrawEachFrame(false);
    return app.onLaunched();
}

int Engine::runWindowed(Application& app) {
    headless_ = false;
    if (!backend_->initVideo(false) || !backend_->displayAvailable()) {
        std::fprintf(stderr, "%s: no display available (%s); run it on a desktop session or under Xvfb.\n",
                     product_.program.c_str(), backend_->lastError().c_str());
        return 1;
    }
    app_ = &app;
    surface_ = app.surfaceAttributes();
    if (!app.onLaunched()) return 1;
    if (!hasView() && !createView(product_.title)) return 1;

    int64_t next = backend_->ticksMicros();
    // While nothing is drawn, the loop sleeps until an event wakes it or
    // the next frame is due: kIdleMicros apart while timed work runs (an
    // action or delay, a touch held, a web request on its way), else when a
    // screen asked for a frame (Director::wakeBy) and at most kSleepMicros
    // for the screens' other polls. A frame that draws brings back the full
    // frame rate.
    constexpr int64_t kIdleMicros = 50000;
    constexpr int64_t kSleepMicros = 1000000;
    uint64_t drawn = director_->framesDrawn();
    int stillFrames = 0;
    bool ended = backend_->runLoop([this, next, drawn, stillFrames]() mutable {
        bool quit = false;
        pollWindowEvents(&quit);
        if (quit || platform_.exitRequested()) return false;
        int64_t interval = static_cast<int64_t>(director_->frameInterval() * 1e6);
        if (director_->isAnimating() && !background_) {
            director_->frame();
        }
        stillFrames = director_->framesDrawn() == drawn ? stillFrames + 1 : 0;
        drawn = director_->framesDrawn();
        int64_t now = backend_->ticksMicros();
        if (stillFrames >= 2) {
            int64_t wait = kSleepMicros;
            if (director_->timedWorkRunning() || (web_ && web_->pending() > 0)) wait = kIdleMicros;
            int64_t due = director_->wakeDeadline();
            if (due != INT64_MAX) wait = std::min(wait, std::max<int64_t>(1000, due - clock_->nowMicros()));
            backend_->waitForEvent(wait);
            next = backend_->ticksMicros();
            return true;
        }
        next += interval;
        if (next < now - interval) next = now; // fell behind: do not race to catch up
        if (next > now) backend_->waitMicros(next - now);
        return true;
    });
    if (!ended) return 0; // the browser keeps the game running
    storeWindowPlace();
    director_->destroyRetired();
    shutdown();
    return 0;
}

void Engine::pollWindowEvents(bool* quit) {
    Backend::EventSink sink;
    sink.touchDown = [this](int id, Vec2 p) { director_->queueTouchDown(id, p); };
    sink.touchMove = [this](int id, Vec2 p) { director_->queueTouchMove(id, p); };
    sink.touchUp = [this](int id, Vec2 p) { director_->queueTouchUp(id, p); };
    sink.touchCancel = [this](int id) { director_->queueTouchCancel(id); };
    sink.keyRelease = [this](int k) { director_->queueKeyRelease(k == 0 ? Key::Back : Key::Menu); };
    sink.text = [this](const std::string& s) { director_->queueTextInput(s); };
    sink.keyPress = [this](const KeyPress& k) { director_->queueKeyPress(k); };
    sink.redraw = [] { noteVisualChange(); };
    sink.lifecycle = [this](bool bg) {
        if (bg) enterBackground();
        else enterForeground();
    };
    sink.quit = [quit] { *quit = true; };
    backend_->pollEvents(sink);
}

// The flag makes repeated notices reach the app once per real change. It is set before the
// callback, so inBackground() already answers true inside it.
void Engine::enterBackground() {
    if (background_) return;
    background_ = true;
    if (app_) app_->onEnterBackground();
}

void Engine::enterForeground() {
    if (!background_) return;
    background_ = false;
    noteVisualChange();
    if (app_) app_->onEnterForeground();
}

bool Engine::contentIn(const std::string& path) const {
    return !path.empty() && !backend_->contentPending(path);
}

void Engine::whenContentIn(const std::string& path, std::function<void()> then, bool showWaiting) {
    if (!then) return;
    if (contentIn(path)) {
        then();
        return;
    }
    waitingContent_[path].push_back(std::move(then));
    backend_->wantContent(path, showWaiting);
}

void Engine::contentArrived(const std::string& path) {
    auto it = waitingContent_.find(path);
    if (it == waitingContent_.end()) return;
    for (auto& f : it->second) arrivedContent_.push_back(std::move(f));
    waitingContent_.erase(it);
    noteVisualChange();
}

void Engine::runArrivedContent() {
    // A callback may wait for another file, or push a screen: the list is
    // taken first.
    std::vector<std::function<void()>> run;
    run.swap(arrivedContent_);
    for (auto& f : run) f();
}

void Engine::shutdown() {
    // The web client's worker first: a transfer still running uses libcurl
    // and OpenSSL, whose global state the C library's exit handlers free
    // before static objects such as this engine are destroyed. Stopped and
    // joined here, no thread is left to read it.
    if (web_) web_->shutdown();
    if (director_) director_->destroyRetired();
    if (backend_) backend_->quit();
    shutDown_ = true;
}

Letterbox Engine::letterbox() const {
    if (!headless_ && backend_->hasWindow()) return backend_->windowLetterbox();
    Letterbox lb;
    lb.width = design_.width;
    lb.height = design_.height;
    return lb;
}

// ----- drawing -----

namespace {

// Paints back to front: children with negative z, the node itself, then the rest, so z values -1,
// 0, 2 put the node between -1 and 0. The split relies on the children being sorted first. An
// invisible node hides its whole subtree.
void drawTree(Node* n, Node::DrawContext& ctx, const Affine& parentWorld) {
    if (!n->isVisible()) return;
    Affine world = parentWorld * n->nodeToParentTransform();
    n->sortChildrenIfNeeded();
    const auto& kids = n->children();
    bool clip = n->clipsChildren();
    // The clip is in pixels and is pushed before any child or the node draws, so it also bounds
    // the node's own drawing. Each push needs its matching pop below.
    if (clip) {
        Rect r = transformRect(Rect({0, 0}, n->contentSize()), ctx.view * world);
        ctx.backend->pushClip(r);
    }
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) drawTree(kids[i].get(), ctx, world);
    n->draw(ctx, world);
    for (; i < kids.size(); ++i) drawTree(kids[i].get(), ctx, world);
    if (clip) ctx.backend->popClip();
}

} // namespace

// The keyboard focus: a ring around the focused button.
static void drawFocusRing(Director& d, Backend& b, const Affine& view) {
    if (!d.focusRingShown() || d.isInTransition()) return;
    Rect r = d.focusedNode()->worldBox();
    const float gap = 5, w = 5;
    const Color4B c(255, 111, 0, 255);
    float x0 = r.minX() - gap - w, y0 = r.minY() - gap - w;
    float x1 = r.maxX() + gap + w, y1 = r.maxY() + gap + w;
    b.fillRect(Rect(x0, y0, x1 - x0, w), view, c);
    b.fillRect(Rect(x0, y1 - w, x1 - x0, w), view, c);
    b.fillRect(Rect(x0, y0, w, y1 - y0), view, c);
    b.fillRect(Rect(x1 - w, y0, w, y1 - y0), view, c);
}

// design (y up) -> pixels (y down) inside the letterbox
static Affine letterboxView(const Letterbox& lb, Size design) {
    return {lb.scale, 0, 0, -lb.scale, lb.offsetX, lb.offsetY + design.height * lb.scale};
}

static void drawScenes(Director& d, Backend& b, const Letterbox& lb, Size design, bool window) {
    Node::DrawContext ctx;
    ctx.backend = &b;
    ctx.pixelScale = lb.scale;
    ctx.window = window;
    ctx.view = letterboxView(lb, design);
    b.pushClip(Rect(lb.offsetX, lb.offsetY, lb.width, lb.height));
    for (Scene* s : d.drawnScenes()) {
        bool shown = true;
        Affine t = d.sceneTransform(s, &shown);
        if (shown) drawTree(s, ctx, t);
    }
    if (Scene* o = d.overlay()) drawTree(o, ctx, Affine::identity());
    drawFocusRing(d, b, ctx.view);
    b.popClip();
}

static Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0) return b;
    if (b.size.width <= 0 || b.size.height <= 0) return a;
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

static bool contains(const Rect& outer, const Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0 ||
           (r.minX() >= outer.minX() && r.minY() >= outer.minY() && r.maxX() <= outer.maxX() &&
            r.maxY() <= outer.maxY());
}

void Engine::drawFrame() {
    if (headless_ || !backend_->hasWindow()) return;
    Letterbox lb = backend_->windowLetterbox();
    std::vector<Label*> texts;
    if (takeTextChanges(&texts) && !texts.empty()) {
        // Only texts changed (the puzzle clock's second): the window keeps
        // its pixels, so only where those labels were and now are is drawn
        // again - everything there, in order, so what lies over them stays.
        Affine view = letterboxView(lb, design_);
        Rect damage;
        for (Label* l : texts) damage = unite(damage, unite(l->windowPixels(), transformRect(l->worldBox(), view)));
        damage = Rect(damage.minX() - 2, damage.minY() - 2, damage.size.width + 4, damage.size.height + 4);
        if (backend_->beginPartialFrame(damage)) {
            drawScenes(*director_, *backend_, lb, design_, true);
            backend_->endFrame();
            // A text drawn wider than its box (a line overflowing it) may
            // reach past the rectangle: then the whole frame after all.
            bool inside = true;
            for (Label* l : texts) inside = inside && contains(damage, l->windowPixels());
            if (inside) return;
        }
    }
    backend_->beginFrame(true);
    drawScenes(*director_, *backend_, lb, design_, true);
    backend_->endFrame();
}

void Engine::drawOffscreen(float scale) {
    if (!backend_->hasOffscreen()) backend_->initVideo(true);
    if (!backend_->createOffscreen(design_, scale)) return;
    backend_->beginFrame(false);
    Letterbox lb;
    lb.scale = scale;
    lb.width = std::round(design_.width * scale);
    lb.height = std::round(design_.height * scale);
    drawScenes(*director_, *backend_, lb, design_, false);
    backend_->endFrame();
}

std::vector<uint8_t> Engine::renderPixels(int* width, int* height, float scale) {
    drawOffscreen(scale);
    return backend_->readOffscreen(width, height);
}

bool Engine::saveScreenshot(const std::string& path, float scale) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = renderPixels(&w, &h, scale);
    if (px.empty()) return false;
    return backend_->writePNG(path, px, w, h);
}

// ----- queries -----

void Engine::forEachShownNode(const std::function<void(Node*, const Rect&)>& fn) const {
    Rect screen(0, 0, design_.width, design_.height);
    struct Walk {
        const std::function<void(Node*, const Rect&)>& fn;
        void visit(Node* n, const Affine& parentWorld, const Rect& clip) {
            if (!n->isVisible()) return;
            Affine world = parentWorld * n->nodeToParentTransform();
            Rect box = transformRect(Rect({0, 0}, n->contentSize()), world);
            Rect inner = clip;
            if (n->clipsChildren()) inner = intersectRects(clip, box);
            n->sortChildrenIfNeeded();
            const auto& kids = n->children();
            std::size_t i = 0;
            for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) visit(kids[i].get(), world, inner);
            if (onScreen(box, clip)) fn(n, box);
            for (; i < kids.size(); ++i) visit(kids[i].get(), world, inner);
        }
        static bool onScreen(const Rect& box, const Rect& clip) {
            if (clip.size.width <= 0 || clip.size.height <= 0) return false;
            // A box of no size counts where its point is.
            return box.minX() <= clip.maxX() && box.maxX() >= clip.minX() && box.minY() <= clip.maxY() &&
                   box.maxY() >= clip.minY() &&
                   (box.size.width == 0 || (box.maxX() > clip.minX() && box.minX() < clip.maxX())) &&
                   (box.size.height == 0 || (box.maxY() > clip.minY() && box.minY() < clip.maxY()));
        }
    } walk{fn};
    for (Scene* s : director_->drawnScenes()) {
        bool shown = true;
        Affine t = director_->sceneTransform(s, &shown);
        if (shown) walk.visit(s, t, screen);
    }
    if (Scene* o = director_->overlay()) walk.visit(o, Affine::identity(), screen);
}

// The walk has no early exit, so later matches are ignored once one is found. The result is the
// match drawn first, and the pointer does not own the label.
Label* Engine::findLabel(const std::string& text) const {
    Label* found = nullptr;
    forEachShownNode([&](Node* n, const Rect&) {
        if (found) return;
        if (auto* l = dynamic_cast<Label*>(n))
            if (l->string() == text) found = l;
    });
    return found;
}

} // namespace engine
