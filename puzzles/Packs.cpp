/*
 * Turns an index into g_packItems into names, store keys and puzzle lists, and keeps the progress
 * records. The names go through namesOf(), which rejects bad indexes, and packChoice() gathers
 * them with the list for the level screen. With VELVANE_BANK_AT_RUN_TIME a pack's list is filled
 * from its file on first use, so packLoaded() or whenPackLoaded() has to come before its puzzles
 * or record are used; otherwise the lists are ready from the start. The record functions work on
 * plain strings, and nothing here writes a record back.
 */
#include "puzzles/Packs.h"

#include <fstream>
#include <iterator>

#include "app/Keys.h"
#include "engine/Engine.h"

namespace {

struct LevelNames {
    const char* ja;
    char letter;  // statistics suffix
};

// Index = level - 1; the English names come from the catalogue.
constexpr LevelNames kLevelNames[kNumLevels] = {
    {"入門パック", 'B'},
    {"初級パック", 'E'},
    {"中級パック", 'N'},
    {"上級パック", 'H'},
    {"難問パック", 'F'},
};

// "BeginnerPack" .. "ExtremePack".
std::string englishName(int level) { return std::string(kPackLevels[level - 1].name) + "Pack"; }

// Index kNumPacks passes the first test so that the table's terminator can be looked up; its level
// 0 then gives nullptr.
const LevelNames* namesOf(int packIndex) {
    if (packIndex < 0 || packIndex > kNumPacks) return nullptr;
    const int level = g_packItems[packIndex].level;
    if (level < 1 || level > kNumLevels) return nullptr;
    return &kLevelNames[level - 1];
}

}  // namespace

std::string packName(int packIndex) {
    return namesOf(packIndex) ? englishName(g_packItems[packIndex].level) : "";
}

std::string packNameEx(int packIndex, bool jpn) {
    if (!jpn) return packName(packIndex);
    const LevelNames* n = namesOf(packIndex);
    return n ? n->ja : "";
}

std::string packNameEx(int packIndex) { return packNameEx(packIndex, keys::langJpn.get() != 0); }

std::string packStem(int packIndex) {
    return namesOf(packIndex) ? packName(packIndex) + std::to_string(g_packItems[packIndex].packNo) : "";
}

std::string packStatPostFix(int packIndex) {
    const LevelNames* n = namesOf(packIndex);
    return n ? std::string("P") + n->letter + "-" + std::to_string(g_packItems[packIndex].packNo) : "";
}

std::string packTitle(int packIndex, bool jpn) {
    if (!namesOf(packIndex)) return "";
    return packNameEx(packIndex, jpn) + "-" + std::to_string(g_packItems[packIndex].packNo);
}

std::string packFile(int packIndex) {
    return packIndex >= 0 && packIndex < kNumPacks ? "bank/" + packStem(packIndex) + ".txt" : std::string();
}

// The slots point into *store, so that string must outlive them and stay unchanged. `slots` needs
// size + 1 places, as the terminator lands at slots[size] when the list is full.
int readPackList(const std::string& text, const char** slots, int size, std::string* store) {
    *store = text;
    int n = 0;
    std::size_t at = 0;
    while (n < size && at < store->size()) {
        std::size_t end = store->find('\n', at);
        if (end == std::string::npos) end = store->size();
        std::size_t len = end - at;
        // Accepts Windows line ends: 81 characters plus '\r' give len 82, cut to 81 here.
        if (len > 0 && (*store)[end - 1] == '\r') --len;
        // The search runs on past the line, so only a hit before at + 81 is a bad character; no
        // hit at all gives npos, which also passes. An empty line has length 0 and ends the
        // reading.
        if (len != 81 || store->find_first_not_of("123456789.", at) < at + 81) break;
        (*store)[at + 81] = '\0';
        // The line end was just overwritten with a null, so each slot is a C string of its own
        // inside the one buffer.
        slots[n++] = store->data() + at;
        // After a last line without a break this is one past the size, which ends the loop.
        at = end + 1;
    }
    // A last line without its line break ends the text itself: terminated
    // by the string's own null.
    slots[n] = nullptr;
    return n;
}

#ifdef VELVANE_BANK_AT_RUN_TIME

