// Geometry of the tree, actions, the scroll view and the text box.
#include <cmath>

#include "engine_fixture.h"

using namespace engine;
using namespace enginetest;

// Builds small node trees in the running scene, steps them frame by frame and checks where things
// end up: boxes, drawing order, action results, scroll offsets, edited text, label runs, pixels
// and particle counts. Input goes through the director's queue and takes effect when a frame is
// run, so a test queues touches, text or keys, calls frames() and only then looks. Nodes belong to
// the tree they were added to; the tests keep the plain pointers that addChild returns. A frame
// counts as 1/60 s, which is how durations turn into frame counts.
class NodesTest : public EngineTest {};

TEST_F(NodesTest, AnchorScaleAndParentGiveTheWorldBox) {
    auto* parent = scene()->addChild(Node::create());
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto* s = parent->addChild(Sprite::create("red96.png"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), Size(96, 96));
    s->setPosition(50, 50); // centre anchor
    Rect w = s->worldBox();
    // The centre anchor puts the sprite's lower left corner at 50 - 48 = 2 in the parent, which
    // the parent's scale doubles to 4 before its own position is added: x = 104, y = 204.
    EXPECT_FLOAT_EQ(w.minX(), 100 + 2 * (50 - 48));
    EXPECT_FLOAT_EQ(w.minY(), 200 + 2 * (50 - 48));
    EXPECT_FLOAT_EQ(w.size.width, 192);
    s->setAnchorPoint({0, 0});
    // With the anchor in the corner the position itself is the left edge: 100 + 2 * 50 = 200.
    EXPECT_FLOAT_EQ(s->worldBox().minX(), 200);
    // A quarter turn clockwise about the anchor keeps the box size.
    s->setAnchorPoint({0.5f, 0.5f});
    s->setRotation(90);
    Rect r = s->worldBox();
    EXPECT_NEAR(r.size.width, 192, 1e-3);
    EXPECT_NEAR(r.midX(), 200, 1e-3);
    Vec2 corner = s->convertToWorldSpace({96, 48}); // right middle of the image goes to the bottom
    // The anchor is at (200, 300) in the world. The corner lies 48 to its right, 96 after the
    // parent's scale, and the clockwise turn swings that straight down to (200, 204).
    EXPECT_NEAR(corner.x, 200, 1e-3);
    EXPECT_NEAR(corner.y, 300 - 96, 1e-3);
    EXPECT_NEAR(s->convertToNodeSpace(corner).x, 96, 1e-3);
}

TEST_F(NodesTest, ZOrderThenInsertionDecidesDrawingOrder) {
    std::vector<std::string> names;
    auto add = [&](const char* n, int z) { scene()->addChild(Node::create(), z)->setName(n); };
    add("a", 2);
    add("b", -1);
    add("c", 2);
    add("d", 0);
    // Changing the order after insertion must sort again: d went in at 0 and has to move from
    // second place to last.
    scene()->childByName("d")->setLocalZOrder(5);
    Engine::instance().forEachShownNode([&](Node* n, const Rect&) {
        if (!n->name().empty()) names.push_back(n->name());
    });
    // a and c share the order 2, so a, added first, is drawn first.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST_F(NodesTest, ActionsEndOnTheirTargetsAndSequencesCallAtTheEnd) {
    auto* n = scene()->addChild(Node::create());
    n->setPosition(0, 0);
    int called = 0;
    n->runAction(Sequence::create(MoveTo::create(0.5f, {300, 150}), CallFunc::create([&] { ++called; })));
    n->runAction(ScaleTo::create(0.25f, 2));
    // 15 frames are 0.25 s: the scaling is just over while the move, twice as long, is half way at
    // x = 150. The two actions run side by side on one node.
    frames(15);
    EXPECT_FLOAT_EQ(n->scale(), 2);
    EXPECT_EQ(called, 0);
    EXPECT_NEAR(n->position().x, 150, 0.5);
    frames(15);
    // Exact, not near: the last step of a timed action has to land on its target, whatever the
    // frame times add up to.
    EXPECT_EQ(n->position(), Vec2(300, 150));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);

    n->runAction(MoveBy::create(1, {100, 0}));
    frames(30);
    n->stopAllActions();
    frames(30);
    // Half of the 100 points from x = 300; the 30 frames after the stop must add nothing.
    EXPECT_NEAR(n->position().x, 350, 0.5) << "stopped half way";

    // A call-back that stops its own node's actions.
    n->runAction(Sequence::create(CallFunc::create([&] { n->stopAllActions(); }), MoveBy::create(1, {1000, 0})));
    // Ten frames of that move would carry the node about 167 points, so an unchanged x shows that
    // the sequence did not go on to its next action after being stopped from inside.
    frames(10);
    EXPECT_NEAR(n->position().x, 350, 0.5);
}

