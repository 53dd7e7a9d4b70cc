// The pack table, names, keys and the pack record.
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "puzzles_fixture.h"
#include "app/Keys.h"
#include "puzzles/Packs.h"

namespace {

using Packs = PuzzlesTest;

// The table holds ten pages of ten entries, so entry p * 10 + i is slot i of page p. Every page
// has the same mix of levels, and pack numbers run on from page to page.
TEST_F(Packs, TableIsInPageOrderWithOneListPerPack) {
    // Indexed by level - 1 and pack number - 1. Levels with fewer than 30 packs leave null
    // pointers at the end of their row.
    const char* const* const byLevel[5][30] = {
        {g_BeginnerPack1, g_BeginnerPack2, g_BeginnerPack3, g_BeginnerPack4, g_BeginnerPack5,
         g_BeginnerPack6, g_BeginnerPack7, g_BeginnerPack8, g_BeginnerPack9, g_BeginnerPack10},
        {g_EasyPack1, g_EasyPack2, g_EasyPack3, g_EasyPack4, g_EasyPack5, g_EasyPack6, g_EasyPack7,
         g_EasyPack8, g_EasyPack9, g_EasyPack10, g_EasyPack11, g_EasyPack12, g_EasyPack13, g_EasyPack14,
         g_EasyPack15, g_EasyPack16, g_EasyPack17, g_EasyPack18, g_EasyPack19, g_EasyPack20},
        {g_NormalPack1, g_NormalPack2, g_NormalPack3, g_NormalPack4, g_NormalPack5, g_NormalPack6,
         g_NormalPack7, g_NormalPack8, g_NormalPack9, g_NormalPack10, g_NormalPack11, g_NormalPack12,
         g_NormalPack13, g_NormalPack14, g_NormalPack15, g_NormalPack16, g_NormalPack17, g_NormalPack18,
         g_NormalPack19, g_NormalPack20, g_NormalPack21, g_NormalPack22, g_NormalPack23, g_NormalPack24,
         g_NormalPack25, g_NormalPack26, g_NormalPack27, g_NormalPack28, g_NormalPack29, g_NormalPack30},
        {g_HardPack1, g_HardPack2, g_HardPack3, g_HardPack4, g_HardPack5, g_HardPack6, g_HardPack7,
         g_HardPack8, g_HardPack9, g_HardPack10, g_HardPack11, g_HardPack12, g_HardPack13, g_HardPack14,
         g_HardPack15, g_HardPack16, g_HardPack17, g_HardPack18, g_HardPack19, g_HardPack20, g_HardPack21,
         g_HardPack22, g_HardPack23, g_HardPack24, g_HardPack25, g_HardPack26, g_HardPack27, g_HardPack28,
         g_HardPack29, g_HardPack30},
        {g_ExtremePack1, g_ExtremePack2, g_ExtremePack3, g_ExtremePack4, g_ExtremePack5, g_ExtremePack6,
         g_ExtremePack7, g_ExtremePack8, g_ExtremePack9, g_ExtremePack10},
    };
    // Collects the list pointers; 100 distinct ones at the end prove that no two entries share a
    // list.
    std::set<const char* const*> lists;
    for (int p = 0; p < 10; ++p) {
        // Beginner p+1, Easy 2p+1, 2p+2, Normal 3p+1..3p+3, Hard 3p+1..3p+3, Extreme p+1.
        const int want[10][2] = {{1, p + 1},     {2, 2 * p + 1}, {2, 2 * p + 2}, {3, 3 * p + 1},
                                 {3, 3 * p + 2}, {3, 3 * p + 3}, {4, 3 * p + 1}, {4, 3 * p + 2},
                                 {4, 3 * p + 3}, {5, p + 1}};
        // For page 2, entries 20 to 29, this expects Beginner 3, Easy 5 and 6, Normal 7 to 9, Hard
        // 7 to 9 and Extreme 3.
        for (int i = 0; i < 10; ++i) {
            const PackItem& item = g_packItems[p * 10 + i];
            SCOPED_TRACE("entry " + std::to_string(p * 10 + i));
            EXPECT_EQ(item.level, want[i][0]);
            EXPECT_EQ(item.packNo, want[i][1]);
            EXPECT_EQ(item.list, byLevel[want[i][0] - 1][want[i][1] - 1]);
            lists.insert(item.list);
        }
    }
    EXPECT_EQ(lists.size(), 100u);
    // Entry 100 ends the table with zeros and a null list.
    EXPECT_EQ(g_packItems[100].level, 0);
    EXPECT_EQ(g_packItems[100].packNo, 0);
    EXPECT_EQ(g_packItems[100].list, nullptr);
}

// An index gives its page and slot: 5 is slot 5 of page 0, Normal 3, and 99 is slot 9 of page 9,
// Extreme 10. Indices off either end, and the terminator, must give empty strings.
TEST_F(Packs, NamesKeysAndSuffixes) {
    struct Case {
        int index;
        const char* en;
        const char* ja;
        // Name and number without a separator, always in English. The storage keys are built on
        // it.
        const char* stem;
        // Extreme uses F because Easy already has E; the suffixes must differ between levels.
        const char* suffix;
    };
    const Case cases[] = {
        {0, "BeginnerPack", "入門パック", "BeginnerPack1", "PB-1"},
        {1, "EasyPack", "初級パック", "EasyPack1", "PE-1"},
        {5, "NormalPack", "中級パック", "NormalPack3", "PN-3"},
        {6, "HardPack", "上級パック", "HardPack1", "PH-1"},
        {99, "ExtremePack", "難問パック", "ExtremePack10", "PF-10"},
        {100, "", "", "", ""},  // the terminating entry
        {-1, "", "", "", ""},
        {101, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(packName(c.index), c.en);
        EXPECT_EQ(packNameEx(c.index, false), c.en);
        EXPECT_EQ(packNameEx(c.index, true), c.ja);
        EXPECT_EQ(packStem(c.index), c.stem);
        EXPECT_EQ(packStatPostFix(c.index), c.suffix);
    }
    // Without the second argument the language comes from the store, so the same call changes its
    // answer once the key is set.
    EXPECT_EQ(packNameEx(6), "HardPack");  // "langJpn" missing reads 0
    keys::langJpn.set(1);
    EXPECT_EQ(packNameEx(6), "上級パック");
}

// Only the title follows the language. The record, page and index keys stay the same, so progress
// saved in one language is found again in the other.
TEST_F(Packs, APacksChoiceCarriesItsIdentityInEitherLanguage) {
    for (int jpn : {0, 1}) {
        keys::langJpn.set(jpn);
        const PuzzleChoice c = packChoice(6);  // Hard 1
        EXPECT_EQ(c.mode, GameMode::Pack);
        EXPECT_EQ(c.title, jpn ? "上級パック-1" : "HardPack-1");
        EXPECT_EQ(c.recKey, "recHardPack1");
        EXPECT_EQ(c.pageKey, "lpHardPack1");
        EXPECT_EQ(c.qixKey, "qixHardPack1");
        EXPECT_EQ(c.statPostFix, "PH-1");
        EXPECT_EQ(c.list, g_HardPack1);
        EXPECT_EQ(c.difficulty, 4);
    }
    // An index without a pack gives a choice with a null list and empty strings, including 100,
    // the terminator.
    for (int k : {-1, 100}) {
        const PuzzleChoice none = packChoice(k);
        EXPECT_EQ(none.list, nullptr) << k;
        EXPECT_TRUE(none.title.empty() && none.recKey.empty()) << k;
    }
}

// A list ends at its null pointer, which is not counted. Asking for index 2 here, the terminator's
// own place, must give null like any other index outside the list.
TEST_F(Packs, QuestionsOfAList) {
    const char* const list[] = {"first", "second", nullptr};
    EXPECT_EQ(numQuestions(list), 2);
    EXPECT_EQ(numQuestions(nullptr), 0);
    EXPECT_STREQ(question(list, 0), "first");
    EXPECT_STREQ(question(list, 1), "second");
    EXPECT_EQ(question(list, -1), nullptr);
    EXPECT_EQ(question(list, 2), nullptr);
    EXPECT_EQ(question(nullptr, 0), nullptr);
}

// In a record '=' is an open puzzle, '-' a locked one and '0' a solved one. An empty record opens
// its first puzzle, a short one is only filled up with '-', and a long one is never cut, so no
// progress is lost.
TEST_F(Packs, PreparingARecord) {
    const std::string twenty = "00000=--------------";
    struct Case {
        std::string stored;
        int n;
        std::string want;
    };
    const Case cases[] = {
        {"", 100, "=" + std::string(99, '-')},
        {"", 81, "=" + std::string(80, '-')},
        {"", 1, "="},
        {twenty, 100, twenty + std::string(80, '-')},
        {std::string(100, '0'), 100, std::string(100, '0')},
        {std::string(120, '0'), 100, std::string(120, '0')},  // longer stays as it is
    };
    for (const Case& c : cases) EXPECT_EQ(preparedPackRecord(c.stored, c.n), c.want) << c.stored;
}

// Solving puzzle q writes '0' at q, then turns q + 1 into '=' only if it was '-'. So "=---" with q
// = 0 becomes "0=--". A record too short for q is first padded with '-', and a negative q changes
// nothing.
TEST_F(Packs, SolvingOpensOnlyALockedSuccessor) {
    struct Case {
        std::string record;
        int q;
        std::string want;
    };
    const Case cases[] = {
        {"=---", 0, "0=--"},
        {"0=--", 1, "00=-"},
        {"0=0-", 1, "000-"},  // solved successor unchanged
        {"==-", 0, "0=-"},    // open successor unchanged
        {"03=-", 0, "03=-"},  // re-solving keeps the rest
        {"00=", 2, "000"},    // the last one opens nothing
        {"=", 2, "=-0"},      // past the end: padded
        {"=-", -1, "=-"},
    };
    for (const Case& c : cases) EXPECT_EQ(solvedPackRecord(c.record, c.q), c.want) << c.record << " q=" << c.q;
}

TEST_F(Packs, RecordIsReadFromTheStoreUnderTheRecordKey) {
    const char* const list[] = {"a", "b", "c", nullptr};
    PuzzleChoice c;
    c.list = list;
    c.recKey = "recEasyPack2";
    preparePackRecord(c);
    EXPECT_EQ(c.packRec, "=--");
    // Preparing fills only the choice in memory; the store must not gain a record for a pack that
    // was merely opened.
    EXPECT_FALSE(store().has("recEasyPack2"));  // not written back when prepared
    // A stored record of one character is padded to the three puzzles of the list. No '=' is
    // added, since only an empty record opens its first puzzle.
    store().setString("recEasyPack2", "0");
    preparePackRecord(c);
    EXPECT_EQ(c.packRec, "0--");
}

// This pack has 81 puzzles, not 100, so the record length must come from the list itself. Solving
// the last one, index 80, has no successor to open and must not lengthen the record.
TEST_F(Packs, AShortExtremePackHasAShortRecord) {
    PuzzleChoice c = packChoice(29);  // page 2 ends with Extreme 3
    ASSERT_EQ(c.list, g_ExtremePack3);
    preparePackRecord(c);
    EXPECT_EQ(c.packRec, "=" + std::string(80, '-'));
    const std::string solved = solvedPackRecord(c.packRec, 80);
    EXPECT_EQ(solved.size(), 81u);
    EXPECT_EQ(solved.back(), '0');
}

// The digits 0 to 3 all count as solved. In the last record 0, 1, 2 and 3 make four, while '=',
// '-' and '4' are left out.
TEST_F(Packs, SolvedCountTakesZeroToThree) {
    EXPECT_EQ(countSolved(""), 0);
    EXPECT_EQ(countSolved("=---"), 0);
    EXPECT_EQ(countSolved("0123=-4"), 4);
}

// The browser build fills each list from the pack's own file: the same
// puzzles, in the same order, as the lists compiled in from it.
TEST_F(Packs, EveryPackFileReadsAsItsCompiledInList) {
    for (int k = 0; k < kNumPacks; ++k) {
        SCOPED_TRACE(packFile(k));
        // Binary mode hands over the line ends as they are in the file, so the reader has to cope
        // with them itself.
        std::ifstream in(std::string(VELVANE_TEST_CONTENT_DIR) + "/" + packFile(k), std::ios::binary);
        ASSERT_TRUE(in) << "no file";
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. The local store hides the fixture's store() in this loop.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), store;
        const int n = numQuestions(g_packItems[k].list);
        // One slot more than there are puzzles, for the closing null. The slots start as "", so a
        // null in the last one shows that the reader wrote it.
        std::vector<const char*> slots(n + 1, "");
        ASSERT_EQ(readPackList(text, slots.data(), n, &store), n);
        for (int i = 0; i < n; ++i) ASSERT_STREQ(slots[i], g_packItems[k].list[i]) << i;
        EXPECT_EQ(slots[n], nullptr);
    }
    EXPECT_EQ(packFile(6), "bank/HardPack1.txt");  // page 0: Beginner 1, Easy 1-2, Normal 1-3, Hard 1
    EXPECT_EQ(packFile(kNumPacks), "");
}

// A puzzle line is exactly 81 characters, each '.' or a digit from 1 to 9. The first line that
// breaks this ends the list, and valid lines after it are not picked up: the bad rows put a good
// puzzle behind the bad line and still expect only one.
TEST_F(Packs, AFileIsReadUpToItsFirstLineThatIsNoPuzzle) {
    const std::string a(81, '.'), b = "123456789" + std::string(72, '.');
    struct Case {
        const char* what;
        std::string text;
        // The number of puzzles the list can hold, without the closing null. With 5 the text
        // always runs out first; the row with 2 makes the list the limit.
        int size;
        std::vector<std::string> want;
    } cases[] = {
        {"lines ended by line breaks", a + "\n" + b + "\n", 5, {a, b}},
        {"Windows line ends", a + "\r\n" + b + "\r\n", 5, {a, b}},
        {"the last line without its break", a + "\n" + b, 5, {a, b}},
        {"no more than the list holds", a + "\n" + b + "\n" + a + "\n", 2, {a, b}},
        {"a short line ends it", a + "\n" + b.substr(1) + "\n" + a + "\n", 5, {a}},
        {"a long line ends it", a + "\n" + b + "1\n" + a + "\n", 5, {a}},
        {"another character ends it", a + "\n" + "0" + b.substr(1) + "\n" + a + "\n", 5, {a}},
        {"an empty line ends it", "\n" + a + "\n", 5, {}},
        {"nothing", "", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char*> slots(c.size + 1, "");
        std::string store;
        ASSERT_EQ(readPackList(c.text, slots.data(), c.size, &store), static_cast<int>(c.want.size()));
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(std::string(slots[i]), c.want[i]) << i;
        // The null goes right after the last puzzle read, not at the end of the slots. When
        // nothing is read it lands in slot 0, which makes the list empty.
        EXPECT_EQ(slots[c.want.size()], nullptr);
    }
}

}  // namespace
