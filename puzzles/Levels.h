// Generator parameters of the five levels, shared by the random mode, the
// bank maker and the daily questions. Standard library only.
//
//   difficulty  level                blank limit  score band [min, max)
//   1           Beginner (and Rank)  30           0 .. 100
//   2           Easy                 81           0 .. 100
//   3           Normal               81           100 .. 1000
//   4           Hard                 81           1000 .. 10000
//   5           Extreme              81           10000 .. 2147483647
//   other       -                    81           0 .. 100
//
// A score below 100 means singles only, below 1000 nothing beyond locked
// candidates, below 10000 no triple.
#pragma once

#include <cstdint>

struct GenParams {
    int32_t limit;     // blank count after which clue removal stops
    int32_t minScore;  // inclusive
    int32_t maxScore;  // exclusive
};

constexpr GenParams genParamsFor(int difficulty) {
    switch (difficulty) {
    case 1: return {30, 0, 100};
    case 2: return {81, 0, 100};
    case 3: return {81, 100, 1000};
    case 4: return {81, 1000, 10000};
    case 5: return {81, 10000, 2147483647};
    default: return {81, 0, 100};
    }
}

// Givens a bank puzzle of `level` may have: Beginner 46..49, the rest 23..39.
constexpr int bankMinGivens(int level) { return level == 1 ? 46 : 23; }
constexpr int bankMaxGivens(int level) { return level == 1 ? 49 : 39; }
