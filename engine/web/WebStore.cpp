// The browser half of the settings store: one localStorage entry per key
// (see Store.h for the form of an entry).
#include "engine/Store.h"

#include <cctype>
#include <cstdlib>
#include <functional>

#include "engine/Engine.h"
#include "engine/web/WebBridge.h"

namespace engine {

namespace {

// A string the page allocated, freed when it goes out of scope.
struct PageString {
    char* p;
    explicit PageString(char* s) : p(s) {}
    ~PageString() { std::free(p); }
    PageString(const PageString&) = delete;
    PageString& operator=(const PageString&) = delete;
};

char typeLetter(Store::Type t) { return t == Store::Type::Bool ? 'b' : t == Store::Type::Int ? 'i' : 's'; }

} // namespace

struct Store::Db {
    std::string prefix;
};

Store::Store() = default;
Store::~Store() { close(); }

// The product's (dataOrg, dataApp) as a key prefix: "velvane-sudoku/".
std::string Store::defaultFile() {
    const Product& p = Engine::instance().product();
    if (p.dataApp.empty()) return {};
    std::string prefix = p.dataOrg.empty() ? p.dataApp : p.dataOrg + "-" + p.dataApp;
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return prefix + "/";
}

bool Store::isOpen() const { return db_ != nullptr; }

void Store::close() {
    db_.reset();
    values_.clear();
    logged_.clear();
    limit_ = Limit::NoFile;
    fileFormat_ = -1;
}

// Loads every entry under the prefix; damaged ones are dropped from the
// browser's storage when `repair` (a run that writes), skipped otherwise.
static void loadEntries(const std::string& prefix, std::map<std::string, Store::RawValue>& values, bool repair,
                        const std::function<void(const std::string&)>& log) {
    std::vector<std::string> keys;
    for (int i = 0, n = vw_store_count(prefix.c_str()); i < n; ++i) {
        PageString k(vw_store_key(prefix.c_str(), i));
        if (k.p) keys.emplace_back(k.p);
    }
    for (const std::string& key : keys) {
        std::string full = prefix + key;
        PageString v(vw_store_get(full.c_str()));
        if (!v.p) continue;
        std::string entry = v.p;
        Store::RawValue value;
        bool good = entry.size() >= 2 && entry[1] == ':';
        std::string text = good ? entry.substr(2) : std::string();
        if (good && entry[0] == 'i') {
            value.type = Store::Type::Int;
            good = Store::parseInt(text).has_value();
        } else if (good && entry[0] == 'b') {
            value.type = Store::Type::Bool;
            good = text == "true" || text == "false";
        } else if (good && entry[0] == 's') {
            value.type = Store::Type::String;
        } else {
            good = false;
        }
        if (!good) {
            log("dropping the damaged setting \"" + key + "\" (" + entry.substr(0, 40) + ")");
            if (repair) vw_store_remove(full.c_str());
            continue;
        }
        value.text = std::move(text);
        values[key] = std::move(value);
    }
}

bool Store::open(const std::string& prefix) {
    close();
    file_ = prefix;
    setAside_.clear();
    if (prefix.empty()) {
        log("no storage prefix; progress is kept in memory for this run only");
        return false;
    }
    // Another tab of the game holds the store: as on the desktop, nothing is
    // read or written, and the caller ends and says why.
    char why[200] = {0};
    int held = vw_store_lock(prefix.c_str(), why, sizeof why);
    if (held == 0) {
        limit_ = Limit::InUse;
        return false;
    }
    if (held < 0)
        log("no lock on the store " + prefix + " (" + why +
            "); a second tab of the game could overwrite this one's progress");
    loadEntries(prefix, values_, true, [this](const std::string& l) { log(l); });
    db_ = std::make_unique<Db>();
    db_->prefix = prefix;
    limit_ = Limit::None;
    fileFormat_ = kFormatVersion;
    return true;
}

bool Store::openToRead(const std::string& prefix) {
    close();
    file_ = prefix;
    setAside_.clear();
    loadEntries(prefix, values_, false, [this](const std::string& l) { log(l); });
    limit_ = Limit::ReadOnly;
    return !values_.empty();
}

void Store::persist(const std::string& key, Type type, const std::string& text) {
    std::string full = db_->prefix + key;
    std::string entry = std::string(1, typeLetter(type)) + ":" + text;
    if (!vw_store_set(full.c_str(), entry.c_str())) {
        limit_ = Limit::WriteFailed;
        logOnce("refused", "the browser refused to store \"" + key + "\" (storage full or turned off); progress is kept for this run only");
    }
}

void Store::persistRemove(const std::string& key) { vw_store_remove((db_->prefix + key).c_str()); }

// Every write is already in the browser's storage.
void Store::flush() {}

int Store::synchronousSetting() const { return -1; }
std::string Store::journalMode() const { return {}; }

} // namespace engine
