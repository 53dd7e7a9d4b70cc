// The start-up sequence and the top screen's once-per-launch work, run
// headless under a virtual clock. The app starts once per process; each
// "launch" after that is a fresh top screen over the store of the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "start/AppDelegate.h"
#include "app/Builders.h"
#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "app/Keys.h"
#include "engine/Eng.h"
#include "engine/Store.h"
#include "online/AdsKit.h"
#include "screens/TopLayer.h"

namespace {

// Both recording fakes append here and nothing clears it, so the exact list in the first test
// holds only while no other launch has come before it in the process.
std::vector<std::string> g_calls; // what the kit saw, in order

// The top screen: the first layer of the bottom scene.
TopLayer* bottomTop() {
    // Null when there is no scene, when the scene is empty or when its first child is of another
    // type, so tests assert on the result before using it.
    engine::Scene* s = engine::director().sceneAt(0);
    return s && s->childCount() ? dynamic_cast<TopLayer*>(s->children()[0].get()) : nullptr;
}

// Each override notes the call and then forwards to NoAds, so the app behaves as it does without
// ads while the order of calls can be checked. The listener entry tells setting one from clearing
// it.
struct RecordingAds : NoAds {
    void initFront() override {
        g_calls.push_back("ads front");
        NoAds::initFront();
    }
    void init() override {
        g_calls.push_back("ads kit");
        NoAds::init();
    }
    void setListener(AdKitListener* listener) override {
        g_calls.push_back(listener ? "ad listener" : "no ad listener");
        NoAds::setListener(listener);
    }
    void prepare(const std::string& slot) override {
        g_calls.push_back("prepare " + slot);
        NoAds::prepare(slot);
    }
};
struct RecordingAnalytics : LocalLogAnalytics {
    void init() override {
        g_calls.push_back("analytics");
        LocalLogAnalytics::init();
    }
};

// The engine is given the address of this clock, so it is a global and outlives the single tests.
engine::VirtualClock g_clock;
AppDelegate g_app;
// Builders inherits the suite set-up from Launch, so that set-up runs once for each of the two
// suites. This flag makes the second run return at once instead of starting the app again.
bool g_started = false;
std::string g_storeFile;

class Launch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (g_started) return;
        engine::Engine& e = engine::engine();
        e.setClock(&g_clock);
        // The recorders have to be in place before startHeadless, because the start-up itself
        // makes the calls that the first test compares.
        setAdsProvider(std::make_unique<RecordingAds>());
        setAnalytics(std::make_unique<RecordingAnalytics>());
        // The process id keeps test processes that run side by side from sharing one store file.
        g_storeFile = ::testing::TempDir() + "velvane-app-launch-" + std::to_string(::getpid()) + ".db";
        ServiceOptions services;
        services.storeFile = g_storeFile;
        services.offline = true;
        services.audio = false;
        installGameServices(services); // keeps the recording ads installed above
        g_started = e.startHeadless(g_app);
        ASSERT_TRUE(g_started);
    }
    static void TearDownTestSuite() {
        // SQLite names its side files with -wal and -shm. The result of remove is ignored because
        // a file may be absent, as when this runs a second time after the other suite.
        for (const char* ext : {"", "-wal", "-shm"}) std::remove((g_storeFile + ext).c_str());
    }
    void SetUp() override {
        // A failed assertion in the suite set-up does not stop the tests from running, so each one
        // checks again that the engine is up.
        ASSERT_TRUE(g_started);
        // A fresh, empty store and the default day for every test.
        engine::engine().setStore(std::make_unique<engine::Store>());
        // The expected date strings, such as 2025/01/15, rest on this day.
        g_clock.setLocal(2025, 1, 15, 10, 0, 0);
        engine::engine().platform().setLanguage("en");
    }
    void TearDown() override { engine::engine().platform().setLanguage(""); }

    // Starts the game again: a new top screen as the first scene.
    TopLayer* launch() {
        // Dropping the state in memory means that whatever carries over from one launch to the
        // next, such as the coins, has to come from the store.
        g = Global();
        forgetPreviousSet();
        engine::director().runWithScene(TopLayer::createScene());
        engine::director().frame();
        return bottomTop();
    }
};

