// Reader connections kept for the next query: a query borrows one (or opens
// a new one when none is free) and gives it back when it is done.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace server {

template <class Conn>
class Pool {
public:
    using Open = std::function<Conn*(std::string* error)>;
    using Close = std::function<void(Conn*)>;
    using Usable = std::function<bool(Conn*)>; // false: closed, and another taken
    Pool(Open open, Close close, Usable usable) : open_(std::move(open)), close_(std::move(close)), usable_(std::move(usable)) {}
    ~Pool() {
        for (Conn* c : free_) close_(c);
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // One connection for one query; `conn` is null (and `error` set) when
    // none could be opened.
    class Lease {
    public:
        Lease(Pool& pool, std::string* error) : pool_(pool) {
            {
                std::lock_guard<std::mutex> lock(pool.mutex_);
                if (!pool.free_.empty()) {
                    conn = pool.free_.back();
                    pool.free_.pop_back();
                }
            }
            if (conn && !pool.usable_(conn)) {
                pool.close_(conn);
                conn = nullptr;
            }
            if (!conn) conn = pool.open_(error);
        }
        ~Lease() {
            if (!conn) return;
            std::lock_guard<std::mutex> lock(pool_.mutex_);
            pool_.free_.push_back(conn);
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Conn* conn = nullptr;

    private:
        Pool& pool_;
    };

private:
    Open open_;
    Close close_;
    Usable usable_;
    std::mutex mutex_;
    std::vector<Conn*> free_;
};

} // namespace server
