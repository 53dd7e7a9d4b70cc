// The game's web server: the version report, the statistics form, the
// ranking, the site and the browser build, health and metrics, on one
// Database. Posts are answered only once their transaction is on the disk;
// posts that arrive together share one transaction (group commit).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

struct ServerOptions {
    std::string site;            // the browser build's folder, served under games/Sudoku/play/; empty: none
    int postsPerMinute = 30;     // per client address; 0 turns the limit off
    bool trustProxy = false;     // the client address is the last one of X-Forwarded-For
    int threads = 96;            // connections served at once
    std::string certFile, keyFile; // TLS when both are given
};

// Writes the posts that wait, all of them in one transaction, and wakes
// their requests when it is durable. info.txt counts ride along with the
// next transaction, or go alone within a second.
class Committer {
public:
    explicit Committer(Database& db);
    ~Committer(); // writes what waits, then stops
    // Blocks until the post is durable (true) or its transaction failed.
    bool commit(Post post);
    void count(const std::string& day, const std::string& platform, const std::string& version);
    // Transactions, posts written and the time spent in the database.
    uint64_t transactions() const { return transactions_.load(); }
    uint64_t written() const { return written_.load(); }
    uint64_t dbMicros() const { return dbMicros_.load(); }

private:
    struct Batch {
        std::vector<Post> posts;
        bool done = false;
        bool ok = false;
        std::condition_variable doneCv; // only this batch's requests wait on it
    };
    void run();

    Database& db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Batch> open_;
    std::map<std::tuple<std::string, std::string, std::string>, int64_t> counts_;
    bool stopping_ = false;
    std::atomic<uint64_t> transactions_{0}, written_{0}, dbMicros_{0};
    std::thread thread_;
};

class Server {
public:
    Server(Database& db, ServerOptions options);
    ~Server();
    // Binds HOST:PORT (port 0: any free one); the port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not listen.
    bool serve();
    void stop();
    // False when TLS was asked for and the certificate or key did not load.
    bool ready() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace server
