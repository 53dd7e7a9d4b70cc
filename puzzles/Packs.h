// The puzzle bank and its packs.
//
// 9,874 built-in puzzles in 100 packs of five levels. Each pack is a read-only
// list of 81-character puzzle strings ("1".."9" a given, "." a blank) ended by
// a null entry; the lists are generated at build time from content/bank/*.txt,
// one per pack of puzzles/PackCatalogue.h.
// g_packItems orders the packs page by page for the pack list screen: page p
// (0..9) holds Beginner p+1, Easy 2p+1, 2p+2, Normal 3p+1..3p+3,
// Hard 3p+1..3p+3, Extreme p+1; a zero entry ends the table.
//
// The player's progress in a pack is its record: one character per puzzle,
// '-' locked, '=' open, '0'..'3' solved (only '0' is ever written). The daily
// questions keep a record of the same form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/PuzzleChoice.h"
#include "engine/Store.h"
#include "puzzles/BankLists.h"  // generated: g_BeginnerPack1 ... g_ExtremePack10
#include "puzzles/PackCatalogue.h"

struct PackItem {
    int32_t level;            // 1 Beginner .. 5 Extreme; 0 in the terminating entry
    int32_t packNo;           // number of the pack within its level, from 1
    const char* const* list;  // the pack's null-terminated puzzle list
};

// The 100 entries in page order, then {0, 0, nullptr}. Generated with the
// lists from puzzles/PackCatalogue.h.
extern const PackItem g_packItems[kNumPacks + 1];

// English level name of entry packIndex ("BeginnerPack" .. "ExtremePack");
// empty for the terminating entry and any index outside the table.
std::string packName(int packIndex);
// The Japanese name when the setting "langJpn" (default 0) is non-zero,
// otherwise packName(). The overload takes the language itself.
std::string packNameEx(int packIndex);
std::string packNameEx(int packIndex, bool jpn);
// "BeginnerPack3": the stem of the pack's settings keys (English in every language).
std::string packStem(int packIndex);
// "PB-3": the pack's statistics suffix (level letters B, E, N, H, F).
std::string packStatPostFix(int packIndex);
// packNameEx + "-" + pack number: "HardPack-1" or "上級パック-1".
std::string packTitle(int packIndex, bool jpn);

// The bank's own file of pack k, under the content folder: "bank/HardPack7.txt"
// (empty for an index outside 0..99).
std::string packFile(int packIndex);
// Whether pack k's puzzle list is in. The desktop build has the bank
// compiled in: always. The browser build fetches each pack's file after its
// first frame and fills the pack's list from it once the file is in; until
// then the list is empty (numQuestions 0), so nothing may judge a pack's
// puzzles (or a record against them) before this says yes.
bool packLoaded(int packIndex);
// Runs `then` once pack k's list is in: at once when it is, else at the
// frame after its file comes in (the platform fetches it ahead of the
// others, with `showWaiting` saying on the screen that it is loading).
// Never for an index outside 0..99.
void whenPackLoaded(int packIndex, std::function<void()> then, bool showWaiting);
// Fills `slots` (room for `size` puzzles and the terminator) from the text of
// a pack's file, one puzzle a line, keeping the strings in `store`: the
// puzzles up to the first line that is not 81 characters of "1".."9" and ".",
// at most `size`. Returns how many.
int readPackList(const std::string& text, const char** slots, int size, std::string* store);

// Puzzles before the terminator of `list` (0 for a null list).
int numQuestions(const char* const* list);
// Puzzle i of `list`; nullptr when i < 0 or i >= numQuestions(list).
const char* question(const char* const* list, int i);

// Pack k as a choice (the pack list screen opens its level screen on it):
// mode Pack, the pack's title in the language of the setting "langJpn",
// its record, page and question keys, statistics suffix, list and level.
// The record itself and the question are the level screen's to fill. A
// default choice (no list) for an index outside 0..99.
PuzzleChoice packChoice(int packIndex);

// The record a pack of n puzzles starts from, given what the store held:
// empty -> "=" then n-1 '-'; shorter than n -> padded with '-'; longer stays.
std::string preparedPackRecord(const std::string& stored, int n);
// Reads the choice's record key into its record, prepared for the puzzles
// of its list (not written back: it is stored when it next changes).
void preparePackRecord(PuzzleChoice& choice, engine::Store& store);
void preparePackRecord(PuzzleChoice& choice);

// Puzzle q of `record` solved: character q becomes '0' and the next one, if it
// is '-', becomes '='. A q past the end pads with '-' first; q < 0 changes nothing.
std::string solvedPackRecord(std::string record, int q);

// Puzzles of a record counted as solved: characters '0'..'3'.
int countSolved(const std::string& record);
