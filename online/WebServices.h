// What the game says to the web: the version report at launch, the daily
// statistics post followed by the ranking page, the pages the top screen
// links to, and the screen reports to the analytics kit.
//
// Every request is fire-and-forget: the functions return at once, the web
// client does the transfer on its worker thread, nothing in the game waits
// for an answer and no answer is read. A failure shows nothing.
//
// Addresses. The web server's base address and the store page are build
// settings (CMake cache VELVANE_WEB_BASE, VELVANE_STORE_URL; their defaults
// live under the reserved .example domain, so no build talks to a host we
// do not own). The environment variables of the same names override them at
// run time, in the game and in the driver alike.
#pragma once

#include <cstdint>
#include <string>

namespace online {

// Paths below the base address.
inline constexpr const char kInfoTxtPath[] = "games/Sudoku/info.txt";            // GET at launch
inline constexpr const char kPostStatPath[] = "games/Sudoku/form/postStat.php";  // POST of the daily statistics
inline constexpr const char kRankPath[] = "games/Sudoku/form/rank.php";          // opened after the post
inline constexpr const char kWebSitePath[] = "games/Sudoku/";                    // top screen: web
inline constexpr const char kHowToPlayPath[] = "games/Sudoku/#HowToPlay";        // top screen: help

// Request tags handed to the web client.
inline constexpr const char kInfoTxtTag[] = "GET info.txt";
inline constexpr const char kPostStatTag[] = "POST postStat";

// "A": the platform letter the server knows this build by.
const char* platformPrefix();

// Every ASCII letter and digit is copied; every other byte becomes '%' and
// its value in two lower-case hex digits (a blank is %20, each byte of a
// UTF-8 letter its own %xx).
std::string urlencode(const std::string& text);

// The base address, ending in '/': $VELVANE_WEB_BASE when set and not
// empty, else the build's.
std::string webBase();
// A CA bundle the web client trusts in place of the system's:
// $VELVANE_WEB_CA, empty when unset (tests give their own server's
// certificate; the game's builds use the system's).
std::string webCaFile();
// The store page: $VELVANE_STORE_URL when set and not empty, else the build's.
std::string storeUrl();
// webBase() followed by `path`.
std::string webUrl(const std::string& path);

// info.txt?from=A<version> under the base address.
std::string infoTxtUrl();

// The fields of the statistics post, in the order they are sent.
struct RankStats {
    std::string userName;
    int32_t userID = 0;
    int32_t curStreak = 0;
    int32_t longestStreak = 0;
    int32_t nClear = 0;
    int32_t totalTime = 0; // seconds
    int32_t bestTime = 0;  // seconds
    // The install's secret, sent last: the server keys a standing by the
    // userid and this secret together, so two installs that drew the same
    // number both have one and neither can change the other's. A server
    // that knows nothing of it ignores the field.
    std::string key;
};
// act=post&userName=...&userid=...&curStreak=...&longestStreak=...&nClear=...
// &totalTime=...&bestTime=...&version=A<version>&key=... (the name percent-encoded;
// no key field when `key` is empty).
std::string rankFormBody(const RankStats& stats);
// The stored statistics ("UserName" missing reads as "human"). Draws
// "userID" (0..999999, from g_rd) and stores it when it is still negative,
// and the secret "RankKey" (32 hex digits from the device's random source)
// when it is empty.
RankStats rankStatsFromStore();
// The ranking page for this install: rank.php?userid=...&id=... with the
// viewer identifier derived from the secret (board/Sha256.h), which shows
// the player's own row without revealing the secret.
std::string rankPageUrl(const RankStats& stats);

// The version report: GET info.txt?from=A<version>, tag "GET info.txt". Once,
// when the top screen is created.
void getInfoTxt();
// The rank button of the daily questions screen: posts rankStatsFromStore()
// to the statistics form (tag "POST postStat") and, when the request ends
// however it ends, opens rankPageUrl(). Each press posts once.
void doRank();

// The top screen's links.
void openWebSite();
void openHowToPlay();
void openStorePage(); // also Yes in the rating request

// A main screen's report on creation: the name, then the queue is sent.
void reportScreen(const std::string& name);

} // namespace online