// A view 800 wide over content 8000 wide: ten pages, with 7200 points to travel. The container's x
// runs from 0 to -7200, and one page is 100 / 9 percent.
class ScrollTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sv = scene()->addChild(ScrollView::create({800, 1200}));
        sv->setPosition(0, 100);
        sv->setDirection(ScrollView::Direction::Horizontal);
        sv->setInnerContainerSize({8000, 1200});
    }
    // Leaves the finger down, so that a test can look at the view in mid-drag; the caller queues
    // the touch up. Each move gets a frame of its own, and the last one lands on toX: 600 to 400
    // in 10 steps moves 20 points a frame.
    void drag(float fromX, float toX, int steps) {
        dir().queueTouchDown(0, {fromX, 700});
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            dir().queueTouchMove(0, {fromX + (toX - fromX) * i / steps, 700});
            frames(1);
        }
    }
    ScrollView* sv = nullptr;
};

TEST_F(ScrollTest, PercentFollowsTheContainerAndTimedScrollsArrive) {
    EXPECT_FLOAT_EQ(sv->scrolledPercentHorizontal(), 0);
    // 22.22 percent of the 7200 points is 1600, two pages of 800.
    sv->scrollToPercentHorizontal(100.f / 9 * 2, 0.3f); // two pages
    frames(1);
    EXPECT_TRUE(sv->isAutoScrolling());
    frames(18);
    EXPECT_FALSE(sv->isAutoScrolling());
    EXPECT_NEAR(sv->scrolledPercentHorizontal(), 22.2222, 1e-3);
    EXPECT_NEAR(sv->innerContainer()->position().x, -1600, 1e-2);
    sv->jumpToPercentHorizontal(100);
    EXPECT_FLOAT_EQ(sv->innerContainer()->position().x, -7200);
    sv->scrollToPercentHorizontal(150, 0); // out of range: clamped
    EXPECT_FLOAT_EQ(sv->scrolledPercentHorizontal(), 100);
}

TEST_F(ScrollTest, DraggingMovesTheContentAndABouncePullSpringsBack) {
    drag(600, 400, 10);
    EXPECT_TRUE(sv->isDragging());
    EXPECT_NEAR(sv->innerContainer()->position().x, -200, 1e-3);
    // Lifted straight after the last move, while the drag still has speed; this is what makes the
    // throw.
    dir().queueTouchUp(0, {400, 700});
    frames(1);
    EXPECT_FALSE(sv->isDragging());
    EXPECT_TRUE(sv->isAutoScrolling()) << "a thrown list glides on";
    frames(120);
    EXPECT_FALSE(sv->isAutoScrolling());
    // The glide goes on in the direction of the drag, so it ends further left than the finger left
    // it.
    EXPECT_LT(sv->innerContainer()->position().x, -200);

    sv->jumpToPercentHorizontal(0);
    sv->setBounceEnabled(true);
    drag(100, 300, 10); // pull right, past the start
    EXPECT_LT(sv->scrolledPercentHorizontal(), 0);
    EXPECT_NEAR(sv->innerContainer()->position().x, 100, 1e-3) << "half the pull past the edge";
    frames(10); // the finger rests before lifting: no throw
    dir().queueTouchUp(0, {300, 700});
    frames(1);
    EXPECT_TRUE(sv->isAutoScrolling());
    frames(30);
    EXPECT_FALSE(sv->isAutoScrolling());
    EXPECT_FLOAT_EQ(sv->scrolledPercentHorizontal(), 0);

    sv->setBounceEnabled(false);
    drag(100, 300, 10);
    EXPECT_FLOAT_EQ(sv->scrolledPercentHorizontal(), 0) << "without bounce the start is a wall";
    // Ends the touch that drag() left down.
    dir().queueTouchUp(0, {300, 700});
    frames(1);
}

