// The message box and the confirmation layer: sizes, button places, result
// values and the Back key.
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "engine/Director.h"
#include "screen_harness.h"
#include "ui/CMessageBox.h"

using namespace playtest;
using namespace engine;

namespace {

// Shows one message box in the running scene and collects, in order, the values its close callback
// reports. The callback captures this, so a Box must stay where it was built and must outlive any
// input that can reach its box.
struct Box {
    Harness& h;
    CMessageBox* box = nullptr;
    std::vector<int> answers;
    Box(Harness& hh, const std::string& msg, int type) : h(hh) {
        auto b = CMessageBox::createWithMessage("Puzzora Sudoku", msg, type);
        b->closeCallback = [this](int v) { answers.push_back(v); };
        // The scene takes ownership here, so only the returned raw pointer is kept; it is valid
        // until the box is removed from its parent.
        box = director().runningScene()->addChild(std::move(b), 27);
        h.frame();
    }
    Node* button(const std::string& word) { return box->findByName("button:" + word); }
};

}  // namespace

TEST(Dialogs, CardFollowsTheMessageAndWrapsWideOnes) {
    Harness h;
    Box shortBox(h, "There are no mistakes.", CMessageBox::kOK);
    float w = shortBox.box->messageLabel->contentSize().width;
    float lh = shortBox.box->messageLabel->contentSize().height;
    EXPECT_FLOAT_EQ(shortBox.box->cardSize().width, w + 160);
    EXPECT_FLOAT_EQ(shortBox.box->cardSize().height, lh + 250);
    // The card is centred on a screen 1400 high and the buttons sit 60 above its lower edge: a
    // label 50 high gives a card of 300, an edge at 550 and buttonY 610.
    EXPECT_FLOAT_EQ(shortBox.box->buttonY, (1400 - (lh + 250)) / 2 + 60);

    // The space is the break point between the two runs of W. At the 800 cap the label keeps 720,
    // a margin of 80 instead of the 160 around a short message.
    Box wide(h, std::string(60, 'W') + " " + std::string(20, 'W'), CMessageBox::kOK);
    EXPECT_FLOAT_EQ(wide.box->cardSize().width, 800);
    EXPECT_FLOAT_EQ(wide.box->messageLabel->maxLineWidth(), 720);
    EXPECT_GT(wide.box->messageLabel->lineCount(), 1);
}

TEST(Dialogs, ButtonsValuesAndBackKey) {
    Harness h;
    struct Case {
        int type;
        std::vector<std::pair<const char*, float>> buttons;  // word, x as a fraction of the width
        std::vector<int> values;
    } cases[] = {{CMessageBox::kOK, {{"OK", 0.5f}}, {3}},
                 {CMessageBox::kYesNo, {{"Yes", 0.33f}, {"No", 0.67f}}, {1, 0}},
                 {CMessageBox::kYesNoAfter, {{"Yes", 0.25f}, {"No", 0.5f}, {"After", 0.75f}}, {1, 0, 2}},
                 {7, {{"OK", 0.5f}}, {3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Box b(h, "x", c.type);  // a narrow card: type 5 buttons still sit at their screen fractions
        for (size_t k = 0; k < c.buttons.size(); ++k) {
            Node* n = b.button(c.buttons[k].first);
            ASSERT_NE(n, nullptr);
            EXPECT_NEAR(n->worldPosition().x, c.buttons[k].second * 800, 0.01);
            EXPECT_NEAR(n->worldBox().size.width, 160, 0.01);
            EXPECT_NEAR(n->worldBox().size.height, 60, 0.01);
            h.tap(n->worldPosition());
        }
        EXPECT_EQ(b.answers, c.values);
        // Taps leave the box in place, so the list is emptied to let the next check see the Back
        // key's answer alone.
        b.answers.clear();
        h.key(Key::Back);
        EXPECT_EQ(b.answers, std::vector<int>{0});  // also on an OK box
        // The callback points into b, which dies at the end of this pass, so the box has to leave
        // the scene first.
        b.box->removeFromParent();
        h.frame();
    }
}

TEST(Dialogs, ConfirmationLayer) {
    Harness h;
    auto c = ConfirmLayer::create();
    std::vector<int> answers;
    c->closeCallback = [&](int v) { answers.push_back(v); };
    ConfirmLayer* layer = director().runningScene()->addChild(std::move(c), 30);
    h.frame();
    EXPECT_EQ(layer->messageLabel->string(), "Are You Sure ?");  // "langJpn" never set: English
    Vec2 titlePos = layer->titleLabel->position();
    layer->setTitle("Clear all statistics");
    EXPECT_EQ(layer->titleLabel->position(), titlePos);
    // The square is centred on the 800 by 1400 screen: oy is 380, so the taps land at (240, 508)
    // and (560, 508).
    float side = 640, ox = 80, oy = (1400 - side) / 2;
    h.tap(Vec2(ox + 0.25f * side, oy + 0.2f * side));
    h.tap(Vec2(ox + 0.75f * side, oy + 0.2f * side));
    h.key(Key::Back);  // ignored
    EXPECT_EQ(answers, (std::vector<int>{1, 2}));
    layer->removeFromParent();
    // The language is set before the next layers are created, since their texts are checked
    // straight after creation, without a scene or a frame.
    keys::langJpn.set(1);
    auto ja = ConfirmLayer::create();
    EXPECT_EQ(ja->messageLabel->string(), "後悔しませんか？");
    auto box = CMessageBox::createWithMessage("Puzzora Sudoku", "x", CMessageBox::kYesNoAfter);
    EXPECT_NE(box->findByName("button:はい"), nullptr);
    EXPECT_NE(box->findByName("button:後で"), nullptr);
}
