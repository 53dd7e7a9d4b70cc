// Pictures and letters got ready ahead of use by the backend's worker thread:
// what it prepares draws exactly as what the main thread prepares on demand,
// and a file it cannot read fails as it always did. The worker's counts show
// that it, and not the main thread, did the work.
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_ttf.h>

#include "engine/Backend.h"
#include "engine_fixture.h"

namespace enginetest {

using namespace engine;

class PreloadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/velvane-preload-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        Files& f = Engine::instance().files();
        savedPaths_ = f.searchPaths();
        f.setSearchPaths({dir_, "fonts"});
        // The worker starts once a frame has been drawn.
        Engine::instance().renderPixels();
        last_ = Engine::instance().backend()->waitPreloaded();
    }
    void TearDown() override {
        Engine::instance().files().setSearchPaths(savedPaths_);
        for (const std::string& n : written_) std::remove((dir_ + "/" + n).c_str());
        rmdir(dir_.c_str());
        EngineTest::TearDown();
    }
    void copyPicture(const std::string& from, const std::string& name) {
        std::ifstream in(std::string(VELVANE_CONTENT_DIR) + "/images/" + from, std::ios::binary);
        std::ofstream out(dir_ + "/" + name, std::ios::binary);
        out << in.rdbuf();
        written_.push_back(name);
    }
    void copyScreenshot(const std::string& from, const std::string& name) {
        std::ifstream in(std::string(VELVANE_CONTENT_DIR) + "/screen/" + from, std::ios::binary);
        std::ofstream out(dir_ + "/" + name, std::ios::binary);
        out << in.rdbuf();
        written_.push_back(name);
    }
    void linkFont(const std::string& from, const std::string& name) {
        ASSERT_EQ(symlink((std::string(VELVANE_CONTENT_DIR) + "/fonts/" + from).c_str(), (dir_ + "/" + name).c_str()), 0);
        written_.push_back(name);
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
        written_.push_back(name);
    }
    // Waits until the worker has done all that was queued; what it did
    // since the last call.
    Backend::PreloadCounts workerDone() {
        Backend::PreloadCounts now = Engine::instance().backend()->waitPreloaded();
        Backend::PreloadCounts since{now.decoded - last_.decoded, now.taken - last_.taken, now.steps - last_.steps};
        last_ = now;
        return since;
    }

    Backend::PreloadCounts last_;

    std::string dir_;
    std::vector<std::string> savedPaths_, written_;
};

// The RGB of a w x h block of the frame whose lower left corner is at design (x, y).
std::vector<uint8_t> block(const std::vector<uint8_t>& px, int frameW, int frameH, int x, int y, int w, int h) {
    std::vector<uint8_t> out;
    for (int row = frameH - y - h; row < frameH - y; ++row)
        for (int col = x; col < x + w; ++col)
            for (int c = 0; c < 3; ++c) out.push_back(px[(static_cast<std::size_t>(row) * frameW + col) * 4 + c]);
    return out;
}

