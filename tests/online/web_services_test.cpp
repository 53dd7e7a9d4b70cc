// The web requests as a server sees them: a loopback server of the test's
// own (127.0.0.1 only) records each request and answers, fails, hangs or is
// not there at all.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "loopback_server.h"
#include "online_fixture.h"
#include "percent_decode.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "board/Sha256.h"
#include "engine/WebClient.h"
#include "online/AdsKit.h"
#include "online/WebServices.h"

using namespace onlinetest;

namespace {

// The version as the requests report it: the platform letter, then the version.
const std::string kReported = std::string("A") + kVersion;

class WebServicesTest : public OnlineTest {
protected:
    void pointAt(const LoopbackServer& s) { setenv("VELVANE_WEB_BASE", s.url("/base/").c_str(), 1); }
    void pointAtPort(int port) {
        setenv("VELVANE_WEB_BASE", ("http://127.0.0.1:" + std::to_string(port) + "/base/").c_str(), 1);
    }
};

// Splits a form body into its "key=value" fields, in order.
std::vector<std::string> fields(const std::string& body) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p <= body.size()) {
        std::size_t e = body.find('&', p);
        if (e == std::string::npos) e = body.size();
        out.push_back(body.substr(p, e - p));
        p = e + 1;
    }
    return out;
}

} // namespace

TEST(UrlEncode, KeepsOnlyAsciiLettersAndDigits) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"human", "human"},
        {"AZaz09", "AZaz09"},
        {"a b", "a%20b"},
        {"-_.~*'()", "%2d%5f%2e%7e%2a%27%28%29"},
        {"&=+%/?#", "%26%3d%2b%25%2f%3f%23"},
        {"\xe3\x81\x82", "%e3%81%82"}, // one Japanese letter: each byte its own %xx, lower case
        {"\x7f\x80\xff", "%7f%80%ff"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(online::urlencode(c.in), c.out) << c.in;
    EXPECT_EQ(online::urlencode(std::string("a\0b", 3)), "a%00b");
}

TEST(RankForm, FieldsInTheirOrder) {
    online::RankStats s;
    s.userName = "Ann Lee";
    s.userID = 42;
    s.curStreak = 3;
    s.longestStreak = 9;
    s.nClear = 17;
    s.totalTime = 12345;
    s.bestTime = 321;
    EXPECT_EQ(online::rankFormBody(s),
              "act=post&userName=Ann%20Lee&userid=42&curStreak=3&longestStreak=9&nClear=17&totalTime=12345"
              "&bestTime=321&version=" + kReported);
    s.key = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(online::rankFormBody(s),
              "act=post&userName=Ann%20Lee&userid=42&curStreak=3&longestStreak=9&nClear=17&totalTime=12345"
              "&bestTime=321&version=" + kReported + "&key=0123456789abcdef0123456789abcdef");
    EXPECT_STREQ(online::platformPrefix(), "A");
}

TEST_F(WebServicesTest, AddressesComeFromTheBuildUnlessTheEnvironmentNamesOthers) {
    unsetenv("VELVANE_WEB_BASE");
    unsetenv("VELVANE_STORE_URL");
    // The defaults' hosts are under the reserved top-level domain, which
    // never resolves (example.com, say, is a registered domain).
    auto host = [](const std::string& url) {
        std::string::size_type from = url.find("://") + 3, to = url.find('/', from);
        return url.substr(from, to - from);
    };
    auto reserved = [&](const std::string& url) {
        const std::string h = host(url), tld = ".example";
        return h.size() > tld.size() && h.compare(h.size() - tld.size(), tld.size(), tld) == 0;
    };
    EXPECT_TRUE(reserved(online::webBase())) << online::webBase();
    EXPECT_TRUE(reserved(online::storeUrl())) << online::storeUrl();
    setenv("VELVANE_WEB_BASE", "http://127.0.0.1:9/w", 1); // a missing '/' is added
    setenv("VELVANE_STORE_URL", "http://127.0.0.1:9/store", 1);
    EXPECT_EQ(online::infoTxtUrl(), "http://127.0.0.1:9/w/games/Sudoku/info.txt?from=" + kReported);
    online::openWebSite();
    online::openHowToPlay();
    online::openStorePage();
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"http://127.0.0.1:9/w/games/Sudoku/",
                                                      "http://127.0.0.1:9/w/games/Sudoku/#HowToPlay",
                                                      "http://127.0.0.1:9/store"}));
}

TEST_F(WebServicesTest, InformationRequestReportsPlatformAndVersion) {
    LoopbackServer server;
    pointAt(server);
    online::getInfoTxt();
    settleWeb();
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].requestLine, "GET /base/games/Sudoku/info.txt?from=" + kReported + " HTTP/1.1");
    EXPECT_TRUE(openedUrls().empty()); // the answer is not used
}

