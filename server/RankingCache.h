// The ranking pages' cache: a day's ranking kept until a post moves the
// day's commit state in the database past the state it was read at.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/Pages.h"

namespace server {

// A day's ranking as the page shows it, kept until the day's commit state
// in the database moves past the state it was read at. Every request asks
// the database for that state (one row a server), so a post answered by any
// server on the same database shows on the next page anywhere, and nothing
// is read again while no post comes.
class CachedRanking {
public:
    CachedRanking(std::string day, int64_t version, Ranking ranking)
        : day_(std::move(day)), version_(version), ranking_(std::move(ranking)) {}
    int64_t version() const { return version_; }
    const Ranking& ranking() const { return ranking_; }
    // The page in pieces, made when a language is first asked for.
    const RankPageParts& parts(bool japanese) const;
    // The viewer's standings below the top, with their places, looked up
    // once a state and viewer.
    bool below(Database& db, const Viewer& viewer, std::vector<ViewerRow>* out, std::string* error) const;
    // rank.json: the whole day, read when first asked for.
    bool json(Database& db, std::shared_ptr<const std::string>* out, std::string* error) const;

private:
    static constexpr size_t kViewersKept = 4096;
    const std::string day_;
    const int64_t version_;
    const Ranking ranking_;
    mutable std::once_flag partsOnce_[2];
    mutable RankPageParts parts_[2];
    mutable std::mutex mutex_, jsonMutex_;
    mutable std::map<std::pair<int32_t, std::string>, std::vector<ViewerRow>> viewers_;
    mutable std::shared_ptr<const std::string> json_;
};

// The day's commit state from a read of the database that began after the
// request asked: such a read sees every post answered before the request
// came, on any server. Requests that ask while a read is under way share
// the next one, so a busy server asks the database once per round trip
// rather than once per page.
class CommitState {
public:
    bool read(Database& db, const std::string& day, int64_t* version, int64_t* players, std::string* error);

private:
    static constexpr size_t kDaysKept = 64;
    struct Result {
        bool ok = false;
        int64_t version = 0, players = 0;
        std::string error;
    };
    struct Day {
        uint64_t started = 0, done = 0;
        bool busy = false;
        Result last;
        std::condition_variable changed;
    };
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Day>> days_;
};

class RankingCache {
public:
    // The day's ranking at the database's commit state or later. A request
    // that need not show what was just posted (`current` false) takes the
    // ranking read before while another request reads the new one, so a
    // burst of pages after a commit costs one read; the page a player opens
    // after a post waits for a read that began after the post's commit.
    bool get(Database& db, const std::string& day, bool current, std::shared_ptr<const CachedRanking>* out,
             std::string* error);

private:
    static constexpr size_t kDaysKept = 16;
    CommitState state_;
    std::mutex mutex_, readMutex_;
    std::map<std::string, std::shared_ptr<const CachedRanking>> entries_;
};

} // namespace server
