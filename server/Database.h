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
    // The day's standings in no particular order.
    virtual bool standings(const std::string& day, std::vector<Standing>* out, std::string* error) = 0;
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
    "CREATE TABLE IF NOT EXISTS server_text (name TEXT PRIMARY KEY, body TEXT NOT NULL);";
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
inline constexpr const char kStandings[] =
    "SELECT user_name, userid, cur_streak, longest_streak, n_clear, total_time, best_time, viewer, updated"
    " FROM standings WHERE day = $1";
inline constexpr const char kCounts[] =
    "SELECT day, platform, version, n FROM info_counts ORDER BY day, platform, version";
inline constexpr const char kInfoText[] = "SELECT body FROM server_text WHERE name = 'info'";
inline constexpr const char kSetInfoText[] =
    "INSERT INTO server_text (name, body) VALUES ('info', $1)"
    " ON CONFLICT (name) DO UPDATE SET body = excluded.body";
} // namespace sql

// Microseconds since 1970 by the wall clock.
int64_t nowMicros();

} // namespace server
