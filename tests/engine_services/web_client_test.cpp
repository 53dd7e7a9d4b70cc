// Web client against servers started by the tests themselves on 127.0.0.1.
#include "engine/WebClient.h"

#include "loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/wait.h>

using engine::WebClient;
using engine::WebResponse;

namespace {

using Clock = std::chrono::steady_clock;

// Polls like the engine's frame loop until `done`. The bound only ends a
// wait that would never end; no answer here is slower than it on any machine.
constexpr int kStuckMs = 60000;
// Callbacks run inside this loop, on the caller's thread, because only poll() delivers them. The
// condition is tested before the first poll and again after the loop, so an answer delivered by
// the last poll before the deadline still counts as success.
bool pollUntil(WebClient& web, const std::function<bool()>& done, int ms = kStuckMs) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done() && Clock::now() < end) {
        web.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Recording is on so that takeRecorded() has something to return. Tests that need a hanging or a
// quickly expiring request override totalTimeoutMs on the returned copy.
WebClient::Options quick() {
    WebClient::Options o;
    o.record = true;
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 3000;
    return o;
}

TEST(WebClientTest, GetSendsItsQueryAndAnswersOnTheMainThreadAtPoll) {
    LoopbackServer server(200, "info text");
    WebClient web(quick());
    std::vector<WebResponse> answers;
    std::thread::id callbackThread;
    const std::string url = server.url("/games/Sudoku/info.txt?from=A0.1");
    web.get(url, "GET info.txt", [&](const WebResponse& r) {
        callbackThread = std::this_thread::get_id();
        answers.push_back(r);
    });
    // A request counts as pending until its callback has been delivered, not just until its
    // transfer ends, so the count drops to 0 only after the poll() below.
    EXPECT_EQ(web.pending(), 1u);

    // waitIdle() waits for the transfer but must leave the callback queued, which is what allows
    // the next line to tell the end of a transfer from its delivery.
    ASSERT_TRUE(web.waitIdle(5000));
    EXPECT_TRUE(answers.empty()) << "callback ran before poll()";
    // poll() returns the number of callbacks it ran: 1 here, and 0 on the second call below.
    EXPECT_EQ(web.poll(), 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(answers[0].tag, "GET info.txt");
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_TRUE(answers[0].ok());
    EXPECT_EQ(answers[0].body, "info text");
    EXPECT_EQ(answers[0].error, "");
    EXPECT_EQ(web.pending(), 0u);
    EXPECT_EQ(web.poll(), 0); // exactly one callback per request

    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].requestLine, "GET /games/Sudoku/info.txt?from=A0.1 HTTP/1.1");
    EXPECT_EQ(got[0].body, "");

    auto rec = web.takeRecorded();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].method, "GET");
    EXPECT_EQ(rec[0].url, url);
    EXPECT_EQ(rec[0].tag, "GET info.txt");
    EXPECT_TRUE(web.takeRecorded().empty()); // "since the last call"
}

TEST(WebClientTest, PostSendsBodyAndFormHeadersAndAnyStatusIsAnAnswer) {
    LoopbackServer server(404, "no such form");
    WebClient web(quick());
    // The body is already percent-encoded. It must reach the server byte for byte, so a client
    // that encoded it again would turn %e6 into %25e6 and fail the comparison below.
    const std::string body = "act=post&userName=%e6%95%b0%20x&userid=12&version=A0.1";
    std::vector<WebResponse> answers;
    web.post(server.url("/games/Sudoku/form/postStat.php"), body, "POST postStat",
             [&](const WebResponse& r) {
                 // The first answer is stored before the second request is sent, which fixes the
                 // order the checks rely on. The inner callback runs in a later delivery and uses
                 // only the test's own locals, never r.
                 answers.push_back(r);
                 // A callback may send the next request.
                 web.get(server.url("/games/Sudoku/form/rank.php"), "then",
                         [&](const WebResponse& r2) { answers.push_back(r2); });
             });
    ASSERT_TRUE(pollUntil(web, [&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0].tag, "POST postStat");
    EXPECT_EQ(answers[0].status, 404);
    // answered() and ok() differ here: a 404 is a complete answer from the server, but not a
    // success.
    EXPECT_TRUE(answers[0].answered());
    EXPECT_FALSE(answers[0].ok());
    EXPECT_EQ(answers[0].body, "no such form");
    EXPECT_EQ(answers[1].tag, "then");

    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].requestLine, "POST /games/Sudoku/form/postStat.php HTTP/1.1");
    EXPECT_EQ(got[0].body, body);
    EXPECT_EQ(got[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(got[0].header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    // With "Expect: 100-continue" a client may hold the body back until the server sends an
    // interim reply, so the form post must go out without that header.
    EXPECT_EQ(got[0].header("Expect"), "");

    auto rec = web.takeRecorded();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].method, "POST");
    EXPECT_EQ(rec[0].body, body);
    EXPECT_EQ(rec[1].method, "GET");
}