// Does not call launch(): the list of calls, the running scene and the file on disk are all left
// from the one real start-up, and a launch here would replace the scene under test.
TEST_F(Launch, StartUpRunsInOrderAndShowsTheTopScreen) {
    // The first launch happened in SetUpTestSuite.
    // The kits first; then the top screen's creation sets the listener and caches the three slots.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"analytics", "ads front", "ads kit", "ad listener",
                                                 "prepare home", "prepare gameover", "prepare rewarded"}));
    engine::Engine& e = engine::engine();
    EXPECT_TRUE(e.hasView());
    EXPECT_FALSE(engine::director().showStats());
    EXPECT_FLOAT_EQ(engine::director().frameInterval(), 1.0f / 60);
    EXPECT_EQ(e.designSize(), engine::Size(800, 1400));
    EXPECT_EQ(e.files().contentRoot(), VELVANE_CONTENT_DIR);
    EXPECT_EQ(e.files().searchPaths(), (std::vector<std::string>{"images", "screen", "sounds", "fonts"}));
    EXPECT_FALSE(e.files().fullPathFor("LiberationSans-Regular.ttf").empty());
    EXPECT_EQ(std::string(adsKit().name()), "none");
    EXPECT_FALSE(adsKit().isReady(kHomeBanner));

    engine::Scene* scene = engine::director().runningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->childCount(), 1u);
    EXPECT_NE(dynamic_cast<TopLayer*>(scene->children()[0].get()), nullptr);
    // That first launch went to the store file the services were given.
    engine::Store onDisk;
    // SetUp has already put an empty store into the engine, so the values of the first launch are
    // read from the file through a second Store.
    ASSERT_TRUE(onDisk.openToRead(g_storeFile)); // the game holds the store
    EXPECT_EQ(keys::nStart.get(onDisk), 1);
    EXPECT_EQ(keys::nCoin.get(onDisk), 12);
}

