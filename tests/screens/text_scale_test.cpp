// Labels are whole at every window scale: the top, pack list, level, puzzle
// and daily screens drawn at 0.6x to 2x in both languages.
#include "screens_fixture.h"

#include <memory>

#include "engine/Store.h"
#include "play/GameLayer.h"
#include "tests/engine/label_ink.h"

using namespace screenstest;

namespace {

// Checks the screen on show at every scale; returns how many labels it has.
int checkScreen(const std::string& name) {
    SCOPED_TRACE(name);
    std::vector<engine::Label*> labels = labelink::shownLabels();
    for (float scale : labelink::kWindowScales) labelink::expectWholeAt(labels, scale);
    return static_cast<int>(labels.size());
}

class TextScale : public ScreensTest {};

} // namespace

TEST_F(TextScale, EveryLabelIsWholeFromSmallToLargeWindows) {
    for (bool jpn : {false, true}) {
        SCOPED_TRACE(jpn ? "ja" : "en");
        engine::engine().setStore(std::make_unique<engine::Store>());
        engine::engine().platform().setLanguage(jpn ? "ja" : "en");
        launch();
        wait(0.5);
        EXPECT_GT(checkScreen("top"), 5);
        tap(400, 675);
        wait(0.6);
        EXPECT_GT(checkScreen("pack list"), 5);
        tap(400, 1150);
        wait(0.6);
        EXPECT_GT(checkScreen("level"), 5);
        tap(80 + 0.5f * 160, 300 + 4.5f * 160);
        wait(1.1);
        ASSERT_NE(GameLayer::live(), nullptr);
        EXPECT_GT(checkScreen("puzzle"), 5);
        for (int i = 0; i < 3; ++i) {
            key(engine::Key::Back);
            wait(0.1);
        }
        ASSERT_EQ(scenes(), 1u);
        tap(400, 800);
        wait(0.6);
        EXPECT_GT(checkScreen("daily"), 5);
    }
}
