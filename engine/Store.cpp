// The half of the settings store that every platform shares: the values in
// memory, the type rule and the log. Where the values are kept is the
// backend's (engine/sdl/SqliteStore.cpp, engine/web/WebStore.cpp).
#include "engine/Store.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine {

// Strict parse of a whole decimal int32 ("12", "-7"); nothing else.
std::optional<int32_t> Store::parseInt(const std::string& s) {
    int32_t v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // from_chars accepts no leading space or plus sign and reports overflow through ec. The ptr
    // check refuses trailing text: "12a" stops at the a, and "2147483648" is out of range, so both
    // give nullopt.
    if (s.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

std::optional<bool> Store::parseBool(const std::string& s) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

const char* Store::limitName(Limit l) {
    switch (l) {
    case Limit::None: return "none";
    case Limit::NoFile: return "no file";
    case Limit::InUse: return "in use";
    case Limit::ReadOnly: return "read-only";
    case Limit::Newer: return "newer format";
    case Limit::OtherShape: return "other table shape";
    case Limit::Unusable: return "unusable";
    case Limit::WriteFailed: return "write failed";
    }
    // The switch has no default case, so a compiler that warns about unhandled enumerators points
    // at a Limit added without a name.
    return "?";
}

void Store::setLog(LogFn fn) { log_ = std::move(fn); }

void Store::log(const std::string& line) const {
    if (log_) log_(line);
    else std::fprintf(stderr, "[store] %s\n", line.c_str());
}

void Store::logOnce(const std::string& key, const std::string& line) const {
    // Only the key is compared: a different line under a key already used is dropped too.
    if (std::find(logged_.begin(), logged_.end(), key) != logged_.end()) return;
    logged_.push_back(key);
    log(line);
}

void Store::write(const std::string& key, Type type, const std::string& text) {
    auto it = values_.find(key);
    // An equal value is skipped only while limit_ is None. Under another limit the file may lack
    // what memory holds, so the same value has to go on to persist again.
    if (it != values_.end() && it->second.type == type && it->second.text == text && limit_ == Limit::None)
        return; // already on disk
    if (it != values_.end()) {
        // Assign in place: the kept string's capacity is reused, so rewriting a
        // value of similar size (the saved game after every move) allocates nothing.
        it->second.type = type;
        it->second.text = text;
    } else {
        values_.emplace(key, RawValue{type, text});
    }
    // Memory is changed first, so the new value can be read back even when no file is behind the
    // store.
    if (db_) persist(key, type, text);
}

void Store::remove(const std::string& key) {
    auto it = values_.find(key);
    // A missing key returns here, before the file is touched.
    if (it == values_.end()) return;
    values_.erase(it);
    if (db_) persistRemove(key);
}

void Store::setBool(const std::string& key, bool value) { write(key, Type::Bool, boolText(value)); }

void Store::setInt(const std::string& key, int32_t value) {
    write(key, Type::Int, std::to_string(value));
}

void Store::setString(const std::string& key, const std::string& value) {
    write(key, Type::String, value);
}

bool Store::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const RawValue& v = it->second;
    switch (v.type) {
    case Type::Bool: return v.text == "true";
    // Needs every Int entry to hold text that parseInt accepts; setInt provides it through
    // std::to_string.
    case Type::Int: return *parseInt(v.text) != 0;
    // Text "0" gives false, while "yes" parses as neither and gives the caller's default.
    case Type::String: return parseBool(v.text).value_or(defaultValue);
    }
    return defaultValue;
}

int32_t Store::getInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const RawValue& v = it->second;
    switch (v.type) {
    case Type::Bool: return v.text == "true" ? 1 : 0;
    case Type::Int:
    // Both types take the same path because an int is kept as decimal text: "42" gives 42, "abc"
    // the default.
    case Type::String: return parseInt(v.text).value_or(defaultValue);
    }
    return defaultValue;
}

std::string Store::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    // No conversion is needed, since each type is already held as text: an int 42 reads as "42", a
    // bool as "true" or "false".
    return it == values_.end() ? defaultValue : it->second.text;
}

bool Store::has(const std::string& key) const { return values_.count(key) != 0; }

std::optional<Store::Type> Store::storedType(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.type;
}

std::optional<Store::RawValue> Store::raw(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Hands out a copy, so a later write to the key does not change what the caller holds.
    return it->second;
}

std::vector<std::pair<std::string, Store::RawValue>> Store::all() const {
    // Copies the whole map, so a caller may write or remove keys while going through the result.
    return {values_.begin(), values_.end()};
}

} // namespace engine
