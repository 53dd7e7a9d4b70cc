// Labels with the shipped fonts: font choice, wrapping widths, rendering once.
#include "engine_fixture.h"
#include "engine/Backend.h"

using namespace engine;
using namespace enginetest;

// Checks which font file a label gets, how its text is measured and wrapped, and when it is drawn
// again. The layout tests build a Label, read contentSize() and lineCount(), and mostly compare
// one label with another instead of with fixed pixel sizes. The last two tests add the label to
// the fixture's scene and call renderPixels(), because render counts and pixels need a drawn
// frame.
class TextTest : public EngineTest {};

TEST_F(TextTest, FontNamesMapToTheShippedFiles) {
    struct Case {
        const char* font;
        const char* text;
        const char* file;
    } cases[] = {
        {"Arial", "Grade", "LiberationSans-Regular.ttf"},
        {"Arial Bold.ttf", "7", "Arial Bold.ttf"},
        {"Meiryo", "OK", "LiberationSans-Regular.ttf"}, // Latin text keeps the Latin face
        {"Meiryo", "はい", "ipaexg.ttf"},
        {"Arial", "毎日の問題", "ipaexg.ttf"},       // Japanese text always gets the Japanese font
        {"Arial", "café", "LiberationSans-Regular.ttf"}, // Latin-1 stays
    };
    for (const Case& c : cases) {
        std::string path = resolveFont(c.font, c.text);
        EXPECT_NE(path.find(c.file), std::string::npos) << c.font << " / " << c.text << " -> " << path;
        EXPECT_NE(path.find("content/fonts"), std::string::npos) << "the shipped copy, not the system's";
    }
}

// The height of n lines of `text`'s font: n - 1 line steps and one whole
// line from its highest ascent to its lowest descent.
static float blockHeight(const char* font, const std::string& text, float size, int n) {
    Backend* b = Engine::instance().backend();
    const std::string& path = resolveFont(font, text);
    float step = b->lineHeight(path, size);
    return std::ceil(step * static_cast<float>(n - 1) + std::max(step, b->glyphHeight(path, size)));
}

TEST_F(TextTest, WrapWidthBreaksLinesAndNewlinesAlwaysBreak) {
    auto one = Label::createWithSystemFont("Exit 'Velvane Sudoku' ?", "Meiryo", 34);
    EXPECT_EQ(one->lineCount(), 1);
    EXPECT_GT(one->contentSize().width, 200);

    auto two = Label::createWithSystemFont("can't shuffle because of no coins.\nYou can increase coins", "Meiryo", 34);
    EXPECT_EQ(two->lineCount(), 2);
    EXPECT_FLOAT_EQ(two->contentSize().height, blockHeight("Meiryo", two->string(), 34, 2));

    struct Case {
        const char* text;
        float wrap;
    } cases[] = {
        {"Thank you for playing this Puzzle so many times. Could you evaluate this App ?", 720},
        {"Thank you for playing this Puzzle so many times. Could you evaluate this App ?", 300},
        {"このパズルをたくさん遊んでくれてありがとうございます。どうか、このアプリを評価していただけないでしょうか？", 720},
        {"Averyveryverylongwordwithoutanyspacesthatmustbecutsomewhereinthemiddle", 200},
    };
    for (const Case& c : cases) {
        auto l = Label::createWithSystemFont(c.text, "Meiryo", 34);
        float single = l->contentSize().width;
        l->setMaxLineWidth(c.wrap);
        SCOPED_TRACE(c.text);
        EXPECT_GT(single, c.wrap);
        EXPECT_LE(l->contentSize().width, c.wrap);
        EXPECT_GE(l->lineCount(), 2);
        // Lines are filled: the text needs no more lines than twice its
        // width over the wrap width allows.
        EXPECT_LE(l->lineCount(), static_cast<int>(2 * single / c.wrap) + 1);
        EXPECT_FLOAT_EQ(l->contentSize().height, blockHeight("Meiryo", c.text, 34, l->lineCount()));
    }
}

