/*
 * Makes a node, sizes and places it, then moves it into the parent, whose addChild gives back the
 * plain pointer that is returned. The label variants differ only in the anchor they pass to one
 * shared helper. The button builders return an owning pointer instead and leave the adding to the
 * caller; their overloads for a callback without arguments wrap it and forward to the overload
 * whose callback takes the button.
 */
#include "app/Builders.h"

#include <algorithm>

using engine::Button;
using engine::Color3B;
using engine::ImageButton;
using engine::Label;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// The scale is relative to the image: a 200 x 100 picture with w = 50 and h = 0 gets 0.25 on both
// axes, while h = 50 gives 0.25 by 0.5. w is tested first, so with w == 0 the height is ignored.
Sprite* addSprite(Node* parent, const std::string& imageFile, Vec2 pos, float w, float h, int z) {
    auto sprite = Sprite::create(imageFile);
    if (!sprite || !parent) return nullptr;
    Size s = sprite->contentSize();
    // An image without width or height is left unscaled, which avoids dividing by zero.
    if (w != 0 && s.width > 0 && s.height > 0) {
        if (h == 0) sprite->setScale(w / s.width);
        else sprite->setScale(w / s.width, h / s.height);
    }
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(pos);
    return parent->addChild(std::move(sprite), z);
}

Sprite* addRectSprite(Node* parent, Color3B colour, Vec2 pos, float w, float h, int z) {
    if (!parent) return nullptr;
    auto sprite = Sprite::createSolid(Size(w, h == 0 ? w : h), colour);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(pos);
    return parent->addChild(std::move(sprite), z);
}

