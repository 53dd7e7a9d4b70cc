// The game in a window. Without a display the engine says so in one line and
// the program exits with status 1. In the browser build main() returns at
// once and the page goes on calling the game's frames.
//
//   velvane [--ads none|house|scripted] [--puzzle PUZZLE] [--seed N]
//   velvane --help | --version
//
// --ads chooses the ads provider: the game's own ads (house, the default),
// none at all, or the scripted provider of the tests (no ad ever loads
// unless a test says so). --puzzle opens PUZZLE (81 cells, top row first: 1-9,
// and . or 0 for a blank) as a custom game over the top screen; a text that is no
// puzzle, or one without exactly one solution, is refused with its message
// and exit status 2. --seed makes the game's random draws repeatable, as
// velvane-drive --seed does (the browser tests give it as ?seed=N). --help
// and --version answer on standard output without opening a window. Exit
// status 2 for an option not understood.
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/Global.h"
#include "app/OneLine.h"
#include "engine/Engine.h"
#include "online/AdsKit.h"
#include "play/CustomPuzzle.h"
#include "start/AppDelegate.h"

// A seed for --seed: decimal digits only, 0 to 4294967295 (as velvane-drive
// takes it).
static bool parseSeedOption(const char* text, uint32_t* seed) {
    uint64_t v = 0;
    if (!*text) return false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        if (v > 0xFFFFFFFFull) return false;
    }
    *seed = static_cast<uint32_t>(v);
    return true;
}

int main(int argc, char** argv) {
    // The player's settings file, the real web, sound when there is a device.
    ServiceOptions options;
    options.recordSounds = false; // nobody reads the record in a window
    options.quietWeb = true;      // a normal run prints nothing
    options.ads = "house";
#ifdef __EMSCRIPTEN__
    // A reload or a new launch of the page goes on where the player was.
    options.reopenPuzzleOnShow = true;
#endif
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("usage: velvane [--ads %s] [--puzzle PUZZLE] [--seed N]\n"
                        "       velvane --help | --version\n"
                        "Velvane Sudoku in a window. The player's progress is kept in\n"
                        "$XDG_DATA_HOME/Velvane/Sudoku/settings.db (~/.local/share when unset);\n"
                        "one copy of the game at a time uses it.\n"
                        "  --ads CHOICE     the ads provider: house (the default), none, scripted\n"
                        "  --puzzle PUZZLE  start on this puzzle: 81 cells, top row first, 1-9 a clue, . or 0 a blank\n"
                        "  --seed N         repeatable random draws (0..4294967295), for tests\n",
                        kAdsChoices);
            return 0;
        }
        if (a == "--version") {
            std::printf("velvane %s\n", kVersion);
            return 0;
        }
        if (a == "--ads" && i + 1 < argc && makeAdsProvider(argv[i + 1])) {
            options.ads = argv[++i];
        } else if (a == "--puzzle" && i + 1 < argc) {
            play::PuzzleCheck c = play::checkPuzzleText(argv[++i], &options.startPuzzle);
            if (c != play::PuzzleCheck::Ok) {
                // The message box's lines, run together into one line.
                std::string why = play::puzzleCheckMessage(c, false);
                for (char& ch : why)
                    if (ch == '\n') ch = ' ';
                std::fprintf(stderr, "velvane: --puzzle: %s\n", text::oneLine(why).c_str());
                return 2;
            }
        } else if (uint32_t seed = 0; a == "--seed" && i + 1 < argc && parseSeedOption(argv[i + 1], &seed)) {
            ++i;
            seedRandomForTests(seed);
        } else {
            std::fprintf(stderr,
                         "velvane: %s not understood\nusage: velvane [--ads %s] [--puzzle PUZZLE] [--seed N] | --help | --version\n",
                         text::oneLine(a).c_str(), kAdsChoices);
            return 2;
        }
    }
    installProduct();
    static AppDelegate app(options); // outlives main() in the browser
    return engine::engine().runWindowed(app);
}
