/*
 * Books one solved puzzle in the settings store. recordSolve clears the saved game, adds to the
 * statistics or the daily solving time, marks the question in the choice and the store alike, pays
 * the challenge and flushes last. The order matters: the challenge's facts are copied from the
 * choice after marking, so a daily record passed on already shows this question as solved.
 */
#include "play/SolveBook.h"

#include "app/Global.h"
#include "app/Keys.h"
#include "play/GameTexts.h"
#include "play/History.h"
#include "puzzles/DailyChallenge.h"
#include "puzzles/Packs.h"

namespace play {

namespace {

// Count, total and best time of the set; the rank grade of rank games.
void countStatistics(const PuzzleChoice& choice, int elapsedSec, SolveOutcome& out) {
    const std::string& sfx = choice.statisticsKey();
    const int nGame = keys::nGame(sfx).add(1);
    const int totalSec = keys::totalSec(sfx).add(elapsedSec);
    int bestSec = keys::bestSec(sfx).get();
    // A stored best of zero or less counts as none yet, so the first time is taken; an equal time
    // is no improvement.
    out.bestUpdated = bestSec <= 0 || bestSec > elapsedSec;
    if (out.bestUpdated) bestSec = elapsedSec;
    keys::bestSec(sfx).set(bestSec);
    addSolveTime(sfx, elapsedSec);
    bool rank = choice.mode == GameMode::Rank;
    out.statisticsText = statisticsLine(nGame, totalSec / nGame, bestSec, rank, g.langJpn);
    if (rank) {
        int grade = secToRank(bestSec);
        // The grade comes from the best time, not this game's, and replaces the stored one only
        // when its number is smaller, so a slow game costs no grade.
        if (grade < keys::rank.get()) {
            keys::rank.set(grade);
            out.rankPromoted = true;
        }
    }
    out.counted = true;
}

// Today's record gets "0" at the solved question.
void markDailySolved(PuzzleChoice& choice) {
    std::string rec = choice.packRec;
    // A short or empty record is padded so that questions 0 to 9 each have a place: "0" with qix 2
    // becomes "0-0-------".
    if (rec.size() < 10) rec.resize(10, '-');
    if (choice.qix >= 0 && choice.qix < (int)rec.size()) rec[choice.qix] = '0';
    choice.packRec = rec;
    keys::recDaily.set(rec);
}

// The pack's record gets the solved question and the questions it opens.
void markPackSolved(PuzzleChoice& choice) {
    choice.packRec = solvedPackRecord(choice.packRec, choice.qix);
    keys::recordAt(choice.recKey).set(choice.packRec);
}

SolveRecord solveRecordOf(const PuzzleChoice& choice, const SolveFacts& facts) {
    SolveRecord r;
    r.mode = choice.mode;
    r.difficulty = choice.difficulty;
    r.qix = choice.qix;
    r.dailyRecord = choice.packRec;
    r.seconds = facts.elapsedSec;
    r.usedHint = facts.usedHint;
    r.usedUndo = facts.usedUndo;
    r.usedCandidates = facts.usedCandidates;
    r.lastNumber = facts.lastNumber;
    return r;
}

}  // namespace

SolveOutcome recordSolve(PuzzleChoice& choice, const SolveFacts& facts) {
    SolveOutcome out;
    keys::saveData.set("");
    if (choice.mode == GameMode::Daily) {
        keys::solvingTime(choice.qix).add(facts.elapsedSec);
    } else {
        countStatistics(choice, facts.elapsedSec, out);
    }
    keys::nSolved.add(1);
    if (choice.mode == GameMode::Daily)
        markDailySolved(choice);
    else if (choice.mode == GameMode::Pack)
        markPackSolved(choice);
    // A puzzle from outside the game earns no challenge reward.
    if (choice.mode != GameMode::Custom) out.challengeCoins = payDailyChallenge(solveRecordOf(choice, facts));
    keys::store().flush();
    return out;
}

}  // namespace play
