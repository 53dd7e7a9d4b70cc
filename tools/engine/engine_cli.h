// velvane-engine: the board engine's command-line tool.
//
// Commands live in a table keyed by name. A command is one function that receives the
// words after its name and returns the exit status. Adding one takes a file in this
// folder with a file-scope registration:
//
//   static int runDaily(const cli::Args& args) { ... }
//   static const bool kDailyRegistered =
//       cli::addCommand({"daily", "daily YYYY-MM-DD", "the ten daily questions of a date", &runDaily});
//
// Input rules shared by all commands:
//   PUZZLE  81 characters, "1".."9" a clue, any other character a blank.
//   "-"     in place of a PUZZLE: read standard input, one puzzle per line.
//   Bad input: one line on standard error naming what is wrong, exit status 2, and
//   nothing on standard output (in batch mode, answers already printed stay).
//   A well-formed request that finds nothing (gen after its attempts): one line,
//   exit status 1. Echoed arguments are escaped, so a message is always one line.
//   Clues are taken as given: a board whose clues repeat a digit gets the engine's
//   answer for it, not a refusal (the game refuses such boards where they enter).
#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

class BBoard99;
struct Hint;

namespace cli {

using Args = std::vector<std::string>;

constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;  // well-formed, but nothing meets it
constexpr int kExitBadInput = 2;

struct Command {
    const char* name;     // the word that selects it
    const char* usage;    // "name ARGS..." for --help
    const char* summary;  // one line for --help
    int (*run)(const Args& args);
    const char* details = nullptr;  // further lines for --help, or none
};

// Adds a command to the table (call from a file-scope initialiser). Returns true.
bool addCommand(const Command& command);
// Every registered command, in the order --help lists them (by name).
std::vector<Command> commands();

// Writes "velvane-engine: <what>" to standard error as one line (control
// bytes and invalid UTF-8 escaped) and returns kExitBadInput.
int badInput(const std::string& what);
// The same for a request that finds nothing; returns kExitNotFound.
int notFound(const std::string& what);

// PUZZLE text -> 81 bytes (0 blank, 1..9 clue). False when the length is not 81.
bool parsePuzzle(const std::string& text, unsigned char q[81]);
// A decimal int32 with optional sign and nothing else.
bool parseInt(const std::string& text, int& value);
// Strips a trailing '\r' (lines from files written on other systems).
std::string chompLine(std::string line);

// Runs `one` on each line of standard input; the first bad line ends the batch with
// its error. `one` prints its answer and returns an empty string, or returns the error
// without printing anything.
template <typename F>
int forEachInputLine(F one) {
    std::string line;
    long lineNo = 0;
    while (std::getline(std::cin, line)) {
        ++lineNo;
        const std::string err = one(chompLine(line));
        if (!err.empty()) return badInput("line " + std::to_string(lineNo) + ": " + err);
    }
    return kExitOk;
}

// "PUZZLE must be 81 characters, got N".
std::string puzzleError(const std::string& text);

// ---- boards with candidates (search, hint) ------------------------------------------

// CANDS: 81 comma-separated masks of exactly three hex digits, each at most 1ff.
bool parseCands(const std::string& text, uint16_t cand[81]);
extern const char* const kCandsError;  // what a bad CANDS is told
// Loads PUZZLE's digits into m_cell and the candidates from CANDS, or from the digits
// (calcCandidates) when cands is null. Error text, or empty.
std::string loadBoard(BBoard99& b, const std::string& puzzle, const std::string* cands);
// A batch line "PUZZLE" or "PUZZLE CANDS" handed to one(puzzle, cands or null).
template <typename F>
std::string splitBoardLine(const std::string& line, F one) {
    if (line.size() <= 81) return one(line, nullptr);
    if (line[81] != ' ') return "expected PUZZLE or PUZZLE CANDS";
    const std::string cands = line.substr(82);
    return one(line.substr(0, 81), &cands);
}
// "m_tech=N", then the parts of the found technique under the names of the
// engine's hint record, one "name=value" per line (lists comma-separated).
void printRecord(const Hint& h);

}  // namespace cli
