// The web server over HTTP, the same tests on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include "board/Sha256.h"
#include "server/Form.h"
#include "server/Pages.h"
#include "server_fixture.h"

namespace servertest {
namespace {

using server::Standing;

// Runs its tests once for each kind of database, whose name is the test parameter. A test calls
// start before post or get, which use server_ unchecked; stored and direct calls on db_ work
// without a server.
class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string why;
        temp_ = makeDatabase(GetParam(), &why);
        // A skip in SetUp keeps the test body from running, so a machine without PostgreSQL skips
        // these tests instead of failing them. TearDown still runs and finds null pointers, which
        // reset accepts.
        if (!temp_) GTEST_SKIP() << why;
        std::string error;
        db_ = server::openDatabase(temp_->url, &error);
        ASSERT_TRUE(db_) << error;
    }
    void TearDown() override {
        // Users go before what they use: the server holds a reference to the database, and the
        // database may have its file in the folder that temp_ removes.
        server_.reset();
        db_.reset();
        temp_.reset();
    }
    RunningServer& start(server::ServerOptions options = noLimit()) {
        server_ = std::make_unique<RunningServer>(*db_, options);
        return *server_;
    }
    static server::ServerOptions noLimit() {
        server::ServerOptions o;
        // With a limit, the test that sends 1,000 bad posts from one address would meet 429
        // instead of the refusals it expects.
        o.postsPerMinute = 0;
        return o;
    }
    // Makes a new client for each call, so several threads may post at once. A missing answer is
    // recorded as a failure and returned as -1, which no HTTP status equals.
    int post(const std::string& body, std::string* answer = nullptr) {
        auto r = server_->client().Post("/games/Sudoku/form/postStat.php", body, "application/x-www-form-urlencoded");
        if (!r) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(r.error());
            return -1;
        }
        if (answer) *answer = r->body;
        return r->status;
    }
    // Unlike post, it records no failure when there is no answer: the caller sees status -1, if it
    // asked for the status, and an empty body.
    std::string get(const std::string& path, int* status = nullptr, httplib::Headers headers = {}) {
        auto r = server_->client().Get(path.c_str(), headers);
        if (status) *status = r ? r->status : -1;
        return r ? r->body : std::string();
    }
    // The day's standings straight from the database, ranked.
    std::vector<Standing> stored() {
        std::vector<Standing> s;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(db_->standings(server::today(), &s, &error)) << error;
        return s;
    }

    // Declared in the order they depend on each other, so that destruction, which runs backwards,
    // also ends the server first and the files last.
    std::unique_ptr<TestDatabase> temp_;
    std::unique_ptr<server::Database> db_;
    std::unique_ptr<RunningServer> server_;
};

// Compares number and name together, as several installs may share a userid. The result points
// into the vector passed in, so that vector has to stay alive and unchanged while it is used.
const Standing* find(const std::vector<Standing>& all, int userid, const std::string& name) {
    for (const Standing& s : all)
        if (s.userid == userid && s.userName == name) return &s;
    return nullptr;
}

TEST_P(ServerTest, PostsAnsweredTogetherAreAllStoredAndRanked) {
    start();
    // Thirty-two installs post at once; each answer comes after its row is durable.
    std::vector<std::thread> posters;
    // Atomic because all the posting threads count in it.
    std::atomic<int> ok{0};
    for (int i = 0; i < 32; ++i)
        posters.emplace_back([&, i] {
            Form f;
            f.userName = "p" + std::to_string(i);
            f.userid = 1000 + i;
            f.key = "install-secret-number-" + std::to_string(i);
            f.nClear = 1 + i % 4;
            f.bestTime = 600 + i;
            f.totalTime = 900LL * f.nClear;
            int st = post(f.body());
            if (st == 200) ++ok; else ADD_FAILURE() << st;
        });
    for (auto& t : posters) t.join();
    EXPECT_EQ(ok.load(), 32);
    EXPECT_EQ(stored().size(), 32u);

    // rank.json: more clear days first, then the shorter best time.
    std::string json = get("/games/Sudoku/form/rank.json");
    // Pins the order of the JSON fields as well as their values. The streaks 2 and 4 are the
    // form's defaults, which these posts leave alone. Group 3 is the clear count and group 5 the
    // best time.
    std::regex row("\\{\"userName\":\"(p\\d+)\",\"userid\":(\\d+),\"curStreak\":2,\"longestStreak\":4,"
                   "\"nClear\":(\\d),\"totalTime\":(\\d+),\"bestTime\":(\\d+)\\}");
    std::vector<std::pair<int, int>> order;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), row); it != std::sregex_iterator(); ++it)
        order.emplace_back(std::stoi((*it)[3]), std::stoi((*it)[5]));
    ASSERT_EQ(order.size(), 32u) << json;
    // Within one clear count the best times differ, since bestTime is 600 + i and i is not
    // repeated. That allows the strict comparison below.
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_GE(order[i - 1].first, order[i].first);
        if (order[i - 1].first == order[i].first) {
            EXPECT_LT(order[i - 1].second, order[i].second);
        }
    }
    // nClear is 1 + i % 4, so 4 is reached by i = 3, 7, 11 and so on. The shortest best time among
    // them is that of i = 3, 600 + 3 = 603.
    EXPECT_EQ(order.front(), std::make_pair(4, 603));
}

