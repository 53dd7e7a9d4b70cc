// The board engine's own commands: unique, grade, gen, search, demo.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "board/BBoard99.h"
#include "board/PuzzleText.h"
#include "tools/engine/engine_cli.h"

namespace {

using cli::Args;

// ---- unique -----------------------------------------------------------------------

std::string uniqueOne(BBoard99& b, const std::string& text) {
    unsigned char q[81];
    if (!cli::parsePuzzle(text, q)) return cli::puzzleError(text);
    b.setQuest(q);
    // The solve gets its own statement because the print reads m_nAnswer and ansText() from the
    // board afterwards.
    const bool unique = b.checkCandPruDtm();
    std::cout << (unique ? 1 : 0) << ' ' << b.m_nAnswer << ' ' << b.ansText() << '\n';
    return {};
}

// unique - : the same answers as uniqueOne line by line, with standard input read whole
// and the answers written as one block. Streams line by line, and a string per
// answer, took a third of the whole process on the 17-clue sample, as much as the
// solver on the easier lists.
int uniqueBatch(BBoard99& b) {
    std::string in;
    {
        char chunk[1 << 16];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) in.append(chunk, got);
    }
    std::string out;
    // A full input line is 82 bytes with its newline and an answer is 86. The extra 86 covers a
    // last line without a newline: 163 bytes hold two puzzles, and 163 / 82 * 86 + 86 is 172,
    // exactly two answers.
    out.reserve(in.size() / 82 * 86 + 86);
    long lineNo = 0;
    // A final newline puts next at in.size() and ends the loop, so it doesn't count as an extra
    // empty line. Empty input prints nothing and succeeds.
    for (size_t at = 0; at < in.size();) {
        size_t end = in.find('\n', at);
        const size_t next = end == std::string::npos ? in.size() : end + 1;
        if (end == std::string::npos) end = in.size();
        // The end > at test keeps an empty line from looking at the byte before its start, which
        // at offset 0 doesn't exist.
        if (end > at && in[end - 1] == '\r') --end;  // a line written on another system
        ++lineNo;
        const size_t len = end - at;
        // An empty line between puzzles has length 0 and so ends the batch as bad input too.
        if (len != 81) {
            // Answers to the earlier lines are still held in out, so they are written before the
            // error returns. That matches the line-by-line batches, where answers already printed
            // stay.
            std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
            return cli::badInput("line " + std::to_string(lineNo) + ": " + cli::puzzleError(in.substr(at, len)));
        }
        for (int i = 0; i < 81; ++i) {
            const int d = puzzleDigit(in[at + i]);
            // Each clue is stored as one bit, digit 1 as 0x001 and digit 9 as 0x100, and a blank
            // as 0. All 81 entries are overwritten, so no clue of the previous line remains on the
            // shared board.
            b.m_quest[i] = static_cast<uint16_t>(d ? 1u << (d - 1) : 0u);
            b.m_ans[i] = 0;  // what a board without a solution shows
        }
        const bool unique = b.checkCandPruDtm();
        char line[86];
        line[0] = unique ? '1' : '0';
        line[1] = ' ';
        // There is room for one character only, which is enough because the count stops at 2. A
        // higher limit would need a wider field and a longer line.
        line[2] = static_cast<char>('0' + b.m_nAnswer);
        line[3] = ' ';
        // Four leading characters, 81 cells and the newline fill the 86 bytes exactly. The array
        // has no terminating zero, so it must be appended with its size.
        for (int i = 0; i < 81; ++i) line[4 + i] = bit2char(b.m_ans[i]);
        line[85] = '\n';
        out.append(line, sizeof line);
        at = next;
    }
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    return cli::kExitOk;
}

int runUnique(const Args& args) {
    if (args.size() != 1) return cli::badInput(args.empty() ? "unique: missing PUZZLE" : "unique: too many arguments");
    BBoard99 b;
    if (args[0] == "-") return uniqueBatch(b);
    const std::string err = uniqueOne(b, args[0]);
    return err.empty() ? cli::kExitOk : cli::badInput("unique: " + err);
}

// ---- grade ------------------------------------------------------------------------

