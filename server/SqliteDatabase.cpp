// The standings in one SQLite file: write-ahead log with a full sync at every
// commit, so a transaction that returned is on the disk; one connection for
// the writer and a pool of readers that the log lets read beside it.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include "server/Database.h"
#include "server/Pool.h"

namespace server {

// Four 32-bit draws print as eight hex digits each, so the id has 32 characters and, with the
// ending zero, exactly fills buf.
std::string newWriterId() {
    std::random_device rd;
    char buf[33];
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
    return buf;
}

// Wall-clock time, so it can step back when the system clock is set; two calls in a row need not
// give rising values.
int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

// A prepared statement with one owner: copying is deleted so that it is finalized once. When
// preparing fails, s stays null, and callers test it before they bind or step.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* text) { sqlite3_prepare_v2(db, text, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLITE_TRANSIENT has SQLite copy the bytes, so v may be gone before the statement runs.
    // Parameters count from 1, the columns read below from 0.
    void text(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    void integer(int i, int64_t v) { sqlite3_bind_int64(s, i, v); }
    // A NULL column comes back as an empty string. The text is fetched before its byte count,
    // because fetching may convert the value and the count must belong to the converted form.
    std::string column(int i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
    }
};

// A reading connection with its statements prepared once: the ranking's
// few small queries run on every page, where preparing them would cost
// more than running them.
struct ReaderConnection {
    sqlite3* db;
    // The key is the pointer, not the characters it points to. Callers must pass constants that
    // live as long as the connection; a reused buffer with new text would find the old statement.
    std::map<const char*, std::unique_ptr<Statement>> prepared;
    explicit ReaderConnection(sqlite3* d) : db(d) {}
    ~ReaderConnection() {
        // sqlite3_close refuses a connection that still has statements, and the map itself would
        // be destroyed only after this body, so it is emptied first.
        prepared.clear();
        sqlite3_close(db);
    }
    // The statement of `text`, its parameters cleared.
    Statement& statement(const char* text) {
        auto& st = prepared[text];
        if (!st) st = std::make_unique<Statement>(db, text);
        // Bindings survive a reset, so both calls are needed; without the reset, binding to a
        // statement that is still on a row would be refused.
        sqlite3_reset(st->s);
        sqlite3_clear_bindings(st->s);
        return *st;
    }
    // A statement left on a row would keep the connection's read
    // transaction open, and its next query would see that old snapshot.
    void done() {
        // Goes over the whole map instead of tracking which statement was used; resetting an idle
        // one does nothing.
        for (auto& [text, st] : prepared) sqlite3_reset(st->s);
    }
};

// Returns false so that callers can report and return in one expression. Call it before anything
// else uses the same connection, since the next call may replace the message.
bool fail(sqlite3* db, std::string* error) {
    if (error) *error = std::string("sqlite: ") + sqlite3_errmsg(db);
    return false;
}

// SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use
// one at the same time: the writer is guarded by writeMutex_, a reader by its lease. A missing
// file is created.
sqlite3* openConnection(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = "sqlite: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open usually still hands back a handle, which carries the message and has to be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Another instance or the operator's shell may hold the lock a moment.
    sqlite3_busy_timeout(db, 5000);
    char* msg = nullptr;
    // The WAL mode is stored in the file, but synchronous and foreign_keys belong to the
    // connection, so this runs for the writer and for each reader.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = std::string("sqlite: ") + (msg ? msg : "cannot set the journal");
        sqlite3_free(msg);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

class SqliteDatabase : public Database {
public:
    // Takes over the writer handle, which the destructor closes.
    SqliteDatabase(std::string path, sqlite3* writer) : path_(std::move(path)), writer_(writer) {}
    ~SqliteDatabase() override { sqlite3_close(writer_); }

    // Stores the whole batch or nothing: any failing step clears ok, which skips the later stages
    // and ends in the rollback. True is returned only after COMMIT succeeded.
    bool write(const std::vector<Post>& posts, const std::vector<InfoCount>& counts, std::string* error) override {
        std::lock_guard<std::mutex> lock(writeMutex_);
        // IMMEDIATE takes the write lock now, so waiting for another process happens here, under
        // the busy timeout, and not halfway through the batch.
        if (sqlite3_exec(writer_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(writer_, error);
        bool ok = true;
        // One time for the whole batch, so its standings share the same update time.
        const int64_t now = nowMicros();
        // The day's commit state moves with each transaction that stores a
        // standing of it, counting the installs new to the day.
        std::map<std::string, int64_t> added;
        {
            Statement up(writer_, sql::kUpsertStanding);
            Statement has(writer_, sql::kHasStanding);
            for (const Post& p : posts) {
                if (!up.s || !has.s) { ok = false; break; }
                // Both statements are prepared once and reset for each post; parameters can't be
                // bound again until the statement is reset.
                sqlite3_reset(has.s);
                has.text(1, p.day);
                has.integer(2, p.userid);
                has.text(3, p.owner);
                int rc = sqlite3_step(has.s);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) { ok = false; break; }
                // The lookup must come before the upsert, which would make the row exist. With two
                // posts from one new install and one from a known install on the same day, the sum
                // is 1 + 0 + 0 = 1. A sum of 0 still leaves the day in the map, so its version is
                // bumped too.
                added[p.day] += rc == SQLITE_DONE ? 1 : 0;
                sqlite3_reset(up.s);
                up.text(1, p.day);
                up.integer(2, p.userid);
                up.text(3, p.owner);
                up.text(4, p.viewer);
                up.text(5, p.userName);
                up.integer(6, p.curStreak);
                up.integer(7, p.longestStreak);
                up.integer(8, p.nClear);
                up.integer(9, p.totalTime);
                up.integer(10, p.bestTime);
                up.text(11, p.version);
                up.integer(12, now);
                if (sqlite3_step(up.s) != SQLITE_DONE) { ok = false; break; }
            }
        }
        if (ok && !added.empty()) {
            Statement bump(writer_, sql::kBumpVersion);
            // One bump a day, however many posts it had, in the same transaction as the standings,
            // so a reader sees both changes or neither.
            for (auto& [day, n] : added) {
                if (!bump.s) { ok = false; break; }
                sqlite3_reset(bump.s);
                bump.text(1, day);
                bump.text(2, writerId_);
                bump.integer(3, n);
                if (sqlite3_step(bump.s) != SQLITE_DONE) { ok = false; break; }
            }
        }
        if (ok && !counts.empty()) {
            Statement add(writer_, sql::kAddCount);
            for (const InfoCount& c : counts) {
                if (!add.s) { ok = false; break; }
                sqlite3_reset(add.s);
                add.text(1, c.day);
                add.text(2, c.platform);
                add.text(3, c.version);
                add.integer(4, c.count);
                if (sqlite3_step(add.s) != SQLITE_DONE) { ok = false; break; }
            }
        }
        if (ok && sqlite3_exec(writer_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        // The message is taken before ROLLBACK, which could replace it. The rollback's own result
        // is ignored, as SQLite may have ended the transaction already.
        fail(writer_, error);
        sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    bool standings(const std::string& day, std::vector<Standing>* out, std::string* error) override {
        // The lease lasts until the return, when r's destructor resets the statements; q belongs
        // to the connection and must not outlive r.
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement& q = r.conn->statement(sql::kStandings);
        if (!q.s) return fail(r.conn->db, error);
        q.text(1, day);
        return readStandings(r.conn->db, q, out, error);
    }

    bool inProcess() const override { return true; }

    bool dayVersion(const std::string& day, int64_t* version, int64_t* players, std::string* error) override {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement& q = r.conn->statement(sql::kDayVersion);
        if (!q.s) return fail(r.conn->db, error);
        q.text(1, day);
        // No row counts as a failure too, and then version and players keep their old values. On
        // success the statement is left on its row, and r resets it.
        if (sqlite3_step(q.s) != SQLITE_ROW) return fail(r.conn->db, error);
        *version = sqlite3_column_int64(q.s, 0);
        *players = sqlite3_column_int64(q.s, 1);
        return true;
    }

    bool topStandings(const std::string& day, int limit, std::vector<Standing>* out, std::string* error) override {
        return limited(sql::kTopStandings, day, limit, out, error);
    }

    bool longestStreaks(const std::string& day, int limit, std::vector<Standing>* out, std::string* error) override {
        return limited(sql::kLongestStreaks, day, limit, out, error);
    }

    // Fills out and ahead in step: ahead[i] is the count that came with the row out[i].
    bool viewerStandings(const std::string& day, int32_t userid, const std::string& viewer, std::vector<Standing>* out,
                         std::vector<int64_t>* ahead, std::string* error) override {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement& q = r.conn->statement(sql::kViewerStandings);
        if (!q.s) return fail(r.conn->db, error);
        q.text(1, day);
        q.integer(2, userid);
        q.text(3, viewer);
        return readStandings(r.conn->db, q, out, error, ahead);
    }

    bool infoCounts(std::vector<InfoCount>* out, std::string* error) override {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement& q = r.conn->statement(sql::kCounts);
        if (!q.s) return fail(r.conn->db, error);
        out->clear();
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW)
            out->push_back({q.column(0), q.column(1), q.column(2), sqlite3_column_int64(q.s, 3)});
        // The loop ends on anything but a row, and only SQLITE_DONE means the list is complete;
        // after an error, out holds the rows read so far.
        return rc == SQLITE_DONE ? true : fail(r.conn->db, error);
    }

    bool infoText(std::string* out, std::string* error) override {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement& q = r.conn->statement(sql::kInfoText);
        if (!q.s) return fail(r.conn->db, error);
        int rc = sqlite3_step(q.s);
        // No stored text is no error: out becomes empty and the call succeeds.
        if (rc == SQLITE_ROW) *out = q.column(0);
        else if (rc == SQLITE_DONE) out->clear();
        else return fail(r.conn->db, error);
        return true;
    }

    bool setInfoText(const std::string& text, std::string* error) override {
        // Shares the writer's lock with write(); otherwise this statement could land inside that
        // call's open transaction and be rolled back with it. Run alone, it commits by itself.
        std::lock_guard<std::mutex> lock(writeMutex_);
        Statement q(writer_, sql::kSetInfoText);
        if (!q.s) return fail(writer_, error);
        q.text(1, text);
        return sqlite3_step(q.s) == SQLITE_DONE ? true : fail(writer_, error);
    }

private:
    // A lease that tidies up: this destructor body runs before the base class's, so the statements
    // are reset while the connection is still held. conn is null when none could be had.
    struct Reader : Pool<ReaderConnection>::Lease {
        using Lease::Lease;
        ~Reader() {
            if (conn) conn->done();
        }
    };

    // The rows of a query of standings; the count ahead of each, in a tenth
    // column, into `ahead` when given.
    static bool readStandings(sqlite3* db, Statement& q, std::vector<Standing>* out, std::string* error,
                              std::vector<int64_t>* ahead = nullptr) {
        // Emptied first, so rows from an earlier call never mix with the new ones, even when the
        // query fails.
        out->clear();
        if (ahead) ahead->clear();
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            Standing s;
            // Columns are read by position, so each query that ends here must select them in this
            // order, from the name at 0 to the update time at 8.
            s.userName = q.column(0);
            s.userid = sqlite3_column_int(q.s, 1);
            s.curStreak = sqlite3_column_int(q.s, 2);
            s.longestStreak = sqlite3_column_int(q.s, 3);
            s.nClear = sqlite3_column_int(q.s, 4);
            s.totalTime = sqlite3_column_int64(q.s, 5);
            s.bestTime = sqlite3_column_int(q.s, 6);
            s.viewer = q.column(7);
            s.updated = sqlite3_column_int64(q.s, 8);
            // Only a query with a tenth column, index 9, may be read with ahead given.
            if (ahead) ahead->push_back(sqlite3_column_int64(q.s, 9));
            out->push_back(std::move(s));
        }
        return rc == SQLITE_DONE ? true : fail(db, error);
    }

    // Shared by the queries that take a day and a limit. The text pointer is also the key of the
    // prepared statement, so pass the sql constant itself.
    bool limited(const char* text, const std::string& day, int limit, std::vector<Standing>* out, std::string* error) {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement& q = r.conn->statement(text);
        if (!q.s) return fail(r.conn->db, error);
        q.text(1, day);
        q.integer(2, limit);
        return readStandings(r.conn->db, q, out, error);
    }

    // Kept because readers open the same file later, through the pool's first function. It is
    // declared before readers_, so it outlives the pool.
    std::string path_;
    sqlite3* writer_;
    // Drawn once for each object, so all bumps made through it carry the same id, and opening the
    // file again gives another.
    std::string writerId_ = newWriterId();
    std::mutex writeMutex_;
    // The functions open a connection, delete one, and answer true for any connection given. A
    // negative cache_size counts KiB, so each reader's cache is held to 256 KiB; if that setting
    // fails, the connection is used all the same.
    Pool<ReaderConnection> readers_{[this](std::string* error) -> ReaderConnection* {
                                        sqlite3* db = openConnection(path_, error);
                                        // Up to a connection a request thread: each keeps a
                                        // small page cache of its own (the system's file cache
                                        // is shared), so many readers stay within a few MB.
                                        if (db) sqlite3_exec(db, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
                                        return db ? new ReaderConnection(db) : nullptr;
                                    },
                                    [](ReaderConnection* c) { delete c; }, [](ReaderConnection*) { return true; }};
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::string& path, std::string* error) {
    // SQLite would take an empty name as a private temporary database, whose contents vanish on
    // closing.
    if (path.empty()) {
        if (error) *error = "sqlite: no file named";
        return nullptr;
    }
    sqlite3* db = openConnection(path, error);
    if (!db) return nullptr;
    char* msg = nullptr;
    // Tables and backfill go in under one write lock, so two instances starting together take
    // turns and neither sees half a schema. This runs at every opening, so both scripts must bear
    // being repeated on a filled file.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, &msg) != SQLITE_OK ||
        sqlite3_exec(db, sql::kSchema, nullptr, nullptr, &msg) != SQLITE_OK ||
        sqlite3_exec(db, sql::kBackfillVersions, nullptr, nullptr, &msg) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, &msg) != SQLITE_OK) {
        // Passes no msg, so the message of the step that failed is kept for the error below.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (error) *error = std::string("sqlite: ") + (msg ? msg : "cannot make the tables");
        sqlite3_free(msg);
        sqlite3_close(db);
        return nullptr;
    }
    // From here on the object owns db and closes it.
    return std::make_unique<SqliteDatabase>(path, db);
}

std::unique_ptr<Database> openDatabase(const std::string& url, std::string* error) {
    // rfind with position 0 tests only the start of the string. Seven characters are cut off, so
    // sqlite:data/a.db opens data/a.db, and a bare sqlite: is turned down by openSqlite.
    // PostgreSQL gets its URL whole.
    if (url.rfind("sqlite:", 0) == 0) return openSqlite(url.substr(7), error);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return openPostgres(url, error);
    if (error) *error = "the database must be sqlite:PATH or postgresql://...";
    return nullptr;
}

} // namespace server