TEST_P(ServerTest, NameArrivesUnchangedAndTheViewersRowIsHighlighted) {
    start();
    Form me;
    // Mixes characters outside ASCII with those HTML gives a meaning to: angle brackets, the
    // ampersand and both kinds of quotes. The name has to survive form encoding, storage and
    // escaping.
    me.userName = "Hanako 花子 <b>&'\"";
    me.key = "my-own-install-secret-0001";
    Form other;
    other.userName = "<script>alert(1)</script>";
    other.userid = 777;
    other.key = "someone-elses-secret-0002";
    ASSERT_EQ(post(me.body()), 200);
    ASSERT_EQ(post(other.body()), 200);
    // The stored names are compared with the raw text: escaping belongs to the page and must not
    // reach the database.
    auto rows = stored();
    EXPECT_TRUE(find(rows, me.userid, me.userName));
    EXPECT_TRUE(find(rows, other.userid, other.userName));

    // The page learns who is looking from the number and an identifier derived from the secret, so
    // the secret itself stays out of the URL.
    std::string page = get("/games/Sudoku/form/rank.php?userid=123456&id=" + board::rankViewerId(me.key),
                           nullptr, {{"Accept-Language", "en-US,en;q=0.8"}});
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // Only the viewer's rows carry the highlight: one in the ranking, one in the streaks.
    std::regex meRow("<tr class=\"me\"><td>\\d+</td><td>([^<]*)</td>");
    std::vector<std::string> highlighted;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), meRow); it != std::sregex_iterator(); ++it)
        highlighted.push_back((*it)[1]);
    ASSERT_EQ(highlighted.size(), 2u) << page;
    EXPECT_EQ(highlighted[0], "Hanako 花子 &lt;b&gt;&amp;&#39;&quot; (you)");
    // The form's defaults as the page prints them, among them 3 clears and the streaks 2 and 4.
    EXPECT_NE(page.find("<td>3</td><td>15:00</td><td>2</td><td>4</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("Order: most clear count"), std::string::npos);

    // Without the viewer's identifier nobody is highlighted; Japanese after the browser.
    std::string ja = get("/games/Sudoku/form/rank.php?userid=123456", nullptr, {{"Accept-Language", "ja,en;q=0.5"}});
    EXPECT_EQ(ja.find("class=\"me\""), std::string::npos);
    EXPECT_NE(ja.find("今日のランキング"), std::string::npos);
    EXPECT_NE(ja.find("並び順"), std::string::npos);
}

TEST_P(ServerTest, AStandingBelongsToTheInstallThatHoldsItsSecret) {
    start();
    Form first;
    first.userName = "first";
    first.key = "first-install-secret-aaaa";
    // The copy keeps the userid, so both installs post under 123456 and differ in name and secret.
    // Two rows below therefore show that the number alone does not identify an install.
    Form second = first;
    second.userName = "second";
    second.key = "second-install-secret-bbbb";
    ASSERT_EQ(post(first.body()), 200);
    ASSERT_EQ(post(second.body()), 200);
    auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(find(rows, 123456, "first"));
    EXPECT_TRUE(find(rows, 123456, "second"));

    // Someone posting as the first install with a wrong secret leaves its row as it was.
    Form forged = first;
    forged.key = "guessed-secret-cccccccc";
    forged.nClear = 99;
    forged.totalTime = 99 * 900;
    forged.curStreak = forged.longestStreak = 99;
    forged.userName = "first";
    // The wrong secret is not answered with an error. The post counts as coming from yet another
    // install and gets a row of its own, which is the third row counted further down.
    ASSERT_EQ(post(forged.body()), 200);
    rows = stored();
    int firstRows = 0;
    // Rows are picked by the identifier made from the first secret, because the forged row has the
    // same number and the same name.
    for (const Standing& s : rows)
        if (s.viewer == board::rankViewerId(first.key)) {
            ++firstRows;
            EXPECT_EQ(s.nClear, 3);
            EXPECT_EQ(s.curStreak, 2);
        }
    // Without this count the loop above would also pass if the first install's row were gone.
    EXPECT_EQ(firstRows, 1);

    // The install itself replaces its own standing.
    Form again = first;
    again.nClear = 4;
    again.totalTime = 4000;
    ASSERT_EQ(post(again.body()), 200);
    rows = stored();
    // Still the rows of first, second and the forged post: the new standing took the place of the
    // old one and added none.
    EXPECT_EQ(rows.size(), 3u);
    for (const Standing& s : rows)
        if (s.viewer == board::rankViewerId(first.key)) {
            EXPECT_EQ(s.nClear, 4);
        }
}

// Posts that share a transaction: an install that posts twice in it keeps
// its later post, the others each their own.
TEST_P(ServerTest, OneTransactionKeepsTheLastPostOfEachInstall) {
    // Goes straight to the database, so one write call carries all the posts, which separate HTTP
    // requests could not promise.
    std::vector<server::Post> batch;
    for (int i = 0; i < 300; ++i) {
        server::Post p;
        p.day = server::today();
        p.userName = "n" + std::to_string(i);
        // Installs 0 and 100 both get number 0, 1 and 101 both get 1, and so on up to 49 and 149.
        // Merging rows by userid would leave fewer than 150.
        p.userid = i % 150 % 100; // two installs of one number among them
        p.owner = "owner" + std::to_string(i % 150); // posts 150..299 repeat installs 0..149
        // The clear count doubles as the index of the post, so a kept row tells which post it came
        // from. owner7 sends posts 7 and 157, and the row that stays must say 157.
        p.nClear = i;
        p.version = "A1.236";
        batch.push_back(p);
    }
    std::string error;
    ASSERT_TRUE(db_->write(batch, {}, &error)) << error;
    auto rows = stored();
    ASSERT_EQ(rows.size(), 150u);
    for (const Standing& s : rows) {
        EXPECT_GE(s.nClear, 150) << s.userName;
        // Name and count have to come from the same post; a row put together from two posts would
        // fail here.
        EXPECT_EQ(s.userName, "n" + std::to_string(s.nClear));
    }
    // The day's count of players counts installs, not posts.
    int64_t version = 0, players = 0;
    ASSERT_TRUE(db_->dayVersion(server::today(), &version, &players, &error)) << error;
    EXPECT_EQ(players, 150);
}

// The ranking the page reads along the database's index is the order of
// the rule over the whole day, ties included, and a viewer far down is
// shown at their place.
TEST_P(ServerTest, RankedInTheDatabaseAsByTheRule) {
    // Few distinct values, so that every key is tied somewhere and decides
    // somewhere; two writes, so that the time of the post decides too.
    std::vector<server::Post> first, second;
    // The values repeat every 12 rows (3 clear counts, 2 best times, 4 streaks), so 140 rows hold
    // many ties. For i = 11 the clear count is 2, the best time 150, the total 300, the longest
    // streak 3 and the current one 1.
    for (int i = 0; i < 140; ++i) {
        server::Post p;
        p.day = server::today();
        p.userName = "n" + std::to_string(i);
        // 7919 shares no factor with 1000, so the 140 numbers all differ, yet they jump about: i =
        // 1 gives 919 and i = 2 gives 838. An order by userid thus cannot be mistaken for the
        // order of insertion.
        p.userid = (i * 7919) % 1000; // not in the order of i
        p.owner = "owner" + std::to_string(i);
        // 32 digits and the terminating null.
        char viewer[33];
        std::snprintf(viewer, sizeof viewer, "%032x", i); // as the game derives them: 32 hex digits
        p.viewer = viewer;
        p.nClear = i % 3;
        // An install without a clear has no best time, so it gets 0, and the total below becomes 0
        // with it.
        p.bestTime = p.nClear ? 100 + 50 * (i % 2) : 0;
        p.totalTime = p.bestTime * p.nClear;
        p.longestStreak = i % 4;
        // Integer division gives 0, 0, 1, 1 for longest streaks of 0, 1, 2, 3, so the current
        // streak does not exceed the longest.
        p.curStreak = i % 4 / 2;
        p.version = "A1.236";
        (i % 5 ? first : second).push_back(p);
    }
    std::string error;
    // The first write takes 112 rows and the second the 28 whose i is a multiple of 5, so the
    // order of storing differs from the order of i.
    ASSERT_TRUE(db_->write(first, {}, &error)) << error;
    ASSERT_TRUE(db_->write(second, {}, &error)) << error;
    std::vector<Standing> all = stored();
    ASSERT_EQ(all.size(), 140u);
    server::Ranking byRule = server::makeRanking(all);
    // Sorts in place by the rule, after which all[n] is the standing at place n + 1.
    server::rankStandings(&all);
    std::vector<Standing> top, streaks;
    // The limits 100 and 10 have to agree with the number of rows makeRanking keeps, since the
    // lists are compared whole below.
    ASSERT_TRUE(db_->topStandings(server::today(), 100, &top, &error)) << error;
    ASSERT_TRUE(db_->longestStreaks(server::today(), 10, &streaks, &error)) << error;
    // The names are unique, so equal strings mean the same rows in the same order, and a mismatch
    // prints both orders.
    auto names = [](const std::vector<Standing>& v) {
        std::string out;
        for (const Standing& s : v) out += s.userName + " ";
        return out;
    };
    EXPECT_EQ(names(top), names(byRule.rows));
    EXPECT_EQ(names(streaks), names(byRule.streaks));

    start();
    // Index 121 is place 122, beyond the 100 rows read above, so the page cannot take this
    // viewer's row from such a list and has to find the place separately.
    const Standing& far = all[121];
    std::string page = get("/games/Sudoku/form/rank.php?userid=" + std::to_string(far.userid) + "&id=" + far.viewer);
    EXPECT_NE(page.find("<tr class=\"me\"><td>122</td><td>" + far.userName + " (you)"), std::string::npos) << page;
    EXPECT_NE(page.find("140 players"), std::string::npos);
}

TEST_P(ServerTest, HostileRequestsStoreNothingAndCrashNothing) {
    start();
    Form good;
    // Pasted into a statement, this name would end the SQL string around it. The form is valid all
    // the same, and the checks at the end expect the name back as plain text.
    good.userName = "'); DROP TABLE standings; --";
    ASSERT_EQ(post(good.body()), 200);

    // Each kind of damage to a good form; 1,000 posts draw them, alone and combined.
    const std::string base = good.body();
    // One to three of these are applied in turn to one body, so each has to leave a form that is
    // refused whatever the others do to it. The patterns count on the fields being written as
    // Form::body writes them.
    std::vector<std::function<std::string(std::string, std::mt19937&)>> damage = {
        [](std::string b, std::mt19937&) { return b + "&admin=1"; },
        [](std::string b, std::mt19937&) { return b + "&userid=5"; },
        [](std::string b, std::mt19937& r) { return b + "&pad=" + std::string(4096 + r() % 2000, 'x'); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("userid=\\d+"), "userid=1000000"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("userid=\\d+"), "userid=-1"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("bestTime=\\d+"), "bestTime=3"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("curStreak=\\d+"), "curStreak=999999"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("nClear=\\d+"), "nClear=1e3"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("totalTime=\\d+"), "totalTime=99999999999"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("userName=[^&]*"), "userName=a%00b"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("userName=[^&]*"), "userName=line%0Abreak"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("userName=[^&]*"), "userName=%C0%AF"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("userName=[^&]*"), "userName=" + std::string(65, 'n')); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("userName=[^&]*"), "userName=%E2%80%AEevil"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("act=post"), "act=delete"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("&version=[^&]*"), ""); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("key=[^&]*"), "key=short"); },
        [](std::string b, std::mt19937&) { return std::regex_replace(b, std::regex("key=[^&]*"), "key=%27%20OR%201%3D1%20--%20aaaaaaaa"); },
        [](std::string b, std::mt19937&) { return b + "%zz"; },
        [](std::string b, std::mt19937&) { return b + "&"; },
    };
    // The fixed seed makes every run draw the same sequence, so a failure can be repeated. Adding
    // or removing a kind of damage changes the draws.
    std::mt19937 rng(2027);
    int answered = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string b = base;
        int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) b = damage[rng() % damage.size()](b, rng);
        int status = post(b);
        // 413 is HTTP's status for a body that is too large, which the padding of 4,096 to 6,095
        // letters can bring about; 400 covers the rest.
        EXPECT_TRUE(status == 400 || status == 413) << status << " for " << b.substr(0, 200);
        // post gives -1 when no answer came, so this counts real answers and shows that the server
        // kept serving to the end of the loop.
        answered += status > 0;
    }
    EXPECT_EQ(answered, 1000);

    // Paths out of the site's folder, in the forms a client can send them.
    for (const char* path : {"/games/Sudoku/play/../../../etc/passwd", "/games/Sudoku/play/%2e%2e/%2e%2e/etc/passwd",
                             "/games/Sudoku/play/..%2f..%2f..%2fetc%2fpasswd", "/games/Sudoku/play//etc/passwd",
                             "/games/Sudoku/play/.%2e/server.db", "/games/Sudoku/play/%00", "/etc/passwd"}) {
        int status = 0;
        std::string body = get(path, &status);
        EXPECT_EQ(status, 404) << path;
        // Looked at apart from the status, so that a 404 whose body still carried the password
        // file would be noticed.
        EXPECT_EQ(body.find("root:"), std::string::npos) << path;
    }
    int status = 0;
    get("/games/Sudoku/form/rank.json?day=2027-02-30", &status);
    // February 30 has the shape of a date but is no day, so the request is refused and not
    // answered with an empty ranking.
    EXPECT_EQ(status, 400);

    auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userName, good.userName);
    EXPECT_EQ(rows[0].nClear, 3);
    EXPECT_EQ(get("/healthz", &status), "ok\n");
    std::string metrics = get("/metrics");
    // The line break after the number makes the match exact: without it, 10 or 100 would pass for
    // 1. Both kinds of refusal, 400 and 413, have to add up to the 1,000 below.
    EXPECT_NE(metrics.find("velvane_posts_total{result=\"stored\"} 1\n"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("velvane_posts_total{result=\"refused\"} 1000\n"), std::string::npos);
}

