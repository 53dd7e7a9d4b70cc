// velvane-engine hint PUZZLE|- [CANDS]: the technique the game's hint command
// would explain next on a board whose numbers are PUZZLE's digits, with the
// player's candidates CANDS (or the candidates the digits allow). The game
// searches the same order, as two steps (board/HintOrder.h).
#include <iostream>
#include <string>

#include "board/BBoard99.h"
#include "board/HintOrder.h"
#include "tools/engine/engine_cli.h"

namespace {

std::string hintOne(BBoard99& b, const std::string& puzzle, const std::string* cands, bool batch) {
    const std::string err = cli::loadBoard(b, puzzle, cands);
    if (!err.empty()) return err;
    Hint found = searchHintSingle(b);
    if (!found) found = searchHintCandidateTechnique(b);
    cli::printRecord(found);
    if (batch) std::cout << '\n';
    return {};
}

int runHint(const cli::Args& args) {
    if (args.empty()) return cli::badInput("hint: missing PUZZLE (hint PUZZLE|- [CANDS])");
    if (args.size() > 2) return cli::badInput("hint: too many arguments");
    BBoard99 b;
    if (args[0] == "-") {
        if (args.size() == 2) return cli::badInput("hint: CANDS cannot follow '-'");
        return cli::forEachInputLine([&](const std::string& line) {
            return cli::splitBoardLine(line, [&](const std::string& puzzle, const std::string* cands) {
                return hintOne(b, puzzle, cands, true);
            });
        });
    }
    const std::string err = hintOne(b, args[0], args.size() == 2 ? &args[1] : nullptr, false);
    return err.empty() ? cli::kExitOk : cli::badInput("hint: " + err);
}

const bool kHintRegistered = cli::addCommand(
    {"hint", "hint PUZZLE|- [CANDS]", "the next technique in the hint command's order, printed as search does",
     &runHint,
     "      order: searchFullHouse searchHiddenSingle searchNakedSingle, then\n"
     "      searchLockedCandidates xWing nakedPairs hiddenPairs nakedTriples\n"
     "      hiddenTriples; the first that applies. CANDS and '-' as for search.\n"});

}  // namespace
