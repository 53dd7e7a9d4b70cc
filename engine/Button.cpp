/*
 * Buttons hold an enabled and a pushed flag and derive their look from them; a ButtonGroup turns
 * one touch into changes of those flags. A touch that begins on a button pushes it, moves shift
 * the push to the button under the finger, and the end of the touch clears it and calls
 * activate(), which runs the callback. Callbacks may remove buttons, so the group checks that its
 * remembered button is still a child before it uses the pointer.
 */
#include "engine/Button.h"

#include <algorithm>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Look.h"
#include "engine/Sprite.h"

namespace engine {

// ----- Button -----

Button::Button() { setKindDefaults({0.5f, 0.5f}); }

// Disabling also clears the push, so a button switched off under a finger does not come back
// pushed when it is enabled again. A change is noted only if a flag really changes, but
// refreshLook() runs on each call.
void Button::setEnabled(bool on) {
    if (enabled_ != on || (!on && pushed_)) noteVisualChange();
    enabled_ = on;
    if (!on) pushed_ = false;
    refreshLook();
}

void Button::setPushed(bool on) {
    if (pushed_ != on) noteVisualChange();
    pushed_ = on;
    refreshLook();
}

void Button::activate() {
    if (!enabled_) return;
    if (callback_) {
        auto cb = callback_; // the callback may replace itself or remove the button
        cb(this);
    }
}

// ----- ImageButton -----

ImageButton::ImageButton() = default;

std::unique_ptr<ImageButton> ImageButton::create(const std::string& normal, const std::string& pushed,
                                                 const std::string& disabled, Callback cb) {
    auto b = std::make_unique<ImageButton>();
    if (!b->setNormalImage(normal)) return nullptr;
    if (!pushed.empty()) b->setPushedImage(pushed);
    if (!disabled.empty()) b->setDisabledImage(disabled);
    b->setCallback(std::move(cb));
    return b;
}

// On failure the old picture, name and size stay. On success the content size follows the new
// picture, and the files version is stored so that draw() does not load it again at once.
bool ImageButton::setNormalImage(const std::string& file) {
    auto img = loadImageFile(file);
    if (!img) return false;
    normalImg_ = std::move(img);
    normalFile_ = file;
    filesVersion_ = Engine::instance().files().version();
    noteVisualChange();
    setContentSize(imageSize(*normalImg_));
    return true;
}

bool ImageButton::setPushedImage(const std::string& file) {
    auto img = loadImageFile(file);
    if (!img) return false;
    pushedImg_ = std::move(img);
    pushedFile_ = file;
    noteVisualChange();
    return true;
}

bool ImageButton::setDisabledImage(const std::string& file) {
    auto img = loadImageFile(file);
    if (!img) return false;
    disabledImg_ = std::move(img);
    disabledFile_ = file;
    noteVisualChange();
    return true;
}

// Makes the same choice as draw(), which works on the pictures instead of the names; change both
// together.
const std::string& ImageButton::currentImage() const {
    if (!enabled_ && disabledImg_) return disabledFile_;
    if (enabled_ && pushed_ && pushedImg_) return pushedFile_;
    return normalFile_;
}

void ImageButton::refreshLook() {}

void ImageButton::draw(DrawContext& ctx, const Affine& world) {
    // Another look's pictures: the same names may find other pictures now.
    if (filesVersion_ != Engine::instance().files().version()) {
        // Stored before the loading, so a name that no longer loads is tried once per version and
        // keeps its old picture. The content size stays as it was.
        filesVersion_ = Engine::instance().files().version();
        if (!normalFile_.empty())
            if (auto i = loadImageFile(normalFile_)) normalImg_ = std::move(i);
        if (!pushedFile_.empty())
            if (auto i = loadImageFile(pushedFile_)) pushedImg_ = std::move(i);
        if (!disabledFile_.empty())
            if (auto i = loadImageFile(disabledFile_)) disabledImg_ = std::move(i);
    }
    Image* img = normalImg_.get();
    if (!enabled_ && disabledImg_) img = disabledImg_.get();
    else if (enabled_ && pushed_ && pushedImg_) img = pushedImg_.get();
    if (!img) return;
    Color4B tint = painted(Color4B(color(), opacity()), Paint::Tint);
    Affine m = ctx.view * world;
    // With a 64x64 box, an 80x80 pushed image is squeezed into 64x64.
    if (imageSize(*img) == contentSize()) ctx.backend->drawImage(*img, m, tint, false);
    else ctx.backend->drawImageRect(*img, Rect({0, 0}, contentSize()), m, tint, false);
}

// ----- TextButton -----

namespace {
float g_textButtonSize = 32;
std::string g_textButtonFont = "Arial";
} // namespace

TextButton::TextButton() = default;

void TextButton::setDefaultFontSize(float size) { g_textButtonSize = size; }

std::unique_ptr<TextButton> TextButton::create(const std::string& text, Callback cb) {
    auto b = std::make_unique<TextButton>();
    // The child list owns the label; label_ is a plain pointer to it. The box takes the text's
    // size, say 120x40, and the label is placed at its middle, (60, 20).
    b->label_ = b->addChild(Label::createWithSystemFont(text, g_textButtonFont, g_textButtonSize));
    b->setContentSize(b->label_->contentSize());
    b->label_->setPosition(b->contentSize().width / 2, b->contentSize().height / 2);
    b->setCallback(std::move(cb));
    return b;
}

void TextButton::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->contentSize());
    label_->setPosition(contentSize().width / 2, contentSize().height / 2);
}

