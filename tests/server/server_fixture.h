// The web server for the tests: a real velvane-server Server on a loopback
// port over a real database, SQLite in a temporary file or PostgreSQL of the
// tests' own (initdb in a temporary folder, a loopback port; as root it runs
// as the user nobody, which PostgreSQL requires).
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "server/Database.h"
#include "server/Server.h"

namespace servertest {

// One PostgreSQL for the whole test program, started on first use and
// stopped at exit; each test gets a database of its own.
class Postgres {
public:
    static Postgres& instance();
    // False with the reason when PostgreSQL is not installed or did not start.
    bool available(std::string* why);
    // A fresh empty database, as a connection string.
    std::string freshDatabase();
    ~Postgres();

private:
    Postgres() = default;
    bool start();
    bool tried_ = false, running_ = false;
    std::string why_, dir_;
    int port_ = 0;
    int pid_ = -1;
    int databases_ = 0;
};

// A database by kind, "sqlite" or "postgresql", in a temporary place.
struct TestDatabase {
    std::string url;
    std::string tempDir; // removed at the end
    ~TestDatabase();
};
// Null (the test skips) when the kind cannot run here; `why` says why.
std::unique_ptr<TestDatabase> makeDatabase(const std::string& kind, std::string* why);

// A Server on 127.0.0.1 and a port of its own, serving on a thread.
class RunningServer {
public:
    RunningServer(server::Database& db, server::ServerOptions options);
    ~RunningServer();
    int port() const { return port_; }
    httplib::Client client() const;

private:
    server::Server server_;
    int port_;
    std::thread thread_;
};

// A statistics form in the game's order; `extra` is appended as it stands.
struct Form {
    std::string userName = "human";
    int userid = 123456;
    int curStreak = 2, longestStreak = 4, nClear = 3;
    long long totalTime = 3000;
    int bestTime = 900;
    std::string version = "A1.236";
    std::string key = "0123456789abcdef0123456789abcdef";
    std::string body() const;
};

} // namespace servertest
