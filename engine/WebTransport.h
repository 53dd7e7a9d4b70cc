// Internal: how the web client's requests travel. WebClient keeps the
// callbacks, the record and the queue of answers on the main thread; the
// platform's transport moves the bytes: libcurl on a worker thread on the
// desktop (engine/sdl/CurlTransport.cpp), the browser's fetch in the page
// (engine/web/FetchTransport.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/WebClient.h"

namespace engine {

struct WebJob {
    uint64_t id = 0;
    std::string method, url, body, contentType;
    WebClient::Options options;
};

class WebTransport {
public:
    // Called once per started job, on any thread, with the answer (status 0
    // and an error when none came).
    using Done = std::function<void(uint64_t id, WebResponse response)>;
    virtual ~WebTransport() = default;
    // Starts a transfer; returns at once. Main thread.
    virtual void start(WebJob job) = 0;
    // Cancels what is still running; no Done call happens after it returns.
    virtual void stop() = 0;

    static std::unique_ptr<WebTransport> create(Done done);
};

} // namespace engine