const std::string& TextButton::string() const { return label_->string(); }
std::string TextButton::debugText() const { return label_->string(); }

void TextButton::refreshLook() {
    // Pushed: the text grows a little; disabled: it turns grey.
    label_->setScale(pushed_ && enabled_ ? 1.2f : 1.0f);
    label_->setOpacity(enabled_ ? 255 : 128);
}

// ----- ToggleButton -----

ToggleButton::ToggleButton() = default;

// No states means no button, since activate() divides by the count and refreshLook() indexes the
// list. The inner buttons are not children and have no callback; they only hold and draw the
// pictures.
std::unique_ptr<ToggleButton> ToggleButton::create(const std::vector<State>& states, Callback cb) {
    if (states.empty()) return nullptr;
    auto t = std::make_unique<ToggleButton>();
    for (const State& s : states) {
        auto b = ImageButton::create(s.normal, s.pushed, s.disabled, nullptr);
        if (!b) return nullptr;
        t->buttons_.push_back(std::move(b));
    }
    t->setCallback(std::move(cb));
    t->refreshLook();
    return t;
}

void ToggleButton::setSelectedIndex(int i) {
    if (i < 0 || i >= stateCount()) return;
    if (index_ != i) noteVisualChange();
    index_ = i;
    refreshLook();
}

void ToggleButton::activate() {
    if (!enabled_) return;
    // Wraps round: with 3 states, index 2 goes to (2 + 1) % 3 = 0.
    index_ = (index_ + 1) % stateCount();
    noteVisualChange();
    refreshLook();
    Button::activate();
}

void ToggleButton::setPushed(bool on) { Button::setPushed(on); }

// Copies the flags to the button of the current state and takes over its size. The others keep
// older flags until they become current, so a change of index_ has to be followed by this call.
void ToggleButton::refreshLook() {
    ImageButton* b = buttons_[index_].get();
    b->setEnabled(enabled_);
    b->setPushed(pushed_);
    setContentSize(b->contentSize());
}

std::string ToggleButton::debugImage() const { return buttons_[index_]->currentImage(); }

void ToggleButton::draw(DrawContext& ctx, const Affine& world) {
    ImageButton* b = buttons_[index_].get();
    // The inner button has no place in the tree, so it gets the toggle's colour and opacity here
    // and is drawn with the toggle's own transform.
    b->setColor(color());
    b->setOpacity(opacity());
    b->draw(ctx, world);
}

// ----- ButtonGroup -----

ButtonGroup::ButtonGroup() {
    Size v = Engine::instance().platform().visibleSize();
    Vec2 o = Engine::instance().platform().visibleOrigin();
    setPosition(o.x + v.width / 2, o.y + v.height / 2);
    installListener();
}

std::unique_ptr<ButtonGroup> ButtonGroup::create() { return std::make_unique<ButtonGroup>(); }

// The listener carries its own copy of swallow_, so a change of it means installing anew. All
// listeners of this node are removed first, also ones added from elsewhere.
void ButtonGroup::installListener() {
    removeAllListeners();
    TouchListener l;
    l.onBegan = [this](const Touch& t) { return onTouchBegan(t); };
    l.onMoved = [this](const Touch& t) { onTouchMoved(t); };
    l.onEnded = [this](const Touch& t) { onTouchEnded(t); };
    l.onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    l.swallow = swallow_;
    addTouchListener(std::move(l));
}

