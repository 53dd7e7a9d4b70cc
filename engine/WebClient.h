// Web client: GET and POST requests done in the background, with the
// answer handed back on the main thread. On the desktop a worker thread does
// the transfer (libcurl); in the browser, the page's fetch.
//
// get()/post() return at once. When a transfer ends its callback is queued,
// and poll() - called by the engine once per frame on the main thread, and
// by tools and tests - runs every queued callback there. Callbacks never run
// anywhere else.
//
// Every request gets exactly one callback, success or not, unless the client
// is shut down first: shutdown() (and the destructor) cancels transfers still
// running and drops callbacks not yet delivered; after it no callback runs.
//
// Failure (connection refused, DNS, timeout, TLS error) is a response with
// status 0 and a non-empty `error`. A status >= 100 is the server's HTTP
// status, whatever it is (a 404 is an answer, not a failure of the client).
//
// HTTPS always verifies the server's certificate and host name; there is no
// switch to turn that off. Options can name an extra CA bundle.
//
// The client takes full URLs; the game builds them from its web base address.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebResponse {
    std::string tag;   // the tag given with the request
    int status = 0;    // HTTP status; 0 when no answer came
    std::string body;  // the answer's body (empty on failure)
    std::string error; // why no answer came; empty when status != 0
    bool answered() const { return status != 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

// What was sent, for the driver's `requests` command and tests.
struct WebRequestRecord {
    std::string method; // "GET" or "POST"
    std::string url;
    std::string body;   // empty for GET
    std::string tag;
};

class WebClient {
public:
    using Callback = std::function<void(const WebResponse&)>;
    using LogFn = std::function<void(const std::string&)>;

    struct Options {
        long connectTimeoutMs = 10000; // time to connect (DNS, TCP, TLS)
        long totalTimeoutMs = 30000;   // whole transfer, connect included
        std::string caFile;            // extra CA bundle; empty: system default
        std::string userAgent;         // the product's (Engine::product()); empty: curl's own
        // Offline: nothing goes out; each request is recorded and answered
        // with status 0, error "offline" at the next poll(). For the driver
        // and tests that must not touch the network.
        bool offline = false;
        // Keep the record of requests sent (takeRecorded); off in the game.
        bool record = false;
    };

    WebClient();
    explicit WebClient(const Options& options);
    ~WebClient(); // shutdown()
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // A GET of `url` (the query belongs in the URL).
    void get(const std::string& url, const std::string& tag, Callback cb);
    // A POST of `body` to `url` as application/x-www-form-urlencoded
    // unless `contentType` names another type.
    void post(const std::string& url, const std::string& body, const std::string& tag,
              Callback cb, const std::string& contentType = "");

    // Runs the callbacks of finished requests on the calling (main) thread.
    // Returns how many ran. Does nothing after shutdown().
    int poll();

    // Blocks until every request sent so far has finished (its callback is
    // queued for poll()) or `timeoutMs` passes; true when all finished.
    // For tools and tests that step time by hand.
    bool waitIdle(long timeoutMs);

    // Requests not yet delivered by poll() (running or queued).
    std::size_t pending() const;

    void shutdown();

    // Requests sent since the last takeRecorded(), oldest first (the newest
    // 10,000 when there were more); empty unless Options::record is on.
    std::vector<WebRequestRecord> takeRecorded();

    void setLog(LogFn fn);
    void setOptions(const Options& options); // applies to later requests

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    void send(const std::string& method, const std::string& url, const std::string& body,
              const std::string& tag, const std::string& contentType, Callback cb);
};

} // namespace engine