std::string gradeOne(BBoard99& b, const std::string& text, bool verbose, bool batch) {
    unsigned char q[81];
    if (!cli::parsePuzzle(text, q)) return cli::puzzleError(text);
    b.setQuest(q);
    // Grading comes before the score is printed, so anything calcDifficulty writes in verbose mode
    // stands above the score line.
    const int score = b.calcDifficulty(verbose);
    std::cout << score << '\n';
    if (verbose && batch) std::cout << '\n';  // blank line after each block
    return {};
}

int runGrade(const Args& args) {
    bool verbose = false;
    size_t i = 0;
    // The option counts only as the first word; "grade PUZZLE -v" is refused as too many
    // arguments.
    if (i < args.size() && args[i] == "-v") {
        verbose = true;
        ++i;
    }
    // i is at most args.size(), so the unsigned subtraction can't wrap. When the two are equal no
    // word is left for the puzzle, whether or not -v was given.
    if (args.size() - i != 1)
        return cli::badInput(args.size() == i ? "grade: missing PUZZLE" : "grade: too many arguments");
    BBoard99 b;
    if (args[i] == "-")
        return cli::forEachInputLine([&](const std::string& l) { return gradeOne(b, l, verbose, true); });
    const std::string err = gradeOne(b, args[i], verbose, false);
    return err.empty() ? cli::kExitOk : cli::badInput("grade: " + err);
}

// ---- gen --------------------------------------------------------------------------

// The seed of every command that takes one (gen, demo): a decimal integer
// of any length, optional sign, reduced modulo 2^32.
bool parseSeed(const std::string& text, uint32_t& seed) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Refuses an empty text as well as a sign with no digits after it.
    if (i >= text.size()) return false;
    uint32_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10u + static_cast<uint32_t>(text[i] - '0');  // wraps modulo 2^32
    }
    // Unsigned negation keeps the result modulo 2^32: "-1" gives 4294967295, the same seed as that
    // number written out, and "4294967297" gives 1.
    seed = negative ? 0u - v : v;
    return true;
}

// Attempts gen makes for one puzzle before it gives up. The rarest band the
// game asks for (Extreme, 10000 and up at LIMIT 81) takes about 2,100 on
// average, so it fails once in e^24; a band that is never met ends in about
// 0.6 s at LIMIT 0 and 4 s at LIMIT 81.
constexpr long kGenAttempts = 50000;
// A grade counts at most 81 placements and 729 candidate removals, each
// worth at most 10000; a generated puzzle has a blank, so a grade is -1 or
// at least 1.
constexpr long long kHighestScore = 810LL * 10000;

// True when [minScore, maxScore) holds a grade some puzzle can have.
bool bandCanBeMet(int minScore, int maxScore) {
    // Widened before the subtraction, because taking 1 from the lowest int would overflow.
    const long long lo = minScore, hi = static_cast<long long>(maxScore) - 1;  // inclusive
    if (lo <= -1 && -1 <= hi) return true;
    // Clips the band to the positive grades and asks whether anything is left. MIN 0 with MAX 1
    // gives lo 0 and hi 0, so 1 <= 0 fails: the band holds only 0, which is no grade. MIN 0 with
    // MAX 2 passes, since it holds 1.
    return std::max(lo, 1LL) <= std::min(hi, kHighestScore);
}

