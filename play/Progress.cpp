#include "play/Progress.h"

#include "app/Keys.h"
#include "app/TextUtil.h"
#include "play/BoardState.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/Packs.h"
#include "puzzles/RandomPuzzle.h"

namespace play {

namespace {

const char kRecPrefix[] = "rec";

// A key of the family keys::progress (a damaged order or puzzleOnShow may
// name any key: only these are ever dropped).
bool isProgressKey(const std::string& key) {
    static const std::string prefix = keys::progress("").name();
    return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
           key != keys::progressOrder.name();
}

// The keys of the order, in order.
std::vector<std::string> orderKeys() {
    std::vector<std::string> out;
    const std::string order = keys::progressOrder.get();
    std::size_t p = 0;
    while (p < order.size()) {
        std::size_t end = order.find(' ', p);
        if (end == std::string::npos) end = order.size();
        if (end > p) out.push_back(order.substr(p, end - p));
        p = end + 1;
    }
    return out;
}

void storeOrder(const std::vector<std::string>& list) {
    std::string order;
    for (const std::string& k : list) {
        if (!order.empty()) order += ' ';
        order += k;
    }
    if (order != keys::progressOrder.get()) keys::progressOrder.set(order);
}

// The pack whose record key is `recKey`, -1 when none.
int packWithRecordKey(const std::string& recKey) {
    for (int k = 0; k < kNumPacks; ++k)
        if (keys::rec(packStem(k)).name() == recKey) return k;
    return -1;
}

// Whether a kept record fits its puzzle, or cannot be told yet: its pack's
// list is not in (the browser build fetches the bank after the first frame).
enum class Fit { Yes, No, NotYet };

// Whether the saved game is still a game of its puzzle; the pack's index
// for pack games.
Fit fits(const SavedGame& s, int* packIndex) {
    switch (static_cast<GameMode>(s.mode)) {
        case GameMode::Pack: {
            int k = packWithRecordKey(s.recKey);
            if (k < 0) return Fit::No;
            *packIndex = k;
            if (!packLoaded(k)) return Fit::NotYet;
            const char* const* list = g_packItems[k].list;
            if (s.qix >= numQuestions(list) || !sameGivens(s, list[s.qix])) return Fit::No;
            return Fit::Yes;
        }
        case GameMode::Daily: {
            // Only today's set: yesterday's questions are gone with their day.
            if (s.qix >= kNumDailyQuestions || keys::today.get() != todayStr("/")) return Fit::No;
            return sameGivens(s, keys::todayQ(s.qix).get()) ? Fit::Yes : Fit::No;
        }
        case GameMode::Random:
        case GameMode::Rank:
        case GameMode::Custom: return Fit::Yes;
    }
    return Fit::No;
}

// The kept record of `key` read and checked (nothing dropped here). NotYet
// names the pack to wait for in *waitPack.
Fit readKept(const std::string& key, const std::string& record, KeptGame* out, int* waitPack) {
    KeptGame k;
    if (record.empty() || !parseSaveRecord(record, &k.game)) return Fit::No;
    if (progressKeyFor(static_cast<GameMode>(k.game.mode), k.game.recKey, k.game.qix) != key) return Fit::No;
    if (savedBoardSolved(k.game)) return Fit::No;
    Fit f = fits(k.game, &k.packIndex);
    if (f == Fit::NotYet && waitPack) *waitPack = k.packIndex;
    if (f != Fit::Yes) return f;
    k.key = key;
    *out = std::move(k);
    return Fit::Yes;
}

}  // namespace

std::string progressKeyFor(GameMode mode, const std::string& recKey, int qix) {
    switch (mode) {
        case GameMode::Pack: {
            std::string stem = recKey.compare(0, sizeof kRecPrefix - 1, kRecPrefix) == 0
                                   ? recKey.substr(sizeof kRecPrefix - 1)
                                   : recKey;
            return keys::progress(stem + "-" + std::to_string(qix)).name();
        }
        case GameMode::Daily: return keys::progress("Daily-" + std::to_string(qix)).name();
        case GameMode::Random: return keys::progress("Random").name();
        case GameMode::Rank: return keys::progress("Rank").name();
        case GameMode::Custom: return keys::progress("Custom").name();
    }
    return keys::progress("Random").name();
}

std::string progressKeyOf(const PuzzleChoice& choice) { return progressKeyFor(choice.mode, choice.recKey, choice.qix); }

void noteProgress(const std::string& key) {
    std::vector<std::string> list = orderKeys();
    if (!list.empty() && list.front() == key) return;
    std::vector<std::string> out{key};
    for (std::string& k : list)
        if (k != key) out.push_back(std::move(k));
    storeOrder(out);
}

void dropProgress(const std::string& key) {
    if (isProgressKey(key)) keys::store().remove(key);
    std::vector<std::string> list = orderKeys(), out;
    for (std::string& k : list)
        if (k != key) out.push_back(std::move(k));
    storeOrder(out);
}

void dropDailyProgress() {
    for (int i = 0; i < kNumDailyQuestions; ++i) dropProgress(progressKeyFor(GameMode::Daily, "", i));
}

bool savedBoardSolved(const SavedGame& s) {
    BoardState probe;
    probe.initBoard(s.cell0.data());
    probe.cell = s.cell;
    return probe.isFull() && probe.isSolved();
}

bool sameGivens(const SavedGame& s, const std::string& puzzle) {
    if (puzzle.size() != 81) return false;
    unsigned char q[81];
    questionBytes(puzzle, q);
    for (int i = 0; i < 81; ++i)
        if (s.cell0[i] != q[i]) return false;
    return true;
}

bool keptGame(const std::string& key, KeptGame* out, int* waitPack) {
    if (waitPack) *waitPack = -1;
    int wait = -1;
    Fit f = keys::store().has(key) ? readKept(key, keys::progressAt(key).get(), out, &wait) : Fit::No;
    if (f == Fit::Yes) return true;
    if (f == Fit::NotYet) {
        if (waitPack) *waitPack = wait;
        return false;
    }
    dropProgress(key);
    return false;
}

bool lastKeptGame(KeptGame* out, int* waitPack) {
    if (waitPack) *waitPack = -1;
    // A game in progress from before the records per puzzle: kept as the last.
    SavedGame current;
    if (parseSaveRecord(keys::saveData.get(), &current)) {
        std::string key = progressKeyFor(static_cast<GameMode>(current.mode), current.recKey, current.qix);
        if (!keys::store().has(key)) {
            KeptGame k;
            int wait = -1;
            Fit f = readKept(key, keys::saveData.get(), &k, &wait);
            if (f == Fit::NotYet) {
                if (waitPack) *waitPack = wait;
                return false;
            }
            if (f == Fit::Yes) {
                keys::progressAt(key).set(keys::saveData.get());
                noteProgress(key);
            }
        }
    }
    // The first that fits; one that cannot be told yet stops the search, as
    // an older game must not stand in for it.
    for (const std::string& key : orderKeys()) {
        int wait = -1;
        if (keptGame(key, out, &wait)) return true;
        if (wait >= 0) {
            if (waitPack) *waitPack = wait;
            return false;
        }
    }
    return false;
}

}  // namespace play
