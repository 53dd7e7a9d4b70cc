/*
 * Keeps the tree of nodes, computes their transforms, steps their actions and records what has
 * changed since the last frame. A parent owns its children; removing one unlinks it and hands it
 * to the director. Setters report changes through noteVisualChange or noteTextChange, and the take
 * functions pass these reports on and reset them. Sorting is lazy: an add or a z-order change
 * marks the list dirty, and sortChildrenIfNeeded puts it in order. The change records are plain
 * globals without locks, so calls must come from one thread.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Actions.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Look.h"
#include "engine/NodeHooks.h"

namespace engine {

namespace {
uint64_t g_arrival = 0;
bool g_visualChange = true; // the first frame always draws
// Goes up when children are added or removed, a z-order changes or an update is scheduled, so a
// stored value shows whether something derived from the tree is out of date.
uint64_t g_treeGeneration = 1;
constexpr float kPi = 3.14159265358979323846f;
} // namespace

Director* currentDirector(); // Director.cpp

namespace {
bool g_wholeFrame = true; // a change other than a label's text
// Borrowed pointers without duplicates, at most 16. Label's destructor calls forgetTextChange, so
// no dead label stays in the list.
std::vector<Label*> g_textChanges;
} // namespace

void noteVisualChange() {
    g_visualChange = true;
    g_wholeFrame = true;
}

// Once the whole frame is due, single labels no longer matter. Label::relayout sets the content
// size first, so a text whose size changes has already asked for the whole frame and is not listed
// here.
void noteTextChange(Label* label) {
    g_visualChange = true;
    if (g_wholeFrame) return;
    if (std::find(g_textChanges.begin(), g_textChanges.end(), label) != g_textChanges.end()) return;
    // Many texts at once (a screen filling in): the whole frame is as cheap.
    if (g_textChanges.size() >= 16) {
        g_wholeFrame = true;
        g_textChanges.clear();
        return;
    }
    g_textChanges.push_back(label);
}

// Returns true when nothing but label texts changed, with those labels in the list; false means
// the whole frame is due, and the list is empty. The swap also gives g_textChanges the caller's
// cleared vector, so both buffers are reused.
bool takeTextChanges(std::vector<Label*>* labels) {
    labels->clear();
    bool partial = !g_wholeFrame;
    if (partial) labels->swap(g_textChanges);
    g_textChanges.clear();
    g_wholeFrame = false;
    return partial;
}

void forgetTextChange(Label* label) {
    g_textChanges.erase(std::remove(g_textChanges.begin(), g_textChanges.end(), label), g_textChanges.end());
}

namespace {
ColorMap g_colorMap = nullptr;
} // namespace

// A new palette changes every pixel: the whole frame is drawn again.
void setColorMap(ColorMap map) {
    if (map != g_colorMap) noteVisualChange();
    g_colorMap = map;
}
ColorMap colorMap() { return g_colorMap; }
uint64_t treeGeneration() { return g_treeGeneration; }
// Clears only its own flag; g_wholeFrame and the label list last until takeTextChanges.
bool takeVisualChange() {
    bool was = g_visualChange;
    g_visualChange = false;
    return was;
}

Node::Node() = default;

Node::~Node() {
    for (auto& a : actions_) a->detach();
    if (Director* d = currentDirector()) d->forgetNode(this);
}

std::unique_ptr<Node> Node::create() { return std::make_unique<Node>(); }

// ----- tree -----

void Node::addChildNode(std::unique_ptr<Node> child, int zOrder, int tag) {
    if (!child || child.get() == this) return;
    if (child->parent_) return; // already in a tree: a programming error, ignored
    child->parent_ = this;
    child->zOrder_ = zOrder;
    if (tag != -1) child->tag_ = tag;
    child->orderOfArrival_ = ++g_arrival;
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    ++g_treeGeneration;
    noteVisualChange();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // Moved out before the erase, which would otherwise destroy the node.
            std::unique_ptr<Node> out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            ++g_treeGeneration;
            noteVisualChange();
            return out;
        }
    }
    return nullptr;
}

void Node::removeChild(Node* child) {
    std::unique_ptr<Node> n = detachChild(child);
    if (!n) return;
    // Without a director, n goes out of scope here and the node is destroyed at once, so callers
    // must not count on it after removal.
    if (Director* d = currentDirector()) d->retire(std::move(n));
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    std::vector<std::unique_ptr<Node>> kids;
    kids.swap(children_);
    if (!kids.empty()) {
        ++g_treeGeneration;
        noteVisualChange();
    }
    Director* d = currentDirector();
    for (auto& k : kids) {
        k->parent_ = nullptr;
        if (d) d->retire(std::move(k));
    }
}

Node* Node::childByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findByName(const std::string& name) {
    if (name_ == name) return this;
    for (const auto& c : children_)
        if (Node* n = c->findByName(name)) return n;
    return nullptr;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_) return;
    // Arrival numbers are unique, so std::sort keeps insertion order for equal
    // z-orders without the temporary buffer std::stable_sort takes.
    std::sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// The returned list is a copy, so children can be added or removed while a caller walks it; the
// pointers are borrowed and last only as long as their nodes.
std::vector<Node*> Node::sortedChildren() const {
    const_cast<Node*>(this)->sortChildrenIfNeeded();
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

// ----- geometry -----

// Each setter notes a visual change only when the value really changes, so a
// per-frame update that writes the same value again costs no frame.
template <class T>
static void assignChanged(T& field, const T& value) {
    if (field == value) return;
    field = value;
    noteVisualChange();
}

void Node::setPosition(Vec2 p) { assignChanged(position_, p); }
void Node::setAnchorPoint(Vec2 a) { assignChanged(anchor_, a); }
void Node::setContentSize(Size s) { assignChanged(contentSize_, s); }
void Node::setScale(float s) {
    assignChanged(scaleX_, s);
    assignChanged(scaleY_, s);
}
void Node::setScale(float sx, float sy) {
    assignChanged(scaleX_, sx);
    assignChanged(scaleY_, sy);
}
void Node::setRotation(float d) { assignChanged(rotation_, d); }

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    ++g_treeGeneration;
    noteVisualChange();
    // orderOfArrival_ stays, so a node moved from z 1 to 2 and back returns to its old place among
    // the children at 1.
    if (parent_) parent_->childrenDirty_ = true;
}

bool Node::isShown() const {
    const Node* n = this;
    while (n) {
        if (!n->visible_) return false;
        // Being visible all the way up is not enough: the root must be a Scene, so a detached tree
        // counts as not shown.
        if (!n->parent_) return dynamic_cast<const Scene*>(n) != nullptr;
        n = n->parent_;
    }
    return false;
}

Affine Node::nodeToParentTransform() const {
    // parent = T(position) * R(rotation) * S(scale) * T(-anchorInPoints)
    Vec2 ap = localAnchorPosition();
    // At 90 degrees the angle is -pi/2, so cs is 0 and sn is -1, and at scale 1 the local
    // direction (1, 0) becomes (0, -1), straight down.
    float rad = -rotation_ * kPi / 180.f; // clockwise in a y-up space
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine m;
    m.a = cs * scaleX_;
    m.b = sn * scaleX_;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    // Chosen so that the anchor lands on position_. With position (100, 50), anchor point (20,
    // 10), scale 2 and no rotation, tx is 60 and ty is 30, and the anchor's x maps to 2 * 20 + 60
    // = 100.
    m.tx = position_.x - (m.a * ap.x + m.c * ap.y);
    m.ty = position_.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor multiplies on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::boundingBox() const {
    return transformRect(Rect({0, 0}, contentSize_), nodeToParentTransform());
}

Rect Node::worldBox() const { return transformRect(Rect({0, 0}, contentSize_), nodeToWorldTransform()); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverse().apply(world); }

// ----- actions -----

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    // Borrowed by the caller: the node owns the action, and stepActions destroys it once it is
    // done or detached.
    Action* raw = action.get();
    action->start(this);
    actions_.push_back(std::move(action));
    return raw;
}

void Node::stopAllActions() {
    // Actions may be stepping right now (a CallFunc that stops its own node):
    // mark them done and detach; the step loop drops them.
    for (auto& a : actions_) a->detach();
}

std::size_t Node::numberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& a : actions_)
        if (a->target() && !a->isDone()) ++n;
    return n;
}

void Node::stepActions(float dt) {
    // Index loop: an action's callback may start new actions on this node.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A new action can make the vector reallocate, which moves the unique_ptrs but not the
        // actions, so this pointer holds through step. Actions added meanwhile are reached in the
        // same pass with the same dt.
        Action* a = actions_[i].get();
        if (!a->target() || a->isDone()) continue;
        a->step(dt);
    }
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [](const auto& a) { return !a->target() || a->isDone(); }),
                   actions_.end());
}

// ----- updates -----

void Node::scheduleUpdate(std::function<void(float)> fn) {
    // Replacing an update keeps its sequence number. After an empty fn has cleared it, the next
    // call takes a new one; a number still at 0 for want of a director is asked for again.
    if (!update_ || updateSeq_ == 0) {
        if (Director* d = currentDirector()) updateSeq_ = d->nextUpdateSequence();
    }
    update_ = fn ? std::make_shared<std::function<void(float)>>(std::move(fn)) : nullptr;
    ++g_treeGeneration;
}

// ----- input -----

void Node::addTouchListener(TouchListener l) {
    if (!hooks_) hooks_ = std::make_unique<Hooks>();
    hooks_->touch.push_back(std::move(l));
}

void Node::addMultiTouchListener(MultiTouchListener l) {
    if (!hooks_) hooks_ = std::make_unique<Hooks>();
    hooks_->multi.push_back(std::move(l));
}

void Node::addKeyListener(KeyListener l) {
    if (!hooks_) hooks_ = std::make_unique<Hooks>();
    hooks_->keys.push_back(std::move(l));
}

void Node::addKeyPressListener(KeyPressListener l) {
    if (!hooks_) hooks_ = std::make_unique<Hooks>();
    hooks_->presses.push_back(std::move(l));
}

void Node::removeAllListeners() {
    if (hooks_) {
        hooks_->touch.clear();
        hooks_->multi.clear();
        hooks_->keys.clear();
        hooks_->presses.clear();
    }
}

// ----- Layer, ColorLayer, Scene -----

Layer::Layer() { setContentSize(Engine::instance().platform().visibleSize()); }
std::unique_ptr<Layer> Layer::create() { return std::make_unique<Layer>(); }

ColorLayer::ColorLayer(Color4B c, float w, float h) : fill_(c) {
    // Width and height fall back to the visible size separately, so w = 100 with h = 0 gives a
    // full-height strip 100 wide.
    Size v = Engine::instance().platform().visibleSize();
    setContentSize({w > 0 ? w : v.width, h > 0 ? h : v.height});
    Node::setColor(c.rgb());
    Node::setOpacity(c.a);
}

std::unique_ptr<ColorLayer> ColorLayer::create(Color4B c, float w, float h) {
    return std::make_unique<ColorLayer>(c, w, h);
}

void ColorLayer::setFillColor(Color4B c) {
    fill_ = c;
    noteVisualChange();
    // The Node:: prefix is needed: the overriding setColor and setOpacity call setFillColor, so an
    // unqualified call would recurse without end.
    Node::setColor(c.rgb());
    Node::setOpacity(c.a);
}

void ColorLayer::setColor(Color3B c) { setFillColor(Color4B(c, fill_.a)); }
void ColorLayer::setOpacity(uint8_t o) { setFillColor(Color4B(fill_.rgb(), o)); }

void ColorLayer::draw(DrawContext& ctx, const Affine& world) {
    if (fill_.a == 0) return;
    ctx.backend->fillRect(Rect({0, 0}, contentSize()), ctx.view * world, painted(fill_, Paint::Fill));
}

Scene::Scene() { setContentSize(Engine::instance().platform().visibleSize()); }
std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

} // namespace engine