int runGen(const Args& args) {
    if (args.size() < 4) return cli::badInput("gen: missing argument (gen SEED LIMIT MIN MAX [COUNT])");
    if (args.size() > 5) return cli::badInput("gen: too many arguments");
    uint32_t seed = 0;
    int limit = 0, minScore = 0, maxScore = 0, count = 1;
    // All arguments are checked before the first puzzle is made, so bad input leaves standard
    // output empty.
    if (!parseSeed(args[0], seed)) return cli::badInput("gen: SEED must be a decimal integer, got '" + args[0] + "'");
    if (!cli::parseInt(args[1], limit)) return cli::badInput("gen: LIMIT must be an integer, got '" + args[1] + "'");
    if (!cli::parseInt(args[2], minScore)) return cli::badInput("gen: MIN must be an integer, got '" + args[2] + "'");
    if (!cli::parseInt(args[3], maxScore)) return cli::badInput("gen: MAX must be an integer, got '" + args[3] + "'");
    if (limit < 0 || limit > 81) return cli::badInput("gen: LIMIT must be 0 to 81 blanks, got " + args[1]);
    if (minScore >= maxScore) return cli::badInput("gen: MIN must be below MAX");
    if (!bandCanBeMet(minScore, maxScore))
        return cli::badInput("gen: no puzzle has a score in " + args[2] + " <= score < " + args[3] +
                             " (scores are -1 or 1 to " + std::to_string(kHighestScore) + ")");
    // args[4] is read only when there are five words; otherwise count stays 1. A COUNT of 0 is
    // accepted and prints nothing.
    if (args.size() == 5 && (!cli::parseInt(args[4], count) || count < 0))
        return cli::badInput("gen: COUNT must be a non-negative integer, got '" + args[4] + "'");
    // Seeded once, before the loop. Seeding inside it would restart the random sequence for each
    // puzzle, and COUNT would repeat the same one. The casts carry seeds above 2147483647 over as
    // negative ints, 4294967295 as -1.
    BBoard99::setSeed(static_cast<int>(static_cast<int32_t>(seed)));
    BBoard99 b;
    for (int n = 0; n < count; ++n) {
        int score = 0;
        // Each puzzle has its own allowance of attempts. When one fails the run ends there, and
        // the puzzles already printed stay.
        if (!b.genQuestWithin(limit, minScore, maxScore, kGenAttempts, &score))
            return cli::notFound("gen: no puzzle with " + args[2] + " <= score < " + args[3] + " in " +
                                 std::to_string(kGenAttempts) + " attempts at LIMIT " + args[1]);
        std::cout << b.qText() << ' ' << score << '\n';
    }
    return cli::kExitOk;
}

// ---- search -----------------------------------------------------------------------

struct SearchEntry {
    const char* name;
    // Every search has to fit this one signature: const, no arguments, the Hint returned by value.
    // That is what lets runSearch pick one by name from a table.
    Hint (BBoard99::*search)() const;
};

// The names are matched exactly, case included. The help text of the search command lists them
// again by hand, so a new entry has to be added there as well.
const SearchEntry kSearches[] = {
    {"searchFullHouse", &BBoard99::searchFullHouse},
    {"searchHiddenSingle", &BBoard99::searchHiddenSingle},
    {"searchNakedSingle", &BBoard99::searchNakedSingle},
    {"searchLockedCandidates", &BBoard99::searchLockedCandidates},
    {"nakedPairs", &BBoard99::nakedPairs},
    {"hiddenPairs", &BBoard99::hiddenPairs},
    {"nakedTriples", &BBoard99::nakedTriples},
    {"hiddenTriples", &BBoard99::hiddenTriples},
    {"xWing", &BBoard99::xWing},
    {"searchTech", &BBoard99::searchTech},
};

// puzzle, optional cands: loads, searches, prints. Error text or empty.
std::string searchOne(BBoard99& b, const SearchEntry& s, const std::string& puzzle, const std::string* cands,
                      bool batch) {
    // Nothing is printed before the load has succeeded, as forEachInputLine requires of a call
    // that returns an error.
    const std::string err = cli::loadBoard(b, puzzle, cands);
    if (!err.empty()) return err;
    // The parentheses around b.*s.search are needed, because a call binds more tightly than the
    // member pointer operator.
    cli::printRecord((b.*s.search)());
    if (batch) std::cout << '\n';
    return {};
}

int runSearch(const Args& args) {
    if (args.size() < 2) return cli::badInput("search: missing argument (search NAME PUZZLE [CANDS])");
    if (args.size() > 3) return cli::badInput("search: too many arguments");
    const SearchEntry* entry = nullptr;
    for (const SearchEntry& s : kSearches)
        if (args[0] == s.name) entry = &s;
    if (!entry) return cli::badInput("search: unknown NAME '" + args[0] + "'");
    BBoard99 b;
    if (args[1] == "-") {
        // In batch mode each line brings its own CANDS, so a third word would have no single board
        // to belong to.
        if (args.size() == 3) return cli::badInput("search: CANDS cannot follow '-'");
        // One board serves every line. That works because loadBoard sets the digits and all 81
        // candidate masks anew each time. The lambdas hold b and entry by reference, which is fine
        // as they run only during this call.
        return cli::forEachInputLine([&](const std::string& line) {
            return cli::splitBoardLine(line, [&](const std::string& puzzle, const std::string* cands) {
                return searchOne(b, *entry, puzzle, cands, true);
            });
        });
    }
    // A null pointer, not an empty string, means that no CANDS were given; an empty third word is
    // still parsed as CANDS.
    const std::string err = searchOne(b, *entry, args[1], args.size() == 3 ? &args[2] : nullptr, false);
    return err.empty() ? cli::kExitOk : cli::badInput("search: " + err);
}