TEST_F(WebServicesTest, DailyPostArrivesWholeThenTheRankingPageOpens) {
    LoopbackServer server;
    pointAt(server);
    const std::string name = "Taro 山田 たろう";
    keys::UserName.set(name);
    keys::CurStreakDays.set(2);
    keys::MaxStreakDays.set(5);
    keys::CountDQSolved.set(7);
    keys::TotalDQTime.set(4000);
    keys::BestDQTime.set(480);
    online::doRank();
    int32_t id = keys::userID.get();
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 1000000);
    settleWeb();
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].requestLine, "POST /base/games/Sudoku/form/postStat.php HTTP/1.1");
    EXPECT_EQ(got[0].header("Content-Type"), "application/x-www-form-urlencoded");
    std::vector<std::string> f = fields(got[0].body);
    ASSERT_EQ(f.size(), 10u) << got[0].body;
    EXPECT_EQ(f[0], "act=post");
    EXPECT_EQ(f[1].substr(0, 9), "userName=");
    EXPECT_EQ(percentDecode(f[1].substr(9)), name);
    EXPECT_EQ(f[1].find_first_of(" \x80\xe3"), std::string::npos) << "sent unencoded";
    EXPECT_EQ(f[2], "userid=" + std::to_string(id));
    EXPECT_EQ(f[3], "curStreak=2");
    EXPECT_EQ(f[4], "longestStreak=5");
    EXPECT_EQ(f[5], "nClear=7");
    EXPECT_EQ(f[6], "totalTime=4000");
    EXPECT_EQ(f[7], "bestTime=480");
    EXPECT_EQ(f[8], "version=" + kReported);
    // The install's secret goes last; the page opens with the viewer's
    // number and the identifier derived from the secret, never the secret.
    const std::string key = keys::RankKey.get();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    EXPECT_EQ(f[9], "key=" + key);
    const std::vector<std::string> opened = openedUrls();
    EXPECT_EQ(opened, (std::vector<std::string>{server.url("/base/games/Sudoku/form/rank.php?userid=" +
                                                           std::to_string(id) + "&id=" + board::rankViewerId(key))}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].find(key), std::string::npos);

    // The number is kept: a second press posts it again, and opens the page again.
    online::doRank();
    settleWeb();
    got = server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(fields(got[1].body)[2], "userid=" + std::to_string(id));
    EXPECT_EQ(fields(got[1].body)[9], "key=" + key);
    EXPECT_EQ(keys::userID.get(), id);
    EXPECT_EQ(openedUrls().size(), 1u);
}

TEST_F(WebServicesTest, PlayerWhoNeverCompletedADayPostsZeros) {
    LoopbackServer server;
    pointAt(server);
    online::doRank();
    settleWeb();
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    std::vector<std::string> f = fields(got[0].body);
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ(f[1], "userName=human");
    EXPECT_EQ(f[3], "curStreak=0");
    EXPECT_EQ(f[5], "nClear=0");
    EXPECT_EQ(f[7], "bestTime=0");
}

// Whatever the server does, nothing waits for it and the ranking page opens
// once the request has ended. A server that holds the request open shows
// that the press does not wait: all three are still under way after it,
// until the server goes away and ends them.
TEST_F(WebServicesTest, RankingPageOpensWhenTheServerFailsRefusesOrHangs) {
    enum Kind { Fails, Refuses, Hangs };
    for (Kind k : {Fails, Refuses, Hangs}) {
        SCOPED_TRACE(k);
        std::unique_ptr<LoopbackServer> server;
        if (k == Refuses) {
            pointAtPort(LoopbackServer::closedPort());
        } else {
            server = std::make_unique<LoopbackServer>(500, "broken", k == Hangs);
            pointAt(*server);
        }
        for (int i = 0; i < 3; ++i) {
            online::doRank();
            frames(1);
            engine::engine().drawOffscreen();
        }
        if (k == Hangs) {
            EXPECT_EQ(engine::engine().web().pending(), 3u);
            EXPECT_TRUE(openedUrls().empty());
            server.reset(); // closes the connections it held
        }
        settleWeb();
        std::vector<std::string> urls = openedUrls();
        ASSERT_EQ(urls.size(), 3u);
        for (const std::string& u : urls) EXPECT_NE(u.find("games/Sudoku/form/rank.php"), std::string::npos);
    }
}

// Screen reports stay on the machine: one line per report in the file that
// VELVANE_ANALYTICS_LOG names (local time, a tab, the name), nothing without it.
TEST_F(WebServicesTest, ScreenReportsGoToTheAnalyticsLogFileOnly) {
    setAnalytics(std::make_unique<LocalLogAnalytics>());
    std::string file = ::testing::TempDir() + "velvane-analytics-" + std::to_string(::getpid()) + ".log";
    std::remove(file.c_str());
    online::reportScreen("Sudoku.Before");
    setenv("VELVANE_ANALYTICS_LOG", file.c_str(), 1);
    clock().setLocal(2025, 3, 4, 5, 6, 7);
    online::reportScreen("Sudoku.TopLayer");
    online::reportScreen("Sudoku.Random Hard");
    unsetenv("VELVANE_ANALYTICS_LOG");
    online::reportScreen("Sudoku.After");
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "2025-03-04 05:06:07\tSudoku.TopLayer\n2025-03-04 05:06:07\tSudoku.Random Hard\n");
    auto* log = dynamic_cast<LocalLogAnalytics*>(&analytics());
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->queued().empty());
    EXPECT_EQ(log->sent().size(), 4u);
    std::remove(file.c_str());
    setAnalytics(nullptr);
}
