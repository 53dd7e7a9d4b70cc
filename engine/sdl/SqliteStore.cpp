// The desktop half of the settings store: the SQLite file, its lock, its
// format checks and the writes to it (see Store.h).
#include "engine/Store.h"

#include "engine/Engine.h"
#include "engine/Platform.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

namespace engine {

namespace {

// Marks a database as ours (PRAGMA application_id), so a database file of
// another program is recognised as foreign and not written into.
constexpr int32_t kApplicationId = 0x56535544; // "VSUD"

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

const char* const kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

const char* const kErase = "DELETE FROM settings WHERE key = ?1";

std::string utcStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

struct Store::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    // Keys whose last write did not reach the file (a full disk, say); they
    // are written again once a write works.
    std::set<std::string> unsaved;

    ~Db() {
        if (upsert) sqlite3_finalize(upsert);
        if (erase) sqlite3_finalize(erase);
        if (handle) sqlite3_close(handle); // last connection: checkpoints, removes -wal
    }
    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
};

namespace {

// Runs a statement that yields one row and returns column 0 as text.
// Returns the SQLite result code (SQLITE_ROW on success).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    return rc;
}

std::string columnBytes(sqlite3_stmt* st, int col) {
    const void* b = sqlite3_column_blob(st, col);
    return std::string(b ? static_cast<const char*>(b) : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
}

// The first 100 bytes of an SQLite file: its application id and user version.
struct Header {
    bool sqlite = false;
    int32_t appId = 0;
    int32_t version = 0;
};

Header readHeader(const std::string& file) {
    Header h;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return h;
    unsigned char b[100];
    size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    if (n < sizeof b || std::memcmp(b, "SQLite format 3", 16) != 0) return h;
    auto be32 = [&](int at) {
        return static_cast<int32_t>((uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) |
                                    (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]));
    };
    h.sqlite = true;
    h.version = be32(60);
    h.appId = be32(68);
    return h;
}

// Checks one stored row against its type: an int row must hold an integer in
// the int32 range, a bool row an integer, a string row text or bytes.
bool rowValue(sqlite3_stmt* st, int typeCol, int valueCol, Store::RawValue& v, std::string* why) {
    const int kind = sqlite3_column_type(st, valueCol);
    int type = -1;
    if (typeCol >= 0) {
        type = sqlite3_column_int(st, typeCol);
    } else {
        // A table without a type column: the value's own kind says it.
        type = kind == SQLITE_INTEGER ? int(Store::Type::Int) : int(Store::Type::String);
    }
    if (type == int(Store::Type::String)) {
        if (kind != SQLITE_TEXT && kind != SQLITE_BLOB) {
            *why = "a string row without text";
            return false;
        }
        v.type = Store::Type::String;
        v.text = columnBytes(st, valueCol);
        return true;
    }
    if (type == int(Store::Type::Int) || type == int(Store::Type::Bool)) {
        if (kind != SQLITE_INTEGER) {
            *why = std::string("a number row holding ") +
                   (kind == SQLITE_NULL ? "nothing" : kind == SQLITE_FLOAT ? "a real number"
                                                    : kind == SQLITE_BLOB  ? "bytes"
                                                                           : "text");
            return false;
        }
        const sqlite3_int64 n = sqlite3_column_int64(st, valueCol);
        if (type == int(Store::Type::Bool)) {
            v.type = Store::Type::Bool;
            v.text = Store::boolText(n != 0);
            return true;
        }
        if (n < INT32_MIN || n > INT32_MAX) {
            *why = "the number " + std::to_string(n) + " is outside the 32-bit range";
            return false;
        }
        v.type = Store::Type::Int;
        v.text = std::to_string(n);
        return true;
    }
    *why = "unknown value type " + std::to_string(type);
    return false;
}

// The columns of the settings table: 3 for (key, type, value) in that order,
// 2 for a table with key and value only, 0 when neither.
int tableShape(sqlite3* db, bool* exact) {
    sqlite3_stmt* st = nullptr;
    *exact = false;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &st, nullptr) != SQLITE_OK) return 0;
    std::vector<std::string> cols;
    while (sqlite3_step(st) == SQLITE_ROW) cols.push_back(columnBytes(st, 1));
    sqlite3_finalize(st);
    auto has = [&](const char* c) { return std::find(cols.begin(), cols.end(), c) != cols.end(); };
    *exact = cols == std::vector<std::string>{"key", "type", "value"};
    if (has("key") && has("type") && has("value")) return 3;
    if (has("key") && has("value")) return 2;
    return 0;
}

} // namespace