// ---- demo -------------------------------------------------------------------------

// One puzzle per level with the random mode's limits and bands.
int runDemo(const Args& args) {
    if (args.size() > 1) return cli::badInput("demo: too many arguments");
    // Without a SEED setSeed isn't called, and the generator starts from whatever state it has.
    if (args.size() == 1) {
        uint32_t seed = 0;
        if (!parseSeed(args[0], seed)) return cli::badInput("demo: SEED must be a decimal integer, got '" + args[0] + "'");
        BBoard99::setSeed(static_cast<int>(static_cast<int32_t>(seed)));
    }
    struct Level {
        const char* name;
        int limit, minScore, maxScore;
    };
    // Beginner and Easy share one score band and differ only in the limit, 30 against 81. Extreme
    // ends at the largest int, far above kHighestScore, so its band is open at the top in
    // practice.
    static const Level kLevels[] = {
        {"Beginner", 30, 0, 100},      {"Easy", 81, 0, 100},         {"Normal", 81, 100, 1000},
        {"Hard", 81, 1000, 10000},     {"Extreme", 81, 10000, 2147483647},
    };
    BBoard99 b;
    for (const Level& level : kLevels) {
        // Unlike gen, this passes no attempt limit and has no failure branch; the score comes back
        // as the return value.
        const int score = b.genQuest(level.limit, level.minScore, level.maxScore);
        std::cout << level.name << '\n' << b.qText() << ' ' << score << '\n';
        for (int r = 0; r < 9; ++r) {
            // The rule is drawn above rows 3 and 6. Its plus signs fall at offsets 8 and 16, under
            // the bars of the rows: one leading space, three cells of two characters, then " |"
            // puts the first bar at offset 8.
            if (r == 3 || r == 6) std::cout << "  ------+-------+------\n";
            std::cout << ' ';
            for (int c = 0; c < 9; ++c) {
                if (c == 3 || c == 6) std::cout << " |";
                // Cells are stored row by row, so row 4, column 7 is index 43.
                std::cout << ' ' << bit2char(b.m_quest[9 * r + c]);
            }
            std::cout << '\n';
        }
        std::cout << '\n';
        // Shows each level as soon as it is ready, since making the next one can take a while.
        std::cout.flush();
    }
    return cli::kExitOk;
}

// Registration happens as a side effect of initialising this constant, before main looks up a
// command. The && chain reaches the last entry only because addCommand returns true; a false would
// leave the commands after it out of the table.
const bool kRegistered =
    cli::addCommand({"unique", "unique PUZZLE|-", "R N ANS: R 1 when exactly one solution, N solutions counted (max 2)",
                     &runUnique}) &&
    cli::addCommand({"grade", "grade [-v] PUZZLE|-", "difficulty score (-1: not solvable by the techniques)", &runGrade}) &&
    cli::addCommand({"gen", "gen SEED LIMIT MIN MAX [COUNT]", "COUNT puzzles with MIN <= score < MAX: QTEXT SCORE",
                     &runGen,
                     "      LIMIT: 0 to 81 blanks. A band no grade falls in is refused (exit 2); a\n"
                     "      puzzle not found in 50000 attempts ends the run (exit 1).\n"}) &&
    cli::addCommand({"search", "search NAME PUZZLE|- [CANDS]", "run one technique search and print the hint record",
                     &runSearch,
                     "      NAME: searchFullHouse searchHiddenSingle searchNakedSingle\n"
                     "            searchLockedCandidates nakedPairs hiddenPairs nakedTriples\n"
                     "            hiddenTriples xWing searchTech\n"
                     "      CANDS: 81 comma-separated 3-digit hex masks (at most 1ff); without it\n"
                     "      the candidates follow from the puzzle's digits. With '-': lines\n"
                     "      'PUZZLE' or 'PUZZLE CANDS'.\n"}) &&
    cli::addCommand({"demo", "demo [SEED]", "one generated puzzle per level, Beginner to Extreme", &runDemo});

}  // namespace