TEST_P(ServerTest, InfoRequestsAreCountedPerPlatformVersionAndDay) {
    // Set before the server starts, so the first request already finds the text.
    ASSERT_TRUE(db_->setInfoText("Maintenance on Sunday.\n", nullptr));
    start();
    for (const char* from : {"A1.236", "A1.236", "W1.240", "bogus!", ""}) {
        int status = 0;
        EXPECT_EQ(get(std::string("/games/Sudoku/info.txt?from=") + from, &status), "Maintenance on Sunday.\n");
        EXPECT_EQ(status, 200);
    }
    // The counts go with the next transaction: a post makes one at once.
    ASSERT_EQ(post(Form().body()), 200);
    std::vector<server::InfoCount> counts;
    ASSERT_TRUE(db_->infoCounts(&counts, nullptr));
    // All five requests got the text, but just two kinds are counted: the malformed and the empty
    // sender leave no entry.
    ASSERT_EQ(counts.size(), 2u);
    // Platform and version are joined again as the request sent them, so the check does not depend
    // on where the server splits them.
    EXPECT_EQ(counts[0].platform + counts[0].version + "=" + std::to_string(counts[0].count), "A1.236=2");
    EXPECT_EQ(counts[1].platform + counts[1].version + "=" + std::to_string(counts[1].count), "W1.240=1");
    EXPECT_EQ(counts[0].day, server::today());
}

