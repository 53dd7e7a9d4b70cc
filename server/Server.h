// The game's web server: the version report, the statistics form, the
// ranking, the site and the browser build, health and metrics, on one
// Database. Posts are answered only once their transaction is on the disk;
// posts that arrive together share one transaction (group commit).
#pragma once

#include <memory>
#include <string>

#include "server/Database.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

struct ServerOptions {
    std::string site;            // the browser build's folder, served under games/Sudoku/play/; empty: none
    int postsPerMinute = 30;     // per client address; 0 turns the limit off
    bool trustProxy = false;     // the client address is the last one of X-Forwarded-For
    int threads = 96;            // connections served at once
    std::string certFile, keyFile; // TLS when both are given
};

class Server {
public:
    Server(Database& db, ServerOptions options);
    ~Server();
    // Binds HOST:PORT (port 0: any free one); the port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not listen.
    bool serve();
    void stop();
    // False when TLS was asked for and the certificate or key did not load.
    bool ready() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace server
