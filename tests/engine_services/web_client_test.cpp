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

// Polls like the engine's frame loop until `done` or `ms` pass.
bool pollUntil(WebClient& web, const std::function<bool()>& done, int ms = 5000) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done() && Clock::now() < end) {
        web.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

WebClient::Options quick() {
    WebClient::Options o;
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 3000;
    return o;
}

TEST(WebClientTest, GetSendsItsQueryAndAnswersOnTheMainThreadAtPoll) {
    LoopbackServer server(200, "info text");
    WebClient web(quick());
    std::vector<WebResponse> answers;
    std::thread::id callbackThread;
    const std::string url = server.url("/games/Sudoku/info.txt?from=A1.236");
    web.get(url, "GET info.txt", [&](const WebResponse& r) {
        callbackThread = std::this_thread::get_id();
        answers.push_back(r);
    });
    EXPECT_EQ(web.pending(), 1u);

    ASSERT_TRUE(web.waitIdle(5000));
    EXPECT_TRUE(answers.empty()) << "callback ran before poll()";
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
    EXPECT_EQ(got[0].requestLine, "GET /games/Sudoku/info.txt?from=A1.236 HTTP/1.1");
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
    const std::string body = "act=post&userName=%e6%95%b0%20x&userid=12&version=A1.236";
    std::vector<WebResponse> answers;
    web.post(server.url("/games/Sudoku/form/postStat.php"), body, "POST postStat",
             [&](const WebResponse& r) {
                 answers.push_back(r);
                 // A callback may send the next request.
                 web.get(server.url("/games/Sudoku/form/rank.php"), "then",
                         [&](const WebResponse& r2) { answers.push_back(r2); });
             });
    ASSERT_TRUE(pollUntil(web, [&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0].tag, "POST postStat");
    EXPECT_EQ(answers[0].status, 404);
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
    EXPECT_EQ(got[0].header("Expect"), "");

    auto rec = web.takeRecorded();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].method, "POST");
    EXPECT_EQ(rec[0].body, body);
    EXPECT_EQ(rec[1].method, "GET");
}

// No answer of any kind still gives one callback, with status 0 and a reason.
TEST(WebClientTest, FailuresStillCallBackWithStatusZero) {
    LoopbackServer silent(200, "", /*silent=*/true);
    struct Case {
        const char* name;
        std::string url;
        long totalTimeoutMs;
        int maxMs; // the callback must arrive within this
    };
    const std::vector<Case> cases = {
        {"connection refused",
         "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x", 3000, 2500},
        {"timeout", silent.url("/never"), 300, 2500},
        // Fails at once with a resolver; without one the 2 s connect timeout ends it.
        {"unknown host", "http://velvane-test.invalid/", 3000, 2500},
        {"bad address", "http://[::1/", 3000, 2500},
        {"scheme not allowed", "file:///etc/hostname", 3000, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebClient::Options o = quick();
        o.totalTimeoutMs = c.totalTimeoutMs;
        WebClient web(o);
        std::vector<std::string> logged;
        web.setLog([&](const std::string& l) { logged.push_back(l); });
        int calls = 0;
        WebResponse answer;
        auto start = Clock::now();
        web.get(c.url, "tag", [&](const WebResponse& r) {
            ++calls;
            answer = r;
        });
        ASSERT_TRUE(pollUntil(web, [&] { return calls > 0; }, c.maxMs));
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(c.maxMs));
        web.poll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.answered());
        EXPECT_FALSE(answer.error.empty());
        EXPECT_EQ(answer.tag, "tag");
        EXPECT_EQ(answer.body, "");
        EXPECT_EQ(logged.size(), 1u); // failures are logged, never shown
    }
    EXPECT_GE(silent.connections(), 1);
}

TEST(WebClientTest, AHangingRequestDoesNotHoldUpTheOthers) {
    LoopbackServer silent(200, "", /*silent=*/true);
    LoopbackServer server(200, "fast");
    WebClient web(quick()); // the hanging one times out after 3 s
    web.setLog([](const std::string&) {});
    bool hung = false;
    web.get(silent.url("/hang"), "hang", [&](const WebResponse&) { hung = true; });
    std::map<std::string, int> calls;
    for (int i = 0; i < 20; ++i) {
        std::string tag = "t" + std::to_string(i);
        web.get(server.url("/" + tag), tag, [&calls](const WebResponse& r) {
            if (r.ok()) ++calls[r.tag];
        });
    }
    ASSERT_TRUE(pollUntil(web, [&] { return calls.size() == 20; }, 2500));
    for (const auto& [tag, n] : calls) EXPECT_EQ(n, 1) << tag;
    EXPECT_FALSE(hung);
    EXPECT_EQ(web.pending(), 1u);
}

TEST(WebClientTest, ShutdownDropsPendingRequestsWithoutCallbacks) {
    LoopbackServer silent(200, "", /*silent=*/true);
    LoopbackServer quickServer(200, "fast");
    int calls = 0;
    auto start = Clock::now();
    {
        WebClient web(quick()); // 3 s timeout: shutdown must not wait for it
        web.get(silent.url("/hang"), "hang", [&](const WebResponse&) { ++calls; });
        web.get(quickServer.url("/fast"), "fast", [&](const WebResponse&) { ++calls; });
        // Wait (without polling) until the fast answer is queued, then shut
        // down: it is dropped, and the hanging transfer is cancelled.
        for (int i = 0; i < 300 && quickServer.received().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(quickServer.received().size(), 1u);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(web.pending(), 2u);
        web.shutdown();
        EXPECT_EQ(web.poll(), 0);
        web.get(quickServer.url("/late"), "late", [&](const WebResponse&) { ++calls; });
        EXPECT_EQ(web.pending(), 0u);
    } // destructor after shutdown
    EXPECT_EQ(calls, 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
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
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(web.poll(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.error, "offline");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.connections(), 0);
    auto rec = web.takeRecorded();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].body, "a=1");
}

// HTTPS: a server with a self-signed certificate is refused by default and
// accepted once its certificate is given as the CA bundle.
TEST(WebClientTest, HttpsVerifiesTheServerCertificate) {
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "velvane-tls-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string cert = dir + "/cert.pem", key = dir + "/key.pem";
    std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                       " -keyout " + key + " -out " + cert +
                       " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
                       " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);

    int port = LoopbackServer::closedPort();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string accept = "127.0.0.1:" + std::to_string(port);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execlp("openssl", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert",
               cert.c_str(), "-key", key.c_str(), "-www", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until it listens.
    bool up = false;
    for (int i = 0; i < 150 && !up; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto fetch = [&](const std::string& caFile) {
        WebClient::Options o = quick();
        o.caFile = caFile;
        WebClient web(o);
        web.setLog([](const std::string&) {});
        WebResponse answer;
        bool done = false;
        web.get("https://127.0.0.1:" + std::to_string(port) + "/", "tls",
                [&](const WebResponse& r) { answer = r, done = true; });
        pollUntil(web, [&] { return done; });
        return answer;
    };
    WebResponse strict, trusted;
    if (up) {
        strict = fetch("");
        trusted = fetch(cert);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    fs::remove_all(dir);
    ASSERT_TRUE(up) << "TLS test server did not start";

    EXPECT_EQ(strict.status, 0);
    EXPECT_NE(strict.error.find("certificate"), std::string::npos) << strict.error;
    EXPECT_EQ(trusted.status, 200) << trusted.error;
}

} // namespace
