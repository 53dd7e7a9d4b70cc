// What the server writes for people and for other programs: the ranking in
// its order, the ranking page, the game's site, rank.json. Every name is
// escaped where it is shown.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "server/Database.h"

namespace server {

// The ranking order: more cleared days first; then the smaller best total
// time (a player with no cleared day has none and comes after those who
// have one); then the longer longest streak; then the earlier post.
void rankStandings(std::vector<Standing>* standings);

// A day's standings in the ranking order, with the longest streaks picked
// out (indexes into `rows`, longest first, at most kStreakRowsShown); made
// once per read of the database and shared by the requests that show it.
struct Ranking {
    std::vector<Standing> rows;
    std::vector<size_t> streaks;
    std::unordered_multimap<int32_t, size_t> byUserid; // rows of each userid
};
Ranking makeRanking(std::vector<Standing> standings);
std::string rankJson(const std::vector<Standing>& ranked);

// Text made safe inside HTML elements and attribute values.
std::string htmlEscape(const std::string& text);
// A JSON string literal of UTF-8 text; '<', '>' and '&' escaped as well so
// the text can sit inside a page.
std::string jsonString(const std::string& text);

// Japanese when the first language the browser asks for is Japanese; `lang`
// (a ?lang= of the address: "ja" or "en") decides when given.
bool wantsJapanese(const std::string& acceptLanguage, const std::string& lang);

// Seconds as minutes:seconds, "12:05" (minutes past 59 keep counting).
std::string minSec(int64_t seconds);

// The ranked standings as a JSON array of objects (userName, userid,
// curStreak, longestStreak, nClear, totalTime, bestTime).
std::string rankJson(const std::vector<Standing>& ranked);

struct Viewer {
    int32_t userid = -1;  // -1: nobody in particular
    std::string id;       // the viewer identifier from the address, may be empty
};
// The ranking page of `day` from ranked standings: the top rows, the
// viewer's row highlighted (and shown after the top when it is below it),
// the longest streaks, the rule of the order.
std::string rankPage(const Ranking& ranking, const std::string& day, const Viewer& viewer, bool japanese);

// The same page in pieces made once per ranking and language: everything
// but the highlight, which rankPage puts on the viewer's rows.
struct RankPageParts {
    std::string head;                    // up to the ranking's first row
    std::vector<std::string> rows;       // the top rows, none highlighted
    std::string middle;                  // up to the streaks' first row
    std::vector<std::string> streakRows; // the longest streaks, none highlighted
    std::string tail;
};
RankPageParts rankPageParts(const Ranking& ranking, const std::string& day, bool japanese);
std::string rankPage(const Ranking& ranking, const RankPageParts& parts, const Viewer& viewer, bool japanese);

// The game's site with its how-to-play section (#HowToPlay) and the link to
// the browser build.
std::string sitePage(bool japanese);

// A short page for an error status.
std::string errorPage(int status, bool japanese);

inline constexpr size_t kRankRowsShown = 100;
inline constexpr size_t kStreakRowsShown = 10;

} // namespace server
