// The scene stack and the frame loop.
//
// runWithScene() shows the first scene (or replaces the whole stack).
// pushScene() puts a scene on top, optionally with a transition; the scene
// below keeps its state and is paused (no updates, actions or input) until
// it is on top again. popScene() removes the top scene at once - it is
// destroyed at the end of the frame - and the scene below becomes the
// running one; its nodes get onEntranceFinished().
//
// Scene changes asked for during a frame take effect within that frame
// (after the handler that asked returns), so the next drawing shows them.
// During a transition touches and keys are ignored.
//
// Keys pressed (queueKeyPress), in this order: while a text box is being
// edited, Backspace and Enter edit it and other keys are dropped (its text
// comes as text input); F11 goes to the full-screen hook; Tab and Shift+Tab
// move the keyboard focus over the reachable buttons of the running scene
// (engine/Focus.h) and show it as a ring; Enter presses the focused button.
// Enter on a tap target (Node::setKeyTarget) taps its centre. Any other key,
// and Enter with nothing focused, goes to the key-press listeners, topmost
// first, until one of them uses it. A touch hides the ring.
//
// One frame (Director::frame), in this order:
//   1. the frame time: dt = clock now - time of the previous frame (0 first)
//   2. input queued since the last frame: touches, then keys, then text
//   3. the engine's per-frame hook (the web client's main-thread poll)
//   4. per-frame updates of running nodes, in the order they were scheduled
//   5. actions of running nodes
//   6. the transition in progress; when it has run its duration the
//      incoming scene stands at its place and its nodes get
//      onEntranceFinished()
//   7. destruction of the nodes removed during the frame
//   8. drawing, unless the animation is stopped (background) or headless
//      without a shot pending; with setDrawOnlyOnChange, only when a visual
//      change was noted (Node.h) since the last frame drawn
// The overlay (setOverlay) stands outside the stack: it is drawn above the
// scenes, hears touches and keys before the running scene, and its updates
// and actions run in every frame, whatever scene is showing. The ads kit
// shows its banner and full-screen ads there, as a phone shows them in views
// of their own above the game's.
// While the animation is stopped (stopAnimation), frame() does nothing but
// count; startAnimation() resumes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Clock;

enum class TransitionKind {
    None,
    MoveInFromRight, // the new scene slides in from the right over the old one
    FlipHorizontal,  // the old scene turns away about the vertical axis, the new one turns in
    FlipVertical,    // the same about the horizontal axis
};

struct Transition {
    TransitionKind kind = TransitionKind::None;
    float seconds = 0;
    static Transition none() { return {}; }
    static Transition moveInFromRight(float s) { return {TransitionKind::MoveInFromRight, s}; }
    static Transition flipHorizontal(float s) { return {TransitionKind::FlipHorizontal, s}; }
    static Transition flipVertical(float s) { return {TransitionKind::FlipVertical, s}; }
};

class Director {
public:
    Director();
    ~Director();

    // ----- scene stack -----
    void runWithScene(std::unique_ptr<Scene> scene);
    void pushScene(std::unique_ptr<Scene> scene, Transition t = Transition::none());
    void popScene();
    // The scene on top of the stack (the incoming one during a transition).
    Scene* runningScene() const;
    std::size_t sceneCount() const { return stack_.size(); }
    // Scene i of the stack, bottom first; nullptr past the top.
    Scene* sceneAt(std::size_t i) const { return i < stack_.size() ? stack_[i].get() : nullptr; }
    bool isInTransition() const { return transitionActive_; }
    // Scenes to draw, bottom first (one, or two during a transition); a
    // small value to iterate, so drawing a frame allocates nothing.
    struct SceneList {
        Scene* scenes[2] = {nullptr, nullptr};
        std::size_t count = 0;
        Scene* const* begin() const { return scenes; }
        Scene* const* end() const { return scenes + count; }
        std::size_t size() const { return count; }
    };
    SceneList drawnScenes() const;
    // The transform a transition applies to a drawn scene (identity otherwise)
    // and whether it is shown at all at this moment.
    Affine sceneTransform(const Scene* s, bool* shown = nullptr) const;

    // ----- overlay -----
    // Replaces the overlay (nullptr: none); the old one is destroyed at the
    // end of the frame.
    void setOverlay(std::unique_ptr<Scene> overlay);
    Scene* overlay() const { return overlay_.get(); }

