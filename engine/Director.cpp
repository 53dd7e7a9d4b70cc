/*
 * Runs the program frame by frame: queued input, scheduled updates, actions and ticks, the
 * transition, then destruction and drawing. Once a scene is up, scene changes are queued and
 * applied between these steps or between input events, so a handler can ask for one while its own
 * scene is still running. Nodes that are retired are destroyed late in the frame, so pointers to
 * them stay good while handlers run. Touches are kept as claims, made when a listener accepts a
 * down, and later moves and ups go to the claiming listeners.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/Backend.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Focus.h"
#include "engine/NodeHooks.h"
#include "engine/TextBox.h"

namespace engine {

namespace {
Director* g_current = nullptr;
constexpr float kPi = 3.14159265358979323846f;

// Nodes of a subtree in drawing order (children with z < 0 first, then the
// node, then the others). onlyShown skips invisible subtrees.
void collectDrawOrder(Node* n, std::vector<Node*>& out, bool onlyShown) {
    if (onlyShown && !n->isVisible()) return;
    n->sortChildrenIfNeeded();
    const auto& kids = n->children();
    // The split relies on the children being sorted by z: the first loop stops at the first child
    // that is not below 0. Children with z -1, 0 and 2 give child -1, n, child 0, child 2.
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collectDrawOrder(kids[i].get(), out, onlyShown);
    out.push_back(n);
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i].get(), out, onlyShown);
}

bool inSubtree(const Node* n, const Node* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}
} // namespace

Director* currentDirector() { return g_current; }

Director::Director() { g_current = this; }

Director::~Director() {
    // Cleared first, so destructors that run below and ask currentDirector() get null.
    g_current = nullptr;
    overlay_.reset();
    pending_.clear();
    stack_.clear();
    retired_.clear();
}

// ----- scene stack -----

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    pending_.push_back({Pending::Run, std::move(scene), Transition::none()});
    // Before the first frame there is nothing to wait for.
    if (stack_.empty()) applySceneChanges();
}

void Director::pushScene(std::unique_ptr<Scene> scene, Transition t) {
    if (!scene) return;
    pending_.push_back({Pending::Push, std::move(scene), t});
}

// The depth is checked when the pop is applied, since changes queued before it may still alter the
// stack.
void Director::popScene() { pending_.push_back({Pending::Pop, nullptr, Transition::none()}); }

// Works at once, unlike scene changes. The old overlay is retired, not destroyed, so a handler
// inside it can replace it and still return into a living node.
void Director::setOverlay(std::unique_ptr<Scene> overlay) {
    if (overlay_) retire(std::move(overlay_));
    overlay_ = std::move(overlay);
}

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

Director::SceneList Director::drawnScenes() const {
    SceneList out;
    if (stack_.empty()) return out;
    if (transitionActive_ && outgoing_) out.scenes[out.count++] = outgoing_;
    out.scenes[out.count++] = stack_.back().get();
    return out;
}

Affine Director::sceneTransform(const Scene* s, bool* shown) const {
    if (shown) *shown = true;
    if (!transitionActive_) {
        if (shown) *shown = (s == runningScene());
        return Affine::identity();
    }
    Size d = Engine::instance().designSize();
    float t = transition_.seconds > 0 ? std::min(1.f, transitionElapsed_ / transition_.seconds) : 1.f;
    bool incoming = (s == runningScene());
    switch (transition_.kind) {
    case TransitionKind::MoveInFromRight:
        // On a design 960 wide, at t = 0.25 the new scene stands 720 to the right and the old one
        // stays in place.
        return incoming ? Affine::translation(d.width * (1 - t), 0) : Affine::identity();
    case TransitionKind::FlipHorizontal:
    case TransitionKind::FlipVertical: {
        // First half: the old scene turns edge-on; second half: the new one
        // turns in. Seen from the front, a turn about an axis is a squeeze
        // toward that axis.
        bool firstHalf = t < 0.5f;
        if (shown) *shown = incoming ? !firstHalf : firstHalf;
        // The old scene's factor falls from 1 to 0 at t = 0.5, and the new one's grows from 0 to 1
        // after it; at t = 0.25 and 0.75 the shown one has about 0.71. The cosine is negative in
        // the half where a scene is hidden, hence the clamp.
        float k = incoming ? std::cos(kPi * (1 - t)) : std::cos(kPi * t);
        k = std::max(0.f, k);
        if (transition_.kind == TransitionKind::FlipHorizontal) {
            float cx = d.width / 2;
            // The offset holds the centre still: with width 960 and k = 0.5 it is 240, and x = 480
            // maps to 0.5 * 480 + 240 = 480.
            return {k, 0, 0, 1, cx - k * cx, 0};
        }
        float cy = d.height / 2;
        return {1, 0, 0, k, 0, cy - k * cy};
    }
    case TransitionKind::None:
        break;
    }
    return Affine::identity();
}

void Director::callEntranceFinished(Node* n) {
    n->onEntranceFinished();
    // Parents hear it before their children. The list is a copy, as a handler may add or remove
    // nodes; a child that has left n is skipped.
    std::vector<Node*> kids = n->sortedChildren();
    for (Node* k : kids)
        if (k->parent() == n) callEntranceFinished(k);
}

void Director::finishTransition() {
    if (!transitionActive_) return;
    // Cleared before the handlers run, so they find no transition active and a nested call returns
    // at once.
    transitionActive_ = false;
    outgoing_ = nullptr;
    if (Scene* s = runningScene()) callEntranceFinished(s);
}

void Director::applySceneChanges() {
    while (!pending_.empty()) {
        // Taken off the queue before it is applied: entrance handlers may queue more changes, and
        // the loop goes on with those in order.
        Pending p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        // Every change of the stack shows another scene, a pop (which comes
        // without a transition and may change no node at all) included.
        noteVisualChange();
        // A new change cuts a running transition short, but the scene that was coming in still
        // gets its entrance call before it is covered or removed.
        if (transitionActive_) finishTransition();
        switch (p.type) {
        case Pending::Run: {
            for (auto& s : stack_) retire(std::move(s));
            stack_.clear();
            Scene* raw = p.scene.get();
            stack_.push_back(std::move(p.scene));
            callEntranceFinished(raw);
            break;
        }
        case Pending::Push: {
            Scene* below = runningScene();
            Scene* raw = p.scene.get();
            stack_.push_back(std::move(p.scene));
            // With no scene below, no kind or no length there is nothing to animate, and the
            // entrance call comes at once. Otherwise it waits for finishTransition().
            if (below && p.transition.kind != TransitionKind::None && p.transition.seconds > 0) {
                transitionActive_ = true;
                transition_ = p.transition;
                transitionElapsed_ = 0;
                transitionStart_ = Engine::instance().clock().nowMicros();
                outgoing_ = below;
            } else {
                callEntranceFinished(raw);
            }
            break;
        }
        case Pending::Pop: {
            if (stack_.size() <= 1) {
                Engine::instance().platform().log("popScene: no scene below the first one; ignored");
                break;
            }
            std::unique_ptr<Node> top(stack_.back().release());
            stack_.pop_back();
            retire(std::move(top));
            // The scene that comes back gets its entrance call again, so onEntranceFinished() can
            // run more than once in a scene's life.
            callEntranceFinished(stack_.back().get());
            break;
        }
        }
    }
}

// ----- frames -----

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    if (!animating_) lastFrameMicros_ = -1; // no jump in frame time after a pause
    animating_ = true;
}

// Hidden nodes are included, so their updates, actions and ticks go on while they are not shown.
void Director::collectRunning(Node* n, std::vector<Node*>& out) const { collectDrawOrder(n, out, false); }

bool Director::collectActive() {
    // The same trees as at the last walk: the list stands.
    ActiveKey key{treeGeneration(), stack_.empty() ? nullptr : stack_.back().get(),
                  transitionActive_ ? outgoing_ : nullptr, overlay_.get(), stack_.size()};
    // The list holds plain pointers and is kept while the key is equal, so adding or removing a
    // node has to change treeGeneration(); otherwise nodes destroyed since would still be visited.
    if (key == activeKey_) return false;
    activeKey_ = key;
    running_.clear();
    if (stack_.empty()) return true;
    if (transitionActive_ && outgoing_) collectRunning(outgoing_, running_);
    collectRunning(stack_.back().get(), running_);
    if (overlay_) collectRunning(overlay_.get(), running_);
    return true;
}

void Director::frame() {
    if (!animating_) return;
    int64_t now = Engine::instance().clock().nowMicros();
    // Microseconds to seconds: 16000 gives 0.016. The first frame and one after a pause get 0, and
    // so does a clock that was set back.
    float dt = lastFrameMicros_ < 0 ? 0.f : static_cast<float>(now - lastFrameMicros_) / 1e6f;
    if (dt < 0) dt = 0;
    lastFrameMicros_ = now;
    lastDt_ = dt;
    ++framesRun_;
    wakeBy_ = INT64_MAX;
    stayAwake_ = false;
    bool timed = false;

    dispatchInput();
    applySceneChanges();
    if (perFrameHook_) perFrameHook_();
    applySceneChanges();

    // The lists are made before their loops, so a handler may since have removed a node or changed
    // the scene; this is asked again before each call.
    auto active = [this](const Node* n) {
        Scene* s = n->scene();
        return s && (s == runningScene() || s == overlay_.get() || (transitionActive_ && s == outgoing_));
    };

    // Per-frame updates in the order they were scheduled.
    collectActive();
    // Rebuilt only with the key, so scheduling an update must change treeGeneration() as well, or
    // the node would be missing from the list.
    if (!(updatesKey_ == activeKey_)) {
        updatesKey_ = activeKey_;
        updates_.clear();
        for (Node* n : running_)
            if (n->update_) updates_.push_back(n);
        // Sequence numbers are unique, so a plain sort is stable enough (and,
        // unlike std::stable_sort, needs no temporary buffer).
        std::sort(updates_.begin(), updates_.end(),
                  [](const Node* a, const Node* b) { return a->updateSeq_ < b->updateSeq_; });
    }
    for (Node* n : updates_) {
        if (!n->update_ || !active(n)) continue;
        std::shared_ptr<std::function<void(float)>> fn = n->update_; // it may unschedule or replace itself
        (*fn)(dt);
    }
    applySceneChanges();

    // Actions and the nodes' own timed work.
    collectActive();
    for (Node* n : running_) {
        if (n->actions_.empty() && !n->wantsTick_) continue;
        if (!active(n)) continue;
        timed = true;
        if (!n->actions_.empty()) n->stepActions(dt);
        if (n->wantsTick_) n->tick(dt);
    }
    applySceneChanges();

    if (transitionActive_) {
        // Measured on the clock, not summed from frame times, so a transition
        // of N frames' length ends on exactly the Nth frame.
        int64_t us = now - transitionStart_;
        transitionElapsed_ = static_cast<float>(us) / 1e6f;
        // Compared in whole microseconds: a length of 0.3f is about 0.300000012 as a double and
        // rounds to 300000, so the frame at exactly 0.3 s ends it.
        if (us >= std::llround(static_cast<double>(transition_.seconds) * 1e6)) {
            finishTransition();
            // The scene now stands at its place: that frame is drawn too,
            // or a slow last frame would leave the transition's last step on
            // the screen until something else changes.
            noteVisualChange();
        }
        applySceneChanges();
    }

    // Only now are the loops over running_ and updates_ done, so no loop still has to visit a node
    // destroyed here.
    destroyRetired();
    if (transitionActive_) noteVisualChange();
    timedWork_ = timed || stayAwake_ || transitionActive_ || !touches_.empty() || !multiTouches_.empty();
    // The focused button may have gone out of reach (a dialog opened over
    // it, it was disabled or hidden): then the focus is dropped.
    if (focused_ && focusShown_) {
        std::vector<Node*> ring = focusableButtons(runningScene(), overlay_.get());
        if (std::find(ring.begin(), ring.end(), focused_) == ring.end()) setFocus(nullptr);
    }
    if (drawEachFrame_ && draw_) {
        bool changed = takeVisualChange();
        if (changed || !drawOnlyOnChange_) {
            draw_();
            ++framesDrawn_;
        }
    }
}

// ----- input -----

void Director::queueTouchDown(int id, Vec2 p) { input_.push_back({InputEvent::Down, id, p, Key::Back, {}, {}}); }
void Director::queueTouchMove(int id, Vec2 p) { input_.push_back({InputEvent::Move, id, p, Key::Back, {}, {}}); }
void Director::queueTouchUp(int id, Vec2 p) { input_.push_back({InputEvent::Up, id, p, Key::Back, {}, {}}); }
void Director::queueTouchCancel(int id) { input_.push_back({InputEvent::Cancel, id, {}, Key::Back, {}, {}}); }
void Director::queueKeyRelease(Key k) { input_.push_back({InputEvent::KeyUp, 0, {}, k, {}, {}}); }
void Director::queueTextInput(const std::string& s) { input_.push_back({InputEvent::Text, 0, {}, Key::Back, s, {}}); }
void Director::queueBackspace() {
    KeyPress k;
    k.code = KeyCode::Backspace;
    queueKeyPress(k);
}
void Director::queueReturn() {
    KeyPress k;
    k.code = KeyCode::Enter;
    queueKeyPress(k);
}
// Only recorded here. dispatchInput() takes touches, keys and text from one list in the order they
// came, so a Backspace typed after a letter is handled after it.
void Director::queueKeyPress(const KeyPress& k) {
    InputEvent e{InputEvent::Press, 0, {}, Key::Back, {}, k};
    input_.push_back(std::move(e));
}

void Director::setFocus(Node* n) {
    if (n == focused_ && focusShown_ == (n != nullptr)) return;
    focused_ = n;
    focusShown_ = n != nullptr;
    noteVisualChange();
}

Button* Director::focusedButton() const { return dynamic_cast<Button*>(focused_); }

void Director::setEditingTextBox(TextBox* tb) {
    if (editing_ == tb) return;
    editing_ = tb;
    if (Backend* b = Engine::instance().backend()) b->setTextInput(tb != nullptr);
}

void Director::dispatchInput() {
    // Swap with the kept spare so neither vector regrows every frame.
    inputSpare_.clear();
    // Events queued by the handlers below land in input_ and wait for the next frame, so the list
    // being walked does not change.
    inputSpare_.swap(input_);
    // Events that come during a transition are dropped, not kept for later.
    for (const InputEvent& e : inputSpare_) {
        // During a transition the screens are not ready for input.
        if (transitionActive_ || stack_.empty()) continue;
        switch (e.type) {
        case InputEvent::Down:
        case InputEvent::Move:
        case InputEvent::Up:
        case InputEvent::Cancel:
            dispatchTouch(e);
            break;
        case InputEvent::KeyUp:
            dispatchKey(e.key);
            break;
        case InputEvent::Text:
            if (editing_) editing_->insertText(e.text);
            break;
        case InputEvent::Press:
            dispatchKeyPress(e.press);
            break;
        }
        // Applied after each event, so the next one already meets the new scene, or is dropped if
        // a transition began.
        applySceneChanges();
    }
}

void Director::dispatchTouch(const InputEvent& e) {
    Scene* top = runningScene();
    auto findTouch = [this](int id) -> Touch* {
        for (auto& t : touches_)
            if (t.id == id) return &t;
        return nullptr;
    };
    auto listenersTopFirst = [&](std::vector<Node*>& nodes) {
        nodes.clear();
        collectDrawOrder(top, nodes, true);
        if (overlay_) collectDrawOrder(overlay_.get(), nodes, true);
        std::reverse(nodes.begin(), nodes.end());
    };

    if (e.type == InputEvent::Down) {
        if (Touch* old = findTouch(e.id)) { // a down without its up: end the old one first
            InputEvent up{InputEvent::Cancel, e.id, old->location, Key::Back, {}, {}};
            dispatchTouch(up);
        }
        touches_.push_back({e.id, e.p, e.p});
        Touch t = touches_.back();
        if (e.id != kKeyTapId) setFocus(nullptr); // the pointer is in use: the keyboard ring goes away
        if (editing_ && !(editing_->isShown() && editing_->worldBox().containsPoint(e.p)))
            editing_->endEditing(false);

        std::vector<Node*>& nodes = touchNodes_;
        listenersTopFirst(nodes);
        bool swallowed = false;
        for (Node* n : nodes) {
            if (!n->hooks_ || !n->listenersEnabled_) continue;
            for (std::size_t i = 0; i < n->hooks_->touch.size(); ++i) {
                bool busy = false;
                // A listener follows one touch at a time: while it holds a claim, a second finger
                // is not offered to it and goes on to the listeners below.
                for (const Claim& c : claims_)
                    if (c.node == n && c.index == i) busy = true;
                if (busy) continue;
                // Copied, since the handler may replace this node's listeners and with them the
                // function that is running.
                auto began = n->hooks_->touch[i].onBegan;
                bool swallow = n->hooks_->touch[i].swallow;
                if (!began || !n->isShown()) continue;
                if (began(t)) {
                    claims_.push_back({e.id, n, i});
                    // A listener that does not swallow keeps its claim and lets the ones below
                    // claim the same touch.
                    if (swallow) {
                        swallowed = true;
                        break;
                    }
                }
            }
            if (swallowed) break;
        }
        // Multi-touch listeners get the touches nobody swallowed. The id is remembered, so its
        // moves and end reach them too.
        if (!swallowed) {
            multiTouches_.push_back(e.id);
            for (Node* n : nodes) {
                if (!n->hooks_ || !n->listenersEnabled_ || !n->isShown()) continue;
                for (std::size_t i = 0; i < n->hooks_->multi.size(); ++i) {
                    auto fn = n->hooks_->multi[i].onBegan;
                    if (fn) fn({t});
                }
            }
        }
        return;
    }

    Touch* tp = findTouch(e.id);
    if (!tp) return; // a move or up without a down
    // A queued cancel carries no point, so the last known location stays.
    if (e.type != InputEvent::Cancel) {
        tp->previousLocation = tp->location;
        tp->location = e.p;
    }
    // Copied before the erase, which would leave tp pointing at another touch or past the end.
    Touch t = *tp;
    if (e.type == InputEvent::Up || e.type == InputEvent::Cancel)
        touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [&](const Touch& x) { return x.id == e.id; }),
                       touches_.end());

    // Worked from a copy, because handlers may remove nodes and so erase entries of claims_ during
    // the loop.
    std::vector<Claim>& mine = claimScratch_;
    mine.clear();
    for (const Claim& c : claims_)
        if (c.touchId == e.id) mine.push_back(c);
    if (e.type == InputEvent::Up || e.type == InputEvent::Cancel)
        claims_.erase(std::remove_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.touchId == e.id; }),
                      claims_.end());
    for (const Claim& c : mine) {
        // The node may have been removed by an earlier handler of this event.
        bool stillClaimed = false;
        // During a move the claims still stand, so a missing one means the node was retired or
        // forgotten. After an up or cancel they are erased already, so the node's scene is asked
        // instead; a retired node still exists until destroyRetired().
        if (e.type == InputEvent::Move) {
            for (const Claim& x : claims_)
                if (x.touchId == c.touchId && x.node == c.node && x.index == c.index) stillClaimed = true;
        } else {
            stillClaimed = c.node->scene() != nullptr;
        }
        // A handler may also have replaced the node's listeners, leaving fewer than the index
        // needs.
        if (!stillClaimed || !c.node->hooks_ || c.index >= c.node->hooks_->touch.size()) continue;
        const TouchListener& l = c.node->hooks_->touch[c.index];
        auto fn = e.type == InputEvent::Move ? l.onMoved : e.type == InputEvent::Up ? l.onEnded : l.onCancelled;
        if (fn) fn(t);
    }

    auto mit = std::find(multiTouches_.begin(), multiTouches_.end(), e.id);
    if (mit != multiTouches_.end()) {
        if (e.type != InputEvent::Move) multiTouches_.erase(mit);
        std::vector<Node*>& nodes = touchNodes_;
        listenersTopFirst(nodes);
        for (Node* n : nodes) {
            if (!n->hooks_ || !n->listenersEnabled_ || !n->isShown()) continue;
            for (std::size_t i = 0; i < n->hooks_->multi.size(); ++i) {
                const MultiTouchListener& l = n->hooks_->multi[i];
                auto fn = e.type == InputEvent::Move ? l.onMoved : e.type == InputEvent::Up ? l.onEnded : l.onCancelled;
                if (fn) fn({t});
            }
        }
    }
}

std::vector<Node*>& Director::keyListenersTopFirst() {
    // Uses the same vector as dispatchTouch(), so the result holds only until the next event.
    std::vector<Node*>& nodes = touchNodes_;
    nodes.clear();
    collectDrawOrder(runningScene(), nodes, true);
    if (overlay_) collectDrawOrder(overlay_.get(), nodes, true);
    std::reverse(nodes.begin(), nodes.end());
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](Node* n) { return !n->hooks_ || !n->listenersEnabled_ || !n->isShown(); }),
                nodes.end());
    return nodes;
}

void Director::dispatchKey(Key k) {
    for (Node* n : keyListenersTopFirst()) {
        for (std::size_t i = 0; i < n->hooks_->keys.size(); ++i) {
            auto fn = n->hooks_->keys[i].onReleased;
            bool swallow = n->hooks_->keys[i].swallow;
            if (fn) fn(k);
            if (swallow) return;
        }
    }
}

void Director::dispatchKeyPress(const KeyPress& k) {
    // While a text box is edited it takes all presses; those other than Backspace, Enter and
    // Ctrl+V do nothing, so neither Tab nor F11 works meanwhile.
    if (editing_) {
        if (k.code == KeyCode::Backspace) editing_->deleteBackward();
        else if (k.code == KeyCode::Enter) editing_->endEditing(true);
        else if (k.ctrl && k.code == KeyCode::Letter && k.letter == 'v')
            editing_->insertText(Engine::instance().platform().clipboardText());
        return;
    }
    if (k.code == KeyCode::F11) {
        if (fullScreenHook_) fullScreenHook_();
        return;
    }
    if (k.code == KeyCode::Tab && !k.ctrl) {
        std::vector<Node*> ring = focusableButtons(runningScene(), overlay_.get());
        setFocus(nextFocus(ring, focusShown_ ? focused_ : nullptr, k.shift));
        return;
    }
    if (k.code == KeyCode::Enter && k.repeat) return; // a held Enter presses once
    if (k.code == KeyCode::Enter && focused_ && focusShown_) {
        std::vector<Node*> ring = focusableButtons(runningScene(), overlay_.get());
        // The focus was set by an earlier event, and its target may be out of reach by now. Then
        // the focus is dropped and Enter goes on to the press listeners.
        if (std::find(ring.begin(), ring.end(), focused_) != ring.end()) {
            if (Button* b = focusedButton()) {
                b->activate(); // may close the dialog or the screen the button is on
            } else {
                // A tap at the target's centre, for the next frame; the ring stays.
                Vec2 c = focused_->worldBox().origin + Vec2(focused_->worldBox().size.width / 2,
                                                            focused_->worldBox().size.height / 2);
                queueTouchDown(kKeyTapId, c);
                queueTouchUp(kKeyTapId, c);
            }
            return;
        }
        setFocus(nullptr);
    }
    for (Node* n : keyListenersTopFirst()) {
        for (std::size_t i = 0; i < n->hooks_->presses.size(); ++i) {
            auto fn = n->hooks_->presses[i].onPressed;
            // The first handler that returns true takes the key; one that returns false passes it
            // on.
            if (fn && fn(k)) return;
        }
    }
}

// ----- deferred destruction -----

void Director::retire(std::unique_ptr<Node> n) {
    if (!n) return;
    // Takes ownership but destroys nothing yet. The pointers kept into the subtree are cleared
    // now, while the parent links still lead from its nodes up to root.
    Node* root = n.get();
    // Touches it was following end here; it hears nothing more.
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [&](const Claim& c) { return inSubtree(c.node, root); }),
                  claims_.end());
    if (editing_ && inSubtree(editing_, root)) setEditingTextBox(nullptr);
    if (focused_ && inSubtree(focused_, root)) setFocus(nullptr);
    if (outgoing_ == root) {
        outgoing_ = nullptr;
        transitionActive_ = false;
    }
    retired_.push_back(std::move(n));
}

void Director::destroyRetired() {
    // Destructors may retire more nodes (a node removing a sibling).
    while (!retired_.empty()) {
        // Destroyed from a separate list, so a destructor that calls retire() adds to the empty
        // retired_ and not to the vector being cleared; the loop then takes the next batch.
        std::vector<std::unique_ptr<Node>> batch;
        batch.swap(retired_);
        batch.clear();
    }
}

// For one node, not its subtree: it compares addresses only and needs neither parents nor children
// to be intact.
void Director::forgetNode(const Node* n) {
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.node == n; }),
                  claims_.end());
    if (editing_ == n) setEditingTextBox(nullptr);
    if (focused_ == n) setFocus(nullptr);
    if (outgoing_ == n) {
        outgoing_ = nullptr;
        transitionActive_ = false;
    }
}

} // namespace engine
