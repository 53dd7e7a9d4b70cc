// Settings store: typed values, the type rule, durability against a killed
// writer, and recovery from files that are not a usable store.
#include "engine/Store.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Store;

namespace {

// Tests the settings store on real SQLite files, with a new temporary folder for each test. To
// check what was saved, a test lets one Store close and opens another on the same file, so the
// values come from disk and not from memory. States that a Store would not produce itself are made
// by opening the file with SQLite directly or by changing its bytes. Log lines are gathered in the
// fixture, and tests check their number and text. The data folder test at the end uses environment
// variables only.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file without changing any byte. The stream closes on return, so a store
// opened next sees the full content.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Holds the paths and log lines of one test. The log callback given to a store points back at this
// object, so a store must not outlive it.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "velvane-store-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir + "/settings.db";
    }
    // Uses the error code form of remove_all, which does not throw for file errors. One test also
    // calls this by hand between its cases.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Opens `s` on `file`, collecting its log lines.
    bool openLogged(Store& s) {
        s.setLog([this](const std::string& l) { logLines.push_back(l); });
        return s.open(file);
    }
    std::string dir, file;
    std::vector<std::string> logLines;
};

TEST_F(StoreTest, ValuesReadBackAtOnceAndAfterReopen) {
    // Pasted into a statement, the quote and bracket would end the value and the rest would run as
    // SQL.
    const std::string nasty = "x'); DROP TABLE settings; --";
    // The length of 6 counts a, the zero byte, b, the quote, the backslash and the newline.
    // Without it the string would end at the zero byte and hold only "a".
    const std::string withNul("a\0b\"\\\n", 6);
    {
        // The inner block destroys this store before the second one opens; a file still held by
        // one store is refused to another.
        Store s;
        ASSERT_TRUE(openLogged(s));
        EXPECT_EQ(s.getInt("nCoin", 10), 10);
        EXPECT_EQ(s.getBool("FallNumber", true), true);
        EXPECT_EQ(s.getString("lastDay", "none"), "none");
        EXPECT_FALSE(s.has("lastDay"));

        s.setInt("nCoin", 7);
        EXPECT_EQ(s.getInt("nCoin", 10), 7);
        s.setInt("nCoin", 8); // overwrite
        s.setInt("min", INT32_MIN);
        s.setInt("max", INT32_MAX);
        s.setBool("dcCleared", true);
        s.setBool("FallNumber", false);
        s.setString("lastDay", "");  // empty is a value, not a missing key
        s.setString(nasty, nasty);   // keys and values never change a statement
        s.setString("bytes", withNul);
        s.setString("ja", "数独 テスト");
        EXPECT_TRUE(s.has("lastDay"));
        EXPECT_EQ(s.getString("lastDay", "none"), "");
        EXPECT_EQ(s.getString(nasty, ""), nasty);
    }
    Store s;
    ASSERT_TRUE(openLogged(s));
    EXPECT_TRUE(s.setAsideFile().empty());
    EXPECT_EQ(s.getInt("nCoin", 10), 8);
    EXPECT_EQ(s.getInt("min", 0), INT32_MIN);
    EXPECT_EQ(s.getInt("max", 0), INT32_MAX);
    EXPECT_EQ(s.getBool("dcCleared", false), true);
    EXPECT_EQ(s.getBool("FallNumber", true), false);
    EXPECT_EQ(s.getString("lastDay", "none"), "");
    EXPECT_EQ(s.getString(nasty, ""), nasty);
    EXPECT_EQ(s.getString("bytes", ""), withNul);
    EXPECT_EQ(s.getString("ja", ""), "数独 テスト");
    // Nine different keys were written; nCoin was written twice but counts once.
    EXPECT_EQ(s.all().size(), 9u);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(StoreTest, ARemovedKeyIsGoneAtOnceAndAfterReopen) {
    const std::string nasty = "k' OR 1=1; --";
    {
        Store s;
        ASSERT_TRUE(openLogged(s));
        s.setString("kept", "a");
        s.setString(nasty, "b");
        s.setInt("earlier", 3);
    }
    {
        Store s;
        ASSERT_TRUE(openLogged(s));
        s.remove(nasty);          // written in an earlier run
        s.setString("fresh", "c");
        s.remove("fresh");        // written in this one
        s.remove("never stored"); // nothing to drop
        EXPECT_FALSE(s.has(nasty));
        EXPECT_EQ(s.getString("fresh", "default"), "default");
        s.setInt("earlier", 4);   // the key can be written again after a removal
        s.remove("earlier");
        // Within one run the last step wins: the key goes 3, 4, removed, 5, and 5 must be on disk
        // afterwards.
        s.setInt("earlier", 5);
    }
    Store s;
    ASSERT_TRUE(openLogged(s));
    EXPECT_FALSE(s.has(nasty));
    EXPECT_FALSE(s.has("fresh"));
    EXPECT_EQ(s.getString("kept", ""), "a");
    EXPECT_EQ(s.getInt("earlier", 0), 5);
    // Only "kept" and "earlier" remain, so the removed keys leave no row behind.
    EXPECT_EQ(s.all().size(), 2u);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(StoreTest, ReadingAnotherTypeConvertsOnlyWhenUnambiguous) {
    Store s;
    ASSERT_TRUE(openLogged(s));
    s.setInt("i0", 0);
    s.setInt("i5", -5);
    s.setBool("bt", true);
    s.setBool("bf", false);
    s.setString("s12", "12");
    s.setString("sNeg", "-3");
    s.setString("sAbc", "abc");
    s.setString("sTrue", "true");
    s.setString("sHuge", "99999999999");
    s.setString("sSpace", " 4");
    s.setString("sEmpty", "");

    // 42 is the default, so it marks a refused conversion. "99999999999" is above the 32-bit limit
    // of 2147483647, and " 4" is refused for its leading space.
    struct IntCase { const char* key; int32_t expected; };
    for (IntCase c : {IntCase{"bt", 1}, {"bf", 0}, {"s12", 12}, {"sNeg", -3}, {"sAbc", 42},
                      {"sTrue", 42}, {"sHuge", 42}, {"sSpace", 42}, {"sEmpty", 42}})
        EXPECT_EQ(s.getInt(c.key, 42), c.expected) << c.key;

    // "sAbc" is tried with both defaults to show that the default comes back. Stored numbers
    // convert, -5 to true and 0 to false, but the string "12" does not.
    struct BoolCase { const char* key; bool defaultValue; bool expected; };
    for (BoolCase c : {BoolCase{"i0", true, false}, {"i5", false, true}, {"sTrue", false, true},
                       {"sAbc", true, true}, {"sAbc", false, false}, {"s12", false, false}})
        EXPECT_EQ(s.getBool(c.key, c.defaultValue), c.expected) << c.key;

    struct StrCase { const char* key; const char* expected; };
    for (StrCase c : {StrCase{"i5", "-5"}, {"bt", "true"}, {"bf", "false"}})
        EXPECT_EQ(s.getString(c.key, "?"), c.expected) << c.key;

    // The stored type follows the last write.
    s.setString("i0", "zero");
    EXPECT_EQ(s.raw("i0")->type, Store::Type::String);
    // The old number 0 must not shine through: "zero" is no number, so the default 9 is returned.
    EXPECT_EQ(s.getInt("i0", 9), 9);
}

TEST_F(StoreTest, WritesAreCommittedWithFullSyncToAWriteAheadLog) {
    Store s;
    ASSERT_TRUE(openLogged(s));
    EXPECT_EQ(s.synchronousSetting(), 2); // FULL: fsync on every commit
    EXPECT_EQ(s.journalMode(), "wal");
    s.close();
    // After close() there is no connection to ask, and -1 says so.
    EXPECT_EQ(s.synchronousSetting(), -1);
}

// Writes that fail for a while (a full disk; here triggers that refuse
// them while the table "full" has a row): one line when they start to fail,
// one when they work again, and then every value and removal of the run is
// on disk.
TEST_F(StoreTest, FailingWritesAreLoggedOnceAndWrittenWhenTheFileTakesThemAgain) {
    // Runs statements over a second connection, so the table "full" can be filled and emptied
    // while the store under test stays open.
    auto exec = [this](const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    {
        Store s;
        ASSERT_TRUE(openLogged(s));
        s.setInt("nCoin", 10);
        s.setString("gone", "removed while the disk is full");
    }
    // The triggers let writes through while "full" is empty, so the store can still open normally.
    // Inserts, updates and deletes each need their own trigger, and the text in RAISE is what the
    // log line must quote.
    exec("CREATE TABLE full(x);"
         "CREATE TRIGGER full_insert BEFORE INSERT ON settings WHEN EXISTS(SELECT 1 FROM full)"
         " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
         "CREATE TRIGGER full_update BEFORE UPDATE ON settings WHEN EXISTS(SELECT 1 FROM full)"
         " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
         "CREATE TRIGGER full_delete BEFORE DELETE ON settings WHEN EXISTS(SELECT 1 FROM full)"
         " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    Store s;
    ASSERT_TRUE(openLogged(s));
    // Drops anything logged while opening, so the counts below cover only the failing and
    // recovering writes.
    logLines.clear();
    exec("INSERT INTO full VALUES(1);");
    // The 200 writes reuse 20 keys, so the last ten rounds of values do not matter but the final
    // one does: key move3 is last written at i = 183, which is the 180 + k checked after
    // reopening.
    for (int i = 0; i < 200; ++i) s.setInt("move" + std::to_string(i % 20), i);
    s.setInt("nCoin", 11);
    s.remove("gone");
    EXPECT_FALSE(s.canSave());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("fail (disk full)"), std::string::npos) << logLines[0];

    exec("DELETE FROM full;");
    // One new write is enough to bring the earlier ones along: the values and the removal refused
    // before must reach the file with it.
    s.setString("lastDay", "2025/01/15");
    EXPECT_TRUE(s.canSave());
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[1].find("work again"), std::string::npos) << logLines[1];
    s.close();

    Store again;
    ASSERT_TRUE(openLogged(again));
    EXPECT_EQ(again.getInt("nCoin", 0), 11);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(again.getInt("move" + std::to_string(k), -1), 180 + k) << k;
    EXPECT_EQ(again.getString("lastDay", ""), "2025/01/15");
    EXPECT_FALSE(again.has("gone"));
}

// A row whose value does not fit its type is dropped, and the log says what it held.
TEST_F(StoreTest, ARowOfTheWrongKindIsDroppedAndNamedInTheLog) {
    {
        Store s;
        ASSERT_TRUE(openLogged(s));
        s.setInt("keep", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The columns are key, type and value; type 1 is a number and type 2 a string. 4294967296 is 2
    // to the power of 32, which would become 0 if it were cut to 32 bits.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('real',1,2.5),('text',1,'abc'),('null',0,NULL),"
                           "('bytes',1,x'0102'),('wide',1,4294967296),('number',2,7),('kind',9,1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"real", "a number row holding a real number"},
        {"text", "a number row holding text"},
        {"null", "a number row holding nothing"},
        {"bytes", "a number row holding bytes"},
        {"wide", "the number 4294967296 is outside the 32-bit range"},
        {"number", "a string row without text"},
        {"kind", "unknown value type 9"},
    };
    Store s;
    // Cleared before opening, because the bad rows are found and logged during open.
    logLines.clear();
    ASSERT_TRUE(openLogged(s));
    EXPECT_EQ(s.getInt("keep", 0), 1);
    for (const auto& [key, why] : cases) {
        EXPECT_FALSE(s.has(key)) << key;
        const std::string line = "ignoring stored \"" + key + "\": " + why;
        // The whole line is compared, so a change of wording in the store's messages must be made
        // here too.
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), line), logLines.end()) << line;
    }
}

