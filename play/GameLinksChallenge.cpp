// The daily challenge test of a solve, through the puzzle sources.
#include "play/GameLinks.h"

namespace play {

bool dailyChallengeMet(int dcIX, const SolveFacts& facts) {
    (void)dcIX;
    (void)facts;
    return false;
}

long long dailyChallengeCoins(int dcIX) {
    (void)dcIX;
    return 0;
}

}  // namespace play