void ButtonGroup::setSwallowTouches(bool on) {
    if (on == swallow_) return;
    swallow_ = on;
    installListener();
}

namespace {
float g_minTouch = 0;
}

void Button::setMinTouchSize(float points) { g_minTouch = points > 0 ? points : 0; }
float Button::minTouchSize() { return g_minTouch; }

// With a minimum of 44, a 30x60 box moves 7 to the left and becomes 44 wide, while its height
// stays 60.
Rect Button::touchRect() const {
    Rect r = worldBox();
    if (r.size.width < g_minTouch) {
        r.origin.x -= (g_minTouch - r.size.width) / 2;
        r.size.width = g_minTouch;
    }
    if (r.size.height < g_minTouch) {
        r.origin.y -= (g_minTouch - r.size.height) / 2;
        r.size.height = g_minTouch;
    }
    return r;
}

// A touch on a drawn button goes to it (topmost first); one beside the
// drawn buttons, inside grown touch areas, to the nearest of them.
Button* ButtonGroup::buttonAt(Vec2 p) const {
    const_cast<ButtonGroup*>(this)->sortChildrenIfNeeded();
    const auto& kids = children();
    Button* nearest = nullptr;
    float best = 0;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* b = dynamic_cast<Button*>(it->get());
        if (!b || !b->isEnabled() || !b->isShown()) continue;
        Rect box = b->worldBox();
        if (box.containsPoint(p)) return b;
        if (!b->touchRect().containsPoint(p)) continue;
        float dx = p.x - box.midX(), dy = p.y - box.midY();
        float d = dx * dx + dy * dy;
        // Squared distances to the box centres are enough for comparing. On a tie the button met
        // first, the upper one, stays.
        if (!nearest || d < best) {
            nearest = b;
            best = d;
        }
    }
    return nearest;
}

// Compares addresses and never looks into b, so it can be asked about a button that may be gone.
// Only direct children count.
static bool isChildOf(const Node* parent, const Button* b) {
    for (const auto& c : parent->children())
        if (c.get() == b) return true;
    return false;
}

bool ButtonGroup::onTouchBegan(const Touch& t) {
    if (!enabled_ || tracking_ || !isShown()) return false;
    Button* b = buttonAt(t.location);
    if (!b) return false;
    selected_ = b;
    b->setPushed(true);
    tracking_ = true;
    return true;
}

void ButtonGroup::onTouchMoved(const Touch& t) {
    if (!tracking_) return;
    // The button may have left the group since the last event. One disabled meanwhile is no longer
    // found by buttonAt(), so it loses the push here.
    if (selected_ && !isChildOf(this, selected_)) selected_ = nullptr;
    Button* b = buttonAt(t.location);
    if (b == selected_) return;
    if (selected_) selected_->setPushed(false);
    selected_ = b;
    if (b) b->setPushed(true);
}

void ButtonGroup::onTouchEnded(const Touch& t) {
    (void)t;
    // The group's state is cleared before activate(), whose callback may remove the button or the
    // group; nothing of the group is touched after it.
    tracking_ = false;
    Button* b = selected_;
    selected_ = nullptr;
    if (b && isChildOf(this, b)) {
        b->setPushed(false);
        if (b->isEnabled()) b->activate();
    }
}

void ButtonGroup::onTouchCancelled(const Touch& t) {
    (void)t;
    tracking_ = false;
    if (selected_ && isChildOf(this, selected_)) selected_->setPushed(false);
    selected_ = nullptr;
}

// Three boxes 40 high with spacing 5 make 130 in all: y starts at 65 and the centres land at 45, 0
// and -45.
void ButtonGroup::alignItemsVertically(float spacing) {
    std::vector<Node*> kids = sortedChildren();
    float total = 0;
    for (Node* n : kids) total += n->contentSize().height * n->scaleY();
    total += spacing * (kids.empty() ? 0 : static_cast<float>(kids.size() - 1));
    float y = total / 2;
    for (Node* n : kids) {
        float h = n->contentSize().height * n->scaleY();
        // Centre of the box, whatever the child's anchor.
        float cy = y - h / 2;
        Vec2 a = n->anchorPoint();
        // Turns the box centre into the anchor's position: with anchor (0, 0) and width 100, x is
        // -50, so the box reaches from -50 to 50.
        n->setPosition(0 + (a.x - 0.5f) * n->contentSize().width * n->scaleX(), cy + (a.y - 0.5f) * h);
        y -= h + spacing;
    }
}

} // namespace engine
