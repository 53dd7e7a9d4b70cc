// The state that lives for the whole run: the global record `g` (the
// language, the coins, today's challenge), the shared
// random sources, the colours of the puzzle screen and the ad slot names.
// The puzzle to play is not here: each screen that opens one builds it as a
// value (app/PuzzleChoice.h).
//
// The screens are not reached through `g`: what happens below them comes up
// as events (app/Signal.h, app/AppEvents.h). The mirrors nCoin, dcIX,
// dcCleared and langJpn are loaded by the top screen; change them only
// through the functions at the end of this header, which write the store at
// once (a change of coins is published as app::coinsChanged()).
//
// Main thread only; nothing here is locked.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/Version.h"
#include "engine/Types.h"

// The kind of puzzle being played.
enum class GameMode : int32_t {
    Pack = 0,   // a puzzle from a built-in pack
    Random = 1, // generated at `difficulty`
    Daily = 2,  // today's daily question `qix`
    Rank = 3,   // generated; counts for the rank grade
    Custom = 4, // a puzzle from outside the game (pasted, --puzzle): its own statistics only
};

struct Global {
    bool langJpn = false;     // Japanese interface
    bool bannerShown = false; // the banner ad has been shown in this run
    bool dcCleared = false;   // mirror of "dcCleared"
    int32_t nCoin = 0;        // mirror of "nCoin"
    int32_t dcIX = 0;         // mirror of "dcIX": today's challenge, 0..48
    int32_t helpIndex = 0;    // help page to open, 0..7 (7: the keys)

    Global() = default;
    // One instance exists; it is never copied. Tests start afresh with
    // `g = Global();`.
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
    Global(Global&&) = delete;
    Global& operator=(Global&&) = default;
};

extern Global g;

// The random device of the game: non-deterministic, read from /dev/urandom.
// Satisfies UniformRandomBitGenerator. For repeatable runs (the driver's
// --seed, tests) seedRandomForTests() makes its draws come from a seeded
// generator instead.
class RandomDevice {
public:
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }
    result_type operator()();
    bool deterministic() const { return seeded_; }
    void seed(uint32_t s);

private:
    bool seeded_ = false;
    std::mt19937 fixed_;
};

extern RandomDevice g_rd;
// The game's random choices outside the board engine (falling digits, the
// daily challenge pick and skip). Seeded once at load from g_rd.
extern std::mt19937 g_mt;

// Makes g_rd deterministic from `seed` and reseeds g_mt from it, as the
// load-time seeding does, so a run can be repeated.
void seedRandomForTests(uint32_t seed);

// The background of every screen (also the hint panel and the house ads).
inline constexpr engine::Color4B g_bgColor{220, 237, 200, 255};
// The green title bar across the top of the screens.
inline constexpr engine::Color4B g_titleBarColor{0, 184, 148, 255};

// Colours of the puzzle screen.
inline constexpr engine::Color4B g_curColor{255, 255, 128, 255};           // squares behind the cells
inline constexpr engine::Color4B g_cellCurColor{179, 245, 252, 255};       // the selected cell
inline constexpr engine::Color4B g_cellTouchedCurColor{3, 169, 244, 255};  // the cell under the finger
inline constexpr engine::Color3B g_cellTouchedCurColor3B{3, 169, 244};     // restored when a touch begins
inline constexpr engine::Color3B g_cellLongTouchedCurColor3B{206, 147, 216}; // after a long touch on a given
inline constexpr engine::Color4B g_lightBlue400{41, 182, 246, 255};        // cell digits
inline constexpr engine::Color3B g_lightBlue{179, 245, 252};               // naked-single hint highlight
inline constexpr engine::Color4B g_candBGColor{249, 202, 36, 255};         // highlighted candidate background
inline constexpr engine::Color3B g_btnLabelColor{104, 159, 56};            // number button digits
inline constexpr engine::Color3B g_editNumColor{51, 105, 30};              // digits entered by the player

// The shapes that tell the marks apart without their colour (a colour-blind
// player sees the shape): hatching over a highlighted house and the cells of
// the selected number, the other way over a hint's band, a bar under a
// conflicting digit, a frame round the selected number button, the cell
// cursors and a hint's candidates.
inline constexpr engine::Color3B g_houseHatchColor{140, 110, 0};
inline constexpr engine::Color3B g_bandHatchColor{60, 160, 60};
inline constexpr engine::Color3B g_conflictBarColor{170, 0, 0};
inline constexpr engine::Color3B g_numSelFrameColor{180, 50, 0};
inline constexpr engine::Color3B g_cursorFrameColor{2, 119, 189};
inline constexpr engine::Color3B g_candFrameColor{160, 110, 0};

// The game's English name: the window title and the title of its alerts.
inline constexpr const char kProductTitle[] = "Velvane Sudoku";

// Ad slot names handed to the ads kit.
inline constexpr const char kHomeBanner[] = "home";      // banner
inline constexpr const char kInteAd[] = "gameover";      // interstitial
inline constexpr const char kRewardedAd[] = "rewarded";  // rewarded video

// Today's ten daily questions (81-character puzzle strings); ten empty
// entries until they are made.
extern std::vector<std::string> g_dailyQuestions;

// ----- mirrors: each changes `g` first, then stores the value at once -----
// Adds `delta` coins (negative to spend) to g.nCoin and stores "nCoin";
// app::coinsChanged() hears the new balance.
void addCoins(int32_t delta);
// Sets the balance to `value`, stores "nCoin" and publishes it.
void setCoins(int32_t value);
// Reads "nCoin" (default 10) into g.nCoin.
void loadCoins();
// Sets g.langJpn and stores "langJpn" as 1 or 0 (the caller flushes when
// the moment asks for it).
void setLangJpn(bool jpn);
// Sets g.dcIX / g.dcCleared and stores "dcIX" / "dcCleared".
void setDcIX(int32_t ix);
void setDcCleared(bool cleared);