TEST_F(ScrollTest, ContentOutsideTheViewIsNotShown) {
    auto* far = sv->innerContainer()->addChild(Label::createWithSystemFont("page three", "Arial", 26));
    // Content x = 2000 is on the third page (1600 to 2400) and 400 on the first, so each scroll
    // position shows just one of the two labels.
    far->setPosition(2000, 600);
    auto* near = sv->innerContainer()->addChild(Label::createWithSystemFont("page one", "Arial", 26));
    near->setPosition(400, 600);
    Engine& e = Engine::instance();
    EXPECT_EQ(e.findLabel("page one"), near);
    EXPECT_EQ(e.findLabel("page three"), nullptr);
    sv->jumpToPercentHorizontal(100.f / 9 * 2);
    EXPECT_EQ(e.findLabel("page three"), far);
    EXPECT_EQ(e.findLabel("page one"), nullptr);
}

TEST_F(NodesTest, TextBoxEditsOneLineAndReportsTheReturn) {
    auto* tb = scene()->addChild(TextBox::create({400, 60}, "btn_normal.png"));
    ASSERT_NE(tb, nullptr);
    tb->setPosition(400, 700);
    tb->setFont("Arial", 32);
    tb->setMaxLength(5);
    std::string returned;
    tb->setOnReturn([&](TextBox* t) { returned = t->text(); });
    tap({400, 700});
    ASSERT_TRUE(tb->isEditing());
    dir().queueTextInput("ab");
    // Two characters and four more make six, over the limit of five. The piece is dropped whole,
    // not cut to fit, or the result would hold a "c" and "d" too many.
    dir().queueTextInput("cdef"); // would pass the limit: ignored
    dir().queueTextInput("あ");
    // Takes away the whole kana, which is three bytes in UTF-8, not its last byte.
    dir().queueBackspace();
    dir().queueTextInput("c");
    dir().queueReturn();
    frames(1);
    EXPECT_FALSE(tb->isEditing());
    EXPECT_EQ(returned, "abc");
    // A tap elsewhere ends editing without a return.
    returned.clear();
    // The text is still "abc", so a call of the return handler would fill the cleared string.
    tap({400, 700});
    tap({100, 100});
    EXPECT_FALSE(tb->isEditing());
    EXPECT_EQ(returned, "");
}

