/*
 * Answers reads from the values_ map and passes changed values on to an SQLite table through one
 * prepared upsert. open() does the heavy work: its attempt lambda checks the file step by step,
 * loads the rows and only then installs values_ and db_, and a file judged Bad is moved away
 * before a single second try. While db_ is null, setters and getters work on the map alone. The
 * texts in the map keep a fixed form for each type, and the getters rely on it when they convert.
 */
#include "engine/Store.h"

#include "engine/Platform.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Marks a database as ours (PRAGMA application_id), so a database file of
// another program is recognised as foreign and not written into.
constexpr int32_t kApplicationId = 0x56535544; // "VSUD"

// The value column has no declared type, so SQLite keeps what write() binds: text for strings,
// integers for ints and bools.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

const char* const kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

const char* boolText(bool b) { return b ? "true" : "false"; }

// Strict parse of a whole decimal int32 ("12", "-7"); nothing else.
std::optional<int32_t> parseInt(const std::string& s) {
    int32_t v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // "12x" stops before the end and "2147483648" reports out of range, so both give nullopt. A
    // leading space or '+' is refused too.
    if (s.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(const std::string& s) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

// Extended codes carry detail above the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is
// 11, SQLITE_CORRUPT. The answer matters in open(): true lets it move the file away, while other
// failures, such as a locked file, mostly leave it where it is.
bool isCorruption(int rc) {
    rc &= 0xff; // primary code
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string utcStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

// Owns the connection and its prepared upsert. The statement must be finalized first, because
// sqlite3_close() refuses to close a connection that still has statements. open() holds this in a
// unique_ptr, so its early returns close the file as well.
struct Store::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool inSync = true; // every write so far reached the file

    ~Db() {
        if (upsert) sqlite3_finalize(upsert);
        if (handle) sqlite3_close(handle); // last connection: checkpoints, removes -wal
    }
    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
};

namespace {

// Runs a statement that yields one row and returns column 0 as text.
// Returns the SQLite result code (SQLITE_ROW on success).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    // `out` changes only when a row arrives, and an SQL NULL becomes an empty string. Only the
    // first row is read.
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

// Outcome of opening a file.
enum class OpenResult { Ok, Bad, Failed };

} // namespace

Store::Store() = default;

Store::~Store() { close(); }

std::string Store::defaultFile() {
    const std::string dir = userDataFolder("Velvane", "Sudoku");
    if (dir.empty()) return {};
    // The folder already ends in '/', so plain concatenation gives a valid path.
    return dir + "settings.db";
}

void Store::setLog(LogFn fn) { log_ = std::move(fn); }

void Store::log(const std::string& line) const {
    if (log_) log_(line);
    else std::fprintf(stderr, "[store] %s\n", line.c_str());
}

bool Store::isOpen() const { return db_ != nullptr; }

// Drops the map along with the connection, so later reads return the callers' defaults until
// something is set again. file_ and setAside_ stay readable.
void Store::close() {
    db_.reset();
    values_.clear();
}

// Starts with close(), so values set while no file was open are discarded, not merged into the
// file.
bool Store::open(const std::string& file) {
    close();
    file_ = file;
    setAside_.clear();

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    // The error code is not examined here: if the folder is still missing, opening the database
    // fails and reports it.
    if (!parent.empty()) fs::create_directories(parent, ec);

    // Opens the file, checks that it is an intact store of ours (or empty)
    // and loads every value. Leaves db_ set on success.
    auto attempt = [&](std::string& why) -> OpenResult {
        auto db = std::make_unique<Db>();
        int rc = sqlite3_open_v2(file.c_str(), &db->handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = db->error();
            return isCorruption(rc) ? OpenResult::Bad : OpenResult::Failed;
        }
        // Waits up to 2000 ms for another connection's lock before a statement gives up as busy.
        sqlite3_busy_timeout(db->handle, 2000);
        sqlite3_extended_result_codes(db->handle, 1);

        // The first read of the file: a foreign or damaged header fails here.
        std::string appId;
        rc = queryText(db->handle, "PRAGMA application_id", appId);
        if (rc != SQLITE_ROW) {
            why = db->error();
            return isCorruption(rc) ? OpenResult::Bad : OpenResult::Failed;
        }
        std::string tables;
        rc = queryText(db->handle, "SELECT count(*) FROM sqlite_master", tables);
        if (rc != SQLITE_ROW) {
            why = db->error();
            return isCorruption(rc) ? OpenResult::Bad : OpenResult::Failed;
        }
        // A file without tables passes whatever its id, since a newly created one still has id 0
        // and is stamped further down. Once there are tables, the id must match, compared as
        // decimal text.
        if (tables != "0" && appId != std::to_string(kApplicationId)) {
            why = "a database of another program";
            return OpenResult::Bad;
        }
        std::string check;
        rc = queryText(db->handle, "PRAGMA quick_check", check);
        // quick_check reports damage as ordinary rows, so SQLITE_ROW with a text other than "ok"
        // also counts as Bad. Only the first line of the report goes into the log.
        if (rc != SQLITE_ROW || check != "ok") {
            why = rc == SQLITE_ROW ? check.substr(0, check.find('\n')) : db->error();
            return isCorruption(rc) || rc == SQLITE_ROW ? OpenResult::Bad : OpenResult::Failed;
        }

        std::string mode;
        // Switching to WAL is recorded in the database file itself, so it comes after the checks
        // above; a foreign database is turned away before this can alter it.
        rc = queryText(db->handle, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_ROW) {
            why = db->error();
            return isCorruption(rc) ? OpenResult::Bad : OpenResult::Failed;
        }
        if (mode != "wal") {
            // Some file systems cannot hold a write-ahead log; a rollback
            // journal with synchronous=FULL is just as durable, only slower.
            log("write-ahead log unavailable (" + mode + "), using a rollback journal");
            db->exec("PRAGMA journal_mode=DELETE");
        }
        db->exec("PRAGMA synchronous=FULL");
        // The id is stamped before the table is created. If the program stops between the two, the
        // file still has no tables and is accepted next time; in the reverse order it would hold a
        // table without our id and be taken for a foreign one.
        if (tables == "0") {
            std::string sql = "PRAGMA application_id=" + std::to_string(kApplicationId);
            db->exec(sql.c_str());
        }
        rc = db->exec(kCreateTable);
        if (rc != SQLITE_OK) {
            why = db->error();
            return isCorruption(rc) ? OpenResult::Bad : OpenResult::Failed;
        }
        // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so missing columns or a
        // missing unique key show up only when this statement is prepared.
        rc = sqlite3_prepare_v2(db->handle, kUpsert, -1, &db->upsert, nullptr);
        if (rc != SQLITE_OK) {
            why = db->error();
            return OpenResult::Bad; // our table exists with another shape
        }

        std::map<std::string, RawValue> loaded;
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db->handle, "SELECT key, type, value FROM settings", -1, &st,
                                nullptr);
        if (rc != SQLITE_OK) {
            why = db->error();
            return OpenResult::Bad;
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Built from the byte count, not up to a terminator, so a key containing a zero byte
            // comes back whole.
            std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(st, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            int type = sqlite3_column_int(st, 1);
            RawValue v;
            // The enum's numbers are what write() stores in the type column, so renumbering Type
            // would make existing files load wrongly.
            if (type == static_cast<int>(Type::String)) {
                v.type = Type::String;
                const void* b = sqlite3_column_blob(st, 2);
                v.text.assign(b ? static_cast<const char*>(b) : "",
                              static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            } else if (type == static_cast<int>(Type::Int)) {
                v.type = Type::Int;
                // Going through int32_t and to_string guarantees text that parseInt() accepts,
                // which getBool() needs because it dereferences the result unchecked.
                v.text = std::to_string(static_cast<int32_t>(sqlite3_column_int64(st, 2)));
            } else if (type == static_cast<int>(Type::Bool)) {
                v.type = Type::Bool;
                v.text = boolText(sqlite3_column_int64(st, 2) != 0);
            } else {
                // The row stays in the file but not in the map, so has() is false for it; a later
                // set of the same key overwrites it.
                log("ignoring \"" + key + "\": unknown value type " + std::to_string(type));
                continue;
            }
            loaded[key] = std::move(v);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            why = db->error();
            return isCorruption(rc) ? OpenResult::Bad : OpenResult::Failed;
        }
        // Reached only after all rows were read, so a failed attempt leaves no half-loaded map
        // behind.
        values_ = std::move(loaded);
        db_ = std::move(db);
        return OpenResult::Ok;
    };

    std::string why;
    OpenResult r = attempt(why);
    // The failed attempt's connection was closed when the lambda returned, so the file can now be
    // moved. Failed skips this block and leaves the file in place.
    if (r == OpenResult::Bad) {
        // Keep the bad file for inspection and start over with defaults.
        std::string aside = file + ".corrupt-" + utcStamp();
        // The stamp has one-second resolution, so a second bad file within that second gets "-1",
        // then "-2", instead of replacing the first.
        for (int n = 1; fs::exists(aside, ec); ++n)
            aside = file + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
        fs::rename(file, aside, ec);
        if (ec) {
            log("cannot set aside the bad store " + file + ": " + ec.message());
            fs::remove(file, ec);
        } else {
            setAside_ = aside;
        }
        // These side files belong to the old database. Left under the same name, an old log or
        // journal could be applied to the fresh one.
        fs::rename(file + "-wal", aside + "-wal", ec);
        fs::remove(file + "-shm", ec);
        fs::remove(file + "-journal", ec);
        log("store " + file + " is unusable (" + why + "); kept as " +
            (setAside_.empty() ? std::string("nothing") : setAside_) + ", starting from defaults");
        values_.clear();
        // Tried once more only; a second Bad is not set aside but falls through to running in
        // memory.
        r = attempt(why);
    }
    if (r != OpenResult::Ok) {
        log("cannot open store " + file + " (" + why + "); settings last for this run only");
        values_.clear();
        return false;
    }
    return true;
}

// Updates the map first and the file second, so a value reads back even when the disk write fails.
// The early return needs inSync: if storing 5 failed, setting 5 again matches the map but must
// still be tried. One failure turns the shortcut off until the store is reopened.
void Store::write(const std::string& key, Type type, const std::string& text) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.type == type && it->second.text == text && db_ &&
        db_->inSync)
        return; // already on disk
    if (it != values_.end()) {
        // Assign in place: the kept string's capacity is reused, so rewriting a
        // value of similar size (the saved game after every move) allocates nothing.
        it->second.type = type;
        it->second.text = text;
    } else {
        values_.emplace(key, RawValue{type, text});
    }
    if (!db_) return;

    sqlite3_stmt* st = db_->upsert;
    // The statement is shared by all writes, and SQLite rejects new bindings on one that has been
    // stepped but not reset.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, static_cast<int>(type));
    if (type == Type::String)
        sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    else if (type == Type::Int)
        sqlite3_bind_int(st, 3, *parseInt(text));
    else
        sqlite3_bind_int(st, 3, text == "true" ? 1 : 0);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        // The value stays in memory for this run; the next open() deals with
        // a file that went bad.
        db_->inSync = false;
        log("write of \"" + key + "\" failed: " + db_->error());
    }
    sqlite3_reset(st);
}

