/*
 * Maps a pack index to its level, names, key stem and puzzle list, and keeps the solve record of
 * the active pack. The name functions go through namesOf, which turns an index without a level
 * into an empty string. enterPack must run first, because it puts the key names and the list into
 * the shared g. preparePackRecord then loads g.packRec from them, and updatePackRecordOnSolve
 * changes that record for puzzle g.qix and stores it.
 */
#include "puzzles/Packs.h"

#include "app/Global.h"
#include "app/Keys.h"

// The position in the table is the pack index, ten to a page: index 23 is page 2, fourth row, {3,
// 7}. Stored progress hangs on level and packNo, not on the position, because packStem builds the
// key names from those two. Moving a row keeps its record, while renumbering one points it at
// another record.
const PackItem g_packItems[kNumPacks + 1] = {
    // page 0
    {1, 1, g_BeginnerPack1},
    {2, 1, g_EasyPack1},
    {2, 2, g_EasyPack2},
    {3, 1, g_NormalPack1},
    {3, 2, g_NormalPack2},
    {3, 3, g_NormalPack3},
    {4, 1, g_HardPack1},
    {4, 2, g_HardPack2},
    {4, 3, g_HardPack3},
    {5, 1, g_ExtremePack1},
    // page 1
    {1, 2, g_BeginnerPack2},
    {2, 3, g_EasyPack3},
    {2, 4, g_EasyPack4},
    {3, 4, g_NormalPack4},
    {3, 5, g_NormalPack5},
    {3, 6, g_NormalPack6},
    {4, 4, g_HardPack4},
    {4, 5, g_HardPack5},
    {4, 6, g_HardPack6},
    {5, 2, g_ExtremePack2},
    // page 2
    {1, 3, g_BeginnerPack3},
    {2, 5, g_EasyPack5},
    {2, 6, g_EasyPack6},
    {3, 7, g_NormalPack7},
    {3, 8, g_NormalPack8},
    {3, 9, g_NormalPack9},
    {4, 7, g_HardPack7},
    {4, 8, g_HardPack8},
    {4, 9, g_HardPack9},
    {5, 3, g_ExtremePack3},
    // page 3
    {1, 4, g_BeginnerPack4},
    {2, 7, g_EasyPack7},
    {2, 8, g_EasyPack8},
    {3, 10, g_NormalPack10},
    {3, 11, g_NormalPack11},
    {3, 12, g_NormalPack12},
    {4, 10, g_HardPack10},
    {4, 11, g_HardPack11},
    {4, 12, g_HardPack12},
    {5, 4, g_ExtremePack4},
    // page 4
    {1, 5, g_BeginnerPack5},
    {2, 9, g_EasyPack9},
    {2, 10, g_EasyPack10},
    {3, 13, g_NormalPack13},
    {3, 14, g_NormalPack14},
    {3, 15, g_NormalPack15},
    {4, 13, g_HardPack13},
    {4, 14, g_HardPack14},
    {4, 15, g_HardPack15},
    {5, 5, g_ExtremePack5},
    // page 5
    {1, 6, g_BeginnerPack6},
    {2, 11, g_EasyPack11},
    {2, 12, g_EasyPack12},
    {3, 16, g_NormalPack16},
    {3, 17, g_NormalPack17},
    {3, 18, g_NormalPack18},
    {4, 16, g_HardPack16},
    {4, 17, g_HardPack17},
    {4, 18, g_HardPack18},
    {5, 6, g_ExtremePack6},
    // page 6
    {1, 7, g_BeginnerPack7},
    {2, 13, g_EasyPack13},
    {2, 14, g_EasyPack14},
    {3, 19, g_NormalPack19},
    {3, 20, g_NormalPack20},
    {3, 21, g_NormalPack21},
    {4, 19, g_HardPack19},
    {4, 20, g_HardPack20},
    {4, 21, g_HardPack21},
    {5, 7, g_ExtremePack7},
    // page 7
    {1, 8, g_BeginnerPack8},
    {2, 15, g_EasyPack15},
    {2, 16, g_EasyPack16},
    {3, 22, g_NormalPack22},
    {3, 23, g_NormalPack23},
    {3, 24, g_NormalPack24},
    {4, 22, g_HardPack22},
    {4, 23, g_HardPack23},
    {4, 24, g_HardPack24},
    {5, 8, g_ExtremePack8},
    // page 8
    {1, 9, g_BeginnerPack9},
    {2, 17, g_EasyPack17},
    {2, 18, g_EasyPack18},
    {3, 25, g_NormalPack25},
    {3, 26, g_NormalPack26},
    {3, 27, g_NormalPack27},
    {4, 25, g_HardPack25},
    {4, 26, g_HardPack26},
    {4, 27, g_HardPack27},
    {5, 9, g_ExtremePack9},
    // page 9
    {1, 10, g_BeginnerPack10},
    {2, 19, g_EasyPack19},
    {2, 20, g_EasyPack20},
    {3, 28, g_NormalPack28},
    {3, 29, g_NormalPack29},
    {3, 30, g_NormalPack30},
    {4, 28, g_HardPack28},
    {4, 29, g_HardPack29},
    {4, 30, g_HardPack30},
    {5, 10, g_ExtremePack10},
    {0, 0, nullptr},
};

