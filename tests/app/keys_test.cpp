/*
 * Checks the typed settings keys, the catalogue that describes them and the global record g that
 * mirrors some of them. The fixture's tests work on a fresh store in memory; the GlobalRecord
 * tests use process-wide state directly, so the first of them needs a process where nothing has
 * changed g yet. Many checks write through a key object and read the store by its literal key
 * name, or the other way round, so a renamed key fails here even if the key objects still agree
 * with each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "app/AppEvents.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/PuzzleChoice.h"
#include "engine/Engine.h"
#include "engine/Store.h"

namespace {

// Each test gets an empty in-memory store as the engine's store.
class KeysTest : public ::testing::Test {
protected:
    void SetUp() override { engine::engine().setStore(std::make_unique<engine::Store>()); }
    // g lives as long as the process, so it is put back for the next test; the store is simply
    // replaced by the next SetUp().
    void TearDown() override { g = Global(); }
    engine::Store& store() { return engine::engine().store(); }
};

// Runs first in this file and, under ctest, in a process of its own.
TEST(GlobalRecord, StartsZeroFilledWithTenEmptyDailyQuestions) {
    EXPECT_FALSE(g.langJpn);
    EXPECT_FALSE(g.bannerShown);
    EXPECT_FALSE(g.dcCleared);
    EXPECT_EQ(g.nCoin, 0);
    EXPECT_EQ(g.dcIX, 0);
    // No set was chosen before the first.
    EXPECT_EQ(previousSet().difficulty, 0);
    EXPECT_TRUE(previousSet().statPostFix.empty());
    EXPECT_EQ(previousSet().qix, 0);
    EXPECT_EQ(g.helpIndex, 0);
    ASSERT_EQ(g_dailyQuestions.size(), 10u);
    for (const auto& q : g_dailyQuestions) EXPECT_TRUE(q.empty());
    // The number itself is checked, so renumbering the modes fails here.
    EXPECT_EQ(static_cast<int32_t>(GameMode::Rank), 3);
    EXPECT_STREQ(kHomeBanner, "home");
    EXPECT_STREQ(kInteAd, "gameover");
    EXPECT_STREQ(kRewardedAd, "rewarded");
}

TEST(GlobalRecord, SeededRandomRepeatsAndUnseededDiffers) {
    seedRandomForTests(42);
    // A braced list is evaluated from left to right, so the draws from g_rd and g_mt come in the
    // same order each time.
    std::vector<uint64_t> a{g_rd(), g_mt(), g_mt()};
    seedRandomForTests(42);
    std::vector<uint64_t> b{g_rd(), g_mt(), g_mt()};
    EXPECT_EQ(a, b);
    seedRandomForTests(43);
    std::vector<uint64_t> c{g_rd(), g_mt(), g_mt()};
    // One differing draw among the three is enough to pass.
    EXPECT_NE(a, c);
    EXPECT_TRUE(g_rd.deterministic());
}

TEST_F(KeysTest, FirstRunDefaults) {
    // Every integer setting of the interface reads as on, numberBtn2 included.
    for (const keys::IntSetting* s : {&keys::BGM, &keys::SoundEffect, &keys::numHighlight, &keys::houseHighlight,
                                      &keys::numberBtn2})
        EXPECT_EQ(s->get(), 1) << s->name();
    EXPECT_TRUE(keys::FallNumber.get());
    EXPECT_EQ(keys::nCoin.get(), 10);
    // Two key objects read the stored langJpn with different defaults: while nothing is stored
    // this one gives -1 and keys::langJpn gives 0, so "not chosen yet" can be told from a stored
    // 0.
    EXPECT_EQ(keys::langJpnAtTop.get(), -1);
    EXPECT_EQ(keys::langJpn.get(), 0);
    EXPECT_EQ(keys::BestDQTime.get(), 0);
    // The same arrangement for the best time: -1 here means none is stored, where BestDQTime
    // answers 0.
    EXPECT_EQ(keys::BestDQTimeForUpdate.get(), -1);
    EXPECT_EQ(keys::bestSec("RB").get(), -1);
    EXPECT_EQ(keys::nGame("RB").get(), 0);
    EXPECT_EQ(keys::rank.get(), 25);
    EXPECT_EQ(keys::userID.get(), -1);
    EXPECT_EQ(keys::UserName.get(), "");
    EXPECT_EQ(keys::recDaily.get(), "");
    EXPECT_FALSE(keys::dcCleared.get());
    EXPECT_TRUE(store().all().empty()) << "reading must not write";
}

TEST_F(KeysTest, FirstChangeTurnsASettingOffAndBothReadersSeeIt) {
    keys::numberBtn2.set(0);
    EXPECT_EQ(keys::numberBtn2.get(), 0);
    // The fallback of 1 differs from the value expected, so a 0 can only come from the store.
    EXPECT_EQ(store().getInt("numberBtn2", 1), 0);
    keys::langJpn.set(1);
    EXPECT_EQ(keys::langJpnAtTop.get(), 1);
    keys::BestDQTimeForUpdate.set(300);
    EXPECT_EQ(keys::BestDQTime.get(), 300);
}

TEST_F(KeysTest, FamiliesBuildTheirKeys) {
    EXPECT_EQ(keys::nGame("RB").name(), "nGameRB");
    EXPECT_EQ(keys::totalSec("RR").name(), "totalSecRR");
    EXPECT_EQ(keys::bestSec("HardPack7").name(), "bestSecHardPack7");
    EXPECT_EQ(keys::rec("HardPack7").name(), "recHardPack7");
    EXPECT_EQ(keys::lp("HardPack7").name(), "lpHardPack7");
    EXPECT_EQ(keys::qix("HardPack7").name(), "qixHardPack7");
    EXPECT_EQ(keys::todayQ(0).name(), "todayQ0");
    EXPECT_EQ(keys::solvingTime(9).name(), "solvingTime9");
    // A key kept in g reaches the same value as the family member.
    keys::rec("EasyPack2").set("0=-");
    // recordAt() takes the complete key, "recEasyPack2", where rec() takes only the part after the
    // prefix.
    EXPECT_EQ(keys::recordAt("recEasyPack2").get(), "0=-");
    keys::solvingTime(3).set(77);
    EXPECT_EQ(store().getInt("solvingTime3", 0), 77);
}

TEST_F(KeysTest, CatalogueHasEveryKeyOnceAndAnswersDefaults) {
    std::set<std::string> names;
    for (const keys::KeyInfo& k : keys::catalogue()) EXPECT_TRUE(names.insert(k.name).second) << k.name;
    // An exact count: adding or removing a key means changing this number. A family counts once,
    // however many members it has.
    EXPECT_EQ(names.size(), 44u); // 34 keys and 10 families

    using T = engine::Store::Type;
    struct Case {
        const char* key;
        T type;
        const char* want;
        bool known;
    } cases[] = {
        {"langJpn", T::Int, "0", true},
        {"nCoin", T::Int, "10", true},
        {"FallNumber", T::Bool, "true", true},
        {"lastDay", T::String, "", true},
        {"bestSecRB", T::Int, "-1", true},
        {"bestSecHardPack7", T::Int, "-1", true},
        {"recDaily", T::String, "", true},
        {"recHardPack7", T::String, "", true},
        {"todayQ4", T::String, "", true},
        {"progressHardPack7-12", T::String, "", true},
        {"progressOrder", T::String, "", true},
        {"puzzleOnShow", T::String, "", true},
        {"today", T::String, "", true},
        {"rank", T::Int, "25", true},
        {"BestDQTime", T::Int, "0", true},
        {"nCoin", T::String, "10", true},
        {"nCoin", T::Bool, "true", true},
        {"FallNumber", T::Int, "1", true},
        {"dcCleared", T::Int, "0", true},
        {"nGame", T::Int, "0", false}, // a family's bare prefix is no key
        {"somethingElse", T::Int, "0", false},
        {"somethingElse", T::Bool, "false", false},
    };
    // The type asked for may differ from the key's own, and the default is then converted: the 10
    // of nCoin reads as "true" for Bool, and the true of FallNumber as "1" for Int.
    for (const Case& k : cases) {
        // Starting from a text no case expects shows that keyDefault() fills it in for unknown
        // keys too, where it returns false and gives the plain default of the type.
        std::string text = "unset";
        EXPECT_EQ(keys::keyDefault(k.key, k.type, &text), k.known) << k.key;
        EXPECT_EQ(text, k.want) << k.key;
    }
}

// A stored value of another type, or out of its key's range, reads as the
// key's default, through the key objects and the tools' readText alike; it
// is logged once.
TEST_F(KeysTest, ValuesOfAnotherTypeOrOutOfRangeReadAsTheDefault) {
    std::vector<std::string> lines;
    store().setLog([&](const std::string& l) { lines.push_back(l); });
    using T = engine::Store::Type;
    // write goes straight to the store, past the key objects, to plant values they would not
    // accept when reading; read then goes through the key object.
    struct Case {
        std::function<void()> write;
        std::function<std::string()> read;
        std::string key;
        T type;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[&] { store().setString("nCoin", "12"); }, [] { return std::to_string(keys::nCoin.get()); }, "nCoin", T::Int, "10"},
        {[&] { store().setInt("nCoin", -5); }, [] { return std::to_string(keys::nCoin.get()); }, "nCoin", T::Int, "10"},
        {[&] { store().setInt("rank", 26); }, [] { return std::to_string(keys::rank.get()); }, "rank", T::Int, "25"},
        {[&] { store().setInt("userID", 1000000); }, [] { return std::to_string(keys::userID.get()); }, "userID", T::Int, "-1"},
        {[&] { store().setInt("bestSecRB", -2); }, [] { return std::to_string(keys::bestSec("RB").get()); }, "bestSecRB", T::Int, "-1"},
        {[&] { store().setInt("BGM", 2); }, [] { return std::to_string(keys::BGM.get()); }, "BGM", T::Int, "1"},
        {[&] { store().setInt("FallNumber", 0); }, [] { return keys::FallNumber.get() ? "true" : "false"; }, "FallNumber", T::Bool, "true"},
        {[&] { store().setInt("lastDay", 3); }, [] { return keys::lastDay.get(); }, "lastDay", T::String, ""},
        // In range and of the key's type: read as stored.
        {[&] { store().setInt("nCoin", 2147483647); }, [] { return std::to_string(keys::nCoin.get()); }, "nCoin", T::Int, "2147483647"},
        {[&] { store().setInt("bestSecRB", -1); }, [] { return std::to_string(keys::bestSec("RB").get()); }, "bestSecRB", T::Int, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.expected);
        // A new store for each case, so that no value is left from the case before. The new store
        // has no log of ours, which is why it is set again on the next line.
        SetUp();
        store().setLog([&](const std::string& l) { lines.push_back(l); });
        lines.clear();
        c.write();
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(keys::readText(store(), c.key, c.type), c.expected);
        // The third read of the same value, after one by the key object and one by readText(); the
        // log count below must not grow with it.
        EXPECT_EQ(c.read(), c.expected);
        // A case is bad when the stored text is not what was read: 26 stored for rank reads as 25
        // and must log one line, while 2147483647 for nCoin reads as stored and must log none.
        bool bad = c.expected != store().getString(c.key, "");
        EXPECT_EQ(lines.size(), bad ? 1u : 0u); // once, however often it is read
    }
}

TEST_F(KeysTest, MirrorsChangeGAndTheStoreTogether) {
    // Every change of coins is published with the balance stored; loading is not a change.
    std::vector<int32_t> heard;
    // The subscription lasts as long as this variable, so it has to be kept to the end of the
    // test.
    app::Subscription coins = app::coinsChanged().subscribe([&heard](int32_t n) {
        // Runs inside the publication, so it proves that the new balance is stored before the
        // subscribers hear of it.
        EXPECT_EQ(engine::engine().store().getInt("nCoin", 0), n);
        heard.push_back(n);
    });
    // Takes the default of 10 into g and publishes nothing: the list checked at the end starts
    // with 7.
    loadCoins();
    EXPECT_EQ(g.nCoin, 10);
    addCoins(-3);
    EXPECT_EQ(g.nCoin, 7);
    EXPECT_EQ(keys::nCoin.get(), 7);
    setCoins(40);
    addCoins(2);
    EXPECT_EQ(store().getInt("nCoin", 0), 42);
    // Near the 32-bit limit the balance stays at the limit instead of wrapping.
    setCoins(INT32_MAX - 1);
    addCoins(2);
    EXPECT_EQ(g.nCoin, INT32_MAX);
    // Already at the limit, the balance does not move, yet the call is still published; that is
    // why INT32_MAX stands twice in the list below.
    addCoins(5);
    EXPECT_EQ(store().getInt("nCoin", 0), INT32_MAX);
    setCoins(INT32_MIN + 1);
    // The lower limit holds in the same way: INT32_MIN + 1 less 10 stops at INT32_MIN.
    addCoins(-10);
    EXPECT_EQ(g.nCoin, INT32_MIN);
    setCoins(42);
    // One entry for each setCoins() and addCoins() call, nine in all, carrying the balance after
    // the call and not the amount added.
    EXPECT_EQ(heard, (std::vector<int32_t>{7, 40, 42, INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MIN + 1, INT32_MIN, 42}));
    setLangJpn(true);
    EXPECT_TRUE(g.langJpn);
    // The fallback of -1 is neither 0 nor 1, so a missing value could not pass for a stored one.
    EXPECT_EQ(store().getInt("langJpn", -1), 1);
    setDcIX(48);
    setDcCleared(true);
    EXPECT_EQ(g.dcIX, 48);
    EXPECT_TRUE(g.dcCleared);
    EXPECT_EQ(keys::dcIX.get(), 48);
    EXPECT_TRUE(keys::dcCleared.get());
}

} // namespace
