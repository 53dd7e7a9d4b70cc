#include "engine/WebClient.h"

#include "engine/Record.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

namespace {

constexpr size_t kMaxBody = 8u << 20; // a larger answer is cut off as an error

std::once_flag g_curlInit;

// A request as the worker sees it. Callbacks stay on the main thread (keyed by
// id), so no game object is ever touched or destroyed on the worker.
struct Job {
    uint64_t id = 0;
    std::string method, url, body, contentType;
    WebClient::Options options;
};

// A transfer running on the worker.
struct Transfer {
    Job job;
    std::string received;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {0};
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->received.size() + n > kMaxBody) return 0; // aborts with CURLE_WRITE_ERROR
    t->received.append(data, n);
    return n;
}

} // namespace

struct WebClient::Impl {
    Options options;
    LogFn log;

    // Main thread only.
    uint64_t nextId = 1;
    std::map<uint64_t, std::pair<std::string, Callback>> callbacks; // id -> (tag, callback)
    BoundedRecord<WebRequestRecord> recorded;
    bool shut = false;

    // Shared with the worker, under `mutex`.
    mutable std::mutex mutex;
    std::condition_variable idle;
    std::deque<Job> incoming;
    std::vector<std::pair<uint64_t, WebResponse>> finished;
    size_t inFlight = 0; // sent but not yet in `finished`
    bool stop = false;

    CURLM* multi = nullptr;
    std::thread worker;

    void say(const std::string& line) const {
        if (log) log(line);
        else std::fprintf(stderr, "[web] %s\n", line.c_str());
    }

    void startWorker() {
        if (worker.joinable()) return;
        multi = curl_multi_init();
        worker = std::thread([this] { run(); });
    }

    void finish(uint64_t id, WebResponse r) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.emplace_back(id, std::move(r));
        --inFlight;
        idle.notify_all();
    }

    CURL* makeHandle(Transfer* t) {
        CURL* h = curl_easy_init();
        if (!h) return nullptr;
        const Job& j = t->job;
        curl_easy_setopt(h, CURLOPT_URL, j.url.c_str());
        curl_easy_setopt(h, CURLOPT_PRIVATE, t);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
        // A transfer cancelled by shutdown() does not wait for its name lookup
        // (the resolver thread ends on its own), so the program ends at once
        // even when DNS is slow.
        curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
#endif
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, j.options.connectTimeoutMs);
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, j.options.totalTimeoutMs);
        // Certificates and host names are always checked.
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!j.options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, j.options.caFile.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect never leaves https for http.
        const bool secure = j.url.compare(0, 8, "https://") == 0 || j.url.compare(0, 8, "HTTPS://") == 0;
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
        if (!j.options.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, j.options.userAgent.c_str());
        if (j.method == "POST") {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, j.body.data());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
            std::string type = "Content-Type: " + (j.contentType.empty()
                                                       ? std::string("application/x-www-form-urlencoded")
                                                       : j.contentType);
            t->headers = curl_slist_append(t->headers, type.c_str());
            t->headers = curl_slist_append(t->headers, "Expect:"); // no 100-continue round trip
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, t->headers);
        } else {
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        }
        return h;
    }

    static void release(CURL* h) {
        Transfer* t = nullptr;
        curl_easy_getinfo(h, CURLINFO_PRIVATE, &t);
        curl_easy_cleanup(h);
        if (t) {
            curl_slist_free_all(t->headers);
            delete t;
        }
    }

    void run() {
        std::vector<CURL*> active;
        for (;;) {
            std::deque<Job> jobs;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) break;
                jobs.swap(incoming);
            }
            for (Job& j : jobs) {
                auto* t = new Transfer{std::move(j), {}, nullptr, {0}};
                CURL* h = makeHandle(t);
                if (!h || curl_multi_add_handle(multi, h) != CURLM_OK) {
                    WebResponse r;
                    r.error = "cannot start the transfer";
                    uint64_t id = t->job.id;
                    if (h) curl_easy_cleanup(h);
                    delete t;
                    finish(id, std::move(r));
                    continue;
                }
                active.push_back(h);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                CURL* h = m->easy_handle;
                CURLcode result = m->data.result;
                Transfer* t = nullptr;
                curl_easy_getinfo(h, CURLINFO_PRIVATE, &t);
                WebResponse r;
                if (result == CURLE_OK) {
                    long code = 0;
                    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
                    r.status = static_cast<int>(code);
                    r.body = std::move(t->received);
                    if (r.status == 0) r.error = "no status in the answer";
                } else {
                    r.error = t->error[0] ? t->error : curl_easy_strerror(result);
                }
                uint64_t id = t->job.id;
                curl_multi_remove_handle(multi, h);
                active.erase(std::find(active.begin(), active.end(), h));
                release(h);
                finish(id, std::move(r));
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: cancel what is still running, no callbacks.
        for (CURL* h : active) {
            curl_multi_remove_handle(multi, h);
            release(h);
        }
    }
};

WebClient::WebClient() : WebClient(Options{}) {}

WebClient::WebClient(const Options& options) : impl_(std::make_unique<Impl>()) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->options = options;
}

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

    std::lock_guard<std::mutex> lock(d.mutex);
    ++d.inFlight;
    if (d.options.offline) {
        WebResponse r;
        r.error = "offline";
        d.finished.emplace_back(id, std::move(r));
        --d.inFlight;
        return;
    }
    d.incoming.push_back(Job{id, method, url, body, contentType, d.options});
    d.startWorker();
    curl_multi_wakeup(d.multi);
}

int WebClient::poll() {
    Impl& d = *impl_;
    if (d.shut) return 0;
    std::vector<std::pair<uint64_t, WebResponse>> done;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        done.swap(d.finished);
    }
    int ran = 0;
    for (auto& [id, response] : done) {
        auto it = d.callbacks.find(id);
        if (it == d.callbacks.end()) continue;
        response.tag = it->second.first;
        Callback cb = std::move(it->second.second);
        d.callbacks.erase(it);
        if (!response.answered()) d.say(response.tag + ": " + response.error);
        if (cb) cb(response);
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
    if (d.worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            d.stop = true;
        }
        curl_multi_wakeup(d.multi);
        d.worker.join();
        curl_multi_cleanup(d.multi);
        d.multi = nullptr;
    }
    std::lock_guard<std::mutex> lock(d.mutex);
    d.incoming.clear();
    d.finished.clear();
    d.inFlight = 0;
    d.callbacks.clear();
}

std::vector<WebRequestRecord> WebClient::takeRecorded() { return impl_->recorded.take(); }

} // namespace engine
