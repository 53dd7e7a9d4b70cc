// board_count: the uniqueness test timed as one pass over a list of puzzles, the way
// the tdoku peer's counter times itself, so bench/compare_tdoku.sh can put the two
// side by side on the same files.
//
//   board_count [-q] [-r REPS] < puzzles.txt   "R N" per puzzle (R 1 when exactly one
//                                              solution, N solutions counted, at most 2)
//                                              unless -q; the time per puzzle of the
//                                              fastest of REPS passes on stderr
//   board_count --generator-boards             writes the boards the generator's clue
//                                              removers test (GeneratorBoards.h)
//
// Puzzles: one per line, the first 81 characters, any character but 1-9 a blank.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "bench/board/GeneratorBoards.h"
#include "board/BBoard99.h"
#include "board/PuzzleText.h"

int main(int argc, char** argv) {
    bool quiet = false;
    int reps = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-q")) {
            quiet = true;
        } else if (!std::strcmp(argv[i], "-r") && i + 1 < argc) {
            reps = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--generator-boards")) {
            for (const Board& q : recordGeneratorBoards()) std::cout << BBoard99::text(q.data()) << '\n';
            return 0;
        } else {
            std::cerr << "usage: board_count [-q] [-r REPS] < puzzles | board_count --generator-boards\n";
            return 2;
        }
    }
    std::vector<Board> boards;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.size() < 81) continue;
        unsigned char digits[81];
        readPuzzle(line, digits);
        Board q{};
        for (int i = 0; i < 81; ++i) q[i] = digits[i] ? numberToBits(digits[i]) : 0;
        boards.push_back(q);
    }
    std::vector<int> counts(boards.size());
    BBoard99 b;
    double best = 0;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < boards.size(); ++i) {
            std::memcpy(b.m_quest, boards[i].data(), sizeof b.m_quest);
            b.checkCandPruDtm();
            counts[i] = b.m_nAnswer;
        }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        if (r == 0 || us < best) best = us;
    }
    if (!quiet)
        for (int n : counts) std::printf("%d %d\n", n == 1, n);
    std::fprintf(stderr, "velvane: %zu puzzles, %.3f us each\n", boards.size(),
                 boards.empty() ? 0.0 : best / static_cast<double>(boards.size()));
    return 0;
}