// The parameter becomes the end of the test's name, which may hold letters, digits and
// underscores; a new kind of database needs a name that fits.
INSTANTIATE_TEST_SUITE_P(Databases, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Two servers on one PostgreSQL show the same ranking: neither shows a
// ranking it keeps once the other has stored a post.
TEST(ServerInstances, TwoServersOnOneDatabaseGiveTheSameRanking) {
    std::string why;
    auto temp = makeDatabase("postgresql", &why);
    if (!temp) GTEST_SKIP() << why;
    // Each server gets a Database object of its own, as two separate processes would, so what they
    // share is the PostgreSQL database behind them.
    auto dbA = server::openDatabase(temp->url, &why);
    auto dbB = server::openDatabase(temp->url, &why);
    ASSERT_TRUE(dbA && dbB) << why;
    server::ServerOptions o;
    o.postsPerMinute = 0;
    // Declared after the databases, so both servers are stopped before the databases they refer to
    // are closed.
    RunningServer a(*dbA, o), b(*dbB, o);
    Form f;
    ASSERT_EQ(a.client().Post("/games/Sudoku/form/postStat.php", f.body(), "application/x-www-form-urlencoded")->status, 200);
    // Each server has read the ranking before the other's post; the next
    // page on either shows both posts all the same.
    ASSERT_NE(a.client().Get("/games/Sudoku/form/rank.json")->body.find("\"userid\":123456"), std::string::npos);
    // Number and secret both change, so this is a second install and not a new post of the first.
    f.userid = 42;
    f.key = "second-install-on-server-b";
    // Nothing has been posted to b yet: the player it shows came in through a.
    ASSERT_NE(b.client().Get("/games/Sudoku/form/rank.php")->body.find("1 player"), std::string::npos);
    ASSERT_EQ(b.client().Post("/games/Sudoku/form/postStat.php", f.body(), "application/x-www-form-urlencoded")->status, 200);
    std::string fromA = a.client().Get("/games/Sudoku/form/rank.json")->body;
    std::string fromB = b.client().Get("/games/Sudoku/form/rank.json")->body;
    // Compares the whole text, so order and values have to agree and not just the set of players.
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA.find("\"userid\":42"), std::string::npos) << fromA;
    EXPECT_NE(fromA.find("\"userid\":123456"), std::string::npos) << fromA;
    // Asks a for the install that posted through b, so the viewer's row is also looked up across
    // servers.
    std::string page = a.client().Get(("/games/Sudoku/form/rank.php?userid=42&id=" + board::rankViewerId(f.key)).c_str())->body;
    EXPECT_NE(page.find("2 players"), std::string::npos) << page;
    EXPECT_NE(page.find("<tr class=\"me\"><td>"), std::string::npos) << page;
}

