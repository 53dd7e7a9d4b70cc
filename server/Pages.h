// What the server writes for people and for other programs: the ranking in
// its order, the ranking page, the game's site, rank.json. Every name is
// escaped where it is shown.
#pragma once

#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

// The ranking order: more cleared days first; then the smaller best total
// time (a player with no cleared day has none and comes after those who
// have one); then the longer longest streak; then the earlier post.
void rankStandings(std::vector<Standing>* standings);

// What the ranking page shows of a day: its top rows in the ranking order,
// its longest streaks (longest first, then the longer current streak, then
// the ranking order; those with none left out) and how many standings it has.
struct Ranking {
    std::vector<Standing> rows;    // at most kRankRowsShown
    std::vector<Standing> streaks; // at most kStreakRowsShown
    int64_t players = 0;
};
// The same from all of a day's standings.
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
// One of the viewer's standings and its place in the ranking (from 1).
struct ViewerRow {
    int64_t place = 0;
    Standing standing;
};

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
// The ranking page of a day: the top rows and the longest streaks with the
// viewer's rows highlighted, and the viewer's standings that are not among
// the top rows (`below`) shown after them.
std::string rankPage(const Ranking& ranking, const RankPageParts& parts, const Viewer& viewer,
                     const std::vector<ViewerRow>& below, bool japanese);
// Whether a standing is the viewer's.
bool isViewer(const Standing& s, const Viewer& v);

// The game's site with its how-to-play section (#HowToPlay) and the link to
// the browser build.
std::string sitePage(bool japanese);

// A short page for an error status.
std::string errorPage(int status, bool japanese);

inline constexpr size_t kRankRowsShown = 100;
inline constexpr size_t kStreakRowsShown = 10;

} // namespace server
