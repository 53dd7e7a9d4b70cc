// The settings screen over the puzzle screen and over the top screen: its
// choices hold on the screen below as soon as it is left.
#include "screens_fixture.h"

#include <algorithm>

#include "app/Keys.h"
#include "engine/Audio.h"
#include "play/GameLayer.h"
#include "screens/SettingsLayer.h"

using namespace screenstest;

namespace {

class Settings : public ScreensTest {
protected:
    // From the puzzle screen's menu, with the flip over.
    void openFromPuzzleMenu() {
        tap(760, 1360);
        wait(0.25);
        tap(533.33f, 1280);
        wait(1.4);
    }
    static std::vector<std::string> played() { return engine::engine().audio().takePlayed(); }
};

} // namespace

TEST_F(Settings, ChoicesMadeOverThePuzzleScreenHoldOnTheWayBack) {
    GameLayer* gl = openFirstPackPuzzle();
    ASSERT_NE(gl, nullptr);
    int given = 0;
    while (!gl->session().bs.isGiven(given)) ++given;
    const int d = gl->session().bs.cell0[given];

    // Sound effects off: the puzzle screen plays none once back.
    openFromPuzzleMenu();
    EXPECT_EQ(scenes(), 5u);
    ASSERT_TRUE(shows("Sound Effect ON"));
    tap(400, 700 - 2 * 95); // fifth entry of five stacked around the centre
    EXPECT_TRUE(shows("Sound Effect OFF"));
    EXPECT_EQ(keys::SoundEffect.get(), 0);
    key(engine::Key::Back);
    EXPECT_EQ(scenes(), 4u);
    EXPECT_FALSE(gl->soundOn());
    played();
    tap(GameLayer::numberButtonCenter(d));
    EXPECT_TRUE(played().empty());

    // The selected number's givens highlighted until the setting goes off.
    EXPECT_TRUE(gl->boardView().cellHighlighted(given));
    openFromPuzzleMenu();
    tap(400, 890); // "Highlight selected Numbers" off
    key(engine::Key::Back);
    EXPECT_FALSE(gl->boardView().cellHighlighted(given));
}

TEST_F(Settings, MusicEntryAndBackWithNoPuzzleScreenBelow) {
    engine::director().pushScene(SettingsLayer::createScene());
    frame();
    played();
    tap(400, 605); // BGM: on -> off stops the music
    EXPECT_TRUE(shows("BGM OFF"));
    tap(400, 605); // off -> on starts the loop
    EXPECT_TRUE(shows("BGM ON"));
    auto sounds = played();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music brain-exercise.mp3"), sounds.end()) << sounds.size();
    tap(400, 890);
    EXPECT_EQ(keys::numHighlight.get(), 0);
    tap(40, 1360); // back, with no puzzle screen below
    EXPECT_EQ(scenes(), 1u);
    EXPECT_NE(top(), nullptr);
}
