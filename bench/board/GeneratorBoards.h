// The boards the generator's symmetric clue removers test, recorded for benchmarks:
// 400 attempts from seed 2026, a random complete grid each, then symmetric groups of
// clues removed one after another with a uniqueness test after every tentative
// removal (the same loops as genQuestGreedySym2 / genQuestGreedySymX2 with limit 81,
// drawing from the shared engine generator). About 13,000 boards, half of them unique.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "board/BBoard99.h"

using Board = std::array<uint16_t, 81>;

// Collects the boards in the order they arise. Those with several solutions are kept too, since
// recording comes before the test.
class Recorder {
public:
    std::vector<Board> boards;

    void attempt(BBoard99& b) {
        for (uint16_t& v : b.m_cell) v = 0;
        b.m_candStack.clear();
        b.genQuest(0);
        std::memcpy(b.m_quest, b.m_cell, sizeof b.m_quest);
        std::vector<uint8_t> list;
        // Either list holds one cell for each of 24 symmetry groups: mirroring left-right and
        // top-bottom, or reflection in both diagonals. The centre, cell 40, is in neither.
        const bool mirror = BBoard99::randCoin();
        if (mirror) {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c) list.push_back(static_cast<uint8_t>(9 * r + c));
            for (int c = 0; c < 4; ++c) list.push_back(static_cast<uint8_t>(36 + c));
        } else {
            for (int r = 0; r < 4; ++r)
                for (int c = r; c <= 8 - r; ++c) list.push_back(static_cast<uint8_t>(9 * r + c));
        }
        // Each successful removal starts a new pass over the reshuffled list, so groups that
        // failed before are tried again. The loop ends when a full pass removes nothing or no
        // group is left.
        for (;;) {
            BBoard99::randShuffle(list.data(), static_cast<int>(list.size()));
            bool removed = false;
            for (size_t k = 0; k < list.size(); ++k) {
                const int e = list[k];
                if (!b.m_quest[e]) continue;
                int cells[4];
                const int n = group(mirror, e, cells);
                uint16_t keep[4];
                for (int i = 0; i < n; ++i) {
                    keep[i] = b.m_quest[cells[i]];
                    b.m_quest[cells[i]] = 0;
                }
                Board q;
                std::memcpy(q.data(), b.m_quest, sizeof b.m_quest);
                boards.push_back(q);
                if (b.checkCandPruDtm()) {
                    list.erase(list.begin() + static_cast<long>(k));
                    removed = true;
                    break;
                }
                for (int i = 0; i < n; ++i) b.m_quest[cells[i]] = keep[i];
            }
            if (!removed || list.empty()) break;
        }
        // The centre is cleared without a test, so this last board may have more than one
        // solution.
        b.m_quest[40] = 0;
        Board q;
        std::memcpy(q.data(), b.m_quest, sizeof b.m_quest);
        boards.push_back(q);
    }

private:
    // Writes the cells of e's group and returns their number. Cell 1 gives 1, 7, 73, 79 when
    // mirrored and 1, 9, 71, 79 across the diagonals. Cells on an axis have just one partner;
    // listing them twice would make attempt() save an already cleared clue as 0 and lose it on
    // restoring.
    static int group(bool mirror, int e, int out[4]) {
        const int r = e / 9, c = e % 9;
        if (mirror) {
            if (r == 4) return set2(out, 36 + c, 44 - c);
            if (c == 4) return set2(out, 9 * r + 4, 9 * (8 - r) + 4);
            out[0] = 9 * r + c;
            out[1] = 9 * r + 8 - c;
            out[2] = 9 * (8 - r) + c;
            out[3] = 9 * (8 - r) + 8 - c;
            return 4;
        }
        if (c == r) return set2(out, 10 * r, 10 * (8 - r));
        if (c == 8 - r) return set2(out, 9 * r + 8 - r, 9 * (8 - r) + r);
        out[0] = 9 * r + c;
        out[1] = 9 * c + r;
        out[2] = 9 * (8 - c) + 8 - r;
        out[3] = 9 * (8 - r) + 8 - c;
        return 4;
    }
    static int set2(int out[4], int a, int b) {
        out[0] = a;
        out[1] = b;
        return 2;
    }
};

inline std::vector<Board> recordGeneratorBoards() {
    Recorder rec;
    BBoard99 b;
    // Seeded once for the whole run, so each attempt depends on the random draws before it.
    BBoard99::setSeed(2026);
    for (int i = 0; i < 400; ++i) rec.attempt(b);
    return rec.boards;
}
