// The scene tree.
//
// Ownership: a parent owns its children through std::unique_ptr; everything
// else (screens, `g`, callbacks) holds plain non-owning pointers. Nodes are
// made with their static create...() functions (or std::make_unique for a
// class of the game) and handed to addChild(), which returns the raw pointer:
//
//     auto* label = parent->addChild(Label::createWithSystemFont("Hi", "Arial", 26));
//
// Removing a node (removeChild, removeFromParent, removeAllChildren) takes it
// out of the tree at once - it is no longer drawn, touched or updated - but
// destroys it only at the end of the current frame. So a dialog may be removed
// by its owner inside the dialog's own button handler, and a node may remove
// itself in its own callback.
//
// Geometry (all in the parent's coordinate space, design points, y up):
//   position     where the anchor point of the node sits in its parent
//   anchorPoint  fraction of the content size: (0,0) lower left, (0.5,0.5) centre
//   contentSize  the node's own untransformed size
//   scale        x and y scale about the anchor point
//   rotation     degrees, clockwise, about the anchor point
// boundingBox() is the content rectangle in the parent's space; worldBox() in
// design (screen) space.
//
// Drawing order: a node's children with z-order < 0 first, then the node,
// then the children with z-order >= 0; equal z-orders keep insertion order.
// Touch dispatch goes the opposite way (topmost first).
//
// Each node may have listeners (touch, keys), one per-frame update and
// running actions. They are active while the node is in the running scene
// (or a scene in transition) and it and all its ancestors are visible.
// A scene left below a pushed scene pauses: no updates, actions or input until
// it is on top again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Action;
class Scene;

// A touch in design coordinates.
struct Touch {
    int id = 0;
    Vec2 location;       // where it is now
    Vec2 previousLocation;
};

// One-touch-at-a-time listener. onBegan decides: return true to follow this
// touch (it then gets onMoved / onEnded or onCancelled for it), false to refuse
// it. A listener follows one touch at a time; other fingers are refused while
// it is tracking. When swallow is true, a touch it follows is not offered to
// the listeners below it.
struct TouchListener {
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;
};

// All-at-once listener: gets every touch that no one-at-a-time listener
// swallowed, grouped by phase (one call per phase per frame).
struct MultiTouchListener {
    std::function<void(const std::vector<Touch>&)> onBegan;
    std::function<void(const std::vector<Touch>&)> onMoved;
    std::function<void(const std::vector<Touch>&)> onEnded;
    std::function<void(const std::vector<Touch>&)> onCancelled;
};

// Back: Escape or the Android back key. Menu: F10 or the menu key.
// Reported when the key is released.
enum class Key { Back, Menu };

struct KeyListener {
    std::function<void(Key)> onReleased;
    // When true, listeners below this one do not hear the key.
    bool swallow = false;
};

// A key of a desktop keyboard, reported when it goes down (auto-repeat
// included). Escape is not one of them: it is the Back key above.
// PageUp and PageDown come from those keys and from the mouse wheel (up, down).
enum class KeyCode { None, Digit, Letter, Left, Right, Up, Down, Backspace, Delete, Tab, Enter, Space, F11, PageUp, PageDown };

struct KeyPress {
    KeyCode code = KeyCode::None;
    int digit = 0;    // Digit: 0-9, from the row above the letters or the keypad
    char letter = 0;  // Letter: 'a'-'z'
    bool ctrl = false, shift = false;
    bool keypad = false; // a Digit or Enter from the numeric keypad
    bool repeat = false; // sent again by the key held down (auto-repeat)
    bool operator==(const KeyPress& o) const {
        return code == o.code && digit == o.digit && letter == o.letter && ctrl == o.ctrl && shift == o.shift;
    }
};

