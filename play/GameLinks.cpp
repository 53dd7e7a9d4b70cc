#include "play/GameLinks.h"

#include "app/Global.h"
#include "online/AdsKit.h"
#include "puzzles/Packs.h"

namespace play {

std::string packQuestion(const PuzzleChoice& choice, int i) {
    if (!choice.list || i < 0 || i >= numQuestions(choice.list)) return std::string();
    return std::string(choice.list[i]);
}

bool adReady(const char* slot) { return adsKit().isReady(slot); }
void adShow(const char* slot) { adsKit().show(slot); }
void adPrepare(const char* slot) { adsKit().prepare(slot); }

void refreshLevelScreenQuestions() {
    if (!g.levelLayer) return;
    g.levelLayer->updateAllQuestions();
    g.levelLayer->updateProgress();
}

void refreshLevelScreenOnBack() {
    if (g.levelLayer) g.levelLayer->updateAllQuestions();
}

void refreshRandomScreen(bool rankChanged) {
    if (!g.randomLayer) return;
    if (rankChanged)
        g.randomLayer->updateRank();
    else
        g.randomLayer->updateStatistics();
}

void pushHelpScreen() {
    if (screenOpeners().pushHelp) screenOpeners().pushHelp();
}

void pushSettingsScreen() {
    if (screenOpeners().pushSettings) screenOpeners().pushSettings();
}

}  // namespace play