Store::Store() = default;

Store::~Store() { close(); }

std::string Store::defaultFile() {
    const Product& p = Engine::instance().product();
    if (p.dataApp.empty()) return {};
    const std::string dir = userDataFolder(p.dataOrg, p.dataApp);
    if (dir.empty()) return {};
    return dir + "settings.db";
}

bool Store::isOpen() const { return db_ != nullptr; }

void Store::close() {
    db_.reset();
    values_.clear();
    logged_.clear();
    if (lockFd_ >= 0) ::close(lockFd_); // releases the lock
    lockFd_ = -1;
    limit_ = Limit::NoFile;
    fileFormat_ = -1;
}

bool Store::lock(const std::string& file) {
    const std::string name = file + ".lock";
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC); // another user's lock file locks as well
    if (fd < 0) {
        // A folder that cannot take the lock cannot take the store's writes
        // either; opening goes on and finds that out.
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return errno != EWOULDBLOCK;
    }
    lockFd_ = fd;
    return true;
}

// Opens `file` for writing, checks that it is an intact store of ours (or
// empty), migrates an older format and loads every value. Leaves db_ set
// when Ok; loads what it can for Newer, OtherShape and ReadOnly.
Store::Outcome Store::attempt(const std::string& file, std::string& why) {
    auto db = std::make_unique<Db>();
    auto fail = [&](int rc) {
        why = db->error();
        const int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Outcome::Bad;
        if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
            primary == SQLITE_AUTH)
            return Outcome::ReadOnly;
        return Outcome::Failed;
    };
    int rc = sqlite3_open_v2(file.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Until the file has proved to be a store this game may write, closing
    // it must not fold its write-ahead log in: that log may hold a newer
    // format (or another shape) that the main file does not show yet.
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db->handle, 2000);
    sqlite3_extended_result_codes(db->handle, 1);

    // The first read of the file: a foreign or damaged header fails here.
    std::string appId, tables, check, version;
    if ((rc = queryText(db->handle, "PRAGMA application_id", appId)) != SQLITE_ROW) return fail(rc);
    if ((rc = queryText(db->handle, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_ROW) return fail(rc);
    if (tables != "0" && appId != std::to_string(kApplicationId)) {
        why = "a database of another program";
        return Outcome::Bad;
    }
    rc = queryText(db->handle, "PRAGMA quick_check", check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (check != "ok") {
        why = check.substr(0, check.find('\n'));
        return Outcome::Bad;
    }
    if ((rc = queryText(db->handle, "PRAGMA user_version", version)) != SQLITE_ROW) return fail(rc);
    fileFormat_ = parseInt(version).value_or(0);
    if (sqlite3_db_readonly(db->handle, "main") == 1) {
        why = "the file cannot be written";
        return Outcome::ReadOnly;
    }
    if (fileFormat_ > kFormatVersion) {
        why = "format " + version + " is newer than this game's " + std::to_string(kFormatVersion);
        return Outcome::Newer;
    }
    bool exact = false;
    if (tables != "0" && tableShape(db->handle, &exact) != 0 && !exact) {
        why = "its settings table has another shape";
        return Outcome::OtherShape;
    }

    std::string mode;
    if ((rc = queryText(db->handle, "PRAGMA journal_mode=WAL", mode)) != SQLITE_ROW) return fail(rc);
    if (mode != "wal") {
        // Some file systems cannot hold a write-ahead log; a rollback
        // journal with synchronous=FULL is just as durable, only slower.
        log("write-ahead log unavailable (" + mode + "), using a rollback journal");
        db->exec("PRAGMA journal_mode=DELETE");
    }
    db->exec("PRAGMA synchronous=FULL");

    if (fileFormat_ < kFormatVersion) {
        // New file or an older format: every step up to this format in one
        // transaction, so a crash leaves the old format whole. Version 0 is
        // the table without a recorded version; the table is all it needs.
        std::string sql = std::string("BEGIN IMMEDIATE;") + "PRAGMA application_id=" +
                          std::to_string(kApplicationId) + ";" + kCreateTable + ";" +
                          "PRAGMA user_version=" + std::to_string(kFormatVersion) + ";COMMIT;";
        if ((rc = db->exec(sql.c_str())) != SQLITE_OK) {
            db->exec("ROLLBACK");
            Outcome o = fail(rc);
            return o == Outcome::Failed ? Outcome::ReadOnly : o; // full disk, refused write
        }
    }
    rc = sqlite3_prepare_v2(db->handle, kUpsert, -1, &db->upsert, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v2(db->handle, kErase, -1, &db->erase, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    std::map<std::string, RawValue> loaded;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db->handle, "SELECT key, type, value FROM settings", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = columnBytes(st, 0), problem;
        RawValue v;
        if (rowValue(st, 1, 2, v, &problem)) loaded[key] = std::move(v);
        else logOnce(key, "ignoring stored \"" + key + "\": " + problem);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc);
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); // ours: closing checkpoints
    values_ = std::move(loaded);
    db_ = std::move(db);
    return Outcome::Ok;
}

// Reads the values of `file` without changing it: a copy of the file (and
// its write-ahead log) in a private folder is opened and read, so nothing of
// the original is touched; when no copy can be made the file itself is read
// as immutable. False when nothing could be read.
bool Store::readCopy(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string& program = Engine::instance().product().program;
    std::string tmpl = (fs::temp_directory_path(ec) / ((program.empty() ? "engine" : program) + "-store-XXXXXX")).string();
    std::string dir;
    if (!ec && ::mkdtemp(tmpl.data())) dir = tmpl;
    std::string source;
    if (!dir.empty()) {
        const std::string copy = dir + "/copy.db";
        fs::copy_file(file, copy, ec);
        if (!ec) {
            if (fs::exists(file + "-wal")) fs::copy_file(file + "-wal", copy + "-wal", ec);
            if (!ec) source = copy;
        }
    }
    auto readFrom = [this](const std::string& uri, int flags, std::map<std::string, RawValue>& loaded) {
        sqlite3* db = nullptr;
        bool ok = false;
        if (sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            bool exact = false;
            int shape = tableShape(db, &exact);
            sqlite3_stmt* st = nullptr;
            const char* sql =
                shape == 3 ? "SELECT key, type, value FROM settings" : "SELECT key, value FROM settings";
            if (shape != 0 && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    std::string key = columnBytes(st, 0), problem;
                    RawValue v;
                    if (rowValue(st, shape == 3 ? 1 : -1, shape == 3 ? 2 : 1, v, &problem))
                        loaded[key] = std::move(v);
                    else
                        logOnce(key, "ignoring stored \"" + key + "\": " + problem);
                }
                ok = rc == SQLITE_DONE;
            }
            if (st) sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return ok;
    };
    std::map<std::string, RawValue> loaded;
    // The copy is ours: its write-ahead log may be replayed into it.
    bool ok = !source.empty() && readFrom(source, SQLITE_OPEN_READWRITE, loaded);
    if (!ok) {
        std::string uri = "file:";
        for (char c : file) {
            if (c == '?' || c == '#' || c == '%') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        uri += "?immutable=1";
        loaded.clear();
        ok = readFrom(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, loaded);
    }
    if (!dir.empty()) fs::remove_all(dir, ec);
    if (ok) values_ = std::move(loaded);
    return ok;
}

void Store::keepInMemory(Limit why, const std::string& detail) {
    db_.reset();
    limit_ = why;
    log("store " + file_ + ": " + detail + "; progress is kept in memory for this run only");
}

bool Store::open(const std::string& file) {
    close();
    file_ = file;
    setAside_.clear();
    if (file.empty()) {
        log("no file for the store; progress is kept in memory for this run only");
        return false;
    }

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    if (!lock(file)) {
        limit_ = Limit::InUse; // not logged: the caller ends and says why in its own line
        return false;
    }

    // A newer format is read from a copy: opening it here could fold its
    // write-ahead log into it.
    Header h = readHeader(file);
    if (h.sqlite && h.appId == kApplicationId && h.version > kFormatVersion) {
        fileFormat_ = h.version;
        readCopy(file);
        keepInMemory(Limit::Newer, "format " + std::to_string(h.version) + " is newer than this game's " +
                                       std::to_string(kFormatVersion) + "; it is read, never written");
        return false;
    }

    std::string why;
    Outcome r = attempt(file, why);
    if (r == Outcome::Bad) {
        // Keep the bad file for inspection and start over with defaults.
        std::string aside = file + ".corrupt-" + utcStamp();
        for (int n = 1; fs::exists(aside, ec); ++n) aside = file + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
        fs::rename(file, aside, ec);
        if (ec) {
            values_.clear();
            keepInMemory(Limit::Unusable, "unusable (" + why + ") and cannot be set aside (" + ec.message() +
                                              "); the file is left as it is");
            return false;
        }
        setAside_ = aside;
        if (fs::exists(file + "-wal", ec)) fs::rename(file + "-wal", aside + "-wal", ec);
        log("store " + file + " is unusable (" + why + "); kept as " + setAside_ + ", starting from defaults");
        values_.clear();
        fileFormat_ = -1;
        r = attempt(file, why);
    }
    switch (r) {
    case Outcome::Ok:
        limit_ = Limit::None;
        return true;
    case Outcome::Newer:
    case Outcome::OtherShape:
    case Outcome::ReadOnly:
        values_.clear();
        readCopy(file);
        keepInMemory(r == Outcome::Newer ? Limit::Newer : r == Outcome::OtherShape ? Limit::OtherShape : Limit::ReadOnly,
                     why + "; it is read, never written");
        return false;
    case Outcome::Failed:
        // An I/O error (a full disk, say): what can be read is still shown.
        values_.clear();
        readCopy(file);
        keepInMemory(Limit::ReadOnly, "cannot be written (" + why + ")");
        return false;
    case Outcome::Bad: break;
    }
    values_.clear();
    keepInMemory(Limit::Unusable, "cannot be opened (" + why + ")");
    return false;
}

bool Store::openToRead(const std::string& file) {
    close();
    file_ = file;
    setAside_.clear();
    bool ok = readCopy(file);
    limit_ = Limit::ReadOnly;
    return ok;
}

namespace {

// One upsert of (key, type, text) with the prepared statement; true when it reached the file.
bool upsertRow(sqlite3_stmt* st, const std::string& key, Store::Type type, const std::string& text) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, static_cast<int>(type));
    if (type == Store::Type::String)
        sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    else if (type == Store::Type::Int)
        sqlite3_bind_int(st, 3, *Store::parseInt(text));
    else
        sqlite3_bind_int(st, 3, text == "true" ? 1 : 0);
    const bool done = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    return done;
}

// One deletion of the row of `key`; true when it reached the file.
bool eraseRow(sqlite3_stmt* st, const std::string& key) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    return done;
}

} // namespace

