#include "app/Global.h"

#include "app/AppEvents.h"
#include "app/Keys.h"

#include <cstdint>

// Defined in this order on purpose: g_mt is seeded from g_rd while the
// program loads, and both live in this file, so g_rd is ready first.
Global g;
RandomDevice g_rd;
std::mt19937 g_mt{g_rd()};
std::vector<std::string> g_dailyQuestions(10);

RandomDevice::result_type RandomDevice::operator()() {
    if (seeded_) return static_cast<result_type>(fixed_());
    // Opened per draw: the game draws from it twice in a run (the seed of
    // g_mt and the ranking's user number), so keeping a file open buys nothing.
    std::random_device dev("/dev/urandom");
    return static_cast<result_type>(dev());
}

void RandomDevice::seed(uint32_t s) {
    seeded_ = true;
    fixed_.seed(s);
}

void seedRandomForTests(uint32_t seed) {
    g_rd.seed(seed);
    g_mt.seed(g_rd());
}

void setCoins(int32_t value) {
    g.nCoin = value;
    keys::nCoin.set(g.nCoin);
    app::coinsChanged().publish(g.nCoin);
}

void addCoins(int32_t delta) {
    // A balance near the limit stays at the limit instead of wrapping to a negative one.
    setCoins(keys::saturatingAdd(g.nCoin, delta));
}

void loadCoins() { g.nCoin = keys::nCoin.get(); }

void setLangJpn(bool jpn) {
    g.langJpn = jpn;
    keys::langJpn.set(static_cast<int32_t>(jpn));  // 1 Japanese, 0 English
}

void setDcIX(int32_t ix) {
    g.dcIX = ix;
    keys::dcIX.set(g.dcIX);
}

void setDcCleared(bool cleared) {
    g.dcCleared = cleared;
    keys::dcCleared.set(g.dcCleared);
}
