// A deliberately plain solution counter used as the reference in the board checks.
//
// Blanks are filled in index order, digits 1..9 in ascending order, and a digit is
// allowed when none of the cell's 20 peers currently holds it (a fixed cell holds every
// digit of its mask). Fixed cells are never checked against each other. Because cells
// and digits are tried in order, the first solution met is the lexicographically
// smallest one. Nothing clever, so nothing to get wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oracle {

struct Counter {
    uint16_t grid[81];
    std::vector<int> blanks;
    std::vector<int> peers[81];
    int limit = 2;
    int count = 0;
    uint16_t first[81];

    Counter() {
        for (int ix = 0; ix < 81; ++ix)
            for (int o = 0; o < 81; ++o)
                if (o != ix && (o / 9 == ix / 9 || o % 9 == ix % 9 ||
                                (o / 27 == ix / 27 && (o % 9) / 3 == (ix % 9) / 3)))
                    peers[ix].push_back(o);
    }

    bool allowed(int ix, uint16_t bit) const {
        for (int p : peers[ix])
            if (grid[p] & bit) return false;
        return true;
    }

    // True once `limit` solutions have been seen.
    bool fill(size_t k) {
        if (k == blanks.size()) {
            if (count == 0)
                for (int i = 0; i < 81; ++i) first[i] = grid[i];
            return ++count >= limit;
        }
        const int ix = blanks[k];
        for (int d = 0; d < 9; ++d) {
            const uint16_t bit = static_cast<uint16_t>(1u << d);
            if (!allowed(ix, bit)) continue;
            grid[ix] = bit;
            if (fill(k + 1)) return true;
        }
        grid[ix] = 0;
        return false;
    }

    // min(number of solutions, lim); `out` receives the first solution when there is one.
    int run(const uint16_t quest[81], int lim, uint16_t* out) {
        limit = lim;
        count = 0;
        blanks.clear();
        for (int i = 0; i < 81; ++i) {
            grid[i] = quest[i];
            if (!quest[i]) blanks.push_back(i);
        }
        fill(0);
        if (count && out)
            for (int i = 0; i < 81; ++i) out[i] = first[i];
        return count;
    }
};

}  // namespace oracle