void Store::persist(const std::string& key, Type type, const std::string& text) {
    noteWrite(key, upsertRow(db_->upsert, key, type, text));
}

void Store::persistRemove(const std::string& key) { noteWrite(key, eraseRow(db_->erase, key)); }

bool Store::syncRow(const std::string& key) {
    auto v = values_.find(key);
    return v == values_.end() ? eraseRow(db_->erase, key) : upsertRow(db_->upsert, key, v->second.type, v->second.text);
}

void Store::noteWrite(const std::string& key, bool reached) {
    std::set<std::string>& unsaved = db_->unsaved;
    if (!reached) {
        // The value (or its removal) stays in memory for this run and goes to
        // the file once it takes writes. One line when writing starts to
        // fail, not one per write: a full disk fails every move of the
        // puzzle screen.
        if (unsaved.empty()) log("writes to " + file_ + " fail (" + db_->error() + "); changes are kept in memory");
        unsaved.insert(key);
        limit_ = Limit::WriteFailed;
        return;
    }
    if (unsaved.empty()) return;
    unsaved.erase(key);
    for (auto it = unsaved.begin(); it != unsaved.end(); it = unsaved.erase(it))
        if (!syncRow(*it)) return;
    limit_ = Limit::None;
    log("writes to " + file_ + " work again; the changes kept in memory are on disk");
}

void Store::flush() {
    if (!db_) return;
    int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                       nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_MISUSE)
        log("checkpoint failed: " + db_->error());
}

int Store::synchronousSetting() const {
    if (!db_) return -1;
    std::string s;
    if (queryText(db_->handle, "PRAGMA synchronous", s) != SQLITE_ROW) return -1;
    return parseInt(s).value_or(-1);
}

std::string Store::journalMode() const {
    if (!db_) return {};
    std::string s;
    if (queryText(db_->handle, "PRAGMA journal_mode", s) != SQLITE_ROW) return {};
    return s;
}

} // namespace engine
