/*
 * Answers ranking requests from memory and goes back to the database only when a day's commit
 * state has moved. RankingCache::get asks CommitState::read for the state, then hands out the kept
 * ranking if it is as new, or reads the top and the streaks again, one read at a time. The rows of
 * a CachedRanking never change, so threads share it freely; its page pieces, viewers' places and
 * JSON are filled in on first use under their own guards.
 */
#include "server/RankingCache.h"

#include <algorithm>

namespace server {

const RankPageParts& CachedRanking::parts(bool japanese) const {
    int ja = japanese ? 1 : 0;
    std::call_once(partsOnce_[ja], [&] { parts_[ja] = rankPageParts(ranking_, day_, japanese); });
    return parts_[ja];
}

bool CachedRanking::below(Database& db, const Viewer& viewer, std::vector<ViewerRow>* out, std::string* error) const {
    out->clear();
    for (const Standing& s : ranking_.rows)
        if (isViewer(s, viewer)) return true; // one standing an install: it is in the top
    auto key = std::make_pair(viewer.userid, viewer.id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = viewers_.find(key);
        if (it != viewers_.end()) {
            *out = it->second;
            return true;
        }
    }
    // Queried without the lock, so two requests of one viewer may both ask; emplace then keeps the
    // first answer. Failures are not kept.
    std::vector<Standing> rows;
    std::vector<int64_t> ahead;
    if (!db.viewerStandings(day_, viewer.userid, viewer.id, &rows, &ahead, error)) return false;
    for (size_t i = 0; i < rows.size(); ++i) out->push_back({ahead[i] + 1, std::move(rows[i])});
    std::sort(out->begin(), out->end(), [](const ViewerRow& a, const ViewerRow& b) { return a.place < b.place; });
    std::lock_guard<std::mutex> lock(mutex_);
    // At 4096 viewers all are dropped; each costs one query to look up again.
    if (viewers_.size() >= kViewersKept) viewers_.clear();
    viewers_.emplace(key, *out);
    return true;
}

bool CachedRanking::json(Database& db, std::shared_ptr<const std::string>* out, std::string* error) const {
    std::lock_guard<std::mutex> lock(jsonMutex_);
    if (!json_) {
        std::vector<Standing> all;
        // The lock is held through the read, so requests arriving together share one; a failure
        // leaves json_ null and the next request tries again.
        if (!db.standings(day_, &all, error)) return false;
        json_ = std::make_shared<const std::string>(rankJson(all));
    }
    *out = json_;
    return true;
}

bool CommitState::read(Database& db, const std::string& day, int64_t* version, int64_t* players, std::string* error) {
    // Waiting for another request's read costs a thread switch, more
    // than a query of a database in this process.
    if (db.inProcess()) return db.dayVersion(day, version, players, error);
    std::unique_lock<std::mutex> lock(mutex_);
    std::shared_ptr<Day> d = days_[day];
    if (!d) {
        // Busy days stay, since a new request must find the read under way. Waiters on an erased
        // day still hold it through their shared_ptr.
        if (days_.size() > kDaysKept)
            for (auto it = days_.begin(); it != days_.end();) it = it->second && !it->second->busy ? days_.erase(it) : std::next(it);
        d = days_[day] = std::make_shared<Day>();
    }
    // Asked during read 1, `need` is 2: the end of read 1 wakes the waiters, one of them begins
    // read 2, and the others take its result.
    const uint64_t need = d->started + 1; // the reads begun so far began too early
    while (d->done < need) {
        if (!d->busy) {
            d->busy = true;
            const uint64_t mine = ++d->started;
            lock.unlock();
            Result r;
            r.ok = db.dayVersion(day, &r.version, &r.players, &r.error);
            lock.lock();
            d->busy = false;
            d->done = mine;
            d->last = std::move(r);
            d->changed.notify_all();
            break;
        }
        d->changed.wait(lock);
    }
    *version = d->last.version;
    *players = d->last.players;
    if (!d->last.ok) *error = d->last.error;
    return d->last.ok;
}

bool RankingCache::get(Database& db, const std::string& day, bool current, std::shared_ptr<const CachedRanking>* out,
                       std::string* error) {
    int64_t version = 0, players = 0;
    if (!state_.read(db, day, &version, &players, error)) return false;
    std::unique_lock<std::mutex> reading(readMutex_, std::defer_lock);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(day);
        if (it != entries_.end()) {
            if (it->second->version() >= version) {
                *out = it->second;
                return true;
            }
            // Only try_lock may be used while mutex_ is held: the reader holding readMutex_ takes
            // mutex_ to store its result, so blocking here would deadlock.
            if (!current && !reading.try_lock()) {
                *out = it->second;
                return true;
            }
        }
    }
    if (!reading.owns_lock()) {
        reading.lock();
        // Another request may have read the day while this one waited.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(day);
        if (it != entries_.end() && it->second->version() >= version) {
            *out = it->second;
            return true;
        }
    }
    // Read after the state was: the rows hold at least what it counts.
    Ranking ranking;
    ranking.players = players;
    if (!db.topStandings(day, static_cast<int>(kRankRowsShown), &ranking.rows, error) ||
        !db.longestStreaks(day, static_cast<int>(kStreakRowsShown), &ranking.streaks, error))
        return false;
    auto entry = std::make_shared<const CachedRanking>(day, version, std::move(ranking));
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = entries_[day];
    if (!slot || slot->version() < version) {
        // The size counts the slot just made, so a seventeenth day empties the map. That destroys
        // `slot` too, hence the fresh lookup.
        if (entries_.size() > kDaysKept) {
            entries_.clear();
            entries_[day] = entry;
        } else {
            slot = entry;
        }
    }
    *out = std::move(entry);
    return true;
}

} // namespace server
