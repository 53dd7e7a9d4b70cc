// Events up, calls down: a lower folder tells the screens above it what
// happened (a solve, a change of coins, a reward) by publishing on a Signal;
// a screen subscribes when it is built and keeps the Subscription as a
// member, so that it is unsubscribed when it goes and no callback outlives
// its screen.
//
//   Subscription onCoins_ = coinsChanged().subscribe([this](int32_t n) { ... });
//
// Main thread only; nothing here is locked.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace app {

// A subscription to a Signal: its callback is called until the
// Subscription is reset or destroyed. Moves, never copies. Safe to outlive
// its signal (it then does nothing).
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Unsubscribes now; the callback is not called again, not even later in
    // a publication that is under way.
    void reset() {
        if (!cancel_) return;
        auto cancel = std::move(cancel_);
        cancel_ = nullptr;
        cancel();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class Signal {
public:
    // `fn` is called on every publication from now until the returned
    // Subscription goes.
    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        const uint64_t id = core_->nextId++;
        core_->slots.push_back({id, std::make_shared<const std::function<void(Args...)>>(std::move(fn))});
        std::weak_ptr<Core> weak = core_;
        return Subscription([weak, id] {
            if (auto core = weak.lock()) core->drop(id);
        });
    }

    // Calls every subscriber, oldest first. One unsubscribed by an earlier
    // callback is skipped; one subscribed by a callback waits for the next
    // publication.
    void publish(Args... args) const {
        std::shared_ptr<Core> core = core_;
        ++core->depth;
        const std::size_t n = core->slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto fn = core->slots[i].fn;  // the slot may go while it runs
            if (fn) (*fn)(args...);
        }
        if (--core->depth == 0) core->sweep();
    }

    // Calls the newest subscriber alone: the one most recently built of
    // those still subscribed. False, calling nothing, when there is none.
    bool publishToNewest(Args... args) const {
        std::shared_ptr<Core> core = core_;
        for (std::size_t i = core->slots.size(); i-- > 0;) {
            auto fn = core->slots[i].fn;
            if (!fn) continue;
            ++core->depth;
            (*fn)(args...);
            if (--core->depth == 0) core->sweep();
            return true;
        }
        return false;
    }

    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const Slot& s : core_->slots) n += s.fn ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        uint64_t id;
        std::shared_ptr<const std::function<void(Args...)>> fn;  // null once unsubscribed
    };
    struct Core {
        std::vector<Slot> slots;
        uint64_t nextId = 1;
        int depth = 0;  // publications under way
        void drop(uint64_t id) {
            for (Slot& s : slots)
                if (s.id == id) s.fn = nullptr;
            if (depth == 0) sweep();
        }
        void sweep() {
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.fn; }), slots.end());
        }
    };
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

// A screen's own lifetime, for a callback that may come after it went (a
// pack's list fetched later, a timer): the callback keeps watch() and does
// nothing once alive() of that watch is false.
class LifeToken {
public:
    using Watch = std::weak_ptr<const bool>;
    Watch watch() const { return alive_; }
    static bool alive(const Watch& w) { return !w.expired(); }
    // Ends it before the screen goes (it is left, but still drawn on its way out).
    void end() { alive_.reset(); }

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace app
