// The game's web requests as the driver sends them (for real, as the game
// does) to a loopback server of the test's own, reached by taps alone:
// the version report at launch, the daily screen's rank button with a name
// typed in the name box, and the ranking page afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Version.h"
#include "drive_path.h"
#include "loopback_server.h"
#include "percent_decode.h"

namespace {

// The version as the requests report it: the platform letter, then the version.
const std::string kReported = std::string("A") + kVersion;

// The daily screen from the top screen, the name box emptied and given
// `name`, then the rank button.
const std::string kRankScript = "wait 1\n"
                                "tap 400 800\n"
                                "wait 1\n"
                                "tap 266.7 200\n"
                                "text-backspace\ntext-backspace\ntext-backspace\ntext-backspace\ntext-backspace\n"
                                "text Taro 山田 たろう\n"
                                "text-return\n"
                                "tap 533.3 200\n"
                                "web-settle 5\n"
                                "urls\n";

int runWithBase(const std::string& name, const std::string& script, const std::string& base) {
    setenv("VELVANE_WEB_BASE", base.c_str(), 1);
    int rc = drivetest::runDrive(name, script, "--seed 5 --date 2025-01-15");
    unsetenv("VELVANE_WEB_BASE");
    return rc;
}

} // namespace

TEST(WebDrive, LaunchReportsTheVersionAndTheRankButtonPostsTheDay) {
    LoopbackServer server;
    ASSERT_EQ(runWithBase("web_rank", kRankScript, server.url("/w/")), 0) << drivetest::driveLog("web_rank");
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u) << drivetest::driveLog("web_rank");
    EXPECT_EQ(got[0].requestLine, "GET /w/games/Sudoku/info.txt?from=" + kReported + " HTTP/1.1");
    EXPECT_EQ(got[1].requestLine, "POST /w/games/Sudoku/form/postStat.php HTTP/1.1");
    const std::string& body = got[1].body;
    const std::string head = "act=post&userName=";
    ASSERT_EQ(body.compare(0, head.size(), head), 0) << body;
    std::size_t end = body.find("&userid=");
    ASSERT_NE(end, std::string::npos) << body;
    EXPECT_EQ(percentDecode(body.substr(head.size(), end - head.size())), "Taro 山田 たろう");
    const std::string tail = "&curStreak=0&longestStreak=0&nClear=0&totalTime=0&bestTime=0&version=" + kReported + "&key=";
    std::size_t rest = body.find(tail);
    ASSERT_NE(rest, std::string::npos) << body;
    EXPECT_EQ(body.size(), rest + tail.size() + 32) << body; // the install's secret, 32 hex digits
    EXPECT_NE(drivetest::driveLog("web_rank").find(server.url("/w/games/Sudoku/form/rank.php")), std::string::npos)
        << drivetest::driveLog("web_rank");
}

TEST(WebDrive, RankingPageOpensWhenTheServerRefuses) {
    std::string base = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/w/";
    ASSERT_EQ(runWithBase("web_refused", kRankScript, base), 0) << drivetest::driveLog("web_refused");
    EXPECT_NE(drivetest::driveLog("web_refused").find(base + "games/Sudoku/form/rank.php"), std::string::npos)
        << drivetest::driveLog("web_refused");
}