    // ----- frames -----
    void frame();
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    float frameInterval() const { return frameInterval_; }
    void setFrameInterval(float seconds) { frameInterval_ = seconds; }
    void setShowStats(bool on) { showStats_ = on; } // the engine draws no overlay; kept for the start-up
    bool showStats() const { return showStats_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Draws at the end of each frame (the window loop sets this; headless
    // runs draw only into shots).
    void setDrawEachFrame(bool on) { drawEachFrame_ = on; }
    // Skips the drawing of frames in which nothing changed (the window).
    void setDrawOnlyOnChange(bool on) { drawOnlyOnChange_ = on; }
    void setDrawFunction(std::function<void()> fn) { draw_ = std::move(fn); }
    void setPerFrameHook(std::function<void()> fn) { perFrameHook_ = std::move(fn); }

    // ----- sleeping -----
    // The window's loop sleeps between frames while nothing moves. A
    // per-frame update whose next change is due at a known time (a clock's
    // next second, an ad's turn) asks for a frame by then with wakeBy (clock
    // micros); the asks of one frame hold for the wait after it.
    void wakeBy(int64_t clockMicros) {
        if (clockMicros < wakeBy_) wakeBy_ = clockMicros;
    }
    int64_t wakeDeadline() const { return wakeBy_; } // INT64_MAX: nothing asked
    // For an update polling work under way elsewhere (a puzzle being made):
    // the loop keeps its short idle interval after this frame.
    void stayAwake() { stayAwake_ = true; }
    // True when the last frame had timed work under way: actions (delays
    // included) or ticking nodes of the running scenes, a transition, or a
    // touch held down. The loop then wakes at its short idle interval.
    bool timedWorkRunning() const { return timedWork_; }

    // ----- input (design coordinates), dispatched at the next frame -----
    void queueTouchDown(int id, Vec2 p);
    void queueTouchMove(int id, Vec2 p);
    void queueTouchUp(int id, Vec2 p);
    void queueTouchCancel(int id);
    void queueKeyRelease(Key k);
    void queueTextInput(const std::string& utf8);
    void queueBackspace();
    void queueReturn();
    void queueKeyPress(const KeyPress& k);
    // What F11 does (the engine toggles full screen).
    void setFullScreenHook(std::function<void()> fn) { fullScreenHook_ = std::move(fn); }
    // The button or tap target the keyboard focus is on (nullptr: none), and
    // whether its ring is shown.
    Node* focusedNode() const { return focused_; }
    class Button* focusedButton() const;
    bool focusRingShown() const { return focused_ && focusShown_; }
    void setFocus(Node* n);
    // The text box being edited, if any (text input goes there).
    class TextBox* editingTextBox() const { return editing_; }
    void setEditingTextBox(class TextBox* tb);

    // ----- deferred destruction -----
    void retire(std::unique_ptr<Node> n);
    void destroyRetired();

    // Called by Node: the node is being destroyed / left the tree.
    void forgetNode(const Node* n);
    uint64_t nextUpdateSequence() { return ++updateSeq_; }

private:
    struct InputEvent {
        enum Type { Down, Move, Up, Cancel, KeyUp, Text, Press } type;
        int id = 0;
        Vec2 p;
        Key key = Key::Back;
        std::string text;
        KeyPress press;
    };
    void dispatchInput();
    void dispatchTouch(const InputEvent& e);
    void dispatchKey(Key k);
    void dispatchKeyPress(const KeyPress& k);
    static constexpr int kKeyTapId = 1 << 20; // the touch id of Enter on a tap target
    // The shown nodes with listeners of the running scene, topmost first.
    std::vector<Node*>& keyListenersTopFirst();
    void applySceneChanges();
    void finishTransition();
    void collectRunning(Node* n, std::vector<Node*>& out) const;
    void callEntranceFinished(Node* n);

    std::vector<std::unique_ptr<Scene>> stack_;
    std::unique_ptr<Scene> overlay_;
    struct Pending {
        enum Type { Run, Push, Pop } type;
        std::unique_ptr<Scene> scene;
        Transition transition;
    };
    std::vector<Pending> pending_;
    bool transitionActive_ = false;
    Transition transition_;
    float transitionElapsed_ = 0;
    int64_t transitionStart_ = 0; // clock time at which the transition began
    Scene* outgoing_ = nullptr;

    std::vector<InputEvent> input_;
    // One-at-a-time listeners that claimed a touch: touch id -> (node, listener index).
    struct Claim {
        int touchId;
        Node* node;
        std::size_t index;
    };
    std::vector<Claim> claims_;
    std::vector<Claim> claimScratch_;
    std::vector<int> multiTouches_; // ids delivered to all-at-once listeners
    std::vector<Touch> touches_;    // touches currently down
    class TextBox* editing_ = nullptr;

    std::vector<std::unique_ptr<Node>> retired_;
    // The running scene(s) into running_; false when the list from the last
    // call still holds (no tree changed since).
    bool collectActive();
    // Kept scratch vectors: a frame allocates nothing once they have grown.
    std::vector<Node*> running_;
    struct ActiveKey {
        uint64_t generation = 0;
        const Node *top = nullptr, *outgoing = nullptr, *overlay = nullptr;
        std::size_t depth = 0;
        bool operator==(const ActiveKey& o) const {
            return generation == o.generation && top == o.top && outgoing == o.outgoing && overlay == o.overlay &&
                   depth == o.depth;
        }
    };
    ActiveKey activeKey_;  // what running_ was collected from
    ActiveKey updatesKey_; // what updates_ was collected from
    std::vector<Node*> updates_;
    std::vector<Node*> touchNodes_;
    std::vector<InputEvent> inputSpare_;

    bool animating_ = true;
    bool drawEachFrame_ = false;
    bool drawOnlyOnChange_ = false;
    Node* focused_ = nullptr;
    bool focusShown_ = false;
    std::function<void()> fullScreenHook_;
    bool showStats_ = false;
    float frameInterval_ = 1.0f / 60;
    int64_t lastFrameMicros_ = -1;
    int64_t wakeBy_ = INT64_MAX;
    bool timedWork_ = false;
    bool stayAwake_ = false;
    float lastDt_ = 0;
    uint64_t framesRun_ = 0, framesDrawn_ = 0;
    uint64_t updateSeq_ = 0;
    std::function<void()> draw_;
    std::function<void()> perFrameHook_;
};

} // namespace engine
