// The browser's web transport: the page's fetch. Answers come back between
// frames through velvane_web_fetch_done, on the main thread.
#include <emscripten.h>

#include <map>

#include "engine/WebTransport.h"
#include "engine/web/WebBridge.h"

namespace engine {

namespace {

// Hands web jobs to the page's fetch and gives each accepted answer to the owner's callback. The
// job id joins the two halves: start records it, and the exported function reaches the current
// transport through a global pointer, which strikes the id off before calling back. Stopping is
// final: later jobs and late answers are dropped without a callback.
class FetchTransport;
FetchTransport* g_transport = nullptr;

class FetchTransport : public WebTransport {
public:
    explicit FetchTransport(Done done) : done_(std::move(done)) { g_transport = this; }
    ~FetchTransport() override {
        stop();
        // A transport created later has taken over the pointer and must keep it.
        if (g_transport == this) g_transport = nullptr;
    }

    void start(WebJob job) override {
        if (stopped_) return;
        long timeout = job.options.totalTimeoutMs > 0 ? job.options.totalTimeoutMs : 30000;
        std::string type = job.method == "POST"
                               ? (job.contentType.empty() ? std::string("application/x-www-form-urlencoded")
                                                          : job.contentType)
                               : std::string();
        // Recorded before the call, so an answer finds its id however soon it comes.
        running_[job.id] = true;
        vw_fetch(static_cast<double>(job.id), job.method.c_str(), job.url.c_str(), job.body.data(),
                 static_cast<int>(job.body.size()), type.c_str(), static_cast<int>(timeout));
    }

    void stop() override {
        if (stopped_) return;
        stopped_ = true;
        running_.clear();
        vw_fetch_cancel_all();
    }

    void answered(uint64_t id, int status, std::string body, std::string error) {
        // erase returns 0 for an id not running, so a second answer to one job ends here.
        if (stopped_ || !running_.erase(id)) return;
        WebResponse r;
        r.status = status;
        // Status 0 means failure, and error then always has text. A 404 is an answer: it keeps its
        // body and drops the error text.
        if (status != 0) r.body = std::move(body);
        else r.error = error.empty() ? std::string("no answer") : std::move(error);
        done_(id, std::move(r));
    }

private:
    Done done_;
    std::map<uint64_t, bool> running_;
    bool stopped_ = false;
};

} // namespace

std::unique_ptr<WebTransport> WebTransport::create(Done done) {
    return std::make_unique<FetchTransport>(std::move(done));
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void velvane_web_fetch_done(double id, int status, const char* body, int length,
                                                             const char* error) {
    if (!engine::g_transport) return;
    // Copied by length, so the body may contain zero bytes.
    engine::g_transport->answered(static_cast<uint64_t>(id), status,
                                  body && length > 0 ? std::string(body, static_cast<std::size_t>(length)) : std::string(),
                                  error ? std::string(error) : std::string());
}