TEST_F(PreloadTest, PicturesDecodedAheadDrawAsPicturesDecodedOnDemand) {
    // A picture with transparent parts over red: a wrong "every pixel
    // opaque" answer from the worker would show its transparent pixels.
    copyPicture("lock_black.png", "ahead.png");
    preloadImages();
    EXPECT_EQ(workerDone().decoded, 1);
    copyPicture("lock_black.png", "on-demand.png"); // after the listing: not preloaded
    scene()->addChild(ColorLayer::create(Color4B(255, 0, 0, 255)));
    Sprite* sprites[4] = {};
    const char* names[2] = {"ahead.png", "on-demand.png"};
    for (int i = 0; i < 4; ++i) {
        auto s = Sprite::create(names[i % 2]);
        ASSERT_NE(s, nullptr) << names[i % 2];
        s->setAnchorPoint({0, 0});
        s->setPosition(100 + 300 * (i % 2), 200 + 500 * (i / 2));
        // The second row drawn at 1.5 times: the resized copy's path.
        if (i >= 2) s->setScale(1.5f);
        sprites[i] = scene()->addChild(std::move(s));
    }
    EXPECT_EQ(workerDone().taken, 1) << "the picture decoded ahead was not the one drawn";
    int w = 0, h = 0;
    std::vector<uint8_t> px = Engine::instance().renderPixels(&w, &h);
    for (int r = 0; r < 2; ++r) {
        Sprite* a = sprites[2 * r];
        int bw = static_cast<int>(a->contentSize().width * a->scale()), bh = static_cast<int>(a->contentSize().height * a->scale());
        ASSERT_GT(bw, 0);
        auto ahead = block(px, w, h, 100, 200 + 500 * r, bw, bh);
        auto onDemand = block(px, w, h, 400, 200 + 500 * r, bw, bh);
        EXPECT_EQ(ahead, onDemand) << "row " << r;
        // Both the picture's ink and the red behind it show.
        int red = 0, dark = 0;
        for (std::size_t i = 0; i < ahead.size(); i += 3) {
            red += ahead[i] == 255 && ahead[i + 1] == 0 ? 1 : 0;
            dark += ahead[i] < 64 ? 1 : 0;
        }
        EXPECT_GT(red, 0) << "row " << r;
        EXPECT_GT(dark, 0) << "row " << r;
    }
}

TEST_F(PreloadTest, AFileThatIsNoPictureStillFailsToLoad) {
    writeFile("broken.png", "not a picture at all");
    preloadImages();
    EXPECT_EQ(workerDone().decoded, 1);
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_EQ(workerDone().taken, 1) << "the worker's failed decode was not the answer";
    EXPECT_EQ(Sprite::create("broken.png"), nullptr) << "a failure is not kept as a picture";
}

TEST_F(PreloadTest, LettersPreparedWhileLabelsDrawMatchLettersPreparedOnDemand) {
    // Labels measured and drawn while the worker renders the same font's
    // glyphs (both hold the font lock), then again once it has finished.
    const std::string text = "Pack Questions 12/100 ave: 3:45";
    std::string latin;
    for (char c = ' '; c <= '~'; ++c) latin += c;
    preloadText("Arial", 41, latin);
    preloadText("Arial", 43, latin);
    auto render = [&](float size) {
        scene()->removeAllChildren();
        scene()->addChild(ColorLayer::create(Color4B(255, 255, 255, 255)));
        auto* l = scene()->addChild(Label::createWithSystemFont(text, "Arial", size));
        l->setAnchorPoint({0, 0});
        l->setPosition(20, 600);
        l->setColor(Color3B(0, 0, 0));
        int w = 0, h = 0;
        std::vector<uint8_t> px = Engine::instance().renderPixels(&w, &h);
        return block(px, w, h, 20, 600, static_cast<int>(l->contentSize().width), static_cast<int>(l->contentSize().height));
    };
    auto during41 = render(41), during43 = render(43);
    // 95 letters in pieces of eight, at two sizes.
    EXPECT_EQ(workerDone().steps, 2 * 12);
    EXPECT_EQ(render(41), during41);
    EXPECT_EQ(render(43), during43);
    EXPECT_NE(during41, during43);
}

TEST_F(PreloadTest, FontFilesReadFromMemoryOpenOnlyWhenTheyAreFonts) {
    Backend* b = Engine::instance().backend();
    writeFile("bogus.ttf", "not a font at all");
    writeFile("empty.ttf", "");
    EXPECT_FALSE(b->fontUsable(dir_ + "/bogus.ttf"));
    EXPECT_FALSE(b->fontUsable(dir_ + "/empty.ttf"));
    EXPECT_FALSE(b->fontUsable(dir_ + "/missing.ttf"));
    // The Japanese font, mapped once for all its sizes, draws at two sizes.
    for (float size : {30.f, 36.f}) {
        scene()->removeAllChildren();
        scene()->addChild(ColorLayer::create(Color4B(255, 255, 255, 255)));
        auto* l = scene()->addChild(Label::createWithSystemFont("上級パック", "Arial", size));
        l->setAnchorPoint({0, 0});
        l->setPosition(20, 600);
        l->setColor(Color3B(0, 0, 0));
        EXPECT_GT(l->contentSize().width, 4 * size) << size;
        int w = 0, h = 0;
        std::vector<uint8_t> px = Engine::instance().renderPixels(&w, &h);
        auto ink = block(px, w, h, 20, 600, static_cast<int>(l->contentSize().width), static_cast<int>(l->contentSize().height));
        int dark = 0;
        for (std::size_t i = 0; i < ink.size(); i += 3) dark += ink[i] < 64 ? 1 : 0;
        EXPECT_GT(dark, 100) << size;
    }
}