// Japanese lines never start with a closing bracket or a full stop and never
// end with an opening bracket: the character before the break goes down too.
TEST_F(TextTest, JapaneseBreaksKeepStopsAndBracketsWithTheirWords) {
    struct Case {
        const char* text;
        float size, wrap;
    } cases[] = {
        {"強調された数字に「裸のペア」があります。", 36, 702},
        {"赤Xの位置に強調された数字は入りません。", 36, 702},
        {"薄緑で強調された部分に「隠れたシングル」で数字が確定する箇所があります。", 36, 702},
        {"薄緑で強調された部分に「隠れたトリプル」があります。", 36, 702},
        {"薄緑で強調された部分に「フルハウス」で数字が確定する箇所があります。\n「フルハウス」とは数独解法のひとつです。次ページから具体的に説明します。", 36, 702},
        {"コイン数が0なので自動候補を実行できません。\n動画広告をみてコインを増やすことができます。", 34, 720},
        // Each width puts the plain break right before the stop, the closing
        // bracket or right after the opening bracket.
        {"あいうえおかきくけ。こさ", 36, 9.5f * 36},
        {"あいうえおかきくけ」こさ", 36, 9.5f * 36},
        {"あいうえおかきく「けこさ", 36, 8.5f * 36},
        {"あいうえおかきくけ」。こさ", 36, 9.5f * 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = Label::createWithSystemFont(c.text, "Meiryo", c.size);
        l->setMaxLineWidth(c.wrap);
        EXPECT_LE(l->contentSize().width, c.wrap);
        std::string joined;
        for (const std::string& line : l->lines()) {
            ASSERT_FALSE(line.empty());
            for (const char* bad : {"。", "、", "」", "）", "！", "？"}) EXPECT_NE(line.rfind(bad, 0), 0u) << line;
            const std::string last = line.substr(line.size() - 3);
            EXPECT_NE(last, "「") << line;
            joined += line;
        }
        std::string whole = c.text;
        for (std::size_t nl; (nl = whole.find('\n')) != std::string::npos;) whole.erase(nl, 1);
        EXPECT_EQ(joined, whole) << "nothing lost or doubled";
    }
    // The plain break is kept where it is allowed.
    auto plain = Label::createWithSystemFont("あいうえおかきくけこさし", "Meiryo", 36);
    plain->setMaxLineWidth(9.5f * 36);
    ASSERT_EQ(plain->lineCount(), 2);
    EXPECT_EQ(plain->lines()[0], "あいうえおかきくけ");
}

TEST_F(TextTest, TheLastLineKeepsItsDescenders) {
    // A label two lines high in black on white: the descenders of the last
    // line ("gjpqy") must leave ink in the label's bottom rows, not be cut
    // off at the box.
    for (const char* font : {"Arial", "Meiryo"}) {
        scene()->removeAllChildren();
        scene()->addChild(ColorLayer::create(Color4B(255, 255, 255, 255)));
        auto* l = scene()->addChild(Label::createWithSystemFont("Agh\ngjpqy", font, 40));
        l->setAnchorPoint({0, 0});
        l->setPosition(100, 100);
        l->setColor(Color3B(0, 0, 0));
        frames(1);
        int w = 0, h = 0;
        std::vector<uint8_t> px = Engine::instance().renderPixels(&w, &h);
        int bottomRow = h - 100 - 1; // design y = 100 is the label's lower edge
        int lowestInk = -1;
        int top = bottomRow - static_cast<int>(l->contentSize().height);
        for (int y = top; y < h; ++y)
            for (int x = 100; x < 100 + static_cast<int>(l->contentSize().width); ++x)
                if (px[(static_cast<std::size_t>(y) * w + x) * 4] < 128) lowestInk = y;
        SCOPED_TRACE(font);
        ASSERT_GE(lowestInk, 0);
        // Ink reaches down into the label's last rows, and not past them.
        EXPECT_GE(lowestInk, bottomRow - 6);
        EXPECT_LE(lowestInk, bottomRow);
    }
}

TEST_F(TextTest, SizesScaleAndBoldIsWider) {
    auto a = Label::createWithSystemFont("123456789", "Arial", 32);
    auto b = Label::createWithSystemFont("123456789", "Arial", 64);
    // Narrow letters are wider in the bold face (wide ones are not).
    auto bold = Label::createWithTTF("iiii ffff tttt", "Arial Bold.ttf", 64);
    auto reg = Label::createWithSystemFont("iiii ffff tttt", "Arial", 64);
    // Doubling the font size should double the width; the tolerance of 4 leaves room for rounding
    // in the glyph widths.
    EXPECT_NEAR(b->contentSize().width, 2 * a->contentSize().width, 4);
    EXPECT_GT(bold->contentSize().width, reg->contentSize().width);
}

TEST_F(TextTest, LabelsRenderOnceAndAgainOnlyWhenTheTextChanges) {
    auto* l = scene()->addChild(Label::createWithSystemFont("0:00", "Arial", 26));
    l->setPosition(400, 700);
    Engine& e = Engine::instance();
    e.renderPixels();
    e.renderPixels();
    EXPECT_EQ(l->renderCount(), 1);
    l->setString("0:00"); // the timer writes the same text every frame
    // A colour change must not count as a text change, so the count stays at 1 after the next
    // frame.
    l->setColor(Color3B::red());
    e.renderPixels();
    EXPECT_EQ(l->renderCount(), 1);
    l->setString("0:01");
    e.renderPixels();
    EXPECT_EQ(l->renderCount(), 2);
}

TEST_F(TextTest, AlignmentPlacesShortLinesInTheBlock) {
    // The white layer makes the label's black text the only dark thing in the picture.
    scene()->addChild(ColorLayer::create({255, 255, 255, 255}));
    auto* l = scene()->addChild(Label::createWithSystemFont("WWWWWWWWWW\nW", "Arial", 40, {}, TextAlign::Right));
    l->setTextColor({0, 0, 0, 255});
    // With the anchor at the bottom left, the block spans from x = 100 to 100 plus its width, and
    // upwards from y = 600.
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 600);
    int w = 0, h = 0;
    auto px = Engine::instance().renderPixels(&w, &h);
    // The short second (lower) line sits at the right end of the block.
    float right = 100 + l->contentSize().width;
    // Scene y counts upwards while the pixel rows start at the top, hence h - 1 - y: in a picture
    // 1400 high, y = 600 reads row 799. Each pixel takes 4 bytes and only its first channel is
    // tested. The upper bounds are exclusive.
    auto darkIn = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4] < 128) return true;
        return false;
    };
    float lh = l->contentSize().height / 2;
    EXPECT_TRUE(darkIn(static_cast<int>(right - 45), static_cast<int>(right), 600, static_cast<int>(600 + lh)));
    // A left-aligned "W" would darken this stretch of the lower line.
    EXPECT_FALSE(darkIn(100, 160, 600, static_cast<int>(600 + lh)));
}

