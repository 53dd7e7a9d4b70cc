/*
 * Gives the due ad its single turn, from a command or the frame loop, whichever comes first.
 */
#include "play/SolveInterstitial.h"

#include "app/Global.h"
#include "play/GameLinks.h"

namespace play {

bool SolveInterstitial::take() {
    if (!due_) return false;
    due_ = false;
    if (!adReady(kInteAd)) return false;
    adShow(kInteAd);
    adPrepare(kInteAd);
    return true;
}

int64_t SolveInterstitial::update(int64_t now) {
    if (!due_) return 0;
    // True from since_ + 1000000 on, exactly the wake moment returned below.
    if (now - since_ > 999999) {
        take();
        return 0;
    }
    return since_ + 1000000;
}

}  // namespace play
