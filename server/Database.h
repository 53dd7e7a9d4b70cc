// Where the standings live: one interface over SQLite (one file, the default)
// and PostgreSQL (production), the same schema and the same statements, every
// value bound as a parameter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/Form.h"

namespace server {

// One install's standing on one day, as the ranking shows it.
struct Standing {
    std::string userName;
    int32_t userid = 0;
    int32_t curStreak = 0;
    int32_t longestStreak = 0;
    int32_t nClear = 0;
    int64_t totalTime = 0;
    int32_t bestTime = 0;
    std::string viewer; // the install's viewer identifier, empty for a game without a secret
    int64_t updated = 0; // microseconds since 1970 of its last post
};

// info.txt requests of one platform and version on one day.
struct InfoCount {
    std::string day, platform, version;
    int64_t count = 0;
};

class Database {
public:
    virtual ~Database() = default;
    // Stores the posts and adds the counts in one transaction, made durable
    // before it returns true. A standing is the day, the userid and the
    // owner digest together: a later post of the same install replaces it,
    // an install with another secret has a standing of its own.
    virtual bool write(const std::vector<Post>& posts, const std::vector<InfoCount>& counts,
                       std::string* error) = 0;
    // The day's standings in the ranking order.
    virtual bool standings(const std::string& day, std::vector<Standing>* out, std::string* error) = 0;
    // The day's commit state: a number that grows with every transaction
    // that stored a standing of the day, on whichever server it ran, and
    // the day's number of standings.
    virtual bool dayVersion(const std::string& day, int64_t* version, int64_t* players, std::string* error) = 0;
    // True when a query costs no round trip (the database is in this
    // process), so requests do better each asking their own.
    virtual bool inProcess() const { return false; }
    // The first `limit` standings in the ranking order, read along the
    // ranking's index.
    virtual bool topStandings(const std::string& day, int limit, std::vector<Standing>* out, std::string* error) = 0;
    // The `limit` longest streaks (longest streak, then current streak, then
    // the ranking order), standings with no streak left out.
    virtual bool longestStreaks(const std::string& day, int limit, std::vector<Standing>* out, std::string* error) = 0;
    // The standings of one install (its userid and viewer identifier), with
    // the number of standings ranked ahead of each in `ahead`.
    virtual bool viewerStandings(const std::string& day, int32_t userid, const std::string& viewer,
                                 std::vector<Standing>* out, std::vector<int64_t>* ahead, std::string* error) = 0;
    virtual bool infoCounts(std::vector<InfoCount>* out, std::string* error) = 0;
    // The operator's text served as info.txt; empty when never set.
    virtual bool infoText(std::string* out, std::string* error) = 0;
    virtual bool setInfoText(const std::string& text, std::string* error) = 0;
};

// "sqlite:PATH" or a PostgreSQL connection string ("postgresql://..." or
// "postgres://..."); makes the tables when they are missing. Null and
// `error` set when it cannot be opened.
std::unique_ptr<Database> openDatabase(const std::string& url, std::string* error);

std::unique_ptr<Database> openSqlite(const std::string& path, std::string* error);
std::unique_ptr<Database> openPostgres(const std::string& conninfo, std::string* error);

// The statements both databases run, with $1.. parameters.
namespace sql {
inline constexpr const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS standings ("
    " day TEXT NOT NULL, userid INTEGER NOT NULL, owner TEXT NOT NULL, viewer TEXT NOT NULL,"
    " user_name TEXT NOT NULL, cur_streak INTEGER NOT NULL, longest_streak INTEGER NOT NULL,"
    " n_clear INTEGER NOT NULL, total_time BIGINT NOT NULL, best_time INTEGER NOT NULL,"
    " version TEXT NOT NULL, updated BIGINT NOT NULL,"
    " PRIMARY KEY (day, userid, owner));"
    "CREATE TABLE IF NOT EXISTS info_counts ("
    " day TEXT NOT NULL, platform TEXT NOT NULL, version TEXT NOT NULL, n BIGINT NOT NULL,"
    " PRIMARY KEY (day, platform, version));"
    "CREATE TABLE IF NOT EXISTS server_text (name TEXT PRIMARY KEY, body TEXT NOT NULL);"
    // The ranking order along an index: more cleared days, the shorter best
    // time, the longer longest streak, the earlier post. The descending keys
    // are negated, so that the page's ORDER BY and the count of the rows
    // ahead of a standing are the same ascending comparisons as the index.
    "CREATE INDEX IF NOT EXISTS standings_rank ON standings"
    " (day, (-n_clear), best_time, (-longest_streak), updated, userid);"
    "CREATE INDEX IF NOT EXISTS standings_streak ON standings"
    " (day, (-longest_streak), (-cur_streak), (-n_clear), best_time, updated, userid);"
    // Each server's count of its transactions that stored standings of a
    // day, and of the standings they added: their sums are the day's commit
    // state, which a cached ranking is checked against. A row per server
    // keeps servers from waiting on one another's row.
    "CREATE TABLE IF NOT EXISTS day_versions ("
    " day TEXT NOT NULL, writer TEXT NOT NULL, version BIGINT NOT NULL, players BIGINT NOT NULL,"
    " PRIMARY KEY (day, writer));";
// Days stored before day_versions existed get a row with their count.
inline constexpr const char kBackfillVersions[] =
    "INSERT INTO day_versions (day, writer, version, players)"
    " SELECT s.day, 'existing', 1, count(*) FROM standings s"
    " WHERE NOT EXISTS (SELECT 1 FROM day_versions d WHERE d.day = s.day) GROUP BY s.day";
inline constexpr const char kHasStanding[] =
    "SELECT 1 FROM standings WHERE day = $1 AND userid = $2 AND owner = $3";
inline constexpr const char kBumpVersion[] =
    "INSERT INTO day_versions (day, writer, version, players) VALUES ($1, $2, 1, $3)"
    " ON CONFLICT (day, writer) DO UPDATE SET version = day_versions.version + 1,"
    " players = day_versions.players + excluded.players";
inline constexpr const char kDayVersion[] =
    "SELECT coalesce(sum(version), 0), coalesce(sum(players), 0) FROM day_versions WHERE day = $1";
inline constexpr const char kUpsertStanding[] =
    "INSERT INTO standings (day, userid, owner, viewer, user_name, cur_streak, longest_streak,"
    " n_clear, total_time, best_time, version, updated)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"
    " ON CONFLICT (day, userid, owner) DO UPDATE SET viewer = excluded.viewer,"
    " user_name = excluded.user_name, cur_streak = excluded.cur_streak,"
    " longest_streak = excluded.longest_streak, n_clear = excluded.n_clear,"
    " total_time = excluded.total_time, best_time = excluded.best_time,"
    " version = excluded.version, updated = excluded.updated";
inline constexpr const char kAddCount[] =
    "INSERT INTO info_counts (day, platform, version, n) VALUES ($1, $2, $3, $4)"
    " ON CONFLICT (day, platform, version) DO UPDATE SET n = info_counts.n + excluded.n";
#define VELVANE_STANDING_COLUMNS \
    "SELECT user_name, userid, cur_streak, longest_streak, n_clear, total_time, best_time, viewer, updated" \
    " FROM standings WHERE day = $1"
#define VELVANE_RANK_ORDER " ORDER BY -n_clear, best_time, -longest_streak, updated, userid"
inline constexpr const char kStandings[] = VELVANE_STANDING_COLUMNS VELVANE_RANK_ORDER;
inline constexpr const char kTopStandings[] = VELVANE_STANDING_COLUMNS VELVANE_RANK_ORDER " LIMIT $2";
inline constexpr const char kLongestStreaks[] = VELVANE_STANDING_COLUMNS
    " AND longest_streak > 0 ORDER BY -longest_streak, -cur_streak, -n_clear, best_time, updated, userid LIMIT $2";
// One install's standings with the number ranked ahead of each, in one
// statement so both come from one snapshot. The count takes a range of the
// ranking's index for each key that decides, so it walks only the rows ahead.
#define VELVANE_AHEAD(keys) "(SELECT count(*) FROM standings a WHERE a.day = v.day AND " keys ")"
inline constexpr const char kViewerStandings[] =
    "SELECT user_name, userid, cur_streak, longest_streak, n_clear, total_time, best_time, viewer, updated, "
    VELVANE_AHEAD("-a.n_clear < -v.n_clear") " + "
    VELVANE_AHEAD("-a.n_clear = -v.n_clear AND a.best_time < v.best_time") " + "
    VELVANE_AHEAD("-a.n_clear = -v.n_clear AND a.best_time = v.best_time AND -a.longest_streak < -v.longest_streak") " + "
    VELVANE_AHEAD("-a.n_clear = -v.n_clear AND a.best_time = v.best_time AND -a.longest_streak = -v.longest_streak"
                  " AND a.updated < v.updated") " + "
    VELVANE_AHEAD("-a.n_clear = -v.n_clear AND a.best_time = v.best_time AND -a.longest_streak = -v.longest_streak"
                  " AND a.updated = v.updated AND a.userid < v.userid")
    " FROM standings v WHERE v.day = $1 AND v.userid = $2 AND v.viewer = $3";
#undef VELVANE_AHEAD
#undef VELVANE_STANDING_COLUMNS
#undef VELVANE_RANK_ORDER
inline constexpr const char kCounts[] =
    "SELECT day, platform, version, n FROM info_counts ORDER BY day, platform, version";
inline constexpr const char kInfoText[] = "SELECT body FROM server_text WHERE name = 'info'";
inline constexpr const char kSetInfoText[] =
    "INSERT INTO server_text (name, body) VALUES ('info', $1)"
    " ON CONFLICT (name) DO UPDATE SET body = excluded.body";
} // namespace sql

// Microseconds since 1970 by the wall clock.
int64_t nowMicros();
// A random name for one open database's writer in day_versions.
std::string newWriterId();

} // namespace server
