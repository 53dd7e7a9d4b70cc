// Buttons and button groups.
//
// A button reacts to touches only as a child of a ButtonGroup: the group
// follows one touch at a time, offers it to its enabled, visible buttons
// (topmost first) and tracks it like a push button - the button under the
// finger shows its pushed look; moving off shows the normal look again;
// lifting the finger over a button presses it (its callback runs). A touch
// that begins on no button is refused, so it goes on to the listeners below.
// The group swallows the touches it follows unless setSwallowTouches(false).
//
// A ButtonGroup's own position defaults to the centre of the visible area and
// its buttons are placed relative to it; screens often put it at (0, 0) and
// place buttons in screen coordinates.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class Button : public Node {
public:
    using Callback = std::function<void(Button*)>;

    Button();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isPushed() const { return pushed_; }

    // Called by the group.
    virtual void setPushed(bool on);
    virtual void activate();
    // The touch area in design space: the world box, grown about its centre
    // to the minimum touch size where it is smaller.
    virtual Rect touchRect() const;
    // The smallest touch area of every button, in design points (0: the
    // drawn box). The browser build sets 44 CSS pixels at the scale the page
    // draws at, the size a fingertip needs.
    static void setMinTouchSize(float points);
    static float minTouchSize();

    int debugEnabled() const override { return enabled_ ? 1 : 0; }
    const char* kind() const override { return "button"; }

protected:
    virtual void refreshLook() {}
    Callback callback_;
    bool enabled_ = true;
    bool pushed_ = false;
};

// A button drawn from images: normal, pushed (optional) and disabled
// (optional). Without a pushed image the normal image is shown pushed too;
// without a disabled image a disabled button shows its normal image.
// Default anchor: the centre; content size: the normal image's size.
class ImageButton : public Button {
public:
    ImageButton();
    // nullptr when the normal image cannot be loaded.
    static std::unique_ptr<ImageButton> create(const std::string& normal, const std::string& pushed,
                                               const std::string& disabled, Callback cb);
    static std::unique_ptr<ImageButton> create(const std::string& normal, const std::string& pushed, Callback cb) {
        return create(normal, pushed, "", std::move(cb));
    }
    bool setNormalImage(const std::string& file);
    bool setPushedImage(const std::string& file);
    bool setDisabledImage(const std::string& file);
    const std::string& normalImage() const { return normalFile_; }
    // The image on show now.
    const std::string& currentImage() const;

    std::string debugImage() const override { return currentImage(); }
    void draw(DrawContext&, const Affine& world) override;

protected:
    void refreshLook() override;

private:
    std::string normalFile_, pushedFile_, disabledFile_;
    std::shared_ptr<Image> normalImg_, pushedImg_, disabledImg_;
    uint64_t filesVersion_ = 0;
};

// A button that is a line of text in the default font ("Arial", default size
// 32, white). The default size applies to buttons made after it is set.
class TextButton : public Button {
public:
    TextButton();
    static std::unique_ptr<TextButton> create(const std::string& text, Callback cb);
    static void setDefaultFontSize(float size);

    Label* label() const { return label_; }
    void setString(const std::string& text);
    const std::string& string() const;

    std::string debugText() const override;

protected:
    void refreshLook() override;

private:
    Label* label_ = nullptr;
};

// A button that cycles through states; each state has its own images. A
// press moves to the next state, then calls the callback (read
// selectedIndex() there).
class ToggleButton : public Button {
public:
    struct State {
        std::string normal, pushed, disabled;
    };
    ToggleButton();
    // nullptr when an image of a state cannot be loaded.
    static std::unique_ptr<ToggleButton> create(const std::vector<State>& states, Callback cb);
    void setSelectedIndex(int i);
    int selectedIndex() const { return index_; }
    int stateCount() const { return static_cast<int>(buttons_.size()); }

    void activate() override;
    void setPushed(bool on) override;
    const char* kind() const override { return "toggle"; }
    std::string debugImage() const override;
    void draw(DrawContext&, const Affine& world) override;

protected:
    void refreshLook() override;

private:
    std::vector<std::unique_ptr<ImageButton>> buttons_;
    int index_ = 0;
};

class ButtonGroup : public Node {
public:
    ButtonGroup();
    static std::unique_ptr<ButtonGroup> create();
    // Adds a button (any Button subclass) or another node as a child.
    template <class T>
    T* addButton(std::unique_ptr<T> b, int zOrder = 0, int tag = -1) {
        return addChild(std::move(b), zOrder, tag);
    }
    // Stacks the children top to bottom centred on the group's origin, with
    // `spacing` points between neighbouring boxes.
    void alignItemsVertically(float spacing = 5);
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool on);

    // The touch handling; a subclass may extend it (call the base).
    virtual bool onTouchBegan(const Touch& t);
    virtual void onTouchMoved(const Touch& t);
    virtual void onTouchEnded(const Touch& t);
    virtual void onTouchCancelled(const Touch& t);

private:
    Button* buttonAt(Vec2 p) const;
    void installListener();
    bool enabled_ = true;
    bool swallow_ = true;
    bool tracking_ = false;
    Button* selected_ = nullptr;
};

} // namespace engine