namespace {

struct LevelNames {
    const char* en;
    const char* ja;
    char letter;  // statistics suffix
};

// Index = level - 1.
constexpr LevelNames kLevelNames[kNumLevels] = {
    {"BeginnerPack", "入門パック", 'B'},
    {"EasyPack", "初級パック", 'E'},
    {"NormalPack", "中級パック", 'N'},
    {"HardPack", "上級パック", 'H'},
    {"ExtremePack", "難問パック", 'F'},
};

// The bound lets index 100 through, so the terminating entry is read and then refused by its level
// 0. Index 23 has level 3 and gives kLevelNames[2], "NormalPack".
const LevelNames* namesOf(int packIndex) {
    if (packIndex < 0 || packIndex > kNumPacks) return nullptr;
    const int level = g_packItems[packIndex].level;
    if (level < 1 || level > kNumLevels) return nullptr;
    return &kLevelNames[level - 1];
}

}  // namespace

std::string packName(int packIndex) {
    const LevelNames* n = namesOf(packIndex);
    return n ? n->en : "";
}

std::string packNameEx(int packIndex, bool jpn) {
    if (!jpn) return packName(packIndex);
    const LevelNames* n = namesOf(packIndex);
    return n ? n->ja : "";
}

std::string packNameEx(int packIndex) { return packNameEx(packIndex, keys::langJpn.get() != 0); }

// Index 23 gives "NormalPack7". enterPack derives three settings keys from this text, so a change
// of format would leave records already stored under the old names unread.
std::string packStem(int packIndex) {
    const LevelNames* n = namesOf(packIndex);
    return n ? n->en + std::to_string(g_packItems[packIndex].packNo) : "";
}

std::string packStatPostFix(int packIndex) {
    const LevelNames* n = namesOf(packIndex);
    // The std::string must come first: a bare "P" plus a char would be pointer arithmetic, not
    // joined text. Index 23 gives "PN-7".
    return n ? std::string("P") + n->letter + "-" + std::to_string(g_packItems[packIndex].packNo) : "";
}

std::string packTitle(int packIndex, bool jpn) {
    // Tested before the table is read below; without it the terminating entry would give "-0" and
    // an index outside the table would read past the array.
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

// Each call walks the list to its terminator to find the bound, so a loop over all puzzles should
// not count them this way. With a null g.list every i gives nullptr.
const char* question(int i) {
    if (i < 0 || i >= numQuestions()) return nullptr;
    return g.list[i];
}

// Unlike namesOf, this refuses the terminating entry too, and a refused index leaves g as it was.
// g.packRec and g.qix are not set here, so the record still belongs to the earlier pack until
// preparePackRecord runs.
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
    // For n = 5 this gives "=----". The n > 0 test keeps n - 1 from turning into a huge unsigned
    // length.
    if (rec.empty() && n > 0) rec = "=" + std::string(n - 1, '-');
    if (static_cast<int>(rec.size()) < n) rec.append(n - rec.size(), '-');
    return rec;
}

void preparePackRecord(engine::Store& store) {
    // The key and the puzzle count both come from g, so they must belong to the same pack.
    g.packRec = preparedPackRecord(keys::recordAt(g.recKey).get(store), numQuestions());
}

void preparePackRecord() { preparePackRecord(keys::store()); }

std::string solvedPackRecord(std::string record, int q) {
    if (q < 0) return record;
    // With record "=" and q = 2, two '-' are added to give "=--", and the next step makes it
    // "=-0".
    if (static_cast<int>(record.size()) <= q) record.append(q + 1 - record.size(), '-');
    record[q] = '0';
    // Only a locked neighbour is opened, so solving a puzzle again never resets a later solved
    // one: "0=-" with q = 1 becomes "00=", and "000" stays as it is.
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
