/*
 * Passes the puzzle screen's requests on to the puzzle list, the ads kit, the director and the
 * screens below. Those screens are reached through one shared set of callbacks, and a refresh
 * whose callback is unset does nothing.
 */
#include "play/GameLinks.h"

#include "app/Global.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "online/AdsKit.h"
#include "puzzles/Packs.h"
#include "screens/HelpStandIn.h"
#include "screens/SettingsLayer.h"

namespace play {

std::string packQuestion(int i) {
    const char* q = question(i);
    // A std::string must not be built from a null pointer, so null becomes the empty string.
    return q ? std::string(q) : std::string();
}

bool adReady(const char* slot) { return adsKit().isReady(slot); }
void adShow(const char* slot) { adsKit().show(slot); }
void adPrepare(const char* slot) { adsKit().prepare(slot); }

BelowScreenHooks& belowScreenHooks() {
    // Built on first call, so registering does not depend on static initialisation order.
    static BelowScreenHooks hooks;
    return hooks;
}

void refreshLevelScreenQuestions() {
    auto& h = belowScreenHooks();
    if (h.levelUpdateAllQuestions) h.levelUpdateAllQuestions();
    if (h.levelUpdateProgress) h.levelUpdateProgress();
}

void refreshLevelScreenOnBack() {
    auto& h = belowScreenHooks();
    if (h.levelUpdateAllQuestions) h.levelUpdateAllQuestions();
}

void refreshRandomScreen(bool rankChanged) {
    auto& h = belowScreenHooks();
    // A rank change runs the rank callback alone; the statistics callback is for solves that left
    // the rank as it was.
    if (rankChanged) {
        if (h.randomUpdateRank) h.randomUpdateRank();
    } else if (h.randomUpdateStatistics) {
        h.randomUpdateStatistics();
    }
}

void pushHelpScreen() {
    engine::director().pushScene(createHelpScene(), engine::Transition::moveInFromRight(0.5f));
}

void pushSettingsScreen() {
    engine::director().pushScene(SettingsLayer::createScene(), engine::Transition::flipVertical(1.0f));
}

}  // namespace play
