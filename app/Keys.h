// The settings key set: every key the game keeps in the settings store, with
// its type and the value a reader gets when it is missing. Readers and
// writers go through these objects and never spell a key or a default:
//
//     int coins = keys::nCoin.get();          // "nCoin", default 10
//     keys::BGM.set(0);
//     int best = keys::bestSec(choice.statPostFix).get();   // "bestSec"+suffix, -1
//     std::string rec = keys::recordAt(choice.recKey).get(); // a pack's or the daily record
//
// Where two readers need different defaults for the same key, there are two
// objects with one name in the store (langJpnAtTop / langJpn, BestDQTime /
// BestDQTimeForUpdate).
//
// get()/set() use the engine's store (engine::engine().store()); the
// overloads taking a Store act on that one (tools, tests).
//
// Every read checks the stored value: a value of another type than the
// key's, or an int outside the key's range, reads as the key's default and
// is logged once per run (a damaged or hand-edited store never shows, say,
// negative coins or an out-of-table challenge index).
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Store.h"

namespace keys {

template <class T>
struct SettingTraits;
template <>
struct SettingTraits<bool> {
    static constexpr engine::Store::Type type = engine::Store::Type::Bool;
};
template <>
struct SettingTraits<int32_t> {
    static constexpr engine::Store::Type type = engine::Store::Type::Int;
};
template <>
struct SettingTraits<std::string> {
    static constexpr engine::Store::Type type = engine::Store::Type::String;
};

engine::Store& store(); // the engine's settings store

// a + delta held within [lo, hi], summed in 64 bits: a counter at its limit
// stays there instead of wrapping to a value its reader would refuse.
inline int32_t saturatingAdd(int32_t a, int64_t delta, int32_t lo = INT32_MIN, int32_t hi = INT32_MAX) {
    const int64_t sum = static_cast<int64_t>(a) + delta;
    return static_cast<int32_t>(sum < lo ? lo : sum > hi ? hi : sum);
}

// One key with its type and the default its reader gets.
template <class T>
class Setting {
public:
    Setting(std::string name, T defaultValue) : name_(std::move(name)), default_(std::move(defaultValue)) {}
    // An int key whose values lie in [lo, hi].
    Setting(std::string name, T defaultValue, int32_t lo, int32_t hi)
        : name_(std::move(name)), default_(std::move(defaultValue)), lo_(lo), hi_(hi) {}

    const std::string& name() const { return name_; }
    const T& defaultValue() const { return default_; }
    int32_t lowest() const { return lo_; }   // int keys: the range of valid values
    int32_t highest() const { return hi_; }
    static constexpr engine::Store::Type type = SettingTraits<T>::type;

    T get() const { return get(store()); }
    T get(const engine::Store& s) const;
    void set(const T& v) const { set(store(), v); }
    void set(engine::Store& s, const T& v) const;
    // Int keys: adds `delta` to the value read, held within the key's range
    // (saturatingAdd), stores the sum and returns it. Every counter counts
    // with it.
    T add(int64_t delta) const;
    // True when the key has been written at least once.
    bool isSet() const { return store().has(name_); }

private:
    // The stored value when it has the key's type (and range); else nullopt,
    // logged once.
    bool valid(const engine::Store& s) const;