// No answer of any kind still gives one callback, with status 0 and a reason.
// The silent server never answers: only the client's own timeout ends that
// request, so a timeout that is not applied leaves the test waiting in vain.
TEST(WebClientTest, FailuresStillCallBackWithStatusZero) {
    LoopbackServer silent(200, "", /*silent=*/true);
    struct Case {
        const char* name;
        std::string url;
        // Only the timeout case shortens this, to 300 ms, because it has to sit out the whole
        // limit before its callback comes.
        long totalTimeoutMs;
    };
    const std::vector<Case> cases = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x", 3000},
        {"timeout", silent.url("/never"), 300},
        // Fails at once with a resolver; without one the 2 s connect timeout ends it.
        {"unknown host", "http://velvane-test.invalid/", 3000},
        {"bad address", "http://[::1/", 3000},
        {"scheme not allowed", "file:///etc/hostname", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own client, so the counts of callbacks and log lines start from zero
        // every time.
        WebClient::Options o = quick();
        o.totalTimeoutMs = c.totalTimeoutMs;
        WebClient web(o);
        std::vector<std::string> logged;
        web.setLog([&](const std::string& l) { logged.push_back(l); });
        int calls = 0;
        WebResponse answer;
        web.get(c.url, "tag", [&](const WebResponse& r) {
            ++calls;
            answer = r;
        });
        ASSERT_TRUE(pollUntil(web, [&] { return calls > 0; }));
        // One more poll after the first callback gives a wrongly queued second one the chance to
        // run and push calls to 2.
        web.poll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.answered());
        EXPECT_FALSE(answer.error.empty());
        EXPECT_EQ(answer.tag, "tag");
        EXPECT_EQ(answer.body, "");
        EXPECT_EQ(logged.size(), 1u); // failures are logged, never shown
    }
    // Shows that the timeout case really reached the silent server and did not fail earlier for
    // some other reason.
    EXPECT_GE(silent.connections(), 1);
}

TEST(WebClientTest, AHangingRequestDoesNotHoldUpTheOthers) {
    LoopbackServer silent(200, "", /*silent=*/true);
    LoopbackServer server(200, "fast");
    WebClient::Options o = quick();
    // Ten minutes is well beyond the 60 s limit of pollUntil, so the hanging request cannot time
    // out during the wait and make the test pass by freeing its place.
    o.totalTimeoutMs = 600000; // the hanging one does not end while the others run
    WebClient web(o);
    web.setLog([](const std::string&) {});
    bool hung = false;
    // Sent before the others, so a client that worked through its requests strictly one after
    // another would get stuck here and deliver none of the 20.
    web.get(silent.url("/hang"), "hang", [&](const WebResponse&) { hung = true; });
    std::map<std::string, int> calls;
    for (int i = 0; i < 20; ++i) {
        std::string tag = "t" + std::to_string(i);
        web.get(server.url("/" + tag), tag, [&calls](const WebResponse& r) {
            // Only successful answers are counted. A failed one leaves its tag out of the map, and
            // the wait for 20 entries then runs to its limit.
            if (r.ok()) ++calls[r.tag];
        });
    }
    // The map size counts distinct tags, so a repeated callback cannot stand in for a missing one;
    // the loop below then checks that no tag came twice.
    ASSERT_TRUE(pollUntil(web, [&] { return calls.size() == 20; }));
    for (const auto& [tag, n] : calls) EXPECT_EQ(n, 1) << tag;
    EXPECT_FALSE(hung);
    EXPECT_EQ(web.pending(), 1u);
}

