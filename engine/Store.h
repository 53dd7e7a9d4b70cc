// Key-value settings store: the one file where the game keeps everything it
// remembers between runs.
//
// The values, their types and the type rule below are the same on every
// platform; where they are kept is the backend's.
//
// In the browser (engine/web/WebStore.cpp) the "file" is a key prefix of the
// page's localStorage; each value is one entry PREFIX+key holding its type
// letter, a colon and its text ("i:42", "b:true", "s:Velvane"). An entry
// that does not read back as such (no type letter, an int that is not a
// whole int32, a bool that is not true/false) is dropped and logged when the
// store opens. A write the browser refuses (storage full or turned off) is
// logged and canSave() turns false; the value is kept for this run. There
// is no lock: the tabs of one browser share the entries.
//
// On the desktop (engine/sdl/SqliteStore.cpp) the file is an SQLite database with one table of (key, type, value) rows.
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
// One game per store: open() holds an advisory lock on FILE.lock (flock)
// for as long as the store is open. The operating system drops it when the
// process ends, however it ends, so a killed game never blocks the next one;
// a second open() of a store that is held reads nothing and writes nothing.
//
// The file records its format version (PRAGMA user_version, kFormatVersion).
// An older format is brought up to date in one transaction when opened. A
// file of a newer format, or whose table has another shape, is read as far
// as it can be and never written: this run keeps its changes in memory.
//
// A file that is not a usable store (not a database, truncated, damaged, or a
// database of another program) never stops the game: it is renamed to
// FILE.corrupt-<UTC timestamp> (its -wal file likewise), every byte kept, the
// problem is logged, and a fresh store starts from defaults in its place.
// When it cannot be renamed, it is left exactly as it is and the store works
// in memory for the run. Nothing is ever deleted.
//
// A store that cannot be written (read-only file or folder, a full disk, a
// trigger that refuses writes) is still read: the player's values are shown,
// and canSave() is false, so the game can tell the player that this run's
// progress is not kept. A write that fails during the run (a full disk) is
// logged once; the values it held are written again, with a second line,
// as soon as a later write reaches the file.
//
// Type rule. A value keeps the type it was written with. Reading it as
// another type converts where the meaning is unambiguous and otherwise
// returns the reader's default:
//   int    -> bool: non-zero is true;       int    -> string: decimal text
//   bool   -> int:  1 or 0;                 bool   -> string: "true"/"false"
//   string -> int:  only a whole decimal number in the int32 range
//   string -> bool: only "true"/"false"/"1"/"0"
// Anything else (e.g. "abc" read as int) yields the default. Never a crash.
// A stored row whose value does not fit its type (an int row holding text or
// a number outside int32) is dropped when the file is read, and logged.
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

    // The format this build reads and writes. Version 1: one table
    // settings(key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID,
    // application_id "VSUD". A later format raises it and adds its step to
    // the upgrade in SqliteStore::open, which runs every step in one
    // transaction so a crash leaves the old format whole.
    static constexpr int kFormatVersion = 1;

    // Why the values of this run are not kept on disk.
    enum class Limit {
        None,        // every write so far reached the file
        NoFile,      // nothing opened (no data folder): memory only
        InUse,       // another process holds the store: nothing read or written
        ReadOnly,    // the file or its folder cannot be written: read, kept in memory
        Newer,       // a newer format: read, never written
        OtherShape,  // the table has another shape: read what fits, never written
        Unusable,    // not a usable store and could not be set aside: left alone
        WriteFailed, // a write failed during the run (full disk, ...) and is not on disk yet
    };
    static const char* limitName(Limit l);

    Store();
    ~Store(); // closes the file (every write is already on disk)
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Where the player's store lives: "settings.db" in SDL's per-user data
    // folder for the product's (dataOrg, dataApp) (Engine::product()); in
    // the browser the prefix "dataorg-dataapp/" ("velvane-sudoku/"). Empty
    // when the product names none or the platform gives none.
    static std::string defaultFile();

    // Opens (or creates) the store at `file` and takes its lock. A damaged or
    // foreign file is set aside and replaced by a fresh one. Returns true when
    // writes go to the file; false when this run keeps its values in memory
    // (limit() says why, and the values that could be read are there).
    bool open(const std::string& file);
    // Reads a copy of the store at `file` without taking its lock and never
    // writes it (tests and tools looking at a store a game holds). False when
    // nothing could be read.
    bool openToRead(const std::string& file);
    // Releases the lock and forgets the values (every write is already on disk).
    void close();

    bool isOpen() const;           // true when backed by a file
    // True while what is written reaches the file.
    bool canSave() const { return limit_ == Limit::None; }
    Limit limit() const { return limit_; }
    // The format version the file had when opened (0: before versions were
    // recorded, or a new file), -1 when no file was read.
    int fileFormat() const { return fileFormat_; }
    // Logs `line` the first time it is called for `key` in this run.
    void logOnce(const std::string& key, const std::string& line) const;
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
    // Drops the key and its value: a later read gets the reader's default.
    // Durable as a write is; a key that is not there is left alone.
    void remove(const std::string& key);

    // Writes are durable when they return; flush() additionally folds the
    // write-ahead log into the main file (a checkpoint). Cheap to call.
    void flush();

    bool has(const std::string& key) const;
    // The type the key's value was stored with; nullopt when missing.
    std::optional<Type> storedType(const std::string& key) const;
    std::optional<RawValue> raw(const std::string& key) const;
    std::vector<std::pair<std::string, RawValue>> all() const; // sorted by key

    // The database's own settings, read back from SQLite (for tests):
    // PRAGMA synchronous (0 OFF, 1 NORMAL, 2 FULL, 3 EXTRA), -1 when closed;
    // PRAGMA journal_mode ("wal"...), empty when closed.
    int synchronousSetting() const;
    std::string journalMode() const;

    // Stored text read by the type rule (for the backends): a whole decimal
    // int32, "true"/"false"/"1"/"0"; the text a bool is stored as.
    static std::optional<int32_t> parseInt(const std::string& s);
    static std::optional<bool> parseBool(const std::string& s);
    static const char* boolText(bool b) { return b ? "true" : "false"; }

private:
    struct Db;
    enum class Outcome { Ok, Bad, Failed, ReadOnly, Newer, OtherShape };
    void log(const std::string& line) const;
    void write(const std::string& key, Type type, const std::string& text);
    // The backend's half of a write: the value to the file (db_ is set).
    void persist(const std::string& key, Type type, const std::string& text);
    void persistRemove(const std::string& key);
    // Desktop: after a write of `key` that did (or did not) reach the file,
    // keeps the list of keys not on disk and writes them again once one
    // works; syncRow brings one key's row in line with the values.
    void noteWrite(const std::string& key, bool reached);
    bool syncRow(const std::string& key);
    Outcome attempt(const std::string& file, std::string& why);
    bool lock(const std::string& file);
    bool readCopy(const std::string& file);
    void keepInMemory(Limit why, const std::string& detail);

    std::unique_ptr<Db> db_;
    std::map<std::string, RawValue> values_;
    std::string file_;
    std::string setAside_;
    LogFn log_;
    Limit limit_ = Limit::NoFile;
    int fileFormat_ = -1;
    int lockFd_ = -1;
    mutable std::vector<std::string> logged_;
};

} // namespace engine
