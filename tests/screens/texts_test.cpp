// The texts the screens preload (screens::screenTexts) against the labels the
// screens really show: every character of a label drawn in the Japanese font
// must be in the set at the label's size, in both languages.
#include "screens_fixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/Keys.h"
#include "engine/Files.h"
#include "engine/Store.h"
#include "puzzles/Packs.h"
#include "screens/DailyLayer.h"
#include "screens/HelpLayer.h"
#include "screens/LevelLayer.h"
#include "screens/PackLayer.h"
#include "screens/RandomLayer.h"
#include "screens/ScreenParts.h"
#include "screens/SettingsLayer.h"

using namespace screenstest;

namespace {

void collectLabels(const engine::Node* n, std::vector<const engine::Label*>& out) {
    if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l);
    for (const auto& c : n->children()) collectLabels(c.get(), out);
}


bool ascii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

class Texts : public ScreensTest {
protected:
    // Pushes the scene, and checks each of its labels that is not ASCII
    // against `set`; returns how many labels were checked.
    int check(const screens::TextSet& set, std::unique_ptr<engine::Scene> scene, const std::string& name) {
        engine::director().pushScene(std::move(scene));
        frame();
        std::vector<const engine::Label*> labels;
        collectLabels(engine::director().runningScene(), labels);
        int checked = 0;
        for (const engine::Label* l : labels) {
            if (ascii(l->string())) continue;
            ++checked;
            const std::string* chars = nullptr;
            for (const auto& s : set.sizes())
                if (s.first == l->fontSize()) chars = &s.second;
            if (!chars) {
                ADD_FAILURE() << name << ": no texts at size " << l->fontSize() << " for \"" << l->string() << "\"";
                continue;
            }
            for (const std::string& c : engine::utf8Characters(l->string())) {
                if (c == "\n") continue;
                EXPECT_NE(chars->find(c), std::string::npos) << name << ": '" << c << "' of \"" << l->string() << "\"";
            }
        }
        engine::director().popScene();
        frame();
        return checked;
    }
};

} // namespace

TEST_F(Texts, EveryLetterOfThePushedScreensIsInTheSetAtItsSize) {
    for (bool jpn : {true, false}) {
        SCOPED_TRACE(jpn ? "ja" : "en");
        engine::engine().setStore(std::make_unique<engine::Store>());
        engine::engine().platform().setLanguage(jpn ? "ja" : "en");
        launch();
        ASSERT_EQ(g.langJpn, jpn);
        screens::TextSet set = screens::screenTexts(jpn);
        int checked = check(set, DailyLayer::createScene(), "daily");
        checked += check(set, PackLayer::createScene(), "pack list");
        // The first pack of every level: each level has its own name.
        for (int k = 0; k < kNumPacks && g_packItems[k].packNo != 0; ++k) {
            if (g_packItems[k].packNo != 1) continue;
            PuzzleChoice pack = packChoice(k);
            const std::string title = pack.title;
            checked += check(set, LevelLayer::createScene(std::move(pack)), "level " + title);
        }
        keys::rank.set(15); // a rank in kyu: "（6級）"
        checked += check(set, RandomLayer::createScene(), "random");
        checked += check(set, HelpLayer::createScene(), "help");
        checked += check(set, SettingsLayer::createScene(), "settings");
        // Japanese is on every screen; in English only the help pages have
        // characters outside ASCII (the titles' brackets and an arrow).
        if (jpn) EXPECT_GT(checked, 40);
        else EXPECT_GT(checked, 0);
    }
}

TEST(TextSet, KeepsEachCharacterOnceBySizeAndLeavesAsciiOut) {
    screens::TextSet set;
    set.add(30, "Only ASCII");
    set.add(30, "【パック】");
    set.add(36, "パック-1");
    set.add(30, "パズル\n画面");
    ASSERT_EQ(set.sizes().size(), 2u);
    EXPECT_EQ(set.sizes()[0].first, 30.f);
    EXPECT_EQ(set.sizes()[0].second, "【パック】ズル画面");
    EXPECT_EQ(set.sizes()[1].first, 36.f);
    EXPECT_EQ(set.sizes()[1].second, "パック-1");
}

namespace {
void collectImages(const engine::Node* n, std::vector<std::string>& out) {
    if (!n->debugImage().empty()) out.push_back(n->debugImage());
    for (const auto& c : n->children()) collectImages(c.get(), out);
}
} // namespace

// The pictures decoded ahead of all others are those the daily screen shows:
// the tap on the top screen's first button may come before the rest.
TEST_F(Texts, TheDailyScreensPicturesArePreloadedFirst) {
    launch();
    std::vector<std::string> first = screens::firstPictures();
    for (const std::string& n : first)
        EXPECT_FALSE(engine::engine().files().fullPathFor(n).empty()) << n;
    engine::director().pushScene(DailyLayer::createScene());
    frame();
    std::vector<std::string> shown;
    collectImages(engine::director().runningScene(), shown);
    EXPECT_GT(shown.size(), 10u);
    for (const std::string& n : shown)
        EXPECT_NE(std::find(first.begin(), first.end(), n), first.end()) << n;
    engine::director().popScene();
    frame();
}
