/*
 * Keeps one record for the whole run, changed in place; only three fields of a choice are copied,
 * never its puzzle list.
 */
#include "app/PuzzleChoice.h"

namespace {

PreviousSet& previous() {
    static PreviousSet p;
    return p;
}

}  // namespace

const PreviousSet& previousSet() { return previous(); }

void notePreviousSet(const PuzzleChoice& choice) {
    PreviousSet& p = previous();
    p.difficulty = choice.difficulty;
    p.statPostFix = choice.statPostFix;
    p.qix = choice.qix;
}

void forgetPreviousSet() { previous() = PreviousSet(); }
