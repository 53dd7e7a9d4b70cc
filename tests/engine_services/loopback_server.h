// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for web client tests.
// It answers each request with a fixed reply, or, when `silent`, accepts the
// connection and never answers. Every request received is kept whole.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers HTTP requests from a background thread so that a client can be tested over a real
// socket. The constructor has the port listening before it returns, so url() can be used at once.
// The thread takes one connection at a time, reads one request, stores it under the mutex, replies
// and closes. Tests read copies of the stored requests from their own thread. The destructor joins
// the thread before it closes the sockets that thread uses.
struct ReceivedRequest {
    std::string requestLine; // "GET /path?query HTTP/1.1"
    std::vector<std::string> headers;
    std::string body;

    // Ignores case and returns the first match; a missing header and an empty one both give an
    // empty string.
    std::string header(const std::string& name) const {
        for (const std::string& h : headers) {
            // Requiring the colon right after the name rejects longer names: "Content" does not
            // match "Content-Length: 5".
            if (h.size() > name.size() && h[name.size()] == ':' &&
                strncasecmp(h.c_str(), name.c_str(), name.size()) == 0) {
                size_t v = h.find_first_not_of(' ', name.size() + 1);
                return v == std::string::npos ? "" : h.substr(v);
            }
        }
        return {};
    }
};

class LoopbackServer {
public:
    explicit LoopbackServer(int status = 200, std::string body = "ok", bool silent = false)
        : status_(status), body_(std::move(body)), silent_(silent) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads which one it was.
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 128);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, when the socket and port that serve() relies on are set.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // serve() sees this within its 20 ms poll, or after the request it is handling.
        stop_ = true;
        thread_.join();
        for (int c : held_) close(c);
        close(fd_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<ReceivedRequest> received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // Counts accepted connections, including silent ones and those that end before a full request
    // arrives.
    int connections() const { return connections_; }

    // A port on which nothing listens: connecting to it is refused.
    static int closedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        close(fd);
        return ntohs(a.sin_port);
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The short timeout lets the loop look at stop_ again; waiting in accept would block
            // the destructor's join.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            if (silent_) {
                // No lock is needed: the destructor touches this list only after the join.
                held_.push_back(c); // never answered, closed at the end
                continue;
            }
            handle(c);
            close(c);
        }
    }

    void handle(int c) {
        std::string data;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t need = 0;
        for (;;) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return; // a client that sends nothing for a minute is stuck
            ssize_t n = recv(c, buf, sizeof buf, 0);
            // A client that closes early is neither recorded nor answered.
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                // Skips the size check below, which would pass at once while need is still 0.
                if (headerEnd == std::string::npos) continue;
                ReceivedRequest r = parseHead(data.substr(0, headerEnd));
                std::string len = r.header("Content-Length");
                // Total bytes to wait for: a 100-byte head and a 5-byte body need 100 + 4 + 5 =
                // 109.
                need = headerEnd + 4 + (len.empty() ? 0 : std::stoul(len));
            }
            if (data.size() >= need) break;
        }
        ReceivedRequest r = parseHead(data.substr(0, headerEnd));
        r.body = data.substr(headerEnd + 4);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Stored before the reply is sent, so a client that has its answer will find the
            // request in received().
            received_.push_back(r);
        }
        std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\n" +
                            "Content-Type: text/plain\r\nContent-Length: " +
                            std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        // With MSG_NOSIGNAL a client that has gone makes send fail instead of ending the test
        // process with SIGPIPE.
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    static ReceivedRequest parseHead(const std::string& head) {
        ReceivedRequest r;
        size_t pos = 0;
        bool first = true;
        while (pos <= head.size()) {
            size_t e = head.find("\r\n", pos);
            // The last line has no line break after it; taking the end of the text moves pos past
            // the size and ends the loop.
            if (e == std::string::npos) e = head.size();
            std::string line = head.substr(pos, e - pos);
            if (first) r.requestLine = line;
            else if (!line.empty()) r.headers.push_back(line);
            first = false;
            pos = e + 2;
        }
        return r;
    }

    int fd_ = -1;
    int port_ = 0;
    int status_;
    std::string body_;
    bool silent_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
    std::thread thread_;
};
