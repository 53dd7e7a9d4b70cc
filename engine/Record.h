// A record of events for the driver and tests to read, bounded so that a
// long run cannot grow it without end: it keeps the newest `limit` entries
// since the last take(); older ones are dropped and counted.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class BoundedRecord {
public:
    static constexpr std::size_t kDefaultLimit = 10000;

    explicit BoundedRecord(std::size_t limit = kDefaultLimit) : limit_(limit ? limit : 1) {}

    void add(T v) {
        if (items_.size() >= limit_) {
            items_.pop_front();
            ++dropped_;
        }
        items_.push_back(std::move(v));
    }
    // Everything kept since the last take(), oldest first; empties the record.
    std::vector<T> take() {
        std::vector<T> out(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
        items_.clear();
        dropped_ = 0;
        return out;
    }
    std::size_t size() const { return items_.size(); }
    // Entries dropped since the last take() because the record was full.
    std::size_t dropped() const { return dropped_; }
    std::size_t limit() const { return limit_; }

private:
    std::size_t limit_;
    std::deque<T> items_;
    std::size_t dropped_ = 0;
};

} // namespace engine