// The real database, with a gate that can hold the next ranking read where
// it is, to see what other requests show while a read is under way.
class GatedDatabase : public server::Database {
public:
    // Keeps a reference, so the wrapped database has to outlive this object. Calls other than
    // topStandings pass straight through. A test calls holdNextRead, sends a request, calls
    // waitUntilHeld, does what it wants to observe, and calls release.
    explicit GatedDatabase(server::Database& db) : db_(db) {}
    bool write(const std::vector<server::Post>& p, const std::vector<server::InfoCount>& c, std::string* e) override {
        return db_.write(p, c, e);
    }
    bool standings(const std::string& day, std::vector<Standing>* out, std::string* e) override {
        return db_.standings(day, out, e);
    }
    bool dayVersion(const std::string& day, int64_t* version, int64_t* players, std::string* e) override {
        return db_.dayVersion(day, version, players, e);
    }
    bool topStandings(const std::string& day, int limit, std::vector<Standing>* out, std::string* e) override {
        {
            // The block ends the lock before the real read, so that calls do not queue behind each
            // other's database work. The gate stands before the read: a held call reads the rows
            // as they are once it is let go.
            std::unique_lock<std::mutex> lock(mutex_);
            // hold_ stays set until release, so further reads that arrive meanwhile wait here too,
            // not just the first.
            if (hold_) {
                held_ = true;
                changed_.notify_all();
                // Waiting gives up the mutex, without which release could not take it. The
                // condition is checked again on each wake-up, as a wait may also end without a
                // notification.
                changed_.wait(lock, [&] { return !hold_; });
            }
        }
        return db_.topStandings(day, limit, out, e);
    }
    bool longestStreaks(const std::string& day, int limit, std::vector<Standing>* out, std::string* e) override {
        return db_.longestStreaks(day, limit, out, e);
    }
    bool viewerStandings(const std::string& day, int32_t userid, const std::string& viewer, std::vector<Standing>* out,
                         std::vector<int64_t>* ahead, std::string* e) override {
        return db_.viewerStandings(day, userid, viewer, out, ahead, e);
    }
    bool infoCounts(std::vector<server::InfoCount>* out, std::string* e) override { return db_.infoCounts(out, e); }
    bool infoText(std::string* out, std::string* e) override { return db_.infoText(out, e); }
    bool setInfoText(const std::string& text, std::string* e) override { return db_.setInfoText(text, e); }

