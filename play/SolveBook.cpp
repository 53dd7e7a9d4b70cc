#include "play/SolveBook.h"

#include "app/Global.h"
#include "app/Keys.h"
#include "play/GameTexts.h"
#include "play/History.h"
#include "puzzles/DailyChallenge.h"
#include "puzzles/Packs.h"

namespace play {

namespace {

// Count, total and best time of the set (g.statPostFix); the rank grade of rank games.
void countStatistics(int elapsedSec, SolveOutcome& out) {
    const std::string& sfx = g.statPostFix;
    const int nGame = keys::nGame(sfx).add(1);
    const int totalSec = keys::totalSec(sfx).add(elapsedSec);
    int bestSec = keys::bestSec(sfx).get();
    out.bestUpdated = bestSec <= 0 || bestSec > elapsedSec;
    if (out.bestUpdated) bestSec = elapsedSec;
    keys::bestSec(sfx).set(bestSec);
    addSolveTime(sfx, elapsedSec);
    bool rank = g.mode == GameMode::Rank;
    out.statisticsText = statisticsLine(nGame, totalSec / nGame, bestSec, rank, g.langJpn);
    if (rank) {
        int grade = secToRank(bestSec);
        if (grade < keys::rank.get()) {
            keys::rank.set(grade);
            out.rankPromoted = true;
        }
    }
    out.counted = true;
}

// Today's record gets "0" at the solved question.
void markDailySolved() {
    std::string rec = g.packRec;
    if (rec.size() < 10) rec.resize(10, '-');
    if (g.qix >= 0 && g.qix < (int)rec.size()) rec[g.qix] = '0';
    g.packRec = rec;
    keys::recDaily.set(rec);
}

}  // namespace

SolveOutcome recordSolve(const SolveFacts& facts) {
    SolveOutcome out;
    keys::saveData.set("");
    if (g.mode == GameMode::Daily) {
        keys::solvingTime(g.qix).add(facts.elapsedSec);
    } else {
        countStatistics(facts.elapsedSec, out);
    }
    keys::nSolved.add(1);
    if (g.mode == GameMode::Daily)
        markDailySolved();
    else if (g.mode == GameMode::Pack)
        updatePackRecordOnSolve();
    // A puzzle from outside the game earns no challenge reward.
    if (g.mode != GameMode::Custom)
        out.challengeCoins = payDailyChallenge(solveRecordFromGlobal(facts.elapsedSec, facts.usedHint, facts.usedUndo,
                                                                 facts.usedCandidates, facts.lastNumber));
    keys::store().flush();
    return out;
}

}  // namespace play
