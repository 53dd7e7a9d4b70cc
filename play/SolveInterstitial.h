// The interstitial ad due after a solve: it shows a second after the solve,
// or sooner on the first Next, Restart or Back. With no ad ready its turn is
// dropped and the command goes on, so the press is never lost.
#pragma once

#include <cstdint>

namespace play {

class SolveInterstitial {
public:
    // A solve at `now` (microseconds): the ad is due.
    void due(int64_t now) {
        due_ = true;
        since_ = now;
    }
    // A new puzzle: nothing is due.
    void drop() { due_ = false; }
    // Its turn taken: true when the ad was shown (the command stops there).
    bool take();
    // Each frame after the solve: shows it once its second is up; else the
    // moment the frame loop has to wake by for it (0: none).
    int64_t update(int64_t now);

private:
    bool due_ = false;
    int64_t since_ = 0;
};

}  // namespace play
