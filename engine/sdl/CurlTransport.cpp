// The desktop's web transport: libcurl's multi interface on one worker
// thread. The worker never touches a game object: it hands each answer to
// the client's Done, which queues it for the main thread.
#include "engine/WebTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// 8u << 20 is 8,388,608 bytes. A body of exactly that size still passes; one byte more fails the
// transfer.
constexpr size_t kMaxBody = 8u << 20; // a larger answer is cut off as an error

// curl_global_init runs once per process, however many transports are made.
std::once_flag g_curlInit;

// A transfer running on the worker.
struct Transfer {
    // The handle keeps raw pointers into this object (body, error buffer, header list), so it
    // lives on the heap and is freed only after the handle is cleaned up.
    WebJob job;
    std::string received;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {0};
};

// libcurl calls this on the worker for each piece of the body. The size is tested before
// appending: with 8,388,600 bytes held, a piece of 16 is refused. Returning anything but n fails
// the transfer, and what had arrived is then not passed on.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->received.size() + n > kMaxBody) return 0; // aborts with CURLE_WRITE_ERROR
    t->received.append(data, n);
    return n;
}


// The main thread puts jobs into incoming_ and wakes the worker; the worker takes them in batches,
// drives them together on one multi handle and reports each result through done_. Only incoming_
// and stopped_ are shared under mutex_. multi_ is created before the thread starts and cleaned up
// after it is joined, so it needs no lock.
class CurlTransport : public WebTransport {
public:
    explicit CurlTransport(Done done) : done_(std::move(done)) {
        std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~CurlTransport() override { stop(); }

    void start(WebJob job) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A job started after stop() is dropped without a Done call.
            if (stopped_) return;
            incoming_.push_back(std::move(job));
        }
        // The thread and the multi handle are made with the first job, so a client that sends
        // nothing costs no thread. The handle comes first because run() uses it at once.
        if (!worker_.joinable()) {
            multi_ = curl_multi_init();
            worker_ = std::thread([this] { run(); });
        }
        // Breaks off the worker's curl_multi_poll. A wakeup sent while the worker is not polling
        // makes its next poll return at once, so a job queued just after the swap does not wait
        // out the timeout.
        curl_multi_wakeup(multi_);
    }

    void stop() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
            incoming_.clear();
        }
        // The join is what ensures no Done call comes after stop() returns. It also leaves the
        // thread unjoinable, so a second call, such as the destructor's, skips this block.
        if (worker_.joinable()) {
            curl_multi_wakeup(multi_);
            worker_.join();
            curl_multi_cleanup(multi_);
            multi_ = nullptr;
        }
    }

private:
    // Runs on the worker with mutex_ released.
    void finish(uint64_t id, WebResponse r) { done_(id, std::move(r)); }

    CURL* makeHandle(Transfer* t) {
        CURL* h = curl_easy_init();
        if (!h) return nullptr;
        const WebJob& j = t->job;
        curl_easy_setopt(h, CURLOPT_URL, j.url.c_str());
        curl_easy_setopt(h, CURLOPT_PRIVATE, t);
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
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
        // Any other scheme, such as file or ftp, fails as a transfer error.
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect never leaves https for http.
        const bool secure = j.url.compare(0, 8, "https://") == 0 || j.url.compare(0, 8, "HTTPS://") == 0;
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
        if (!j.options.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, j.options.userAgent.c_str());
        if (j.method == "POST") {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            // libcurl does not copy these bytes; they stay in t->job until release(). The explicit
            // size lets the body contain zero bytes, where libcurl would otherwise measure it with
            // strlen.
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

    // The handle goes first, as it still points at the header list and the Transfer. It must
    // already be out of the multi handle.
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
            std::deque<WebJob> jobs;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopped_) break;
                // Taking the whole queue in one swap keeps the lock short: no libcurl call or Done
                // call is made while holding it.
                jobs.swap(incoming_);
            }
            for (WebJob& j : jobs) {
                auto* t = new Transfer{std::move(j), {}, nullptr, {0}};
                CURL* h = makeHandle(t);
                if (!h || curl_multi_add_handle(multi_, h) != CURLM_OK) {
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
            // Moves each transfer on as far as it can go without blocking; finished ones then show
            // up as messages below.
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                CURL* h = m->easy_handle;
                // Copied now because the message is no longer valid once the handle is removed
                // from the multi handle.
                CURLcode result = m->data.result;
                Transfer* t = nullptr;
                curl_easy_getinfo(h, CURLINFO_PRIVATE, &t);
                WebResponse r;
                // CURLE_OK means an answer arrived, not that the server agreed: a 404 comes
                // through here with its status and body.
                if (result == CURLE_OK) {
                    long code = 0;
                    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
                    r.status = static_cast<int>(code);
                    r.body = std::move(t->received);
                    if (r.status == 0) r.error = "no status in the answer";
                } else {
                    // The error buffer has the more detailed text but may be left empty; the
                    // general text for the code then stands in.
                    r.error = t->error[0] ? t->error : curl_easy_strerror(result);
                }
                uint64_t id = t->job.id;
                curl_multi_remove_handle(multi_, h);
                // Must go before release(), or the shutdown loop would free the handle a second
                // time.
                active.erase(std::find(active.begin(), active.end(), h));
                release(h);
                finish(id, std::move(r));
            }
            // Sleeps until a socket is ready, a wakeup comes or 1000 ms pass; libcurl shortens the
            // wait when one of its own timers is due sooner.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: cancel what is still running, no callbacks.
        for (CURL* h : active) {
            curl_multi_remove_handle(multi_, h);
            release(h);
        }
    }

    Done done_;
    std::mutex mutex_;
    std::deque<WebJob> incoming_;
    bool stopped_ = false;
    CURLM* multi_ = nullptr;
    std::thread worker_;
};

} // namespace

std::unique_ptr<WebTransport> WebTransport::create(Done done) {
    return std::make_unique<CurlTransport>(std::move(done));
}

} // namespace engine
