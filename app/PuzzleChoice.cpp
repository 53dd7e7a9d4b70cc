#include "app/PuzzleChoice.h"

PuzzleChoice chosenPuzzle() {
    PuzzleChoice c;
    c.mode = g.mode;
    c.difficulty = g.difficulty;
    c.title = g.title;
    c.statPostFix = g.statPostFix;
    c.recKey = g.recKey;
    c.pageKey = g.pageKey;
    c.qixKey = g.qixKey;
    c.packRec = g.packRec;
    c.list = g.list;
    c.qix = g.qix;
    c.customPuzzle = g.customPuzzle;
    return c;
}

void keepPuzzleChoice(const PuzzleChoice& choice) {
    g.qix = choice.qix;
    g.packRec = choice.packRec;
}
