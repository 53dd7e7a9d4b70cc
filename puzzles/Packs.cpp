#include "puzzles/Packs.h"

#include "app/Global.h"
#include "app/Keys.h"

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

int numQuestions(const char* const* list) {
    int n = 0;
    if (list)
        while (list[n]) ++n;
    return n;
}

int numQuestions() { return numQuestions(g.list); }

const char* question(int i) {
    if (i < 0 || i >= numQuestions()) return nullptr;
    return g.list[i];
}

void enterPack(int packIndex) {
    if (packIndex < 0 || packIndex >= kNumPacks) return;
    const PackItem& item = g_packItems[packIndex];
    const std::string stem = packStem(packIndex);
    g.title = packTitle(packIndex, keys::langJpn.get() != 0);
    g.recKey = keys::rec(stem).name();
    g.pageKey = keys::lp(stem).name();
    g.qixKey = keys::qix(stem).name();
    g.statPostFix = packStatPostFix(packIndex);
    g.list = item.list;
    g.difficulty = item.level;
}

std::string preparedPackRecord(const std::string& stored, int n) {
    std::string rec = stored;
    if (rec.empty() && n > 0) rec = "=" + std::string(n - 1, '-');
    if (static_cast<int>(rec.size()) < n) rec.append(n - rec.size(), '-');
    return rec;
}

void preparePackRecord(engine::Store& store) {
    g.packRec = preparedPackRecord(keys::recordAt(g.recKey).get(store), numQuestions());
}

void preparePackRecord() { preparePackRecord(keys::store()); }

std::string solvedPackRecord(std::string record, int q) {
    if (q < 0) return record;
    if (static_cast<int>(record.size()) <= q) record.append(q + 1 - record.size(), '-');
    record[q] = '0';
    if (q + 1 < static_cast<int>(record.size()) && record[q + 1] == '-') record[q + 1] = '=';
    return record;
}

void updatePackRecordOnSolve(engine::Store& store) {
    g.packRec = solvedPackRecord(g.packRec, g.qix);
    keys::recordAt(g.recKey).set(store, g.packRec);
}

void updatePackRecordOnSolve() { updatePackRecordOnSolve(keys::store()); }

int countSolved(const std::string& record) {
    int n = 0;
    for (char c : record)
        if (c >= '0' && c <= '3') ++n;
    return n;
}
