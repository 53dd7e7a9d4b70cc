// The standings on PostgreSQL through libpq: the same tables and statements
// as on SQLite, every value a bound parameter. Several servers may share one
// database; each keeps one writing connection and a pool of readers, and a
// connection that broke is reset before its next use.
#include <libpq-fe.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "server/Database.h"
#include "server/Pool.h"

namespace server {

namespace {

struct Result {
    PGresult* r;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool ok() const {
        ExecStatusType s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    std::string text(int row, int col) const { return std::string(PQgetvalue(r, row, col), static_cast<size_t>(PQgetlength(r, row, col))); }
    int64_t number(int row, int col) const { return std::stoll(PQgetvalue(r, row, col)); }
};

bool fail(PGconn* c, std::string* error) {
    if (error) {
        std::string m = PQerrorMessage(c);
        while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
        *error = "postgresql: " + m;
    }
    return false;
}

// Runs `sqlText` with text parameters.
PGresult* run(PGconn* c, const char* sqlText, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    return PQexecParams(c, sqlText, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
}

PGconn* connect(const std::string& conninfo, std::string* error) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (!c || PQstatus(c) != CONNECTION_OK) {
        if (error) *error = "postgresql: cannot connect: " + std::string(c ? PQerrorMessage(c) : "out of memory");
        while (error && !error->empty() && error->back() == '\n') error->pop_back();
        PQfinish(c);
        return nullptr;
    }
    // "relation already exists, skipping" and the like are not for the log.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

// A connection that broke (the database restarted) is reset once.
bool usable(PGconn* c) {
    if (PQstatus(c) == CONNECTION_OK) return true;
    PQreset(c);
    return PQstatus(c) == CONNECTION_OK;
}

// A reading connection with its statements prepared on first use: the
// ranking's small queries run on every page, and planning them each time
// would cost more than running them.
struct ReaderConnection {
    PGconn* c;
    std::set<std::string> prepared;
    explicit ReaderConnection(PGconn* conn) : c(conn) {}
    ~ReaderConnection() { PQfinish(c); }
    bool usable() {
        if (PQstatus(c) == CONNECTION_OK) return true;
        prepared.clear(); // a reset connection has none
        return server::usable(c);
    }
    PGresult* exec(const std::string& name, const char* text, const std::vector<std::string>& params) {
        if (!prepared.count(name)) {
            PGresult* p = PQprepare(c, name.c_str(), text, static_cast<int>(params.size()), nullptr);
            if (PQresultStatus(p) != PGRES_COMMAND_OK) return p; // the failure, for the caller to report
            PQclear(p);
            prepared.insert(name);
        }
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const std::string& p : params) values.push_back(p.c_str());
        return PQexecPrepared(c, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
    }
};

constexpr size_t kRowsPerStatement = 256;

// kUpsertStanding with `rows` rows of parameters: ($1..$12), ($13..$24), ...
std::string upsertRows(size_t rows) {
    std::string text = sql::kUpsertStanding;
    const std::string one = "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)";
    std::string values;
    for (size_t r = 0; r < rows; ++r) {
        values += r ? ", (" : "(";
        for (int c = 1; c <= 12; ++c) values += (c > 1 ? ", $" : "$") + std::to_string(r * 12 + c);
        values += ")";
    }
    return text.replace(text.find(one), one.size(), values);
}

class PostgresDatabase : public Database {
public:
    PostgresDatabase(std::string conninfo, PGconn* writer) : conninfo_(std::move(conninfo)), writer_(writer) {}
    ~PostgresDatabase() override { PQfinish(writer_); }

    bool write(const std::vector<Post>& posts, const std::vector<InfoCount>& counts, std::string* error) override {
        std::lock_guard<std::mutex> lock(writeMutex_);
        if (!usable(writer_)) return fail(writer_, error);
        if (!Result(PQexec(writer_, "BEGIN")).ok()) return fail(writer_, error);
        const std::string now = std::to_string(nowMicros());
        bool ok = true;
        // One statement for many rows saves a round trip a post. A row may
        // appear once in such a statement, so of one install's posts in the
        // batch only the last goes in (the one a row-by-row write would keep).
        std::map<std::tuple<std::string, int32_t, std::string>, const Post*> last;
        for (const Post& p : posts) last[{p.day, p.userid, p.owner}] = &p;
        std::vector<const Post*> rows;
        std::map<std::string, int64_t> added;
        for (const Post& p : posts)
            if (last[{p.day, p.userid, p.owner}] == &p) rows.push_back(&p);
        for (size_t from = 0; ok && from < rows.size(); from += kRowsPerStatement) {
            size_t n = std::min(kRowsPerStatement, rows.size() - from);
            std::vector<std::string> params;
            params.reserve(n * 12);
            for (size_t i = from; i < from + n; ++i) {
                const Post& p = *rows[i];
                for (std::string v : {p.day, std::to_string(p.userid), p.owner, p.viewer, p.userName,
                                      std::to_string(p.curStreak), std::to_string(p.longestStreak), std::to_string(p.nClear),
                                      std::to_string(p.totalTime), std::to_string(p.bestTime), p.version, now})
                    params.push_back(std::move(v));
            }
            // A row whose xmax is 0 was inserted, not updated: an install new to the day.
            Result r(run(writer_, (upsertRows(n) + " RETURNING day, xmax = 0").c_str(), params));
            if (!r.ok()) {
                ok = false;
                break;
            }
            for (int i = 0, m = PQntuples(r.r); i < m; ++i) added[r.text(i, 0)] += r.text(i, 1) == "t" ? 1 : 0;
        }
        // The day's commit state moves with each transaction that stores a standing of it.
        for (auto it = added.begin(); ok && it != added.end(); ++it) {
            Result r(run(writer_, sql::kBumpVersion, {it->first, writerId_, std::to_string(it->second)}));
            if (!r.ok()) ok = false;
        }
        for (size_t i = 0; ok && i < counts.size(); ++i) {
            const InfoCount& c = counts[i];
            Result r(run(writer_, sql::kAddCount, {c.day, c.platform, c.version, std::to_string(c.count)}));
            if (!r.ok()) ok = false;
        }
        // COMMIT returns once the log is flushed (synchronous_commit is on by default).
        if (ok && Result(PQexec(writer_, "COMMIT")).ok()) return true;
        fail(writer_, error);
        Result(PQexec(writer_, "ROLLBACK"));
        return false;
    }

    bool standings(const std::string& day, std::vector<Standing>* out, std::string* error) override {
        return query("standings", sql::kStandings, {day}, out, nullptr, error);
    }

    bool dayVersion(const std::string& day, int64_t* version, int64_t* players, std::string* error) override {
        Reader rd(readers_, error);
        if (!rd.conn) return false;
        Result r(rd.conn->exec("day_version", sql::kDayVersion, {day}));
        if (!r.ok() || PQntuples(r.r) != 1) return fail(rd.conn->c, error);
        *version = r.number(0, 0);
        *players = r.number(0, 1);
        return true;
    }

    bool topStandings(const std::string& day, int limit, std::vector<Standing>* out, std::string* error) override {
        return query("top", sql::kTopStandings, {day, std::to_string(limit)}, out, nullptr, error);
    }

    bool longestStreaks(const std::string& day, int limit, std::vector<Standing>* out, std::string* error) override {
        return query("streaks", sql::kLongestStreaks, {day, std::to_string(limit)}, out, nullptr, error);
    }

    bool viewerStandings(const std::string& day, int32_t userid, const std::string& viewer, std::vector<Standing>* out,
                         std::vector<int64_t>* ahead, std::string* error) override {
        return query("viewer", sql::kViewerStandings, {day, std::to_string(userid), viewer}, out, ahead, error);
    }

    bool infoCounts(std::vector<InfoCount>* out, std::string* error) override {
        Reader rd(readers_, error);
        if (!rd.conn) return false;
        Result r(rd.conn->exec("counts", sql::kCounts, {}));
        if (!r.ok()) return fail(rd.conn->c, error);
        out->clear();
        for (int i = 0, n = PQntuples(r.r); i < n; ++i)
            out->push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2), r.number(i, 3)});
        return true;
    }

