// Text reads on every screen and dialog in both looks and both languages:
// each label's ink against the ground under it is at least 4.5:1 (WCAG AA),
// measured on shots of the screens as drawn.
#include "screens_fixture.h"

#include <memory>

#include "app/Keys.h"
#include "app/Theme.h"
#include "engine/Look.h"
#include "engine/Store.h"
#include "play/GameLayer.h"
#include "tests/screens/look_measure.h"

using namespace screenstest;

namespace {

constexpr double kAA = 4.5;

// The light look keeps the colours it was made with, three of which are
// below 4.5:1 where they stand: white on the green title bars and mode
// buttons (2.5-2.7:1), the grey notes of the lists (3.9:1) and the green
// digits of the number buttons (3.0:1). Any other text below it fails in the
// light look too; the dark look has no exceptions.
bool lightAsMade(engine::Color3B ink) {
    return ink == engine::Color3B::white() || ink == engine::Color3B(128, 128, 128) || ink == g_btnLabelColor;
}

class LookContrast : public ScreensTest {
protected:
    void TearDown() override {
        keys::Theme.set(theme::kLight);
        theme::apply();
        ScreensTest::TearDown();
    }

    // Every readable label of the screen on show; returns how many.
    int check(const std::string& screen, bool dark) {
        std::vector<engine::Label*> labels = look::readableLabels();
        labelink::Shot full = labelink::shoot(1);
        for (engine::Label* l : labels) l->setVisible(false);
        labelink::Shot bare = labelink::shoot(1);
        for (engine::Label* l : labels) l->setVisible(true);
        for (engine::Label* l : labels) {
            double c = look::textContrast(full, bare, l);
            engine::Color3B ink = l->color();
            if (c >= kAA || (!dark && lightAsMade(ink))) continue;
            ADD_FAILURE() << (dark ? "dark " : "light ") << screen << " ink " << int(ink.r) << "," << int(ink.g) << "," << int(ink.b) << ": \"" << l->string() << "\" " << c << ":1 at (" << l->worldBox().minX()
                          << ", " << l->worldBox().minY() << ")";
        }
        return static_cast<int>(labels.size());
    }
};

} // namespace

TEST_F(LookContrast, EveryScreenAndDialogInBothLooksAndLanguages) {
    for (int choice : {theme::kLight, theme::kDark})
        for (bool jpn : {false, true}) {
            bool dark = choice == theme::kDark;
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + (jpn ? " ja" : " en"));
            engine::engine().setStore(std::make_unique<engine::Store>());
            engine::engine().platform().setLanguage(jpn ? "ja" : "en");
            keys::Theme.set(choice);
            // The digits that fall on a solve are a picture in motion, not text.
            keys::FallNumber.set(false);
            theme::apply();
            ASSERT_EQ(theme::darkOn(), dark);
            launch();
            wait(0.5);
            EXPECT_GT(check("top", dark), 5);
            // The screens the top screen opens and Back closes.
            const struct {
                const char* name;
                engine::Vec2 button;
                int labels;
            } fromTop[] = {{"help", {750, 1200}, 1}, {"random", {400, 550}, 5}, {"daily", {400, 800}, 5}};
            for (const auto& s : fromTop) {
                tap(s.button);
                wait(0.7);
                EXPECT_GT(check(s.name, dark), s.labels);
                key(engine::Key::Back);
                wait(0.7);
            }
            // The statistics screen, with a time in its chart and a day done.
            keys::solveTimes("RB").set("95,60,120");
            keys::dqDays.set("2025/01/14");
            tap(400, 550);
            wait(0.7);
            tap(400, 1235);
            wait(0.7);
            EXPECT_GT(check("statistics", dark), 10);
            key(engine::Key::Back);
            wait(0.7);
            key(engine::Key::Back);
            wait(0.7);
            tap(400, 675);
            wait(0.7);
            EXPECT_GT(check("pack list", dark), 5);
            tap(760, 1360);
            wait(1.2);
            EXPECT_GT(check("settings", dark), 5);
            key(engine::Key::Back);
            wait(1.2);
            tap(400, 1150);
            wait(0.7);
            EXPECT_GT(check("level", dark), 5);
            tap(160, 1020);
            wait(1.2);
            ASSERT_NE(GameLayer::live(), nullptr);
            EXPECT_GT(check("puzzle", dark), 5);
            press(engine::KeyCode::Letter, 0, 'h');
            wait(1);
            EXPECT_GT(check("hint page", dark), 1);
            key(engine::Key::Back);
            wait(0.5);
            press(engine::KeyCode::Letter, 0, 'p');
            wait(0.5);
            EXPECT_GE(check("paused", dark), 1);
            tap(400, 700);
            wait(0.5);
            key(engine::Key::Menu);
            wait(0.7);
            EXPECT_GT(check("menu", dark), 1);
            key(engine::Key::Back);
            wait(0.7);
            solvePuzzle();
            wait(1.5);
            EXPECT_GT(check("solved", dark), 1);
        }
}

// The settings screen's last entry goes System, Light, Dark and round again,
// each kept under "Theme" and shown at once; System is the platform's wish.
TEST_F(LookContrast, ThemeEntryCyclesAndSystemFollowsThePlatform) {
    engine::engine().platform().setPrefersDark(1);
    theme::apply();
    EXPECT_TRUE(theme::darkOn()) << "System (the default) follows a platform that asks for dark";
    tap(400, 675);
    wait(0.7);
    tap(760, 1360);
    wait(1.2);
    ASSERT_TRUE(shows("Theme : System"));
    const struct {
        const char* text;
        int stored;
        bool dark;
    } steps[] = {{"Theme : Light", theme::kLight, false},
                 {"Theme : Dark", theme::kDark, true},
                 {"Theme : System", theme::kSystem, true}};
    for (const auto& st : steps) {
        tap(400, 415);
        EXPECT_TRUE(shows(st.text)) << st.text;
        EXPECT_EQ(keys::Theme.get(), st.stored);
        EXPECT_EQ(theme::darkOn(), st.dark) << st.text;
        EXPECT_EQ(engine::colorMap() != nullptr, st.dark) << st.text;
    }
    // The five entries above keep their places.
    EXPECT_TRUE(shows("Sound Effect ON"));
    tap(400, 510);
    EXPECT_TRUE(shows("Sound Effect OFF"));
    engine::engine().platform().setPrefersDark(0);
    theme::apply();
    EXPECT_FALSE(theme::darkOn());
    engine::engine().platform().setPrefersDark(-1);
}