// A writer process is killed with SIGKILL in the middle of thousands of
// writes. Every write it reported as returned must be in the store.
TEST_F(StoreTest, KilledWriterLosesNoWriteThatHadReturned) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Store s;
        s.setLog([](const std::string&) {});
        // _exit ends the child at once, without running the test program's exit handlers a second
        // time. The codes 3 and 4 show in the status which step failed.
        if (!s.open(file)) _exit(3);
        // Each round writes a new key and rewrites one shared key; after
        // each write returns its number goes down the pipe.
        for (int32_t i = 0;; ++i) {
            s.setInt("k" + std::to_string(i), i);
            // Even codes stand for the round's own key and odd ones for the shared key: round 7
            // sends 14 and 15. The reader gets the round back with code / 2 and the kind with code
            // % 2.
            int32_t code = 2 * i;
            if (write(fds[1], &code, sizeof code) != sizeof code) _exit(4);
            s.setString("last", std::to_string(i));
            code = 2 * i + 1;
            if (write(fds[1], &code, sizeof code) != sizeof code) _exit(4);
        }
    }
    // The parent must give up its copy of the write end, or read would not report the end of the
    // pipe after the child has died.
    close(fds[1]);

    // Killed once it has reported 2,000 writes, however long that takes:
    // a slow disk makes the test slower, not weaker.
    std::vector<int32_t> reported;
    bool killed = false;
    for (;;) {
        int32_t code;
        // Writes this small go into a pipe in one piece, so codes are not split. A read of 0 means
        // the writer is gone and the pipe is empty.
        ssize_t n = read(fds[0], &code, sizeof code);
        if (n == sizeof code) reported.push_back(code);
        else if (n == 0 || (n < 0 && errno != EINTR)) break;
        if (!killed && reported.size() >= 2000) {
            kill(pid, SIGKILL);
            killed = true; // keep reading: reports already in the pipe count too
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Makes sure the kill struck a writer still at work; one that ended by itself would prove
    // nothing about lost writes.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer ended on its own, status " << status;

    Store s;
    ASSERT_TRUE(openLogged(s));
    EXPECT_TRUE(s.setAsideFile().empty());
    int32_t lastRound = -1;
    for (int32_t code : reported) {
        int32_t i = code / 2;
        if (code % 2 == 0) ASSERT_EQ(s.getInt("k" + std::to_string(i), -1), i) << "lost write " << i;
        else lastRound = i;
    }
    // The shared key holds the last reported value or a later one that
    // returned after its report could not be sent any more.
    int32_t last = s.getInt("last", -1);
    EXPECT_GE(last, lastRound);
    // At most one round ahead: if 999 was the last one reported, 1000 may be stored already, but
    // round 1001 cannot start before the report of 1000 is sent.
    EXPECT_LE(last, lastRound + 1);
    // Each round writes its own key before the shared one, so a stored round number implies that
    // round's key is stored too.
    EXPECT_TRUE(s.has("k" + std::to_string(last)));
}

// Each kind of unusable file is kept aside with its bytes, logged, and
// replaced by a working store that starts from defaults.
TEST_F(StoreTest, UnusableFileIsSetAsideAndStoreStartsFromDefaults) {
    // 300 values of 200 characters make about 60,000 bytes, enough pages for a cut or damage to
    // hit stored data. It is closed before the file is changed.
    auto makeRealStore = [this]() {
        Store s;
        s.setLog([](const std::string&) {});
        s.open(file);
        for (int i = 0; i < 300; ++i)
            s.setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
        s.close();
    };
    // A sound SQLite file without the settings table: being readable as a database is not enough
    // to be accepted.
    auto makeForeignDatabase = [this]() {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('x');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each entry spoils the file in another way. The 60-byte cut falls inside SQLite's 100-byte
    // file header, so not even that is complete.
    const std::vector<Case> cases = {
        {"text file", [this] { writeFile(file, "nCoin=10\nBGM=1\n" + std::string(5000, 'z')); }},
        {"truncated header", [&] { makeRealStore(); fs::resize_file(file, 60); }},
        {"truncated pages", [&] {
             makeRealStore();
             ASSERT_GT(fs::file_size(file), 3 * 4096u);
             // The extra 100 bytes make the file end in the middle of a page.
             fs::resize_file(file, fs::file_size(file) / 2 + 100);
         }},
        {"damaged pages", [&] {
             makeRealStore();
             std::string bytes = readFile(file);
             // Starts behind the first 4096 bytes, so the beginning still looks like a valid
             // database and the damage shows only further in.
             for (size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = char(0xA5);
             writeFile(file, bytes);
         }},
        {"foreign database", makeForeignDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new folder, so no set-aside file is left from the one before. The
        // makers reach the path through the fixture and so follow the change.
        TearDown();
        SetUp();
        logLines.clear();
        c.make();
        // Read before opening, because opening moves these bytes to another name.
        const std::string original = readFile(file);

        Store s;
        ASSERT_TRUE(openLogged(s));
        ASSERT_FALSE(s.setAsideFile().empty());
        // rfind with position 0 tests for a prefix: the set-aside copy sits next to the original,
        // with a suffix added.
        EXPECT_EQ(s.setAsideFile().rfind(file + ".corrupt-", 0), 0u) << s.setAsideFile();
        EXPECT_EQ(readFile(s.setAsideFile()), original);
        ASSERT_FALSE(logLines.empty());
        EXPECT_NE(logLines.back().find(s.setAsideFile()), std::string::npos) << logLines.back();
        EXPECT_TRUE(s.all().empty());
        EXPECT_EQ(s.getString("key1", "default"), "default");

        s.setInt("nCoin", 11);
        s.close();
        // The replacement must be an ordinary store: it opens without being set aside again and
        // keeps what was written.
        Store again;
        ASSERT_TRUE(openLogged(again));
        EXPECT_TRUE(again.setAsideFile().empty());
        EXPECT_EQ(again.getInt("nCoin", 10), 11);
    }
}

TEST_F(StoreTest, EmptyOrMissingFileIsAFreshStore) {
    // SQLite takes a file of zero bytes for a new database, so nothing has to be set aside.
    writeFile(file, "");
    Store s;
    ASSERT_TRUE(openLogged(s));
    EXPECT_TRUE(s.setAsideFile().empty());
    s.setInt("nStart", 1);
    s.close();

    // The same object is opened again on a path whose folders do not exist yet; open has to create
    // them.
    file = dir + "/new/folder/settings.db";
    ASSERT_TRUE(openLogged(s));
    s.setInt("nStart", 2);
    EXPECT_EQ(s.getInt("nStart", 0), 2);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StoreTest, UnopenableFileLeavesAWorkingInMemoryStore) {
    // A folder cannot be opened as a database, so open returns false, yet values set afterwards
    // must still read back.
    fs::create_directories(file); // a folder where the file should be
    Store s;
    EXPECT_FALSE(openLogged(s));
    EXPECT_FALSE(logLines.empty());
    EXPECT_TRUE(fs::is_directory(file)); // never removed as "bad"
    s.setInt("nCoin", 3);
    EXPECT_EQ(s.getInt("nCoin", 10), 3);
}

} // namespace

namespace {

TEST_F(StoreTest, OlderFormatMigratesKeepingItsValuesAndNewerIsNeverWritten) {
    // A store from before the format was recorded: version 0.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Sets no user_version, which SQLite then reports as 0, and that is the old format number.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA application_id=1448301892;"
                               "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                               " WITHOUT ROWID; INSERT INTO settings VALUES('nCoin',1,33);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    {
        Store s;
        ASSERT_TRUE(openLogged(s));
        // fileFormat tells what open found, not what it left behind: 0 here, and the current
        // version only at the next open.
        EXPECT_EQ(s.fileFormat(), 0);
        EXPECT_TRUE(s.canSave());
        EXPECT_EQ(s.getInt("nCoin", 10), 33);
    }
    Store s;
    ASSERT_TRUE(openLogged(s));
    EXPECT_EQ(s.fileFormat(), Store::kFormatVersion);
    EXPECT_EQ(s.getInt("nCoin", 10), 33);
    s.close();

    // The same file as a newer game leaves it: read, and never written.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The 2 must stay above Store::kFormatVersion for the file to count as newer; raise it
        // when the format version reaches it.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string before = readFile(file);
    // open returns false although the values can be read; limit() then gives the reason.
    ASSERT_FALSE(openLogged(s));
    EXPECT_EQ(s.limit(), Store::Limit::Newer);
    EXPECT_EQ(s.getInt("nCoin", 10), 33);
    s.setInt("nCoin", 1);
    EXPECT_EQ(s.getInt("nCoin", 10), 1); // kept in memory for the run
    s.close();
    EXPECT_TRUE(readFile(file) == before);
    // A write-ahead log beside the file would show that it had been opened for writing.
    EXPECT_FALSE(fs::exists(file + "-wal"));
}

TEST_F(StoreTest, OneHolderAtATime) {
    Store first, second;
    ASSERT_TRUE(openLogged(first));
    first.setInt("nSolved", 60);
    EXPECT_FALSE(openLogged(second));
    EXPECT_EQ(second.limit(), Store::Limit::InUse);
    EXPECT_TRUE(second.all().empty()); // nothing read
    second.setInt("nSolved", 1);        // and nothing written
    EXPECT_EQ(first.getInt("nSolved", 0), 60);
    Store reader;
    ASSERT_TRUE(reader.openToRead(file)); // a look at a held store takes no lock
    // The reader sees the value while the first store is still open, so it was committed before
    // any close.
    EXPECT_EQ(reader.getInt("nSolved", 0), 60);
    first.close();
    ASSERT_TRUE(openLogged(second));
    // The 1 set while the file was held must be gone: this open reads 60 from disk.
    EXPECT_EQ(second.getInt("nSolved", 0), 60);
}

TEST(DataFolder, EmptyOrRelativeXdgDataHomeCountsAsUnset) {
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied, since a later setenv may make the pointer from getenv invalid.
    std::string savedXdg = xdg ? xdg : "";
    bool hadXdg = xdg != nullptr;

    setenv("HOME", "/home/player", 1);
    for (const char* v : {"", "relative/share"}) {
        setenv("XDG_DATA_HOME", v, 1);
        EXPECT_EQ(engine::userDataHome(), "/home/player/.local/share") << v;
    }
    setenv("XDG_DATA_HOME", "/data/share/", 1);
    // A slash at the end is removed, so folder names can be joined on without doubling it.
    EXPECT_EQ(engine::userDataHome(), "/data/share");
    // Never the root of the file system.
    setenv("XDG_DATA_HOME", "/", 1);
    EXPECT_EQ(engine::userDataHome(), "");
    setenv("XDG_DATA_HOME", "", 1);
    setenv("HOME", "/", 1);
    EXPECT_EQ(engine::userDataHome(), "");
    // With no usable base folder the full path is empty too, not one that starts at the root.
    EXPECT_EQ(engine::userDataFolder("Velvane", "Sudoku"), "");

    setenv("HOME", savedHome.c_str(), 1);
    // A variable that was unset is removed again, not left behind as an empty one.
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

} // namespace
