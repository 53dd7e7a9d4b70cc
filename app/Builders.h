// One-call builders with which the screens place their sprites, labels and
// image buttons. Positions are design points; each adds the node to
// `parent` at z-order `z` and returns it (nullptr when nothing was added).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

// A sprite of `imageFile` centred on `pos`. w == 0: the image's own size;
// h == 0 only: scaled uniformly to width w; otherwise exactly w x h.
// nullptr (and nothing added) when the image cannot be loaded.
engine::Sprite* addSprite(engine::Node* parent, const std::string& imageFile, engine::Vec2 pos, float w, float h,
                          int z);

// A plain w x h rectangle (h == 0: w x w) of `colour` centred on `pos`.
engine::Sprite* addRectSprite(engine::Node* parent, engine::Color3B colour, engine::Vec2 pos, float w, float h,
                              int z);

// A one-line label in the system font "Arial" at `fontSize` points in
// `colour`: centred on `pos` / with `pos` the middle of its left edge, of its
// right edge, of its top edge.
engine::Label* addLabel(engine::Node* parent, const std::string& text, engine::Vec2 pos, engine::Color3B colour,
                        float fontSize, int z);
engine::Label* addLabelLeft(engine::Node* parent, const std::string& text, engine::Vec2 pos,
                            engine::Color3B colour, float fontSize, int z);
engine::Label* addLabelRight(engine::Node* parent, const std::string& text, engine::Vec2 pos,
                             engine::Color3B colour, float fontSize, int z);
engine::Label* addLabelTopMiddle(engine::Node* parent, const std::string& text, engine::Vec2 pos,
                                 engine::Color3B colour, float fontSize, int z);

// Diagonal lines 2 points wide, `step` points apart, over the rectangle
// (0, 0)-(size) of `parent`'s own space (rising: lower left to upper right,
// else upper left to lower right). A mark drawn so differs from its ground
// by shape as well as colour.
engine::DrawNode* addHatch(engine::Node* parent, engine::Size size, engine::Color3B colour, bool rising, float step,
                           int z);

// A frame `width` points wide just inside the rectangle (0, 0)-(size) of
// `parent`'s own space.
engine::DrawNode* addFrame(engine::Node* parent, engine::Size size, engine::Color3B colour, float width, int z);

// Sets `label` to `fontSize`, or to the largest whole size down to `minSize`
// at which its text on one line is at most `maxWidth` wide (a text too long
// for its place shrinks rather than running into its neighbours).
void fitFontToWidth(engine::Label* label, float fontSize, float maxWidth, float minSize);

// An image button (normal and pushed image) scaled to exactly w x h and
// centred on `pos`; pressing it calls onPress. The caller adds it to a
// ButtonGroup. nullptr when the normal image cannot be loaded.
std::unique_ptr<engine::ImageButton> setupCmdIcon(const std::string& normalImage, const std::string& pushedImage,
                                                  engine::Vec2 pos, float w, float h,
                                                  std::function<void()> onPress);
std::unique_ptr<engine::ImageButton> setupCmdIcon(const std::string& normalImage, const std::string& pushedImage,
                                                  engine::Vec2 pos, float w, float h,
                                                  engine::Button::Callback onPress);

// A button of the solved card (play again, next): an image button centred on
// (x, 620) at 0.65 of its image size.
std::unique_ptr<engine::ImageButton> createSolvedCardButton(const std::string& normalImage,
                                                            const std::string& pushedImage, float x,
                                                            std::function<void()> onPress);
std::unique_ptr<engine::ImageButton> createSolvedCardButton(const std::string& normalImage,
                                                            const std::string& pushedImage, float x,
                                                            engine::Button::Callback onPress);
