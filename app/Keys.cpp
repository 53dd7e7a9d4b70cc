/*
 * Defines the game's settings, each with its key, its default and, for most integers, its allowed
 * range, and builds from them a catalogue that describes the keys as text. find looks a key up
 * there by exact name or family prefix, keyDefault converts the default found to the type asked
 * for, and readText combines both with the store to give the value as text. Catalogue entries are
 * taken from the setting objects, so a changed default or range reaches all three lookups.
 */
#include "app/Keys.h"

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdlib>

#include "engine/Engine.h"

namespace keys {

engine::Store& store() { return engine::engine().store(); }

// Shares its key with langJpn below but defaults to -1, which tells a language not yet chosen from
// a stored 0 (English).
const IntSetting langJpnAtTop{"langJpn", -1};
const IntSetting langJpn{"langJpn", 0};
const IntSetting BGM{"BGM", 1, 0, 1};
const IntSetting SoundEffect{"SoundEffect", 1, 0, 1};
const IntSetting numHighlight{"numHighlight", 1, 0, 1};
const IntSetting houseHighlight{"houseHighlight", 1, 0, 1};
const IntSetting numberBtn2{"numberBtn2", 1, 0, 1};
const BoolSetting FallNumber{"FallNumber", true};
const IntSetting Theme{"Theme", 0, 0, 2};

const IntSetting nCoin{"nCoin", 10, 0, INT32_MAX};
const StringSetting lastDay{"lastDay", ""};

const StringSetting dcDate{"dcDate", ""};
const IntSetting dcIX{"dcIX", 0}; // its reader draws again when outside the table
const BoolSetting dcCleared{"dcCleared", false};

IntSetting nGame(const std::string& suffix) { return {"nGame" + suffix, 0, 0, INT32_MAX}; }
StringSetting solveTimes(const std::string& suffix) { return {"solveTimes" + suffix, ""}; }
IntSetting totalSec(const std::string& suffix) { return {"totalSec" + suffix, 0, 0, INT32_MAX}; }
// The default -1 lies outside real times, so "no best time yet" differs from 0 seconds.
IntSetting bestSec(const std::string& suffix) { return {"bestSec" + suffix, -1, -1, INT32_MAX}; }
const IntSetting rank{"rank", 25, 0, 25};
const IntSetting nSolved{"nSolved", 0, 0, INT32_MAX};

// rec, lp and qix put the prefix before a pack stem; recordAt, pageAt and qixAt take the finished
// key. rec("A") and recordAt("recA") therefore name the same entry, with the same default.
StringSetting rec(const std::string& packStem) { return recordAt("rec" + packStem); }
IntSetting lp(const std::string& packStem) { return pageAt("lp" + packStem); }
IntSetting qix(const std::string& packStem) { return qixAt("qix" + packStem); }
StringSetting recordAt(const std::string& recKey) { return {recKey, ""}; }
IntSetting pageAt(const std::string& pageKey) { return {pageKey, 0, 0, INT32_MAX}; }
IntSetting qixAt(const std::string& qixKey) { return {qixKey, 0, 0, INT32_MAX}; }

const StringSetting recDaily{"recDaily", ""};
const StringSetting today{"today", ""};
StringSetting todayQ(int index) { return {"todayQ" + std::to_string(index), ""}; }
IntSetting solvingTime(int index) { return {"solvingTime" + std::to_string(index), 0, 0, INT32_MAX}; }
const StringSetting CurStreakDate{"CurStreakDate", ""};
const StringSetting YesterdayStreakDate{"YesterdayStreakDate", ""};
const IntSetting CurStreakDays{"CurStreakDays", 0, 0, INT32_MAX};
const IntSetting YesterdayStreakDays{"YesterdayStreakDays", 0, 0, INT32_MAX};
const IntSetting MaxStreakDays{"MaxStreakDays", 0, 0, INT32_MAX};
const IntSetting CountDQSolved{"CountDQSolved", 0, 0, INT32_MAX};
const IntSetting TotalDQTime{"TotalDQTime", 0, 0, INT32_MAX};
const IntSetting BestDQTime{"BestDQTime", 0, -1, INT32_MAX};
// Same key as BestDQTime, but a missing value reads as -1 instead of 0, so it cannot be taken for
// a time. The catalogue lists only BestDQTime, whose default is the one find reports.
const IntSetting BestDQTimeForUpdate{"BestDQTime", -1, -1, INT32_MAX};
const StringSetting dqDays{"dqDays", ""};

const StringSetting UserName{"UserName", ""};
const char* const kDefaultUserName = "human";
const IntSetting userID{"userID", -1, -1, 999999};
const StringSetting RankKey{"RankKey", ""};

const IntSetting nStart{"nStart", 0, 0, INT32_MAX};
const IntSetting NeverEval{"NeverEval", 0, 0, 1};
const StringSetting saveData{"saveData", ""};

StringSetting progress(const std::string& puzzle) { return progressAt("progress" + puzzle); }
StringSetting progressAt(const std::string& key) { return {key, ""}; }
const StringSetting progressOrder{"progressOrder", ""};
const StringSetting puzzleOnShow{"puzzleOnShow", ""};

namespace {

KeyInfo info(const IntSetting& s) {
    return {s.name(), s.type, std::to_string(s.defaultValue()), false, s.lowest(), s.highest()};
}
// Bool and string entries give no range; readText checks lo and hi for integers only.
KeyInfo info(const BoolSetting& s) { return {s.name(), s.type, s.defaultValue() ? "true" : "false", false}; }
KeyInfo info(const StringSetting& s) { return {s.name(), s.type, s.defaultValue(), false}; }
// A family entry from one of its members: the prefix is the member's name
// without the suffix it was made with.
template <class S>
KeyInfo familyInfo(const S& member, const std::string& suffix) {
    // Only the length of `suffix` is used, so it must be the one the member was made with:
    // "nGameX" less one character gives "nGame".
    KeyInfo k = info(member);
    k.name.resize(k.name.size() - suffix.size());
    k.family = true;
    return k;
}

std::vector<KeyInfo> makeCatalogue() {
    // Kept by hand: a new setting must be added here too. Otherwise, unless a family prefix
    // happens to cover it, keyDefault reports it as unknown and readText skips the type and range
    // check. langJpnAtTop and BestDQTimeForUpdate are absent because their keys are already
    // listed.
    std::vector<KeyInfo> c = {
        info(langJpn), info(BGM), info(SoundEffect), info(numHighlight), info(houseHighlight),
        info(numberBtn2), info(FallNumber), info(Theme),
        info(nCoin), info(lastDay),
        info(dcDate), info(dcIX), info(dcCleared),
        info(rank), info(nSolved),
        info(recDaily), info(today),
        info(CurStreakDate), info(YesterdayStreakDate), info(CurStreakDays), info(YesterdayStreakDays),
        info(MaxStreakDays), info(CountDQSolved), info(TotalDQTime), info(BestDQTime), info(dqDays),
        info(UserName), info(userID), info(RankKey),
        info(nStart), info(NeverEval), info(saveData),
        info(progressOrder), info(puzzleOnShow),
    };
    const std::string x = "X";
    c.push_back(familyInfo(nGame(x), x));
    c.push_back(familyInfo(totalSec(x), x));
    c.push_back(familyInfo(bestSec(x), x));
    c.push_back(familyInfo(solveTimes(x), x));
    c.push_back(familyInfo(rec(x), x));
    c.push_back(familyInfo(lp(x), x));
    c.push_back(familyInfo(qix(x), x));
    c.push_back(familyInfo(todayQ(0), "0"));
    c.push_back(familyInfo(solvingTime(0), "0"));
    c.push_back(familyInfo(progress(x), x));
    return c;
}

// Takes an optional sign and then digits only. This is checked first because strtoll would skip
// leading spaces and stop quietly at trailing text; "12a" and "-" are refused. On failure *out is
// left unchanged.
bool parseInt32(const std::string& s, int32_t* out) {
    if (s.empty()) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (std::size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return false;
    // strtoll reports overflow through errno, which it does not reset itself. 2147483648 still
    // fits a long long and is refused by the range test instead.
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

} // namespace

// Built on the first call and not changed afterwards, so the pointers find returns into it stay
// valid.
const std::vector<KeyInfo>& catalogue() {
    static const std::vector<KeyInfo> c = makeCatalogue();
    return c;
}

// An exact name wins over a family: "progressOrder" also begins with "progress" but gets its own
// entry, while "solvingTime3" falls to the family "solvingTime". Of several fitting prefixes the
// longest is kept. The key must be longer than the prefix, so a bare "nGame" gives nullptr.
const KeyInfo* find(const std::string& key) {
    const KeyInfo* best = nullptr;
    for (const KeyInfo& k : catalogue()) {
        if (!k.family && k.name == key) return &k;
        if (k.family && key.size() > k.name.size() && key.compare(0, k.name.size(), k.name) == 0 &&
            (!best || k.name.size() > best->name.size()))
            best = &k;
    }
    return best;
}

// Returns whether the key is known, and fills *text either way. FallNumber's "true" asked for as
// an int gives "1", nCoin's 10 asked for as a bool gives "true", and an unknown key asked for as
// an int gives "0".
bool keyDefault(const std::string& key, engine::Store::Type type, std::string* text) {
    using T = engine::Store::Type;
    const KeyInfo* k = find(key);
    std::string zero = type == T::Bool ? "false" : type == T::Int ? "0" : "";
    if (!k) {
        *text = zero;
        return false;
    }
    const std::string& d = k->defaultText;
    if (type == k->type || type == T::String) {
        *text = d; // a bool or int default reads as its text
        return true;
    }
    if (type == T::Int) {
        if (k->type == T::Bool) *text = d == "true" ? "1" : "0";
        else {
            // A string default is parsed strictly; text that is not an int32 reads as 0.
            int32_t v = 0;
            *text = parseInt32(d, &v) ? std::to_string(v) : zero;
        }
        return true;
    }
    // Read as bool.
    if (k->type == T::Int) *text = d != "0" ? "true" : "false";
    else *text = (d == "true" || d == "1") ? "true" : "false";
    return true;
}

// For a known key, a stored value of the wrong type or outside its range is passed over for the
// default: BGM holding 5 is outside 0..1 and reads "1". With nothing stored, or an unknown key,
// the check is skipped and the store's getters receive the default as fallback.
std::string readText(const engine::Store& s, const std::string& key, engine::Store::Type type) {
    using T = engine::Store::Type;
    std::string def;
    keyDefault(key, type, &def);
    const KeyInfo* k = find(key);
    std::optional<T> stored = s.storedType(key);
    if (k && stored) {
        bool ok = *stored == k->type;
        // The type is compared first, so the range is read only from a value stored as an int.
        if (ok && k->type == T::Int) {
            int32_t v = s.getInt(key, 0);
            ok = v >= k->lo && v <= k->hi;
        }
        if (!ok) {
            s.logOnce(key, "\"" + key + "\" holds a value of another type or out of range; reading its default");
            return def;
        }
    }
    // For an int, keyDefault yields text within int32, so the cast loses nothing.
    if (type == T::Int) return std::to_string(s.getInt(key, static_cast<int32_t>(std::strtol(def.c_str(), nullptr, 10))));
    if (type == T::Bool) return s.getBool(key, def == "true") ? "true" : "false";
    return s.getString(key, def);
}

} // namespace keys