// The driver's and the tests' names of keys: "5", "kp5", "a".."z", "left",
// "right", "up", "down", "backspace", "delete", "tab", "enter", "space",
// "f11", "pageup", "pagedown", with "ctrl+" and "shift+" in front ("ctrl+z", "ctrl+shift+z",
// "shift+tab"). False for a name that is none of these.
bool parseKeyName(const std::string& name, KeyPress* out);
std::string keyName(const KeyPress& k);

// Topmost listener first; a listener that returns true has used the key and
// the ones below do not hear it.
struct KeyPressListener {
    std::function<bool(const KeyPress&)> onPressed;
};

// Drawing on demand. Everything that changes what a frame would show (a
// node's geometry, look, text, children; a transition; the keyboard focus)
// notes it here, and the window loop draws a frame only when a change was
// noted since the last one.
void noteVisualChange();
// True when a change was noted since the last call; clears the note.
bool takeVisualChange();
// A label's text (or font) changed and nothing else moved: the window that
// keeps its pixels between frames redraws only where such labels were and
// are (Engine::drawFrame). It counts as a visual change.
class Label;
void noteTextChange(Label* label);
// The labels of noteTextChange since the last call, when nothing but their
// texts changed (true); false when the next frame must be drawn whole.
bool takeTextChanges(std::vector<Label*>* labels);
void forgetTextChange(Label* label); // a label going away
// Counts changes of the trees' shape (children added or removed, z-orders,
// per-frame updates scheduled); the director walks a tree again only when
// it moved on.
uint64_t treeGeneration();

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create();

    // ----- tree -----
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0, int tag = -1) {
        T* raw = child.get();
        if (raw) addChildNode(std::unique_ptr<Node>(std::move(child)), zOrder, tag);
        return raw;
    }
    void addChildNode(std::unique_ptr<Node> child, int zOrder, int tag);
    // Takes `child` out of the tree; it is destroyed at the end of the frame.
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    // Takes a child out of the tree and hands it back (for moving a node to
    // another parent).
    std::unique_ptr<Node> detachChild(Node* child);

    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* childByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node included).
    Node* findByName(const std::string& name);
    Scene* scene() const; // the scene this node is in, or nullptr

    int tag() const { return tag_; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // ----- geometry -----
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size contentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    float scale() const { return scaleX_; } // x scale (the same as y when uniform)
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float rotation() const { return rotation_; }
    void setVisible(bool v) {
        if (visible_ == v) return;
        visible_ = v;
        noteVisualChange();
    }
    bool isVisible() const { return visible_; }
    // This node and every ancestor visible, and attached to a scene.
    bool isShown() const;
    void setLocalZOrder(int z);
    int localZOrder() const { return zOrder_; }

    // Content rectangle in the parent's space / in design space.
    Rect boundingBox() const;
    Rect worldBox() const;
    // Transform from this node's space to its parent's / to design space.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 worldPosition() const { return convertToWorldSpace(localAnchorPosition()); }
    // The anchor point in the node's own space (anchor x content size).
    Vec2 localAnchorPosition() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

    // ----- appearance -----
    // Tint multiplied into the node's own drawing; opacity 0..255 of the node
    // itself (children keep theirs).
    virtual void setColor(Color3B c) {
        if (!(color_ == c)) noteVisualChange();
        color_ = c;
    }
    Color3B color() const { return color_; }
    virtual void setOpacity(uint8_t o) {
        if (opacity_ != o) noteVisualChange();
        opacity_ = o;
    }
    uint8_t opacity() const { return opacity_; }

    // ----- actions -----
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    std::size_t numberOfRunningActions() const;

    // ----- per-frame update -----
    // fn(dt) runs once per frame with the frame time in seconds, in the order
    // the updates were scheduled; scheduling again replaces the function and
    // keeps the place in that order.
    void scheduleUpdate(std::function<void(float)> fn);

    // ----- input -----
    void addTouchListener(TouchListener l);
    void addMultiTouchListener(MultiTouchListener l);
    void addKeyListener(KeyListener l);
    void addKeyPressListener(KeyPressListener l);
    void removeAllListeners();
    // A listening node whose listeners are disabled is skipped by dispatch.
    void setListenersEnabled(bool on) { listenersEnabled_ = on; }
    // A tap target of the keyboard: Tab reaches this node like a button and
    // Enter taps its centre (for pictures a screen's touch handler answers).
    void setKeyTarget(bool on) { keyTarget_ = on; }
    bool isKeyTarget() const { return keyTarget_; }
    bool listenersEnabled() const { return listenersEnabled_; }

    // ----- scene life cycle -----
    // Called on every node of a scene when it becomes the visible scene and
    // its entrance transition (if any) has finished: after runWithScene, at
    // the end of a push transition, and on the scene below after a pop.
    virtual void onEntranceFinished() {}

    // ----- introspection (driver dump, tests) -----
    // One of: node, layer, sprite, label, button, toggle, drawnode,
    // particles, scrollview, textbox (scene reports "node").
    virtual const char* kind() const { return "node"; }
    // Texts, image names and colours the dump reports; empty when none.
    virtual std::string debugText() const { return {}; }
    virtual std::string debugImage() const { return {}; }
    virtual bool hasDebugColor() const { return false; }
    virtual Color4B debugColor() const { return {}; }
    virtual int debugEnabled() const { return -1; } // -1: not a control
    // Children that are not part of the visible tree (a scroll view clips
    // outside its view) answer false here for a design point.
    virtual bool clipsChildren() const { return false; }

    // Internal: drawing of this node's own content with its world transform.
    struct DrawContext;
    virtual void draw(DrawContext&, const Affine& world) { (void)world; }
    // Internal, used by the director.
    struct Hooks;
    Hooks* hooks() const { return hooks_.get(); }
    std::vector<Node*> sortedChildren() const;
    void sortChildrenIfNeeded();
    std::vector<std::unique_ptr<Action>>& actions() { return actions_; }
    void stepActions(float dt);
    // Engine-internal per-frame work of a node kind (scroll view glide,
    // particles); runs with the actions, separate from scheduleUpdate.
    virtual void tick(float dt) { (void)dt; }

protected:
    void setKindDefaults(Vec2 anchor) { anchor_ = anchor; }
    void setWantsTick(bool on) { wantsTick_ = on; }

private:
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool childrenDirty_ = false;
    uint64_t orderOfArrival_ = 0;
    int zOrder_ = 0;
    int tag_ = -1;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    Color3B color_;
    uint8_t opacity_ = 255;

    std::vector<std::unique_ptr<Action>> actions_;
    // Shared so that a frame can hold on to an update while it runs (it may
    // unschedule or replace itself) without copying the function.
    std::shared_ptr<std::function<void(float)>> update_;
    uint64_t updateSeq_ = 0;
    bool listenersEnabled_ = true;
    bool keyTarget_ = false;
    bool wantsTick_ = false;
    std::unique_ptr<Hooks> hooks_;

    friend class Director;
};

// A full-screen node (content size = visible size) that screens derive from.
class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create();
    const char* kind() const override { return "node"; }
};

// A solid rectangle of an RGBA colour; anchor (0, 0).
class ColorLayer : public Layer {
public:
    ColorLayer(Color4B c, float width, float height);
    // width/height 0: the visible size.
    static std::unique_ptr<ColorLayer> create(Color4B c, float width = 0, float height = 0);
    void setFillColor(Color4B c);
    Color4B fillColor() const { return fill_; }
    void setColor(Color3B c) override;
    void setOpacity(uint8_t o) override;
    const char* kind() const override { return "layer"; }
    bool hasDebugColor() const override { return true; }
    Color4B debugColor() const override { return fill_; }
    void draw(DrawContext&, const Affine& world) override;

private:
    Color4B fill_;
};

// A scene: the root of a tree the director shows.
class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create();
};

} // namespace engine