namespace {
// The anchor is the point of the text that lands on `pos`, so it decides where a longer text
// grows: (0, 0.5) to the right, (1, 0.5) to the left, (0.5, 1) to both sides with the text below
// `pos`.
Label* addAnchoredLabel(Node* parent, const std::string& text, Vec2 pos, Color3B colour, float fontSize, int z,
                        Vec2 anchor) {
    if (!parent) return nullptr;
    auto label = Label::createWithSystemFont(text, "Arial", fontSize);
    label->setTextColor(engine::Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(pos);
    return parent->addChild(std::move(label), z);
}

// Adapts a callback without arguments to the button signature. An empty onPress makes a press do
// nothing; without the test, calling an empty std::function would throw.
Button::Callback ignoringButton(std::function<void()> onPress) {
    return [fn = std::move(onPress)](Button*) {
        if (fn) fn();
    };
}
} // namespace

Label* addLabel(Node* parent, const std::string& text, Vec2 pos, Color3B colour, float fontSize, int z) {
    return addAnchoredLabel(parent, text, pos, colour, fontSize, z, Vec2(0.5f, 0.5f));
}

Label* addLabelLeft(Node* parent, const std::string& text, Vec2 pos, Color3B colour, float fontSize, int z) {
    return addAnchoredLabel(parent, text, pos, colour, fontSize, z, Vec2(0, 0.5f));
}

Label* addLabelRight(Node* parent, const std::string& text, Vec2 pos, Color3B colour, float fontSize, int z) {
    return addAnchoredLabel(parent, text, pos, colour, fontSize, z, Vec2(1, 0.5f));
}

Label* addLabelTopMiddle(Node* parent, const std::string& text, Vec2 pos, Color3B colour, float fontSize, int z) {
    return addAnchoredLabel(parent, text, pos, colour, fontSize, z, Vec2(0.5f, 1));
}

// Goes down one point at a time and measures after each step. From 30 with minSize 20, a text that
// first fits at 26 gets 26; one still too wide at 20 stays at 20 and overflows its place.
void fitFontToWidth(Label* label, float fontSize, float maxWidth, float minSize) {
    if (!label) return;
    // Measured on a one-line copy: the label itself may have a wrap width.
    float size = fontSize;
    auto probe = Label::createWithSystemFont(label->string(), label->fontName(), size);
    while (probe->contentSize().width > maxWidth && size > minSize) {
        size -= 1;
        probe->setFontSize(size);
    }
    label->setFontSize(size);
}

// The requested size is divided by the button's own: a 120 x 120 image asked for 60 x 90 is scaled
// 0.5 by 0.75. Unlike addSprite, 0 has no special meaning here, so both w and h must be given.
std::unique_ptr<ImageButton> setupCmdIcon(const std::string& normalImage, const std::string& pushedImage, Vec2 pos,
                                          float w, float h, Button::Callback onPress) {
    auto button = ImageButton::create(normalImage, pushedImage, std::move(onPress));
    if (!button) return nullptr;
    Size s = button->contentSize();
    if (s.width > 0 && s.height > 0) button->setScale(w / s.width, h / s.height);
    button->setPosition(pos);
    return button;
}

std::unique_ptr<ImageButton> setupCmdIcon(const std::string& normalImage, const std::string& pushedImage, Vec2 pos,
                                          float w, float h, std::function<void()> onPress) {
    // ignoringButton returns a Button::Callback, which selects the other overload; this one does
    // not call itself.
    return setupCmdIcon(normalImage, pushedImage, pos, w, h, ignoringButton(std::move(onPress)));
}

std::unique_ptr<ImageButton> createSolvedCardButton(const std::string& normalImage, const std::string& pushedImage,
                                                    float x, Button::Callback onPress) {
    auto button = ImageButton::create(normalImage, pushedImage, std::move(onPress));
    if (!button) return nullptr;
    button->setScale(0.65f);
    button->setPosition(x, 620);
    return button;
}

std::unique_ptr<ImageButton> createSolvedCardButton(const std::string& normalImage, const std::string& pushedImage,
                                                    float x, std::function<void()> onPress) {
    return createSolvedCardButton(normalImage, pushedImage, x, ignoringButton(std::move(onPress)));
}

// For 100 x 60 and step 20, k runs -90, -70 ... 50. At k = -30, x goes from 30 to min(100, 90) =
// 90, so the rising line joins (30, 0) and (90, 60). `step` must be above zero, or k never reaches
// h.
engine::DrawNode* addHatch(engine::Node* parent, engine::Size size, engine::Color3B colour, bool rising, float step,
                           int z) {
    auto d = engine::DrawNode::create();
    engine::Color4F c(engine::Color4B(colour, 255));
    const float w = size.width, h = size.height;
    // Lines y = x + k (rising) or y = h - x + k, k from -w to h, each cut to
    // the rectangle.
    for (float k = -w + step / 2; k < h; k += step) {
        float x0 = std::max(0.f, -k), x1 = std::min(w, h - k);
        if (x1 <= x0) continue;
        engine::Vec2 a(x0, x0 + k), b(x1, x1 + k);
        // Mirrors the line after it was cut, so both directions share the same clipping: (30,
        // 0)-(90, 60) becomes (30, 60)-(90, 0).
        if (!rising) {
            a.y = h - a.y;
            b.y = h - b.y;
        }
        d->drawSegment(a, b, 2, c);
    }
    return parent->addChild(std::move(d), z);
}

engine::DrawNode* addFrame(engine::Node* parent, engine::Size size, engine::Color3B colour, float width, int z) {
    auto d = engine::DrawNode::create();
    engine::Color4F c(engine::Color4B(colour, 255));
    // m moves each stroke's centre line in by half its width, so its outer edge lies on the
    // rectangle: at width 4 the left stroke is centred on x = 2 and covers 0 to 4.
    const float w = size.width, h = size.height, m = width / 2;
    // Horizontal and vertical segments square their ends, so the corners close.
    d->drawSegment({m, m}, {w - m, m}, width, c);
    d->drawSegment({m, h - m}, {w - m, h - m}, width, c);
    d->drawSegment({m, m}, {m, h - m}, width, c);
    d->drawSegment({w - m, m}, {w - m, h - m}, width, c);
    return parent->addChild(std::move(d), z);
}
