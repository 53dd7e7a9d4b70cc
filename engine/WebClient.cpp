/*
 * Sends web requests through a transport and holds each answer until poll() runs its callback.
 * send() files the callback under a new id, then hands the job to the transport or, when offline,
 * queues the answer itself. finish() takes the transport's answers into `finished`, where poll()
 * picks them up and finds their callbacks by id. shutdown() is final: later requests are dropped
 * with a log line.
 */
#include "engine/WebClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/Record.h"
#include "engine/WebTransport.h"

namespace engine {

struct WebClient::Impl {
    Options options;
    LogFn log;

    // Main thread only. Callbacks stay here (keyed by id), so no game object
    // is ever touched or destroyed by the transport.
    uint64_t nextId = 1;
    std::map<uint64_t, std::pair<std::string, Callback>> callbacks; // id -> (tag, callback)
    BoundedRecord<WebRequestRecord> recorded;
    bool shut = false;

    // Shared with the transport (which may answer on its own thread), under `mutex`.
    mutable std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::pair<uint64_t, WebResponse>> finished;
    size_t inFlight = 0; // sent but not yet in `finished`

    std::unique_ptr<WebTransport> transport; // made with the first request that goes out

    void say(const std::string& line) const {
        if (log) log(line);
        else std::fprintf(stderr, "[web] %s\n", line.c_str());
    }

    // The answer is queued and the count lowered under one lock, so once waitIdle() sees zero, the
    // answers are there for poll().
    void finish(uint64_t id, WebResponse r) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.emplace_back(id, std::move(r));
        --inFlight;
        idle.notify_all();
    }
};

WebClient::WebClient() : WebClient(Options{}) {}

WebClient::WebClient(const Options& options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }

WebClient::~WebClient() { shutdown(); }

void WebClient::setLog(LogFn fn) { impl_->log = std::move(fn); }

void WebClient::setOptions(const Options& options) { impl_->options = options; }

void WebClient::get(const std::string& url, const std::string& tag, Callback cb) {
    send("GET", url, "", tag, "", std::move(cb));
}

void WebClient::post(const std::string& url, const std::string& body, const std::string& tag,
                     Callback cb, const std::string& contentType) {
    send("POST", url, body, tag, contentType, std::move(cb));
}

void WebClient::send(const std::string& method, const std::string& url, const std::string& body,
                     const std::string& tag, const std::string& contentType, Callback cb) {
    Impl& d = *impl_;
    if (d.shut) {
        d.say("request after shutdown dropped: " + method + " " + url);
        return;
    }
    if (d.options.record) d.recorded.add({method, url, body, tag});
    uint64_t id = d.nextId++;
    d.callbacks.emplace(id, std::make_pair(tag, std::move(cb)));

    {
        std::lock_guard<std::mutex> lock(d.mutex);
        ++d.inFlight;
        // The count goes up and down under one lock, so waitIdle() never sees an offline request.
        // Its callback still waits for poll() and does not run inside send().
        if (d.options.offline) {
            WebResponse r;
            r.error = "offline";
            d.finished.emplace_back(id, std::move(r));
            --d.inFlight;
            return;
        }
    }
    if (!d.transport)
        d.transport = WebTransport::create([&d](uint64_t done, WebResponse r) { d.finish(done, std::move(r)); });
    // The lock is released by now: finish() takes the same non-recursive mutex, so an answer given
    // from within start() would otherwise deadlock.
    d.transport->start(WebJob{id, method, url, body, contentType, d.options});
}

int WebClient::poll() {
    Impl& d = *impl_;
    if (d.shut) return 0;
    std::vector<std::pair<uint64_t, WebResponse>> done;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        // Taking the whole batch lets callbacks run without the lock, so they can call get() or
        // post(). Answers queued meanwhile wait for the next poll().
        done.swap(d.finished);
    }
    int ran = 0;
    for (auto& [id, response] : done) {
        auto it = d.callbacks.find(id);
        if (it == d.callbacks.end()) continue;
        response.tag = it->second.first;
        // Moved out and erased before the call, so a shutdown() inside the callback, which clears
        // the map, does not destroy the function being run.
        Callback cb = std::move(it->second.second);
        d.callbacks.erase(it);
        if (!response.answered()) d.say(response.tag + ": " + response.error);
        if (cb) cb(response);
        // An answer whose callback is empty counts too.
        ++ran;
        if (d.shut) break; // a callback shut the client down
    }
    return ran;
}

bool WebClient::waitIdle(long timeoutMs) {
    Impl& d = *impl_;
    std::unique_lock<std::mutex> lock(d.mutex);
    return d.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return d.inFlight == 0; });
}

std::size_t WebClient::pending() const { return impl_->callbacks.size(); }

void WebClient::shutdown() {
    Impl& d = *impl_;
    if (d.shut) return;
    d.shut = true;
    // Stopped before the lock is taken, so a finish() still running on another thread can get the
    // mutex.
    if (d.transport) d.transport->stop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.finished.clear();
    d.inFlight = 0;
    d.callbacks.clear();
}

std::vector<WebRequestRecord> WebClient::takeRecorded() { return impl_->recorded.take(); }

} // namespace engine