    void holdNextRead() {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = true;
        // Forgets an earlier hold; otherwise waitUntilHeld could return before the new read has
        // arrived.
        held_ = false;
    }
    // Has no time limit, so the test must make sure that a request reaches topStandings.
    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return held_; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = false;
        // Both waits share one condition variable, so all waiters are woken and check their own
        // condition.
        changed_.notify_all();
    }

private:
    server::Database& db_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // hold_ is the test's wish to stop reads, held_ the reading thread's report that it has
    // stopped. Both are read and written under mutex_.
    bool hold_ = false, held_ = false;
};

// The page the game opens right after its post shows that post, even when
// another request's read of the ranking began before the post was stored.
TEST(RankingCache, ThePageAfterAPostShowsIt) {
    std::string why;
    auto temp = makeDatabase("sqlite", &why);
    auto real = server::openDatabase(temp->url, &why);
    ASSERT_TRUE(real) << why;
    // The order of these declarations matters: the server is destroyed first, then the gate, then
    // the database it wraps.
    GatedDatabase gated(*real);
    server::ServerOptions o;
    o.postsPerMinute = 0;
    RunningServer srv(gated, o);
    auto postForm = [&](const Form& f) {
        auto r = srv.client().Post("/games/Sudoku/form/postStat.php", f.body(), "application/x-www-form-urlencoded");
        return r ? r->status : -1;
    };
    Form first;
    first.userName = "first";
    first.key = "first-install-secret-0001";
    ASSERT_EQ(postForm(first), 200);
    // Has the ranking read once with the first post in it, so the server may have a ranking to
    // keep from here on.
    ASSERT_NE(srv.client().Get("/games/Sudoku/form/rank.json")->body.find("first"), std::string::npos);

    // A second post, then someone's page whose read is held on its way.
    Form second = first;
    second.userName = "second";
    second.key = "second-install-secret-002";
    // This post makes the ranking read above out of date, so the next page has to read again. Were
    // it answered from a kept ranking, no read would reach the gate and waitUntilHeld would not
    // return.
    ASSERT_EQ(postForm(second), 200);
    gated.holdNextRead();
    std::thread anonymous([&] { srv.client().Get("/games/Sudoku/form/rank.php"); });
    // The next post may be sent only once the read is under way. Otherwise the read could begin
    // after that post, and the case under test would not arise.
    gated.waitUntilHeld();

    // The third install posts and opens its page while that read is held.
    Form third = first;
    third.userName = "third";
    third.userid = 333333;
    third.key = "third-install-secret-0003";
    // Writes do not pass the gate, so this post is expected to be stored while the read is still
    // held.
    ASSERT_EQ(postForm(third), 200);
    std::string page;
    // Atomic because this thread polls it while the viewer's thread sets it. The page itself is a
    // plain string and is read after join.
    std::atomic<bool> done{false};
    std::thread viewer([&] {
        auto r = srv.client().Get(("/games/Sudoku/form/rank.php?userid=333333&id=" + board::rankViewerId(third.key)).c_str());
        page = r ? r->body : "";
        done = true;
    });
    // The page does not come from the ranking read before the post: it waits
    // for the held read and a read after it. (Let it go after a while, or at
    // once should the page come first.)
    for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Has to come before the joins: the anonymous request is stopped at the gate, and the viewer's
    // may be waiting too, so joining first would block for good.
    gated.release();
    viewer.join();
    anonymous.join();
    EXPECT_NE(page.find("<tr class=\"me\"><td>"), std::string::npos) << page;
    EXPECT_NE(page.find("third (you)"), std::string::npos) << page;
}

class SiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run side by side out of each other's
        // folders.
        site_ = std::filesystem::temp_directory_path() / ("velvane-site-" + std::to_string(getpid()));
        std::filesystem::create_directories(site_ / "sub");
        auto write = [&](const std::string& name, const std::string& text) { std::ofstream(site_ / name) << text; };
        write("index.html", "<p>page</p>");
        write("velvane.0123abcd.wasm", "WASM");
        // The compressed copies hold words that differ from the plain file and are not real Brotli
        // or gzip data, so the body alone tells which file was sent.
        write("velvane.0123abcd.wasm.br", "BROTLI");
        write("velvane.js", "JS");
        write("velvane.js.gz", "GZIP");
        write("page.html", std::string(2000, 'p'));
        // Differs from page.html, so the comparison with its 2,000 letters would notice this copy
        // being sent in its place.
        write("page.html.br", "stale copy");
        write(".secret", "hidden");
        write("sub/index.html", "sub");
        // Lies beside the site folder and not in it, so the link made next leads out of the
        // folder.
        std::ofstream(site_.string() + "-outside.txt") << "outside";
        std::filesystem::create_symlink(site_.string() + "-outside.txt", site_ / "link.txt");
        std::string error;
        db_ = server::openSqlite((site_ / "s.db").string(), &error);
        ASSERT_TRUE(db_) << error;
        server::ServerOptions o;
        o.site = site_.string();
        // Low enough for the last test to reach with five posts; a test in this fixture that posts
        // more than three times has to expect refusals.
        o.postsPerMinute = 3;
        server_ = std::make_unique<RunningServer>(*db_, o);
    }
    void TearDown() override {
        server_.reset();
        db_.reset();
        std::filesystem::remove_all(site_);
        // Needs its own removal: remove_all deletes the link in the site folder but not the file
        // it points to.
        std::filesystem::remove(site_.string() + "-outside.txt");
    }
    std::filesystem::path site_;
    std::unique_ptr<server::Database> db_;
    std::unique_ptr<RunningServer> server_;
};

