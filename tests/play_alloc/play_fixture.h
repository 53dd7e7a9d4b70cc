// The puzzle screen on the headless engine for the allocation test and the
// speed benchmarks: SDL's dummy video and audio drivers, the software
// renderer, a virtual clock advanced 16 ms per frame, a store in a scratch file,
// sounds not recorded (as in the windowed game) and touches injected at design
// coordinates.
#pragma once

#include <string>

#include "engine/Types.h"
#include "play/GameLayer.h"

namespace playfix {

// A puzzle with 64 blanks (17 givens) and its only solution: room for 60
// placements into empty cells that leave the puzzle unsolved.
extern const char* const kSparsePuzzle;
extern const char* const kSparseSolution;

// Starts the engine once per process, then gives a fresh store, `g` and a
// bare bottom scene (the screen that opened the puzzle).
// CPU time of the calling thread in milliseconds, for per-frame figures.
double threadCpuMs();

void reset();
// Pushes the puzzle screen for `puzzle` as pack question 0 and runs a frame.
GameLayer* openPuzzle(const char* puzzle);
// Pushes the puzzle screen for question q of pack k as the level screen does
// (with its flip transition), and runs frames until the transition is over.
GameLayer* openPackQuestion(int k, int q);

// Runs one frame; with drawing on (off at start) it is also drawn into the
// offscreen surface, as a window would show it.
void frame(int ms = 16);
void setDrawFrames(bool on);
// Touch down and up at p, each followed by a frame.
void tap(engine::Vec2 p);
// Touch down and up at p, dispatched together in one frame.
void tapInOneFrame(engine::Vec2 p);
void tapCell(int i);
void pressNumber(int d);
// The command buttons used here.
engine::Vec2 undoButton();
engine::Vec2 redoButton();
engine::Vec2 memoButton();
engine::Vec2 autoCandidatesButton();

}  // namespace playfix