// A text changing alone lets the window redraw only that label; anything
// else changing, a label going away or many texts at once make the frame
// whole again.
TEST_F(TextTest, TextChangesAloneAreRedrawnWhereTheLabelsAre) {
    auto* clock = scene()->addChild(Label::createWithSystemFont("0:00", "Arial", 30));
    auto* other = scene()->addChild(Label::createWithSystemFont("x", "Arial", 30));
    std::vector<Label*> changed;
    takeTextChanges(&changed); // what the set-up changed

    Size before = clock->contentSize();
    clock->setString("0:01");
    clock->setString("0:02");
    ASSERT_EQ(clock->contentSize().width, before.width) << "digits of one width";
    ASSERT_TRUE(takeVisualChange());
    ASSERT_TRUE(takeTextChanges(&changed));
    EXPECT_EQ(changed, std::vector<Label*>{clock});

    clock->setString("0:03");
    other->setPosition({100, 100});
    EXPECT_FALSE(takeTextChanges(&changed));
    EXPECT_TRUE(changed.empty());

    other->setString("y");
    other->removeFromParent();
    EXPECT_FALSE(takeTextChanges(&changed)) << "a removal changes the tree";

    // A label outside any tree that changes and goes: nothing points at it.
    auto loose = Label::createWithSystemFont("0:00", "Arial", 30);
    Label* gone = loose.get();
    takeTextChanges(&changed);
    loose->setString("0:01");
    loose.reset();
    clock->setString("0:04");
    ASSERT_TRUE(takeTextChanges(&changed));
    EXPECT_EQ(changed, std::vector<Label*>{clock}) << gone;

    std::vector<Label*> many;
    for (int i = 0; i < 20; ++i) many.push_back(scene()->addChild(Label::createWithSystemFont("a", "Arial", 30)));
    takeTextChanges(&changed);
    for (Label* l : many) l->setString("b");
    EXPECT_FALSE(takeTextChanges(&changed)) << "twenty texts at once draw the whole frame";
}
