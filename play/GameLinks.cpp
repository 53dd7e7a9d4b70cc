/*
 * Forwards ad calls to the ads kit and hands out two signals, each a function-local static built
 * on first call, so publishers and subscribers share one object.
 */
#include "play/GameLinks.h"

#include "app/Global.h"
#include "online/AdsKit.h"
#include "puzzles/Packs.h"

namespace play {

std::string packQuestion(const PuzzleChoice& choice, int i) {
    const char* q = question(choice.list, i);
    // std::string cannot be built from null, so null becomes empty.
    return q ? std::string(q) : std::string();
}

bool adReady(const char* slot) { return adsKit().isReady(slot); }
void adShow(const char* slot) { adsKit().show(slot); }
void adPrepare(const char* slot) { adsKit().prepare(slot); }

app::Signal<const PuzzleSolved&>& puzzleSolved() {
    static app::Signal<const PuzzleSolved&> signal;
    return signal;
}

app::Signal<const PuzzleLeft&>& puzzleLeft() {
    static app::Signal<const PuzzleLeft&> signal;
    return signal;
}

}  // namespace play
