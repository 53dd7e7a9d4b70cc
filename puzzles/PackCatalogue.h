// The packs of the puzzle bank, level by level: the one table from which the
// pack lists (g_BeginnerPack1 ...), the pack table g_packItems and the bank
// maker's files all follow. Standard library only.
//
// The build reads the rows of kPackLevels from this file (puzzles/CMakeLists.txt):
// keep one row a line, written as they are.
#pragma once

struct PackLevel {
    int level;        // 1 Beginner .. 5 Extreme
    const char* name; // "Beginner": lists g_BeginnerPack<N>, files <name>Pack<N>.txt
    int packs;        // packs of the level, numbered from 1
};

inline constexpr PackLevel kPackLevels[] = {
    {1, "Beginner", 10},
    {2, "Easy", 20},
    {3, "Normal", 30},
    {4, "Hard", 30},
    {5, "Extreme", 10},
};

constexpr int kNumLevels = sizeof(kPackLevels) / sizeof(kPackLevels[0]);

// The pack list shows the packs on ten pages; every page holds packs / 10 packs
// of each level, levels in order (page p: Beginner p+1, Easy 2p+1 and 2p+2, ...).
constexpr int kPackPages = 10;

constexpr int packCount() {
    int n = 0;
    for (const PackLevel& l : kPackLevels) n += l.packs;
    return n;
}
constexpr int kNumPacks = packCount();
