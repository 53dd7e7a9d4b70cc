// velvane-engine entry point: picks the command by name from the table.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "board/BBoard99.h"
#include "board/PuzzleText.h"
#include "app/OneLine.h"
#include "tools/engine/engine_cli.h"

namespace cli {

namespace {
// The vector is a function-local static, built on the first call. Initialisers in different source
// files run in no fixed order, so a namespace-scope vector could still be unconstructed when
// another file registers its command.
std::vector<Command>& table() {
    static std::vector<Command> t;  // filled by file-scope initialisers
    return t;
}
}  // namespace

// The constant true exists so that a file-scope bool can be initialised with this call, which runs
// the registration before main.
bool addCommand(const Command& command) {
    table().push_back(command);
    return true;
}

// Sorts a copy by name, so the help list does not depend on the order in which the files
// registered.
std::vector<Command> commands() {
    std::vector<Command> list = table();
    std::sort(list.begin(), list.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    return list;
}

// Returns the exit status as well as printing, so a command can end with a single return of this
// call.
int badInput(const std::string& what) {
    std::cout.flush();  // answers already printed come first
    std::cerr << "velvane-engine: " << text::oneLine(what) << "\n";
    return kExitBadInput;
}

int notFound(const std::string& what) {
    std::cout.flush();
    std::cerr << "velvane-engine: " << text::oneLine(what) << "\n";
    return kExitNotFound;
}

// The length is checked first, so q is left untouched unless the text has exactly 81 characters.
bool parsePuzzle(const std::string& text, unsigned char q[81]) {
    if (text.size() != 81) return false;
    return readPuzzle(text, q);
}

// Accepts one optional sign and then digits to the end; a lone sign, a space or empty text fails.
// value is written only on success.
bool parseInt(const std::string& text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, so v cannot overflow however long the text is. 2147483648
        // passes here because "-2147483648" is valid; the range test after the sign is applied
        // rejects it when positive.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    value = static_cast<int>(v);
    return true;
}

std::string chompLine(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace cli

namespace {

void printHelp() {
    std::cout << "usage: velvane-engine COMMAND ARGS...\n"
                 "PUZZLE is 81 characters, 1-9 a clue, anything else a blank; '-' reads one\n"
                 "puzzle per line from standard input. Clues are taken as given: a board whose\n"
                 "clues repeat a digit in a row, column or block is answered as it stands (no\n"
                 "solution, or the engine's best effort), not refused.\n"
                 "Bad input: one line on standard error, exit status 2. A request that cannot\n"
                 "be met (gen finding no puzzle in its attempts): one line, exit status 1.\n\ncommands:\n";
    for (const cli::Command& c : cli::commands()) {
        std::string usage = c.usage;
        // Pads short usages so the summaries line up; resize would cut a longer one, hence the
        // test.
        if (usage.size() < 40) usage.resize(40, ' ');
        std::cout << "  " << usage << " " << c.summary << "\n";
        if (c.details) std::cout << c.details;
    }
    std::cout << "  --help                                   this list\n"
                 "options before COMMAND:\n"
                 "  --plain                                  uniqueness test by the plain depth-first search\n"
                 "                                           (same results, slower; for timing comparisons)\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    int first = 1;
    // Recognised only ahead of the command name; later it is passed to the command as an ordinary
    // argument.
    if (first < argc && std::strcmp(argv[first], "--plain") == 0) {
        BBoard99::setUseFastUniqueness(false);
        ++first;
    }
    if (first >= argc) return cli::badInput("missing command (try --help)");
    const std::string name = argv[first];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp();
        return cli::kExitOk;
    }
    cli::Args args(argv + first + 1, argv + argc);
    for (const cli::Command& c : cli::commands())
        if (name == c.name) return c.run(args);
    return cli::badInput("unknown command '" + name + "' (try --help)");
}