    bool infoText(std::string* out, std::string* error) override {
        Reader rd(readers_, error);
        if (!rd.conn) return false;
        Result r(rd.conn->exec("info_text", sql::kInfoText, {}));
        if (!r.ok()) return fail(rd.conn->c, error);
        *out = PQntuples(r.r) > 0 ? r.text(0, 0) : std::string();
        return true;
    }

    bool setInfoText(const std::string& text, std::string* error) override {
        std::lock_guard<std::mutex> lock(writeMutex_);
        if (!usable(writer_)) return fail(writer_, error);
        Result r(run(writer_, sql::kSetInfoText, {text}));
        return r.ok() ? true : fail(writer_, error);
    }

private:
    using Reader = Pool<ReaderConnection>::Lease;

    // A query of standings; the count ahead of each, in a tenth column, into `ahead` when given.
    bool query(const char* name, const char* text, const std::vector<std::string>& params, std::vector<Standing>* out,
               std::vector<int64_t>* ahead, std::string* error) {
        Reader rd(readers_, error);
        if (!rd.conn) return false;
        Result r(rd.conn->exec(name, text, params));
        if (!r.ok()) return fail(rd.conn->c, error);
        out->clear();
        if (ahead) ahead->clear();
        for (int i = 0, n = PQntuples(r.r); i < n; ++i) {
            Standing s;
            s.userName = r.text(i, 0);
            s.userid = static_cast<int32_t>(r.number(i, 1));
            s.curStreak = static_cast<int32_t>(r.number(i, 2));
            s.longestStreak = static_cast<int32_t>(r.number(i, 3));
            s.nClear = static_cast<int32_t>(r.number(i, 4));
            s.totalTime = r.number(i, 5);
            s.bestTime = static_cast<int32_t>(r.number(i, 6));
            s.viewer = r.text(i, 7);
            s.updated = r.number(i, 8);
            if (ahead) ahead->push_back(r.number(i, 9));
            out->push_back(std::move(s));
        }
        return true;
    }

    std::string conninfo_;
    PGconn* writer_;
    std::string writerId_ = newWriterId();
    std::mutex writeMutex_;
    Pool<ReaderConnection> readers_{[this](std::string* error) -> ReaderConnection* {
                                        PGconn* c = connect(conninfo_, error);
                                        return c ? new ReaderConnection(c) : nullptr;
                                    },
                                    [](ReaderConnection* c) { delete c; }, [](ReaderConnection* c) { return c->usable(); }};
};

} // namespace

std::unique_ptr<Database> openPostgres(const std::string& conninfo, std::string* error) {
    PGconn* c = connect(conninfo, error);
    if (!c) return nullptr;
    // Servers starting together make the tables one at a time.
    Result lock(PQexec(c, "SELECT pg_advisory_lock(742001)"));
    Result schema(PQexec(c, sql::kSchema));
    bool ok = schema.ok() && Result(PQexec(c, sql::kBackfillVersions)).ok();
    if (!ok) fail(c, error);
    Result unlock(PQexec(c, "SELECT pg_advisory_unlock(742001)"));
    if (!ok) {
        PQfinish(c);
        return nullptr;
    }
    return std::make_unique<PostgresDatabase>(conninfo, c);
}

} // namespace server
