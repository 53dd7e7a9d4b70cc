// velvane-server: the game's web server.
//   velvane-server --listen HOST:PORT --database URL [--site DIR] [options]
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "server/Server.h"

#ifndef VELVANE_DEFAULT_SITE
// With no default from the build and no --site given, main() leaves options.site as ServerOptions
// set it.
#define VELVANE_DEFAULT_SITE ""
#endif

namespace {

// The default site is joined in by literal concatenation, so VELVANE_DEFAULT_SITE has to be a
// quoted string.
const char kUsage[] =
    "usage: velvane-server --listen HOST:PORT --database URL [--site DIR] [--posts-per-minute N]\n"
    "                      [--trust-proxy] [--threads N] [--tls-cert FILE --tls-key FILE]\n"
    "       velvane-server --database URL --set-info TEXT\n"
    "       velvane-server --database URL --counts\n"
    "\n"
    "  --listen HOST:PORT      address to serve on, e.g. 127.0.0.1:8080 (port 0: any free port, printed)\n"
    "  --database URL          sqlite:PATH, or a PostgreSQL connection string\n"
    "                          (postgresql://user@127.0.0.1:5432/velvane)\n"
    "  --site DIR              the browser build served under games/Sudoku/play/\n"
    "                          (default: the one this build made, " VELVANE_DEFAULT_SITE ")\n"
    "  --posts-per-minute N    statistics posts a client address may send a minute (default 30; 0: no limit)\n"
    "  --trust-proxy           behind a reverse proxy: the client is the last X-Forwarded-For address\n"
    "  --threads N             connections served at once (default 96)\n"
    "  --tls-cert, --tls-key   serve HTTPS with this certificate and key (PEM)\n"
    "  --set-info TEXT         store the text info.txt answers, and end\n"
    "  --counts                print the info.txt requests per day, platform and version, and end\n"
    "  --help                  this text\n"
    "SIGTERM or SIGINT ends the server after the posts in flight are stored.\n";

// Callers go on as if the refused case cannot occur, so this must not return. It exits with status
// 2; status 1 is left for a serve() that failed.
[[noreturn]] void refuse(const std::string& line) {
    std::fprintf(stderr, "velvane-server: %s (--help for usage)\n", line.c_str());
    std::exit(2);
}

// The whole text must be one number: "80x" leaves end at the x and is refused, and so is an empty
// text. A value too large for long comes back from strtol as its limit, which lies outside the
// ranges used here.
int number(const std::string& option, const char* text, int low, int high) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < low || v > high)
        refuse(option + " takes a number " + std::to_string(low) + ".." + std::to_string(high) + ", not '" + text + "'");
    return static_cast<int>(v);
}

} // namespace

int main(int argc, char** argv) {
    std::string listen, database, site = VELVANE_DEFAULT_SITE, setInfo;
    bool haveSetInfo = false, counts = false;
    server::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on, so the loop does not read the value as an option. Whatever follows is taken:
        // "--site --counts" names a folder "--counts".
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) refuse(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--listen") listen = value();
        else if (a == "--database") database = value();
        else if (a == "--site") site = value();
        else if (a == "--posts-per-minute") options.postsPerMinute = number(a, value(), 0, 1000000);
        else if (a == "--threads") options.threads = number(a, value(), 1, 4096);
        else if (a == "--trust-proxy") options.trustProxy = true;
        else if (a == "--tls-cert") options.certFile = value();
        else if (a == "--tls-key") options.keyFile = value();
        else if (a == "--set-info") { setInfo = value(); haveSetInfo = true; }
        else if (a == "--counts") counts = true;
        else refuse("unknown option '" + a + "'");
    }
    if (database.empty()) refuse("--database URL is required");
    // Refuses when exactly one of the two is given; both or neither pass.
    if (options.certFile.empty() != options.keyFile.empty()) refuse("--tls-cert and --tls-key go together");

    std::string error;
    std::unique_ptr<server::Database> db = server::openDatabase(database, &error);
    if (!db) refuse(error);
    // The flag, not the text, decides, so --set-info "" still stores an empty text. With --counts
    // given as well, only the text is stored.
    if (haveSetInfo) {
        if (!db->setInfoText(setInfo, &error)) refuse(error);
        return 0;
    }
    if (counts) {
        std::vector<server::InfoCount> rows;
        if (!db->infoCounts(&rows, &error)) refuse(error);
        for (auto& r : rows) std::printf("%s\t%s\t%s\t%lld\n", r.day.c_str(), r.platform.c_str(), r.version.c_str(), static_cast<long long>(r.count));
        return 0;
    }

    // Checked this late because --set-info and --counts have ended by now and need no address.
    if (listen.empty()) refuse("--listen HOST:PORT is required");
    // The last colon splits, so an IPv6 address keeps its own: "[::1]:8080" splits at index 5 into
    // "[::1]" and 8080, and the brackets then come off to leave "::1".
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) refuse("--listen takes HOST:PORT, not '" + listen + "'");
    std::string host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int port = number("--listen's port", listen.c_str() + colon + 1, 0, 65535);
    if (!site.empty()) {
        while (site.size() > 1 && site.back() == '/') site.pop_back();
        options.site = site;
    }

    // SIGTERM and SIGINT are taken by one thread, which stops the server;
    // every other thread has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads inherit the mask of the thread that makes them, so this comes before the server and
    // the waiter exist. A thread left unblocked could take the signal and end the process at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // db is declared before srv, so it is destroyed after it.
    server::Server srv(*db, options);
    if (!srv.ready()) refuse("the TLS certificate or key cannot be read");
    // The port really bound comes back, which differs from the one asked for when that is 0; a
    // negative result is a failure.
    int bound = srv.bind(host, port);
    if (bound < 0) refuse("cannot listen on " + listen);
    std::fprintf(stdout, "velvane-server: serving http%s://%s:%d/games/Sudoku/\n", options.certFile.empty() ? "" : "s",
                 host.c_str(), bound);
    // Into a pipe or file stdout is buffered, and serve() blocks: without the flush a program
    // waiting for the port would not see it.
    std::fflush(stdout);

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        srv.stop();
    });
    bool served = srv.serve();
    // The server stopped by itself (a failure): wake the waiter to end.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The thread uses stopSignals and srv by reference, so it must end before main() returns. If a
    // signal had already woken it, the extra SIGTERM is blocked and changes nothing.
    waiter.join();
    return served ? 0 : 1;
}
