// Key-value settings store: the one file where the game keeps everything it
// remembers between runs.
//
// The file is an SQLite database with one table of (key, type, value) rows.
// Every write is its own transaction, committed with
//   journal_mode = WAL, synchronous = FULL
// so a set...() that has returned has been fsync'ed to the write-ahead log:
// it survives a crash of the process and a power loss. WAL needs one fsync
// per commit (a rollback journal needs several), which keeps writes cheap
// enough for the puzzle screen's save after every move.
//
// Reads come from an in-memory copy loaded when the file is opened and kept
// in step with every write, so a value written is read back at once, and the
// game keeps running on its settings even if the disk stops accepting writes.
//
// A file that is not a usable store (not a database, truncated, damaged, or a
// database of another program) never stops the game: it is renamed to
// FILE.corrupt-<UTC timestamp> (its -wal file likewise), the problem is
// logged, and a fresh store starts from defaults in its place.
//
// Type rule. A value keeps the type it was written with. Reading it as
// another type converts where the meaning is unambiguous and otherwise
// returns the reader's default:
//   int    -> bool: non-zero is true;       int    -> string: decimal text
//   bool   -> int:  1 or 0;                 bool   -> string: "true"/"false"
//   string -> int:  only a whole decimal number in the int32 range
//   string -> bool: only "true"/"false"/"1"/"0"
// Anything else (e.g. "abc" read as int) yields the default. Never a crash.
//
// All SQL uses bound parameters; keys and values never become statement text.
// Main thread only (the store takes no locks).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Store {
public:
    enum class Type { Bool = 0, Int = 1, String = 2 };

    // One stored value as it sits in the store, for tools and tests.
    struct RawValue {
        Type type = Type::String;
        std::string text; // bool as "true"/"false", int as decimal
    };

    using LogFn = std::function<void(const std::string&)>;

    Store();
    ~Store(); // closes the file (every write is already on disk)
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Where the player's store lives: "settings.db" in SDL's per-user data
    // folder for ("Velvane", "Sudoku"). Empty when the platform gives none.
    static std::string defaultFile();

    // Opens (or creates) the store at `file`. A damaged or foreign file is set
    // aside and replaced by a fresh one. Returns false only when no file at
    // all can be used; the store then works in memory for this run (logged).
    bool open(const std::string& file);
    void close();

    bool isOpen() const;           // true when backed by a file
    const std::string& file() const { return file_; }
    // The name the last bad file was moved to by open(); empty when none.
    const std::string& setAsideFile() const { return setAside_; }

    // Log sink (default: standard error). Every problem is logged, never thrown.
    void setLog(LogFn fn);

    bool getBool(const std::string& key, bool defaultValue) const;
    int32_t getInt(const std::string& key, int32_t defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);

    // Writes are durable when they return; flush() additionally folds the
    // write-ahead log into the main file (a checkpoint). Cheap to call.
    void flush();

    bool has(const std::string& key) const;
    std::optional<RawValue> raw(const std::string& key) const;
    std::vector<std::pair<std::string, RawValue>> all() const; // sorted by key

    // The database's own settings, read back from SQLite (for tests):
    // PRAGMA synchronous (0 OFF, 1 NORMAL, 2 FULL, 3 EXTRA), -1 when closed;
    // PRAGMA journal_mode ("wal"...), empty when closed.
    int synchronousSetting() const;
    std::string journalMode() const;

private:
    struct Db;
    void log(const std::string& line) const;
    void write(const std::string& key, Type type, const std::string& text);

    std::unique_ptr<Db> db_;
    std::map<std::string, RawValue> values_;
    std::string file_;
    std::string setAside_;
    LogFn log_;
};

} // namespace engine