// A text every character of which the Japanese font's cut-down copy has is
// measured and drawn from the copy; one character outside it, and the whole
// text is the whole font's. The copy here is a Latin font, which has no kana,
// so which file drew a text shows in its width.
TEST_F(PreloadTest, JapaneseTextsTakeTheCutDownFontWhenItHasEveryCharacter) {
    Backend* b = Engine::instance().backend();
    linkFont("ipaexg.ttf", "ipaexg.ttf");
    const std::string whole = dir_ + "/ipaexg.ttf";
    ASSERT_TRUE(b->fontUsable(whole)); // sets the font library up
    auto width = [](const std::string& file, const char* text) {
        TTF_Font* f = TTF_OpenFont((std::string(VELVANE_CONTENT_DIR) + "/fonts/" + file).c_str(), 32);
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text, &w, &h);
        TTF_CloseFont(f);
        return static_cast<float>(w);
    };
    // No copy beside it: the whole font, as before.
    EXPECT_EQ(b->textWidth(whole, 32, "Pack 12"), width("ipaexg.ttf", "Pack 12"));

    linkFont("LiberationSans-Regular.ttf", "velvane-texts-gothic.ttf");
    const std::string other = dir_ + "/other/../ipaexg.ttf"; // the same file, not yet looked up
    ASSERT_EQ(mkdir((dir_ + "/other").c_str(), 0700), 0);
    struct Case {
        const char* text;
        const char* from;
    } cases[] = {
        {"Pack 12", "LiberationSans-Regular.ttf"},
        {"Pack 12 \xC3\xA9", "LiberationSans-Regular.ttf"}, // é: Latin-1, in the copy
        {"Pack 12 上級", "ipaexg.ttf"},
        {"上級パック", "ipaexg.ttf"},
        {"Pack \xFF 12", "ipaexg.ttf"}, // not UTF-8: left to the whole font
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(b->textWidth(other, 32, c.text), width(c.from, c.text));
    }
    TTF_Font* copy = TTF_OpenFont((std::string(VELVANE_CONTENT_DIR) + "/fonts/LiberationSans-Regular.ttf").c_str(), 32);
    EXPECT_EQ(b->lineHeight(other, 32), static_cast<float>(TTF_FontLineSkip(copy))) << "metrics: the copy's";
    TTF_CloseFont(copy);
    rmdir((dir_ + "/other").c_str());
}

// A help page's screenshot is decoded again after its screen has gone; the
// small pictures every screen shares stay decoded for the run.
TEST_F(PreloadTest, LargePicturesLiveOnlyWhileShown) {
    copyScreenshot("topScene.png", "large.png");
    copyPicture("lock_black.png", "small.png");
    std::weak_ptr<Image> large, small;
    {
        auto a = Sprite::create("large.png");
        auto b = Sprite::create("small.png");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        large = loadImageFile("large.png");
        small = loadImageFile("small.png");
        ASSERT_TRUE(isLargePicture(*large.lock()));
        ASSERT_FALSE(isLargePicture(*small.lock()));
    }
    EXPECT_TRUE(large.expired()) << "no node shows it";
    EXPECT_FALSE(small.expired());
    auto again = Sprite::create("large.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->contentSize().width, 480);
}

} // namespace enginetest