    std::string name_;
    T default_;
    int32_t lo_ = INT32_MIN, hi_ = INT32_MAX;
};

using BoolSetting = Setting<bool>;
using IntSetting = Setting<int32_t>;
using StringSetting = Setting<std::string>;

template <class T>
bool Setting<T>::valid(const engine::Store& s) const {
    std::optional<engine::Store::Type> t = s.storedType(name_);
    if (!t) return false;
    if (*t != type) {
        s.logOnce(name_, "\"" + name_ + "\" holds a value of another type; reading its default");
        return false;
    }
    if constexpr (std::is_same_v<T, int32_t>) {
        int32_t v = s.getInt(name_, default_);
        if (v < lo_ || v > hi_) {
            s.logOnce(name_, "\"" + name_ + "\" holds " + std::to_string(v) + ", outside " + std::to_string(lo_) +
                                 ".." + std::to_string(hi_) + "; reading its default");
            return false;
        }
    }
    return true;
}
template <>
inline bool Setting<bool>::get(const engine::Store& s) const { return valid(s) ? s.getBool(name_, default_) : default_; }
template <>
inline int32_t Setting<int32_t>::get(const engine::Store& s) const { return valid(s) ? s.getInt(name_, default_) : default_; }
template <>
inline std::string Setting<std::string>::get(const engine::Store& s) const {
    return valid(s) ? s.getString(name_, default_) : default_;
}
template <>
inline void Setting<bool>::set(engine::Store& s, const bool& v) const { s.setBool(name_, v); }
template <>
inline void Setting<int32_t>::set(engine::Store& s, const int32_t& v) const { s.setInt(name_, v); }
template <>
inline void Setting<std::string>::set(engine::Store& s, const std::string& v) const { s.setString(name_, v); }
template <>
inline int32_t Setting<int32_t>::add(int64_t delta) const {
    const int32_t sum = saturatingAdd(get(), delta, lo_, hi_);
    set(sum);
    return sum;
}

// ----- interface settings -----
// "langJpn": 1 Japanese, 0 English, below 0 no choice yet. The top screen
// and the pack list screen read it with -1 (and then choose from the device
// language); every other screen reads it with 0.
extern const IntSetting langJpnAtTop;  // default -1: top and pack list screens
extern const IntSetting langJpn;       // default 0: everywhere else
extern const IntSetting BGM;           // 1: background music on
extern const IntSetting SoundEffect;   // 1: sound effects on
extern const IntSetting numHighlight;  // 1: highlight cells holding the selected digit
extern const IntSetting houseHighlight; // 1: highlight the selected cell's houses
extern const IntSetting numberBtn2;    // 1: a second touch on the selected number clears it
extern const BoolSetting FallNumber;   // true: falling-digit animation
extern const IntSetting Theme;         // 0 follow the system, 1 light, 2 dark (app/Theme.h)

// ----- economy -----
extern const IntSetting nCoin;         // 10; change it with addCoins()/setCoins() of app/Global.h
extern const StringSetting lastDay;    // date of the last daily login bonus

// ----- daily challenge -----
extern const StringSetting dcDate;     // date on which dcIX was drawn
extern const IntSetting dcIX;          // 0
extern const BoolSetting dcCleared;    // false

// ----- statistics and rank; suffix "RB".."RF", "RR" or a pack's -----
IntSetting nGame(const std::string& suffix);    // 0
IntSetting totalSec(const std::string& suffix); // 0
IntSetting bestSec(const std::string& suffix);  // -1 (-1 or 0: none yet)
// The last 30 solving times of the set in seconds, oldest first, comma
// separated ("95,120,88"); empty: none yet (play/History.h).
StringSetting solveTimes(const std::string& suffix);
extern const IntSetting rank;          // 25
extern const IntSetting nSolved;       // 0

// ----- pack progress; stem = English level name + pack number, e.g. "HardPack7" -----
StringSetting rec(const std::string& packStem); // empty
IntSetting lp(const std::string& packStem);     // 0: page last shown
IntSetting qix(const std::string& packStem);    // 0: question last started
// The same three by the full key a choice holds (recKey, pageKey, qixKey).
StringSetting recordAt(const std::string& recKey); // empty ("recDaily" included)
IntSetting pageAt(const std::string& pageKey);     // 0
IntSetting qixAt(const std::string& qixKey);       // 0

// ----- daily questions -----
extern const StringSetting recDaily;   // empty; its reader takes empty as ten '-'
extern const StringSetting today;      // date of the stored daily set
StringSetting todayQ(int index);       // empty: today's puzzle 0..9
IntSetting solvingTime(int index);     // 0: seconds spent on question 0..9
extern const StringSetting CurStreakDate;
extern const StringSetting YesterdayStreakDate;
extern const IntSetting CurStreakDays;
extern const IntSetting YesterdayStreakDays;
extern const IntSetting MaxStreakDays;
extern const IntSetting CountDQSolved;
extern const IntSetting TotalDQTime;
extern const IntSetting BestDQTime;          // default 0: for display and posting
extern const IntSetting BestDQTimeForUpdate; // default -1 (none): when updating the best
// The days of the last 12 weeks whose ten questions were all solved, oldest
// first, as "yyyy/MM/dd" comma separated; empty: none (play/History.h).
extern const StringSetting dqDays;

// ----- online ranking -----
extern const StringSetting UserName;   // empty; the daily screen stores kDefaultUserName when empty
extern const char* const kDefaultUserName; // "human"
extern const IntSetting userID;        // -1 until the first post draws 0..999999
extern const StringSetting RankKey;    // empty until the first post draws the install's secret (32 hex digits)

// ----- application -----
extern const IntSetting nStart;        // number of launches
extern const IntSetting NeverEval;     // 1 once the rating request was answered
extern const StringSetting saveData;   // the game in progress, or empty

// ----- progress kept per puzzle (play/Progress.h) -----
// "progress" + the puzzle's name: "progressHardPack7-12" (pack stem, "-",
// question 0..), "progressDaily-3" (today's question 3), "progressRandom"
// (the last random game), "progressRank", "progressCustom". The value is a
// record of saveData's form; empty or missing: nothing kept.
StringSetting progress(const std::string& puzzle);
StringSetting progressAt(const std::string& key);  // by the full key
// The keys of the records kept, the game played last first, one space
// between them.
extern const StringSetting progressOrder;
// The record key of the puzzle on show once it has something to continue,
// empty otherwise and when no puzzle screen is; still set at the next start
// when the game ended there (killed, a page reloaded).
extern const StringSetting puzzleOnShow;

// ----- the catalogue, for tools (the driver's `store`) and tests -----
struct KeyInfo {
    std::string name;     // the key, or the family's prefix
    engine::Store::Type type;
    std::string defaultText; // bool "true"/"false", int decimal, string as is
    bool family = false;  // name is a prefix followed by a suffix, stem or index
    int32_t lo = INT32_MIN, hi = INT32_MAX; // int keys: the valid range
};
// Every key once (the default its general reader uses: "langJpn" 0,
// "BestDQTime" 0), then the families.
const std::vector<KeyInfo>& catalogue();
// The catalogue entry that `key` belongs to (an exact key first, then the
// family whose prefix it starts with, longest prefix first); nullptr when
// the key is not the game's.
const KeyInfo* find(const std::string& key);
// The text of the default of `key` as `type` (converted as the store
// converts a stored value of the key's type); false when `key` is not the
// game's. Unknown keys and mismatched types give the type's zero value text
// ("false", "0", "") with false.
bool keyDefault(const std::string& key, engine::Store::Type type, std::string* text);
// What `key` reads as when read as `type`, as text ("true"/"false", decimal,
// the string): the stored value converted as the store converts, or the
// key's default (keyDefault) when it is missing, or when a key of the
// game's holds a value of another type or outside its range (as get() does).
std::string readText(const engine::Store& s, const std::string& key, engine::Store::Type type);

} // namespace keys
