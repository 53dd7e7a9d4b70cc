// The statistics form's checks and the identity digests, without a server.
#include <gtest/gtest.h>

#include "board/Sha256.h"
#include "server/Form.h"
#include "server/Pages.h"

namespace {

// A good post on 2027-01-03, the day the bounds below are computed for:
// 3,930 days since 2016-04-01, that day counted.
const char kDay[] = "2027-01-03";
// The values agree with one another, so a case can change one field and test one rule: the current
// streak 3 is within the longest 5, and 7 days at the best time 900 make 6300, within the total of
// 7000.
const std::string kGood =
    "act=post&userName=Ann%20%E3%81%82&userid=123456&curStreak=3&longestStreak=5&nClear=7"
    "&totalTime=7000&bestTime=900&version=A1.236";

// Returns kGood with one field's value replaced, up to the next '&' or, for the last field, the
// end of the body. The value goes in as it stands, so it must already be percent-encoded. The
// field must exist in kGood: otherwise `at` is npos and replace() throws std::out_of_range.
std::string with(const std::string& field, const std::string& value) {
    std::string body = kGood;
    size_t at = body.find(field + "=");
    size_t end = body.find('&', at);
    return body.replace(at, (end == std::string::npos ? body.size() : end) - at, field + "=" + value);
}

TEST(Form, GoodPostReadsEveryField) {
    server::Post p;
    // An empty result means the post was accepted; otherwise the string is the reason for refusal.
    ASSERT_EQ(server::readPost(kGood + "&key=0123456789abcdef0123", kDay, &p), "");
    EXPECT_EQ(p.userName, "Ann あ");
    EXPECT_EQ(p.userid, 123456);
    EXPECT_EQ(p.curStreak, 3);
    EXPECT_EQ(p.longestStreak, 5);
    EXPECT_EQ(p.nClear, 7);
    EXPECT_EQ(p.totalTime, 7000);
    EXPECT_EQ(p.bestTime, 900);
    EXPECT_EQ(p.version, "A1.236");
    EXPECT_EQ(p.owner, board::rankOwnerDigest("0123456789abcdef0123"));
    EXPECT_EQ(p.viewer, board::rankViewerId("0123456789abcdef0123"));
    // A game without a secret posts as before and has no identity.
    ASSERT_EQ(server::readPost(kGood, kDay, &p), "");
    // The same Post is filled a second time, so this also shows that readPost clears the owner
    // left by the first call.
    EXPECT_EQ(p.owner, "");
}

TEST(Form, BoundsAcceptTheEdgeAndRefuseOnePast) {
    struct Case {
        std::string body;
        bool ok;
    };
    // Most limits come as a pair, the last value accepted and the first refused. The later bodies
    // break the form itself: an unknown field, a repeated one, an empty one after a trailing '&',
    // an escape cut off after one digit. In the "act=get" case substr(8) drops the eight
    // characters of "act=post".
    const Case cases[] = {
        {with("userid", "0"), true},
        {with("userid", "999999"), true},
        {with("userid", "1000000"), false},
        {with("userid", "0123"), false},
        {with("userid", "+5"), false},
        {with("curStreak", "5"), true},
        {with("curStreak", "6"), false}, // beyond the longest streak
        {with("longestStreak", "3930") + "", true},
        {with("longestStreak", "3931"), false},
        {with("bestTime", "90"), true},
        {with("bestTime", "89"), false},
        {with("bestTime", "0"), false}, // days cleared need a time
        {with("totalTime", "6300"), true}, // seven days at the best time
        {with("totalTime", "6299"), false},
        {with("totalTime", "6048001"), false},
        {"act=post&userName=human&userid=5&curStreak=0&longestStreak=0&nClear=0&totalTime=0&bestTime=0&version=A1.236", true},
        {"act=post&userName=human&userid=5&curStreak=0&longestStreak=0&nClear=0&totalTime=5&bestTime=0&version=A1.236", false},
        {with("nClear", "3931"), false},
        {with("version", "A1.236.7"), true},
        {with("version", "1.236"), false},
        {with("userName", ""), true}, // posts as "human"
        {with("userName", std::string(64, 'a')), true},
        {with("userName", std::string(65, 'a')), false},
        {with("userName", std::string(64 / 2, 'a') + std::string(32 * 1, 'b')), true},
        {with("userName", "%E3%81%82%E3%81%82"), true},
        {with("userName", "a%7Fb"), false},      // DEL
        {with("userName", "a%C2%85b"), false},   // C1 next line
        {with("userName", "%C0%AF"), false},     // overlong '/'
        {with("userName", "%ED%A0%80"), false},  // a surrogate
        {with("userName", "%E3%81"), false},     // cut short
        {with("userName", "%E2%80%AE"), false},  // right-to-left override
        {kGood + "&key=" + std::string(15, 'k'), false},
        {kGood + "&key=" + std::string(129, 'k'), false},
        {kGood + "&key=" + std::string(16, 'k') + "%20", false},
        {kGood + "&extra=1", false},
        {kGood + "&userid=1", false},
        {kGood + "&", false},
        {kGood + "%4", false},
        {"userName=x", false},
        {"act=get" + kGood.substr(8), false},
        {kGood + "&pad=" + std::string(4096, 'x'), false},
    };
    for (const Case& c : cases) {
        server::Post p;
        std::string why = server::readPost(c.body, kDay, &p);
        // Only acceptance is compared, so reasons can be reworded freely. The body is cut to 160
        // characters in the message because the padded case runs past 4096.
        EXPECT_EQ(why.empty(), c.ok) << c.body.substr(0, 160) << " -> " << why;
    }
    // The 64-character limit counts characters, not bytes.
    std::string kana;
    // Each turn adds one character of three bytes, so the accepted name is 192 bytes long and the
    // single "a" after it is the 65th character.
    for (int i = 0; i < 64; ++i) kana += "\xE3\x81\x82";
    EXPECT_TRUE(server::validName(kana));
    EXPECT_FALSE(server::validName(kana + "a"));
}

TEST(Form, DaysCountFromTheCalendar) {
    int64_t a = 0, b = 0;
    ASSERT_TRUE(server::dayNumber("2016-04-01", &a));
    ASSERT_TRUE(server::dayNumber("2027-01-03", &b));
    // Both end days count, hence the + 1: the day numbers themselves are 3929 apart.
    EXPECT_EQ(b - a + 1, 3930);
    EXPECT_EQ(server::dayText(b), "2027-01-03");
    EXPECT_TRUE(server::dayNumber("2024-02-29", &a));
    // The text must be a real date in exact YYYY-MM-DD form: 2023 has no 29 February, and missing
    // zeros, missing dashes or a trailing character are refused too.
    for (const char* bad : {"2023-02-29", "2027-13-01", "2027-1-3", "20270103", "2027-01-3x", ""})
        EXPECT_FALSE(server::dayNumber(bad, &a)) << bad;
}

TEST(Digest, Sha256KnownAnswers) {
    EXPECT_EQ(board::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(board::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the block, so the padding takes a second one.
    EXPECT_EQ(board::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes fill exactly 15625 blocks of 64, so this covers many rounds of carried state
    // and padding that takes a whole block of its own.
    EXPECT_EQ(board::sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(board::rankViewerId("secret").size(), 32u);
    // The two identities must differ in more than length: if the viewer id were just the start of
    // the owner digest, knowing one would give away part of the other.
    EXPECT_NE(board::rankOwnerDigest("secret").substr(0, 32), board::rankViewerId("secret"));
}

TEST(Pages, RankingOrder) {
    auto st = [](const char* name, int nClear, int best, int longest) {
        server::Standing s;
        s.userName = name;
        s.nClear = nClear;
        s.bestTime = best;
        s.longestStreak = longest;
        return s;
    };
    // Each entry tests one rule. More days cleared come first, so "fewer" loses to "slow" despite
    // its better time. On equal days the shorter best time wins, so "fast" passes "slow" despite
    // the shorter streak. On equal times the longer streak wins, which puts "tieLong" first. The
    // best time of 0 in "none" must not count as the fastest.
    std::vector<server::Standing> v = {st("none", 0, 0, 9), st("fewer", 2, 100, 1), st("slow", 5, 900, 9),
                                       st("fast", 5, 400, 1), st("tieLong", 5, 400, 3)};
    server::rankStandings(&v);
    std::string order;
    for (auto& s : v) order += s.userName + " ";
    EXPECT_EQ(order, "tieLong fast slow fewer none ");
    EXPECT_EQ(server::minSec(905), "15:05");
    // Minutes do not roll over into hours: 3725 seconds are 62 minutes and 5 seconds.
    EXPECT_EQ(server::minSec(3725), "62:05");
    EXPECT_EQ(server::jsonString("a\"<\\\x01"), "\"a\\\"\\u003c\\\\\\u0001\"");
}

} // namespace