void Store::setBool(const std::string& key, bool value) { write(key, Type::Bool, boolText(value)); }

void Store::setInt(const std::string& key, int32_t value) {
    write(key, Type::Int, std::to_string(value));
}

void Store::setString(const std::string& key, const std::string& value) {
    write(key, Type::String, value);
}

// An int 5 gives true and a string "yes" gives the default. The int case can dereference because
// text of type Int comes only from to_string on an int32_t.
bool Store::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const RawValue& v = it->second;
    switch (v.type) {
    case Type::Bool: return v.text == "true";
    case Type::Int: return *parseInt(v.text) != 0;
    case Type::String: return parseBool(v.text).value_or(defaultValue);
    }
    return defaultValue;
}

// Int and String share one parse: "12" gives 12 and "12.5" the default. For Int the parse
// succeeds, so the default matters only for strings.
int32_t Store::getInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const RawValue& v = it->second;
    switch (v.type) {
    case Type::Bool: return v.text == "true" ? 1 : 0;
    case Type::Int:
    case Type::String: return parseInt(v.text).value_or(defaultValue);
    }
    return defaultValue;
}

// No switch is needed, since the map already holds the text form: "true" for a bool, "7" for an
// int.
std::string Store::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.text;
}

void Store::flush() {
    if (!db_) return;
    // TRUNCATE also cuts the log file to zero length once its content has been copied. A busy
    // result is not logged because the commits stay in the log, where a later checkpoint can pick
    // them up.
    int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                       nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_MISUSE)
        log("checkpoint failed: " + db_->error());
}

bool Store::has(const std::string& key) const { return values_.count(key) != 0; }

std::optional<Store::RawValue> Store::raw(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, Store::RawValue>> Store::all() const {
    return {values_.begin(), values_.end()};
}

// Returns -1 also when the query fails or its answer is not a number.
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