// A name longer than the box never runs out of it: while typing its end shows
// beside the caret, afterwards its start with "..."; the text itself is whole.
TEST_F(NodesTest, TextBoxKeepsLongTextInsideAndShowsACaretWhileEditing) {
    auto* tb = scene()->addChild(TextBox::create({266.7f, 72}, "btn_normal.png"));
    ASSERT_NE(tb, nullptr);
    tb->setPosition(266.7f, 200);
    tb->setFont("Arial", 32);
    tb->setText("human");
    EXPECT_FALSE(tb->caret()->isVisible());
    tap({266.7f, 200});
    ASSERT_TRUE(tb->isEditing());
    EXPECT_TRUE(tb->caret()->isVisible());
    EXPECT_EQ(tb->shownLabel()->string(), "human");
    // Ends in kana so that the visible end holds characters of several bytes.
    const std::string tail = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefあい";
    dir().queueTextInput(tail);
    frames(1);
    const std::string whole = "human" + tail;
    EXPECT_EQ(tb->text(), whole);
    auto inside = [&](const Node* n) {
        const Rect box = tb->worldBox(), r = n->worldBox();
        EXPECT_GE(r.minX(), box.minX());
        EXPECT_LE(r.maxX(), box.maxX());
    };
    const std::string shownWhileEditing = tb->shownLabel()->string();
    EXPECT_LT(shownWhileEditing.size(), whole.size());
    // Compares the last bytes of the whole text, as many as are shown, with the shown string: it
    // must be a true ending of the text.
    EXPECT_EQ(whole.compare(whole.size() - shownWhileEditing.size(), std::string::npos, shownWhileEditing), 0)
        << shownWhileEditing << ": the end, where typing goes on";
    inside(tb->shownLabel());
    inside(tb->caret());
    EXPECT_GE(tb->caret()->worldBox().minX(), tb->shownLabel()->worldBox().maxX());
    dir().queueReturn();
    frames(1);
    EXPECT_FALSE(tb->caret()->isVisible());
    const std::string shown = tb->shownLabel()->string();
    // Stops the test here if it fails, since the size minus 3 below would wrap round for a shorter
    // string.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // What stands before the dots must be the start of the text, byte for byte.
    EXPECT_EQ(whole.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << shown;
    inside(tb->shownLabel());
    EXPECT_EQ(tb->text(), whole);
}

// The name box takes one line of real letters, typed or pasted: a piece with
// a control character or a byte that is no UTF-8 is refused whole and leaves
// the text as it was; Japanese and emoji stay; 64 characters fit, no more.
TEST_F(NodesTest, TextBoxTakesOneLineOfRealLetters) {
    auto* tb = scene()->addChild(TextBox::create({266.7f, 72}, "btn_normal.png"));
    ASSERT_NE(tb, nullptr);
    tb->setPosition(266.7f, 200);
    tb->setFont("Arial", 32);
    tap({266.7f, 200});
    ASSERT_TRUE(tb->isEditing());
    struct Case {
        const char* why;
        std::string piece;
        bool kept;
    } cases[] = {
        {"a line break", "a\nb", false},   {"a carriage return", "a\rb", false}, {"a tab", "\t", false},
        {"BEL", "\a", false},              {"ESC", "\x1b[31m", false},         {"DEL", "\x7f", false},
        {"C1 NEL", "\xc2\x85", false},      {"0xFF", "\xff", false},            {"a cut sequence", "\xe5\xb1", false},
        {"an overlong slash", "\xc0\xaf", false}, {"a surrogate", "\xed\xa0\x80", false},
        {"Japanese with a space", "山田 太郎", true}, {"an emoji", "🐱", true},  {"Latin-1", "é", true},
    };
    std::string want;
    // The box is not emptied between cases, so a refused piece is also checked against the text
    // gathered so far, and a kept one goes in twice, typed and then pasted.
    for (const Case& c : cases) {
        for (bool paste : {false, true}) {
            SCOPED_TRACE(std::string(c.why) + (paste ? ", pasted" : ", typed"));
            if (paste) {
                Engine::instance().platform().setClipboardText(c.piece);
                KeyPress k;
                ASSERT_TRUE(parseKeyName("ctrl+v", &k));
                dir().queueKeyPress(k);
            } else {
                dir().queueTextInput(c.piece);
            }
            frames(1);
            if (c.kept) want += c.piece;
            EXPECT_EQ(tb->text(), want);
            // At most one rather than exactly one: the box is still empty through the refused
            // cases that come first.
            EXPECT_LE(tb->shownLabel()->lineCount(), 1);
        }
    }
    // 64 characters of any width, one at a time; the 65th is refused.
    tb->setText("");
    // Alternates characters of four and three bytes; the 64 that fit take 224 bytes, so a limit
    // counted in bytes would show.
    for (int i = 0; i < 65; ++i) dir().queueTextInput(i % 2 ? "猫" : "🐱");
    frames(1);
    EXPECT_EQ(utf8Characters(tb->text()).size(), 64u);
    EXPECT_LE(tb->shownLabel()->worldBox().maxX(), tb->worldBox().maxX()) << "the end shows inside the box";
}

// A line mixing the scripts draws its Latin letters as a Latin text would be
// drawn, the rest in the Japanese face, the runs side by side.
TEST_F(NodesTest, MixedLabelDrawsLatinLettersInTheLatinFace) {
    // The expected runs also fix where a space goes: it stays with the run before it, as in "Taro
    // " and "山田 ". An accented é counts as Latin, and an empty text has no runs.
    struct Case {
        std::string text;
        std::vector<std::string> runs;
    } cases[] = {
        {"【Top Scene】", {"【", "Top Scene", "】"}},
        {"Taro 山田 x", {"Taro ", "山田 ", "x"}},
        {"Café 🐱", {"Café ", "🐱"}},
        {"human", {"human"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* l = scene()->addChild(MixedLabel::create(c.text, "Arial", 30));
        EXPECT_EQ(l->string(), c.text);
        ASSERT_EQ(l->runs().size(), c.runs.size());
        // Sums the widths so far: each run must begin where the one before it ended, and the total
        // must be the label's own width.
        float x = 0;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const Label* run = l->runs()[i];
            EXPECT_EQ(run->string(), c.runs[i]);
            auto alone = Label::createWithSystemFont(c.runs[i], "Arial", 30);
            EXPECT_FLOAT_EQ(run->contentSize().width, alone->contentSize().width) << "drawn as it would be alone";
            EXPECT_FLOAT_EQ(run->position().x, x);
            x += run->contentSize().width;
        }
        EXPECT_FLOAT_EQ(l->contentSize().width, x);
    }
    // The Latin words are narrower in their own face than in the Japanese one
    // a plain label of the whole title uses.
    auto whole = Label::createWithSystemFont("【Top Scene】", "Arial", 30);
    auto mixed = MixedLabel::create("【Top Scene】", "Arial", 30);
    EXPECT_LT(mixed->contentSize().width, whole->contentSize().width);
}

TEST_F(NodesTest, DrawNodeLinesLandOnTheirPixels) {
    scene()->addChild(ColorLayer::create({255, 255, 255, 255}));
    auto* d = scene()->addChild(DrawNode::create());
    d->drawSegment({10, 490}, {790, 490}, 3, Color4F(0, 0, 0, 1));
    d->drawSegment({100, 100}, {100, 300}, 1, Color4F(1, 0, 0, 1));
    int w = 0, h = 0;
    auto px = Engine::instance().renderPixels(&w, &h);
    auto at = [&](int x, int y) {
        // Design y grows upwards and the rows run downwards, so y is counted from the last row;
        // each pixel takes four bytes, of which the fourth is left out.
        const uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return Color3B(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(400, 490), Color3B(0, 0, 0));
    // Just beyond the line's edge: 4 above a line drawn with 3, and below, 2 beside one drawn with
    // 1, the page must be untouched.
    EXPECT_EQ(at(400, 494), Color3B(255, 255, 255));
    EXPECT_EQ(at(100, 200), Color3B(255, 0, 0));
    EXPECT_EQ(at(102, 200), Color3B(255, 255, 255));
}

TEST_F(NodesTest, FlowerParticlesEmitAndStayNearTheEmitter) {
    auto* p = scene()->addChild(ParticleFlower::create("red96.png", 60));
    ASSERT_NE(p, nullptr);
    p->setPosition(400, 700);
    EXPECT_EQ(p->liveParticles(), 0);
    frames(60);
    EXPECT_GT(p->liveParticles(), 40);
    frames(600);
    // Eleven seconds in, well within the effect's 60, the count has to have levelled off between
    // these bounds, not go on growing.
    EXPECT_LE(p->liveParticles(), 250);
    EXPECT_GT(p->liveParticles(), 150);
}

// The effect runs for its time and then is still: no petal left, nothing
// drawn and no frame asked for, so a window showing it goes back to idle.
TEST_F(NodesTest, FlowerParticlesEndWhenTheirTimeIsOver) {
    auto* p = scene()->addChild(ParticleFlower::create("red96.png", 3));
    ASSERT_NE(p, nullptr);
    dir().setDrawEachFrame(true);
    // With both switches on, framesDrawn() goes up only for frames that something asked for, which
    // the last check relies on.
    dir().setDrawOnlyOnChange(true);
    frames(150); // 2.5 s: emitting has stopped, the last petals fade
    EXPECT_GT(p->liveParticles(), 0);
    EXPECT_FALSE(p->finished());
    frames(31); // 3 s and one frame
    EXPECT_EQ(p->liveParticles(), 0);
    EXPECT_TRUE(p->finished());
    // Taken once the effect is over, so the two seconds that follow must not add a single drawn
    // frame.
    uint64_t drawn = dir().framesDrawn();
    frames(120);
    EXPECT_EQ(dir().framesDrawn(), drawn) << "a finished effect still asks for frames";
    dir().setDrawOnlyOnChange(false);
    dir().setDrawEachFrame(false);
}
