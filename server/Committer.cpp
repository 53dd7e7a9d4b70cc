/*
 * Gathers posts from concurrent requests into shared transactions written by one thread. A request
 * adds its post to the open batch and sleeps; the writer swaps in an empty batch, writes the full
 * one with the mutex released, then wakes its requests with one common result. The mutex guards
 * the open batch, the counts and the stop flag.
 */
#include "server/Committer.h"

#include <chrono>

namespace server {

Committer::Committer(Database& db) : db_(db), open_(std::make_shared<Batch>()) {
    thread_ = std::thread([this] { run(); });
}

Committer::~Committer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool Committer::commit(Post post) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) return false;
    // The request's own reference keeps the batch and its condition variable alive once the writer
    // drops them.
    std::shared_ptr<Batch> batch = open_;
    batch->posts.push_back(std::move(post));
    wake_.notify_one();
    batch->doneCv.wait(lock, [&] { return batch->done; });
    return batch->ok;
}

void Committer::count(const std::string& day, const std::string& platform, const std::string& version) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[{day, platform, version}];
}

void Committer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // count() does not notify, so counts alone wait for the timeout; a post or the stop ends
        // it early.
        wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_ || !open_->posts.empty(); });
        if (open_->posts.empty() && counts_.empty()) {
            if (stopping_) return;
            continue;
        }
        // Everything that waits goes in this transaction; posts that come
        // while it is written wait for the next one.
        std::shared_ptr<Batch> batch = std::move(open_);
        // Replaced before the mutex is released, so commit() never finds a null batch.
        open_ = std::make_shared<Batch>();
        std::vector<InfoCount> counts;
        for (auto& [k, n] : counts_) counts.push_back({std::get<0>(k), std::get<1>(k), std::get<2>(k), n});
        counts_.clear();
        lock.unlock();
        auto start = std::chrono::steady_clock::now();
        std::string error;
        bool ok = db_.write(batch->posts, counts, &error);
        dbMicros_ += static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
        if (!ok) std::fprintf(stderr, "velvane-server: %s\n", error.c_str());
        lock.lock();
        // After a failure, counts are added to those that came meanwhile: 3 unwritten and 2 new
        // make 5.
        if (ok) {
            ++transactions_;
            written_ += batch->posts.size();
        } else {
            // The counts are kept for the next try; the posts are answered
            // with an error, so the game's player loses nothing acknowledged.
            for (InfoCount& c : counts) counts_[{c.day, c.platform, c.version}] += c.count;
        }
        batch->ok = ok;
        batch->done = true;
        batch->doneCv.notify_all();
    }
}

} // namespace server
