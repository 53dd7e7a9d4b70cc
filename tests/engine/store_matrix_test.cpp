// The game on every kind of store it may meet: damaged, foreign, read-only,
// newer, full, held by another game. Each case runs velvane-drive on a
// prepared folder and checks that the game starts, shows the player's values
// where the file can be read, says when progress cannot be saved, and leaves
// every byte of the files it found (a file set aside keeps its bytes under
// a new name; nothing is deleted).
//
// As root, the game runs as "nobody" so that file permissions hold.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "child_output.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
const char* const kNotice = "Progress cannot be saved in this run";
const char* const kDamagedNotice = "Your saved progress could not be read.";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void sql(const std::string& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// A store as the game writes it, holding the player's values: 77 coins
// (today's bonus already paid) and 5 solves.
const char* const kPlayerRows =
    "INSERT INTO settings VALUES('nCoin',1,77),('nSolved',1,5),('lastDay',2,'2025/01/15'),('langJpn',1,0);";
void makeStore(const std::string& file, const std::string& more = "", int version = 1) {
    sql(file, "PRAGMA application_id=1448301892; PRAGMA journal_mode=WAL;"
              "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;" +
                  std::string(kPlayerRows) + more + "PRAGMA user_version=" + std::to_string(version) + ";");
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

struct Limits {
    bool asNobody = false;  // root drops to nobody (permissions apply)
    long fileSizeLimit = -1; // RLIMIT_FSIZE in bytes: a full disk
};

Outcome driveOn(const std::string& store, const std::string& script, const Limits& lim) {
    std::string dir = fs::path(store).parent_path().string();
    std::string scriptFile = "/tmp/velvane-matrix-script-" + std::to_string(getpid());
    writeFile(scriptFile, script);
    chmod(scriptFile.c_str(), 0644);
    std::string outFile = scriptFile + ".out", errFile = scriptFile + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(out, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (lim.fileSizeLimit >= 0) {
            signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the program
            rlimit r{static_cast<rlim_t>(lim.fileSizeLimit), static_cast<rlim_t>(lim.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        if (lim.asNobody && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
        }
        execl(VELVANE_DRIVE, VELVANE_DRIVE, "--store", store.c_str(), scriptFile.c_str(), (char*)nullptr);
        _exit(98);
    }
    Outcome r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    fs::remove(scriptFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return r;
}

class StoreMatrix : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velvane-matrix-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        chmod(root.c_str(), 0755);
    }
    void TearDown() override {
        // Give back the rights a case took away so the folder can go.
        for (auto& e : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied))
            chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        chmod(root.c_str(), 0755);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root;
};

// Every file (not folder) under `dir`, by path, with its bytes.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) m[e.path().string()] = readFile(e.path().string());
    return m;
}

TEST_F(StoreMatrix, TheGameStartsOnEveryStoreAndHarmsNoFile) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        int nSolved;        // what the game reads: 5 the player's, 0 the default
        bool notice;        // progress cannot be saved
        Limits limits = {};
        bool keptInPlace = true; // each found file keeps its path (else: set aside)
        bool nameIsLong = false;
        std::function<void(const std::string& file)> after = nullptr; // undo a permission before checking
    };
    const std::string garbage = [] {
        std::string g(20000, '\0');
        uint32_t x = 12345;
        for (char& c : g) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
        return g;
    }();
    auto folderOf = [](const std::string& f) { return fs::path(f).parent_path().string(); };
    std::vector<Case> cases = {
        {"zero length", [](const std::string& f) { writeFile(f, ""); }, 0, false},
        {"truncated", [](const std::string& f) {
             makeStore(f, "INSERT INTO settings VALUES('saveData',2,'" + std::string(30000, 'x') + "');");
             fs::resize_file(f, fs::file_size(f) / 2 + 10);
         }, 0, false, {}, false},
        {"random bytes", [&](const std::string& f) { writeFile(f, garbage); }, 0, false, {}, false},
        {"garbage page", [&](const std::string& f) {
             makeStore(f, "INSERT INTO settings VALUES('saveData',2,'" + std::string(30000, 'x') + "');");
             std::string b = readFile(f);
             b.replace(4096, 4096, garbage.substr(0, 4096));
             writeFile(f, b);
         }, 0, false, {}, false},
        {"garbage -wal", [&](const std::string& f) {
             makeStore(f);
             writeFile(f + "-wal", garbage.substr(0, 5000));
         }, 5, false, {}, true},
        {"folder in place of the file", [](const std::string& f) { fs::create_directories(f + "/inside"); }, 0, true},
        {"read-only file", [](const std::string& f) { makeStore(f); chmod(f.c_str(), 0444); }, 5, true, {true}},
        {"read-only folder", [&](const std::string& f) { makeStore(f); chmod(folderOf(f).c_str(), 0555); }, 5, true,
         {true}, true, false, [&](const std::string& f) { chmod(folderOf(f).c_str(), 0755); }},
        {"unreadable file", [](const std::string& f) { makeStore(f); chmod(f.c_str(), 0); }, 0, true, {true}, true,
         false, [](const std::string& f) { chmod(f.c_str(), 0644); }},
        {"another program's database", [](const std::string& f) {
             sql(f, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('ann');");
         }, 0, false, {}, false},
        {"another program's settings table", [](const std::string& f) {
             sql(f, "CREATE TABLE settings(key TEXT, type INTEGER, value); INSERT INTO settings VALUES('nSolved',1,5);");
         }, 0, false, {}, false},
        {"wrong value kinds", [](const std::string& f) {
             makeStore(f);
             sql(f, "UPDATE settings SET type=2, value='5' WHERE key='nSolved';"
                    "INSERT INTO settings VALUES('rank',1,'abc');");
         }, 0, false},
        {"huge values", [](const std::string& f) {
             makeStore(f);
             sql(f, "UPDATE settings SET value=2147483648 WHERE key='nSolved';");
         }, 0, false},
        {"newer format", [](const std::string& f) { makeStore(f, "", 9); }, 5, true},
        {"newer format only in its -wal", [](const std::string& f) {
             // As a newer game leaves it when it ends before folding its log
             // in: the main file still says format 1.
             makeStore(f);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version=9;", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
             fs::remove(f + "-shm");
             ASSERT_GT(fs::file_size(f + "-wal"), 0u);
         }, 5, true},
        {"another table shape", [](const std::string& f) {
             sql(f, "PRAGMA application_id=1448301892; CREATE TABLE settings(key TEXT PRIMARY KEY, value, note TEXT);"
                    "INSERT INTO settings VALUES('nSolved',5,''),('nCoin',77,''),('lastDay','2025/01/15','');"
                    "PRAGMA user_version=1;");
         }, 5, true},
        {"a trigger that rejects writes", [](const std::string& f) {
             makeStore(f, "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"
                          "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
         }, 5, true},
        {"full disk", [](const std::string& f) { makeStore(f); }, 5, true, {false, 0}},
        {"240-character name", [&](const std::string& f) { writeFile(f, garbage); }, 0, true, {}, true, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + std::to_string(&c - cases.data());
        fs::create_directories(dir);
        const std::string file = dir + "/" + (c.nameIsLong ? std::string(240, 's') : std::string("settings.db"));
        if (geteuid() == 0) chown(dir.c_str(), kNobody, kNobody);
        c.make(file);
        if (geteuid() == 0)
            for (auto& e : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied))
                lchown(e.path().c_str(), kNobody, kNobody);
        const std::map<std::string, std::string> before = snapshot(dir);
        // Under a file size limit the store must already be larger than it.
        Limits lim = c.limits;
        lim.asNobody = true;
        if (c.limits.fileSizeLimit == 0) lim.fileSizeLimit = static_cast<long>(fs::file_size(file));

        Outcome r = driveOn(file, std::string("store nSolved int\nstore nCoin int\n") +
                                  (c.notice ? "expect-text " : "expect-no-text ") + kNotice + "\ndump\n",
                        lim);
        EXPECT_EQ(r.status, 0) << r.err;
        // The coins: the player's 77 wherever the file is read, else the
        // default 10 and today's bonus.
        const bool coinsRead = c.nSolved == 5 || c.name == std::string("wrong value kinds") ||
                               c.name == std::string("huge values");
        std::string expected = std::to_string(c.nSolved) + "\n" + (coinsRead ? "77" : "12") + "\n";
        EXPECT_EQ(r.out.substr(0, expected.size()), expected) << r.err;

        if (c.after) c.after(file);
        const std::map<std::string, std::string> now = snapshot(dir);
        // A file set aside is named to the player on the top screen; none otherwise.
        std::string keptAs;
        for (const auto& [p, b] : now)
            if (p.find(".corrupt-") != std::string::npos && p.find("-wal") == std::string::npos) keptAs = p;
        EXPECT_EQ(keptAs.empty(), c.keptInPlace);
        const std::size_t notice = r.out.find(kDamagedNotice);
        EXPECT_EQ(notice == std::string::npos, c.keptInPlace) << r.out;
        if (!keptAs.empty()) {
            EXPECT_NE(r.out.find(keptAs, notice), std::string::npos) << r.out;
        }
        for (const auto& [path, bytes] : before) {
            if (c.name == std::string("garbage -wal") && path == file + "-wal") continue; // the log is replayed
            auto it = now.find(path);
            if (c.keptInPlace && !c.notice) {
                // A store of ours that works: the game writes into it.
                EXPECT_NE(it, now.end()) << path << " is gone";
            } else if (c.keptInPlace) {
                ASSERT_NE(it, now.end()) << path << " is gone";
                EXPECT_TRUE(it->second == bytes) << path << " was changed";
            } else {
                bool kept = false;
                for (const auto& [p, b] : now) kept = kept || (p.find(".corrupt-") != std::string::npos && b == bytes);
                EXPECT_TRUE(kept) << path << " was not kept aside with its bytes";
            }
        }
    }
}

// A write that fails in the middle of the run (here the music switch, which
// a trigger refuses) brings the notice up on the top screen.
TEST_F(StoreMatrix, AWriteThatFailsLaterBringsTheNoticeUp) {
    const std::string file = root + "/settings.db";
    makeStore(file, "CREATE TRIGGER no_bgm BEFORE INSERT ON settings WHEN NEW.key = 'BGM'"
                    " BEGIN SELECT RAISE(ABORT, 'no'); END;");
    if (geteuid() == 0) {
        chown(root.c_str(), kNobody, kNobody);
        for (auto& e : fs::directory_iterator(root)) chown(e.path().c_str(), kNobody, kNobody);
    }
    Outcome r = driveOn(file,
                        "expect-no-text " + std::string(kNotice) + "\ntap 746.7 1346.7\nframes 2\nexpect-text " +
                            kNotice + "\n",
                        {true});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Two games on one store: the second is refused at once and writes nothing;
// a holder killed with SIGKILL leaves the store free for the next start.
TEST_F(StoreMatrix, OneGamePerStore) {
    const std::string file = root + "/settings.db";
    makeStore(file);
    if (geteuid() == 0) {
        chown(root.c_str(), kNobody, kNobody);
        chown(file.c_str(), kNobody, kNobody);
    }
    // The holder: a driver reading its script from a pipe that stays open.
    int fds[2], out[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t holder = fork();
    if (holder == 0) {
        close(fds[1]);
        close(out[0]);
        dup2(fds[0], 0);
        dup2(out[1], 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(VELVANE_DRIVE, VELVANE_DRIVE, "--store", file.c_str(), "-", (char*)nullptr);
        _exit(98);
    }
    close(fds[0]);
    close(out[1]);
    const std::string start = "store nStart int\n";
    ASSERT_EQ(write(fds[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
    // Its answer printed: the holder has the store, and so its lock.
    std::string line;
    EXPECT_TRUE(readChildLine(out[0], &line));
    EXPECT_EQ(line, "1");
    bool held = false;
    int fd = open((file + ".lock").c_str(), O_RDONLY);
    if (fd >= 0) {
        held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
    }
    ASSERT_TRUE(held);

    const std::string before = readFile(file);
    Outcome second = driveOn(file, "store nSolved int\n", {true});
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("store in use"), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_TRUE(readFile(file) == before);

    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    close(fds[1]);
    close(out[0]);
    Outcome next = driveOn(file, "store nSolved int\nexpect-no-text " + std::string(kNotice) + "\n", {true});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, "5\n");
}

} // namespace