TEST_F(Launch, ShellShowsBackgroundTitleAndVersion) {
    TopLayer* top = launch();
    ASSERT_NE(top, nullptr);
    EXPECT_NE(engine::engine().findLabel("Velvane Sudoku"), nullptr);
    engine::Label* version = engine::engine().findLabel(std::string("version ") + kVersion);
    ASSERT_NE(version, nullptr);
    // The version sits just below the title: centred one title height lower.
    engine::Rect title = top->titleLabel->worldBox();
    EXPECT_NEAR(version->worldBox().midY(), 1200 - title.size.height, 0.5);
    EXPECT_NEAR(title.midY(), 1200, 0.5);
    engine::Rect box = top->titleBox->worldBox();
    EXPECT_NEAR(box.size.width, 600, 0.5);
    EXPECT_NEAR(box.size.height, title.size.height + 20, 0.5);

    int w = 0, h = 0;
    std::vector<uint8_t> px = engine::engine().renderPixels(&w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 1400);
    auto at = [&](int x, int y) { // design point, origin bottom left
        // Rows are stored from the top down, four bytes to a pixel, so y is flipped. With h = 1400
        // and w = 800, the point (20, 1200) is in row 199 and starts at byte (199 * 800 + 20) * 4
        // = 636880.
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return engine::Color3B(p[0], p[1], p[2]);
    };
    // Allows a difference of 2 in each channel: a red of 220 matches 218 to 222.
    auto near = [](engine::Color3B a, engine::Color3B b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    EXPECT_TRUE(near(at(20, 700), engine::Color3B(220, 237, 200)));
    bool white = false, ink = false;
    // The scan keeps one pixel inside the box, away from its edges, and needs just one pixel of
    // each colour: white for the box and (66, 0, 0) for the text.
    for (int y = static_cast<int>(box.minY()) + 1; y < static_cast<int>(box.maxY()); ++y)
        for (int x = static_cast<int>(box.minX()) + 1; x < static_cast<int>(box.maxX()); ++x) {
            white = white || near(at(x, y), engine::Color3B::white());
            ink = ink || near(at(x, y), engine::Color3B(66, 0, 0));
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(ink);
    // Outside the box, beside it, the background shows.
    EXPECT_TRUE(near(at(static_cast<int>(box.minX()) - 10, 1200), engine::Color3B(220, 237, 200)));
    EXPECT_TRUE(engine::engine().saveScreenshot(::testing::TempDir() + "velvane-top-shell.png"));
}

TEST_F(Launch, CountsLaunchesAndGrantsTheLoginBonusOncePerDay) {
    launch();
    EXPECT_EQ(g.nCoin, 12); // 10 to start with, 2 for today
    EXPECT_EQ(keys::nCoin.get(), 12);
    EXPECT_EQ(keys::lastDay.get(), "2025/01/15");
    EXPECT_EQ(keys::nStart.get(), 1);
    // Today's challenge is chosen at the same launch.
    EXPECT_EQ(keys::dcDate.get(), "2025/01/15");

    // One second before midnight is still the same day: the launch is counted, but the coins stay
    // at 12.
    g_clock.setLocal(2025, 1, 15, 23, 59, 59);
    launch();
    EXPECT_EQ(g.nCoin, 12);
    EXPECT_EQ(keys::nStart.get(), 2);

    // Two seconds later on the clock the date has changed, so 12 + 2 = 14.
    g_clock.setLocal(2025, 1, 16, 0, 0, 1);
    launch();
    EXPECT_EQ(g.nCoin, 14);
    EXPECT_EQ(keys::lastDay.get(), "2025/01/16");

    // Coins spent elsewhere are what the next launch starts from; a date in
    // another form counts as a different day.
    setCoins(3);
    keys::lastDay.set("16/01/2025");
    launch();
    // 3 + 2 = 5. The stored text named the same day, 16 January, so it is the text that is
    // compared and not the day it stands for.
    EXPECT_EQ(g.nCoin, 5);
    EXPECT_EQ(keys::nStart.get(), 4);
}

TEST_F(Launch, TheLaunchCountStopsAtItsLimit) {
    // The largest value a 32-bit signed count can hold; adding one more would overflow.
    keys::nStart.set(INT32_MAX);
    launch();
    EXPECT_EQ(keys::nStart.get(), INT32_MAX);
}

TEST_F(Launch, FirstRunChoosesTheLanguageFromTheDevice) {
    struct Case {
        const char* device;
        int stored;
        const char* title;
    } cases[] = {{"ja", 1, "Puzzora Sudoku"}, {"en", 0, "Velvane Sudoku"}, {"de", 0, "Velvane Sudoku"}};
    for (const Case& k : cases) {
        // Each case needs its own empty store, or the choice stored by the case before it would be
        // kept. The "de" case shows that a language other than the two offered falls back to
        // English.
        engine::engine().setStore(std::make_unique<engine::Store>());
        engine::engine().platform().setLanguage(k.device);
        launch();
        EXPECT_EQ(keys::langJpnAtTop.get(), k.stored) << k.device;
        EXPECT_EQ(g.langJpn, k.stored == 1) << k.device;
        EXPECT_NE(engine::engine().findLabel(k.title), nullptr) << k.device;
    }
    // Later launches keep the stored choice whatever the device says.
    engine::engine().platform().setLanguage("ja");
    // The store still holds the 0 chosen in the "de" case, so a Japanese device must not change
    // it.
    launch();
    EXPECT_FALSE(g.langJpn);
    EXPECT_EQ(keys::langJpn.get(), 0);
}

TEST_F(Launch, BackgroundStopsDrawingAndForegroundResumes) {
    launch();
    engine::engine().enterBackground();
    EXPECT_FALSE(engine::director().isAnimating());
    // Ending in the foreground also leaves the shared engine drawing for the tests that follow.
    engine::engine().enterForeground();
    EXPECT_TRUE(engine::director().isAnimating());
}

// The builders, on a plain layer of the running scene (the images come
// through the search paths the start-up set).
class Builders : public Launch {
protected:
    // The order matters: the base gives the launch its store, day and language, and the launch
    // gives the layer a running scene to be added to.
    void SetUp() override {
        Launch::SetUp();
        launch();
        layer = engine::director().runningScene()->addChild(engine::Layer::create(), 5);
    }
    // The scene holds the layer; this is a plain pointer for the tests and is not deleted here.
    engine::Layer* layer = nullptr;
};

TEST_F(Builders, SpriteSizesFollowWidthAndHeight) {
    // menuBG2.png is 600 x 112.
    struct Case {
        float w, h, wantW, wantH;
    } cases[] = {{0, 0, 600, 112}, {0, 50, 600, 112}, {300, 0, 300, 56}, {300, 40, 300, 40}};
    for (const Case& k : cases) {
        engine::Sprite* s = addSprite(layer, "menuBG2.png", engine::Vec2(400, 300), k.w, k.h, 2);
        ASSERT_NE(s, nullptr);
        engine::Rect r = s->worldBox();
        EXPECT_NEAR(r.size.width, k.wantW, 0.01) << k.w << "x" << k.h;
        EXPECT_NEAR(r.size.height, k.wantH, 0.01) << k.w << "x" << k.h;
        EXPECT_NEAR(r.midX(), 400, 0.01);
        EXPECT_NEAR(r.midY(), 300, 0.01);
        EXPECT_EQ(s->localZOrder(), 2);
        EXPECT_EQ(s->parent(), layer);
    }
    std::size_t before = layer->childCount();
    // A missing image gives null and must leave no half-made child on the layer, hence the count
    // before and after.
    EXPECT_EQ(addSprite(layer, "no-such-image.png", engine::Vec2(1, 1), 0, 0, 0), nullptr);
    EXPECT_EQ(layer->childCount(), before);
}

TEST_F(Builders, RectanglesAndLabelsSitWhereTheirAnchorSays) {
    // A height of 0 means a square, so the width of 40 is used for both sides; the later call with
    // a height of 10 keeps it.
    engine::Sprite* sq = addRectSprite(layer, engine::Color3B(1, 2, 3), engine::Vec2(100, 200), 40, 0, 0);
    engine::Rect r = sq->worldBox();
    EXPECT_NEAR(r.size.width, 40, 0.01);
    EXPECT_NEAR(r.size.height, 40, 0.01);
    EXPECT_NEAR(r.midX(), 100, 0.01);
    EXPECT_NEAR(r.midY(), 200, 0.01);
    EXPECT_NEAR(addRectSprite(layer, engine::Color3B(), engine::Vec2(0, 0), 40, 10, 0)->worldBox().size.height, 10,
                0.01);

    const engine::Vec2 p(400, 700);
    // All four labels get the same point, so the checks differ only in which part of the box lies
    // on it: centre, left edge, right edge or top edge.
    engine::Label* c = addLabel(layer, "Text", p, engine::Color3B(66, 0, 0), 32, 1);
    engine::Label* l = addLabelLeft(layer, "Text", p, engine::Color3B(), 32, 1);
    engine::Label* rt = addLabelRight(layer, "Text", p, engine::Color3B(), 32, 1);
    engine::Label* t = addLabelTopMiddle(layer, "Text", p, engine::Color3B(), 32, 1);
    // Guards the checks below: a label with an empty box would have all its edges on the point and
    // pass every one of them.
    ASSERT_GT(c->worldBox().size.width, 10);
    EXPECT_NEAR(c->worldBox().midX(), 400, 0.01);
    EXPECT_NEAR(c->worldBox().midY(), 700, 0.01);
    EXPECT_NEAR(l->worldBox().minX(), 400, 0.01);
    EXPECT_NEAR(l->worldBox().midY(), 700, 0.01);
    EXPECT_NEAR(rt->worldBox().maxX(), 400, 0.01);
    EXPECT_NEAR(t->worldBox().maxY(), 700, 0.01);
    EXPECT_NEAR(t->worldBox().midX(), 400, 0.01);
    EXPECT_EQ(c->fontName(), "Arial");
    EXPECT_FLOAT_EQ(c->fontSize(), 32);
    EXPECT_EQ(c->textColor(), engine::Color4B(66, 0, 0, 255));
}

TEST_F(Builders, ImageButtonsAreScaledPlacedAndPress) {
    // The icon adds 1 and the card adds 10, so the total tells which button fired. The card adds
    // its 10 only if it is handed a button that is not null.
    int pressed = 0;
    auto icon = setupCmdIcon("check_black.png", "check_gray.png", engine::Vec2(120, 340), 75, 50, [&] { ++pressed; });
    ASSERT_NE(icon, nullptr);
    auto item = createSolvedCardButton("menuBG2.png", "menuBG2-pushed.png", 250,
                                   [&](engine::Button* b) { pressed += b != nullptr ? 10 : 0; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(setupCmdIcon("no-such-image.png", "", engine::Vec2(), 1, 1, [] {}), nullptr);

    auto* group = layer->addChild(engine::ButtonGroup::create());
    // With the group at the origin, the positions of the buttons can be compared directly with
    // world coordinates.
    group->setPosition(0, 0);
    // The group takes over the button, so icon must not be used after the move; the returned
    // pointer is for looking only.
    engine::ImageButton* a = group->addButton(std::move(icon));
    engine::ImageButton* b = group->addButton(std::move(item));
    engine::Rect ra = a->worldBox(), rb = b->worldBox();
    EXPECT_NEAR(ra.size.width, 75, 0.01);
    EXPECT_NEAR(ra.size.height, 50, 0.01);
    EXPECT_NEAR(ra.midX(), 120, 0.01);
    EXPECT_NEAR(ra.midY(), 340, 0.01);
    // The caller gives only the x of 250. The scale of 0.65, which makes the card 390 x 72.8, and
    // the y of 620 come from the builder.
    EXPECT_NEAR(rb.size.width, 600 * 0.65, 0.01);
    EXPECT_NEAR(rb.size.height, 112 * 0.65, 0.01);
    EXPECT_NEAR(rb.midX(), 250, 0.01);
    EXPECT_NEAR(rb.midY(), 620, 0.01);

    // Taps in design points, as a player's finger.
    auto tap = [](engine::Vec2 p) {
        engine::director().queueTouchDown(1, p);
        engine::director().frame();
        engine::director().queueTouchUp(1, p);
        engine::director().frame();
    };
    tap(engine::Vec2(120, 340));
    EXPECT_EQ(pressed, 1);
    // Off centre on purpose: 150 and 20 are within the half sizes of 195 and 36.4, so this shows
    // that the whole scaled card takes taps. The total goes from 1 to 11.
    tap(engine::Vec2(250 + 150, 620 + 20));
    EXPECT_EQ(pressed, 11);
}

} // namespace