TEST_F(SiteTest, BrowserBuildFilesWithTypesCompressionCachingAndIsolation) {
    // A null field is not checked. An empty encoding is: the header must then be missing or empty,
    // since get_header_value gives an empty string for a missing one.
    struct Case {
        const char* path;
        const char* acceptEncoding;
        int status;
        const char* body;
        const char* type;
        const char* encoding;
        const char* cache;
    };
    // A compressed copy is expected when the client accepts its coding and the copy exists. The
    // wasm file has just a .br copy, so a client that takes gzip alone gets the plain file. A
    // weight of q=0 means not acceptable in HTTP, so that request gets the plain script.
    const Case cases[] = {
        {"/games/Sudoku/play/", "", 200, "<p>page</p>", "text/html; charset=utf-8", "", "no-cache"},
        {"/games/Sudoku/play/velvane.0123abcd.wasm", "gzip, deflate, br", 200, "BROTLI", "application/wasm", "br",
         "public, max-age=31536000, immutable"},
        {"/games/Sudoku/play/velvane.0123abcd.wasm", "gzip", 200, "WASM", "application/wasm", "", "public, max-age=31536000, immutable"},
        {"/games/Sudoku/play/velvane.js", "gzip, br", 200, "GZIP", "application/javascript; charset=utf-8", "gzip", "no-cache"},
        {"/games/Sudoku/play/velvane.js", "br;q=0, gzip;q=0", 200, "JS", "application/javascript; charset=utf-8", "", "no-cache"},
        // HTML the library compresses on the way: never twice.
        {"/games/Sudoku/play/page.html", "gzip", 200, nullptr, "text/html; charset=utf-8", "gzip", "no-cache"},
        {"/games/Sudoku/play/sub/", "", 200, "sub", "text/html; charset=utf-8", "", "no-cache"},
        {"/games/Sudoku/play/.secret", "", 404, nullptr, nullptr, nullptr, nullptr},
        {"/games/Sudoku/play/missing.js", "", 404, nullptr, nullptr, nullptr, nullptr},
        {"/games/Sudoku/play/link.txt", "", 404, nullptr, nullptr, nullptr, nullptr}, // a link out of the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.acceptEncoding);
        httplib::Client client = server_->client();
        // Otherwise the client would try to unpack the answer, and words such as BROTLI are not
        // valid compressed data. The page compressed on the way is unpacked by hand below.
        client.set_decompress(false);
        auto r = client.Get(c.path, {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff");
        // One policy, not two: browsers enforce every one they are sent.
        EXPECT_EQ(r->get_header_value_count("Content-Security-Policy"), 1u);
        // The checks above hold for refused paths as well; those below describe a file that was
        // sent.
        if (c.status != 200) continue;
        if (c.body) {
            EXPECT_EQ(r->body, c.body);
        }
        // The compressed bytes may vary with the compression library, so the table gives no body
        // for this case and the unpacked text is compared.
        if (!c.body && c.encoding && std::string(c.encoding) == "gzip") {
            httplib::detail::gzip_decompressor gz;
            std::string plain;
            // The text may arrive in several pieces, which are collected here; returning true asks
            // for the next one.
            ASSERT_TRUE(gz.decompress(r->body.data(), r->body.size(), [&](const char* d, size_t n) {
                plain.append(d, n);
                return true;
            }));
            EXPECT_EQ(plain, std::string(2000, 'p'));
        }
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
        if (c.encoding) {
            EXPECT_EQ(r->get_header_value("Content-Encoding"), c.encoding);
        }
        if (c.cache) {
            EXPECT_EQ(r->get_header_value("Cache-Control"), c.cache);
        }
        // Browsers isolate a page when it carries both headers, and without isolation they
        // withhold shared memory from it.
        EXPECT_EQ(r->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
        EXPECT_EQ(r->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    }
}

TEST_F(SiteTest, SiteHasHowToPlayInBothLanguagesAndLinksToPlay) {
    auto en = server_->client().Get("/games/Sudoku/", {{"Accept-Language", "en"}});
    // The region is part of the tag on purpose: ja-JP has to select Japanese just as ja does.
    auto ja = server_->client().Get("/games/Sudoku/", {{"Accept-Language", "ja-JP"}});
    ASSERT_TRUE(en && ja);
    // Goes over pointers because a result owns its response and cannot be copied into a list.
    for (auto* r : {&en, &ja}) {
        EXPECT_EQ((*r)->status, 200);
        EXPECT_NE((*r)->body.find("id=\"HowToPlay\""), std::string::npos);
        EXPECT_NE((*r)->body.find("href=\"play/\""), std::string::npos);
    }
    EXPECT_NE(en->body.find("How to play"), std::string::npos);
    EXPECT_NE(ja->body.find("遊び方"), std::string::npos);
    auto root = server_->client().Get("/");
    ASSERT_TRUE(root);
    // The client does not follow redirects unless told to, so the 301 itself is seen here.
    EXPECT_EQ(root->status, 301);
    EXPECT_EQ(root->get_header_value("Location"), "/games/Sudoku/");
}

TEST_F(SiteTest, PostsPerAddressAreLimited) {
    Form f;
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) {
        // Each post uses a new client and so a new connection, which shows that the limit does not
        // start afresh with a connection.
        auto r = server_->client().Post("/games/Sudoku/form/postStat.php", f.body(), "application/x-www-form-urlencoded");
        statuses.push_back(r ? r->status : -1);
    }
    // SetUp allows three posts a minute, so the fourth and fifth get 429, Too Many Requests. This
    // relies on all five being sent well within a minute.
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
}

} // namespace
} // namespace servertest