// A finished answer not yet polled and a transfer that would run for ten
// minutes: shutdown drops the first and cancels the second, and it does not
// wait for the transfer's timeout.
TEST(WebClientTest, ShutdownDropsPendingRequestsWithoutCallbacks) {
    LoopbackServer silent(200, "", /*silent=*/true);
    LoopbackServer quickServer(200, "fast");
    WebClient::Options o = quick();
    o.totalTimeoutMs = 600000;
    // Declared outside the block so that it outlives the client: a callback run by the destructor
    // would still be counted.
    int calls = 0;
    auto start = Clock::now();
    {
        WebClient web(o);
        web.get(quickServer.url("/fast"), "fast", [&](const WebResponse&) { ++calls; });
        // This has to come before the hanging request is added, since waitIdle() would then have
        // that transfer to wait for as well.
        ASSERT_TRUE(web.waitIdle(kStuckMs)); // its callback queued, not run
        web.get(silent.url("/hang"), "hang", [&](const WebResponse&) { ++calls; });
        // Shutdown is meant to meet a transfer in progress, so the test waits until the silent
        // server has seen the connection. No poll() is made here, because it would deliver the
        // "fast" callback.
        for (auto end = Clock::now() + std::chrono::milliseconds(kStuckMs);
             silent.connections() == 0 && Clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(silent.connections(), 1) << "the hanging transfer never started";
        // Both kinds count: the finished answer not yet delivered and the transfer still running.
        EXPECT_EQ(web.pending(), 2u);
        web.shutdown();
        EXPECT_EQ(web.poll(), 0);
        // A request made after shutdown is dropped: it neither becomes pending nor gets a
        // callback.
        web.get(quickServer.url("/late"), "late", [&](const WebResponse&) { ++calls; });
        EXPECT_EQ(web.pending(), 0u);
    } // destructor after shutdown
    EXPECT_EQ(calls, 0);
    // The two waits above can take at most 60 s each, 120 s together, so even a very slow run
    // stays far below the 600 s that waiting for the timeout would take.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(o.totalTimeoutMs)) << "shutdown waited for the timeout";
    EXPECT_EQ(quickServer.received().size(), 1u); // "late" never went out
}

TEST(WebClientTest, OfflineModeRecordsAndFailsWithoutTouchingTheNetwork) {
    LoopbackServer server;
    WebClient::Options o = quick();
    o.offline = true;
    WebClient web(o);
    web.setLog([](const std::string&) {});
    WebResponse answer;
    int calls = 0;
    web.post(server.url("/p"), "a=1", "POST postStat", [&](const WebResponse& r) {
        ++calls;
        answer = r;
    });
    // Even a failure known at once is not reported from inside post(); it is queued like any other
    // answer and arrives with the next poll().
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(web.poll(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.error, "offline");
    // Leaves time for a stray connection to show up before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.connections(), 0);
    auto rec = web.takeRecorded();
    ASSERT_EQ(rec.size(), 1u);
    // The request is recorded although it was never sent, so offline runs can still check what
    // would have gone out.
    EXPECT_EQ(rec[0].body, "a=1");
}

// HTTPS: a server with a self-signed certificate is refused by default and
// accepted once its certificate is given as the CA bundle.
// A self-signed certificate for 127.0.0.1 in a scratch folder.
struct TestCert {
    std::string dir, cert, key;
    bool made = false;
    TestCert() {
        namespace fs = std::filesystem;
        dir = (fs::temp_directory_path() / "velvane-tls-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so dir holds the real folder name
        // afterwards and the two paths must be built after this call. On failure made stays false,
        // which the tests assert on.
        if (!mkdtemp(dir.data())) return;
        cert = dir + "/cert.pem";
        key = dir + "/key.pem";
        std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                           " -keyout " + key + " -out " + cert +
                           " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
                           " >/dev/null 2>&1";
        made = std::system(make.c_str()) == 0;
    }
    ~TestCert() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Runs `argv` (a TLS server listening on `port`) in a child; true once it listens.
bool startServer(const std::vector<std::string>& argv, int port, pid_t* pid) {
    *pid = fork();
    // *pid is negative here. Callers signal the child only when pid > 0; kill() with -1 would go
    // to every process the user may signal.
    if (*pid < 0) return false;
    if (*pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the argument list by this null pointer.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp failed. _exit skips the exit handlers and stdio buffers inherited
        // from the test process, which must not run or be flushed a second time. The parent
        // notices the ended child through waitpid.
        _exit(127);
    }
    // Until it listens, or it ended, or it is stuck.
    for (auto end = Clock::now() + std::chrono::milliseconds(kStuckMs); Clock::now() < end;) {
        // A child that has already ended is reaped here, and *pid is cleared so that the caller
        // does not signal a process number that may since belong to another process.
        if (waitpid(*pid, nullptr, WNOHANG) == *pid) {
            *pid = 0;
            return false;
        }
        // Each attempt uses a new socket, since a socket whose connect failed cannot portably be
        // used to connect again. The probe closes without a TLS handshake, so the server sees an
        // empty connection before the first real request.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child is still running but never listened. *pid stays positive, so the caller stops it.
    return false;
}

// Makes one request with a client of its own, so nothing carries over between two calls, and
// returns the answer for the caller to judge; failures come back as status 0 with an error text.
WebResponse fetch(const std::string& url, const std::string& caFile) {
    WebClient::Options o = quick();
    o.caFile = caFile;
    WebClient web(o);
    web.setLog([](const std::string&) {});
    WebResponse answer;
    bool done = false;
    web.get(url, "tls", [&](const WebResponse& r) { answer = r, done = true; });
    pollUntil(web, [&] { return done; });
    return answer;
}

TEST(WebClientTest, HttpsVerifiesTheServerCertificate) {
    // Checked before TestCert, which runs the same tool: a machine without it skips the test
    // instead of failing it.
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
    TestCert c;
    ASSERT_TRUE(c.made);
    int port = LoopbackServer::closedPort();
    pid_t pid = 0;
    // -www makes s_server answer a GET with a status page, which gives the trusted request its
    // 200.
    const bool up = startServer({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port),
                                 "-cert", c.cert, "-key", c.key, "-www"},
                                port, &pid);
    WebResponse strict, trusted;
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    if (up) {
        // Both requests go to the same server and URL. Only the CA file differs, so a different
        // outcome comes from certificate checking.
        strict = fetch(url, "");
        trusted = fetch(url, c.cert);
    }
    // The server is stopped before any ASSERT, because a failed ASSERT leaves the test at once and
    // the child would keep running. waitpid then reaps it.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(up) << "TLS test server did not start";

    EXPECT_EQ(strict.status, 0);
    // Status 0 alone would also fit a refused connection; the error text shows that the
    // certificate was the reason.
    EXPECT_NE(strict.error.find("certificate"), std::string::npos) << strict.error;
    EXPECT_EQ(trusted.status, 200) << trusted.error;
}

// An https server that redirects /up to its own /final and /down to a plain
// http address: the first is followed, the second never.
TEST(WebClientTest, AnHttpsRedirectIsNeverFollowedToHttp) {
    if (std::system("openssl version >/dev/null 2>&1 && python3 -c 'import ssl' 2>/dev/null") != 0)
        GTEST_SKIP() << "no openssl tool or python3";
    TestCert c;
    ASSERT_TRUE(c.made);
    LoopbackServer plain; // would answer the downgraded request
    const int port = LoopbackServer::closedPort();
    const std::string self = "https://127.0.0.1:" + std::to_string(port);
    // With python3 -c, sys.argv[0] is "-c", so the arguments passed below start at index 1: port,
    // certificate, key, the http target and the https target. Every path except /final gets a 302,
    // and only /down is sent to the http address.
    const char* script =
        "import http.server, ssl, sys\n"
        "port, cert, key, down, final = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]\n"
        "class H(http.server.BaseHTTPRequestHandler):\n"
        "    def do_GET(self):\n"
        "        if self.path == '/final':\n"
        "            self.send_response(200); self.send_header('Content-Length', '4'); self.end_headers()\n"
        "            self.wfile.write(b'done'); return\n"
        "        self.send_response(302)\n"
        "        self.send_header('Location', down if self.path == '/down' else final)\n"
        "        self.send_header('Content-Length', '0'); self.end_headers()\n"
        "    def log_message(self, *a): pass\n"
        "s = http.server.HTTPServer(('127.0.0.1', port), H)\n"
        "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); ctx.load_cert_chain(cert, key)\n"
        "s.socket = ctx.wrap_socket(s.socket, server_side=True)\n"
        "s.serve_forever()\n";
    pid_t pid = 0;
    const bool up = startServer({"python3", "-c", script, std::to_string(port), c.cert, c.key,
                                 plain.url("/downgraded"), self + "/final"},
                                port, &pid);
    WebResponse followed, refused;
    if (up) {
        // /up gives 302 with Location /final on the same server, which answers 200 with the body
        // "done". This shows that redirects are followed at all, without which the refusal of
        // /down would prove little.
        followed = fetch(self + "/up", c.cert);
        // The refused redirect must end as a failure with status 0; the 302 itself is not handed
        // out as the answer.
        refused = fetch(self + "/down", c.cert);
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(up) << "TLS test server did not start";
    EXPECT_EQ(followed.status, 200) << followed.error;
    EXPECT_EQ(followed.body, "done");
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_TRUE(plain.received().empty());
    // Stricter than the line above: the client must not even open a connection to the http server.
    EXPECT_EQ(plain.connections(), 0);
}

} // namespace
