// The standings in one SQLite file: write-ahead log with a full sync at every
// commit, so a transaction that returned is on the disk; one connection for
// the writer and a pool of readers that the log lets read beside it.
#include <sqlite3.h>

#include <chrono>
#include <mutex>

#include "server/Database.h"
#include "server/Pool.h"

namespace server {

int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* text) { sqlite3_prepare_v2(db, text, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void text(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    void integer(int i, int64_t v) { sqlite3_bind_int64(s, i, v); }
    std::string column(int i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
    }
};

bool fail(sqlite3* db, std::string* error) {
    if (error) *error = std::string("sqlite: ") + sqlite3_errmsg(db);
    return false;
}

sqlite3* openConnection(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = "sqlite: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Another instance or the operator's shell may hold the lock a moment.
    sqlite3_busy_timeout(db, 5000);
    char* msg = nullptr;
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
    SqliteDatabase(std::string path, sqlite3* writer) : path_(std::move(path)), writer_(writer) {}
    ~SqliteDatabase() override { sqlite3_close(writer_); }

    bool write(const std::vector<Post>& posts, const std::vector<InfoCount>& counts, std::string* error) override {
        std::lock_guard<std::mutex> lock(writeMutex_);
        if (sqlite3_exec(writer_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(writer_, error);
        bool ok = true;
        const int64_t now = nowMicros();
        {
            Statement up(writer_, sql::kUpsertStanding);
            for (const Post& p : posts) {
                if (!up.s) { ok = false; break; }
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
        fail(writer_, error);
        sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    bool standings(const std::string& day, std::vector<Standing>* out, std::string* error) override {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement q(r.conn, sql::kStandings);
        if (!q.s) return fail(r.conn, error);
        q.text(1, day);
        out->clear();
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            Standing s;
            s.userName = q.column(0);
            s.userid = sqlite3_column_int(q.s, 1);
            s.curStreak = sqlite3_column_int(q.s, 2);
            s.longestStreak = sqlite3_column_int(q.s, 3);
            s.nClear = sqlite3_column_int(q.s, 4);
            s.totalTime = sqlite3_column_int64(q.s, 5);
            s.bestTime = sqlite3_column_int(q.s, 6);
            s.viewer = q.column(7);
            s.updated = sqlite3_column_int64(q.s, 8);
            out->push_back(std::move(s));
        }
        return rc == SQLITE_DONE ? true : fail(r.conn, error);
    }

    bool infoCounts(std::vector<InfoCount>* out, std::string* error) override {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement q(r.conn, sql::kCounts);
        if (!q.s) return fail(r.conn, error);
        out->clear();
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW)
            out->push_back({q.column(0), q.column(1), q.column(2), sqlite3_column_int64(q.s, 3)});
        return rc == SQLITE_DONE ? true : fail(r.conn, error);
    }

    bool infoText(std::string* out, std::string* error) override {
        Reader r(readers_, error);
        if (!r.conn) return false;
        Statement q(r.conn, sql::kInfoText);
        if (!q.s) return fail(r.conn, error);
        int rc = sqlite3_step(q.s);
        if (rc == SQLITE_ROW) *out = q.column(0);
        else if (rc == SQLITE_DONE) out->clear();
        else return fail(r.conn, error);
        return true;
    }

    bool setInfoText(const std::string& text, std::string* error) override {
        std::lock_guard<std::mutex> lock(writeMutex_);
        Statement q(writer_, sql::kSetInfoText);
        if (!q.s) return fail(writer_, error);
        q.text(1, text);
        return sqlite3_step(q.s) == SQLITE_DONE ? true : fail(writer_, error);
    }

private:
    using Reader = Pool<sqlite3>::Lease;

    std::string path_;
    sqlite3* writer_;
    std::mutex writeMutex_;
    Pool<sqlite3> readers_{[this](std::string* error) { return openConnection(path_, error); },
                           [](sqlite3* db) { sqlite3_close(db); }, [](sqlite3*) { return true; }};
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "sqlite: no file named";
        return nullptr;
    }
    sqlite3* db = openConnection(path, error);
    if (!db) return nullptr;
    char* msg = nullptr;
    if (sqlite3_exec(db, sql::kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = std::string("sqlite: ") + (msg ? msg : "cannot make the tables");
        sqlite3_free(msg);
        sqlite3_close(db);
        return nullptr;
    }
    return std::make_unique<SqliteDatabase>(path, db);
}

std::unique_ptr<Database> openDatabase(const std::string& url, std::string* error) {
    if (url.rfind("sqlite:", 0) == 0) return openSqlite(url.substr(7), error);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return openPostgres(url, error);
    if (error) *error = "the database must be sqlite:PATH or postgresql://...";
    return nullptr;
}

} // namespace server