namespace {

// The text of each pack's file, which its list points into.
std::string g_packTexts[kNumPacks];
// Once set, the file is not read again, so the pointers into g_packTexts stay valid.
bool g_packRead[kNumPacks];

// Under the content folder itself: the page keeps no empty stand-in for a
// pack's file on its way, as it does for the pictures and sounds the game
// looks up by name.
std::string packPath(int packIndex) {
    const std::string& root = engine::engine().files().contentRoot();
    return root.empty() ? std::string() : root + "/" + packFile(packIndex);
}

// Reads pack k's file into its list when the file is in.
bool readPack(int packIndex) {
    if (g_packRead[packIndex]) return true;
    const std::string path = packPath(packIndex);
    // A file that is not in yet leaves the flag unset, so a later call tries again.
    if (path.empty() || !engine::engine().contentIn(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const PackSlots& s = g_packSlots[packIndex];
    int n = readPackList(text, s.list, s.size, &g_packTexts[packIndex]);
    // A short file is only logged: the pack still counts as read, with the puzzles before the bad
    // line.
    if (n != s.size)
        engine::engine().platform().log(packFile(packIndex) + ": " + std::to_string(n) + " puzzles of " +
                                        std::to_string(s.size) + " read");
    g_packRead[packIndex] = true;
    return true;
}

}  // namespace

bool packLoaded(int packIndex) { return packIndex >= 0 && packIndex < kNumPacks && readPack(packIndex); }

// `then` may run before this returns, when the list is already in. It does not run at all for a
// bad index or without a content folder.
void whenPackLoaded(int packIndex, std::function<void()> then, bool showWaiting) {
    if (packIndex < 0 || packIndex >= kNumPacks) return;
    if (readPack(packIndex)) {
        then();
        return;
    }
    const std::string path = packPath(packIndex);
    if (path.empty()) {
        engine::engine().platform().log(packFile(packIndex) + ": not in the content");
        return;
    }
    engine::engine().whenContentIn(
        path, [packIndex, then = std::move(then)] {
            // Reads the file now that it is in; if that fails, `then` is dropped.
            if (readPack(packIndex)) then();
        },
        showWaiting);
}

#else

bool packLoaded(int packIndex) { return packIndex >= 0 && packIndex < kNumPacks; }

void whenPackLoaded(int packIndex, std::function<void()> then, bool) {
    if (packLoaded(packIndex)) then();
}

#endif

int numQuestions(const char* const* list) {
    int n = 0;
    if (list)
        while (list[n]) ++n;
    return n;
}

const char* question(const char* const* list, int i) {
    // Counting first keeps i from stepping past the terminator, at the cost of walking the list on
    // each call.
    if (i < 0 || i >= numQuestions(list)) return nullptr;
    return list[i];
}

PuzzleChoice packChoice(int packIndex) {
    PuzzleChoice c;
    if (packIndex < 0 || packIndex >= kNumPacks) return c;
    const PackItem& item = g_packItems[packIndex];
    const std::string stem = packStem(packIndex);
    c.mode = GameMode::Pack;
    c.title = packTitle(packIndex, keys::langJpn.get() != 0);
    // The keys are built from the English stem, not the title, so switching the language keeps the
    // player's progress.
    c.recKey = keys::rec(stem).name();
    c.pageKey = keys::lp(stem).name();
    c.qixKey = keys::qix(stem).name();
    c.statPostFix = packStatPostFix(packIndex);
    c.list = item.list;
    c.difficulty = item.level;
    return c;
}

// Example for n = 5: "" becomes "=----" and "0=" becomes "0=---". With n = 0 an empty record stays
// empty.
std::string preparedPackRecord(const std::string& stored, int n) {
    std::string rec = stored;
    if (rec.empty() && n > 0) rec = "=" + std::string(n - 1, '-');
    if (static_cast<int>(rec.size()) < n) rec.append(n - rec.size(), '-');
    return rec;
}

void preparePackRecord(PuzzleChoice& choice, engine::Store& store) {
    choice.packRec = preparedPackRecord(keys::recordAt(choice.recKey).get(store), numQuestions(choice.list));
}

void preparePackRecord(PuzzleChoice& choice) { preparePackRecord(choice, keys::store()); }

// Example: "0=--" with q = 1 becomes "00=-". Solving the last puzzle opens nothing, and a next
// puzzle that is already open or solved keeps its character.
std::string solvedPackRecord(std::string record, int q) {
    if (q < 0) return record;
    if (static_cast<int>(record.size()) <= q) record.append(q + 1 - record.size(), '-');
    record[q] = '0';
    if (q + 1 < static_cast<int>(record.size()) && record[q + 1] == '-') record[q + 1] = '=';
    return record;
}

int countSolved(const std::string& record) {
    int n = 0;
    for (char c : record)
        if (c >= '0' && c <= '3') ++n;
    return n;
}
