// The server's writer of posts (group commit).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/Database.h"

namespace server {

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

} // namespace server
