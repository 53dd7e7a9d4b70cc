// The text record of the game in progress, kept under "saveData". Lines of
// key "=" value "\n" in a fixed order; pack games add the pack's title and
// keys. The empty string means there is no game worth keeping.
//
// The first lines (mode, the pack lines, qix, statPostFix, difficulty,
// cell0, cell, time) are the record's first form. Lines that follow carry
// what reopening the game needs besides:
//
//   marks=          81 characters, "1" where a digit cell carries the long-touch mark
//   usedCandidates= "0" or "1"; usedUndo= and hintUsed= the same
//   histPos=        the index of the snapshot the board was last recorded as
//   hist=           the history after its first snapshot (the givens): per
//                   snapshot, the cells that differ from the one before as
//                   "cell:word" (decimal cell, hexadecimal word) joined by
//                   ",", snapshots separated by " "
//
// A record of the first form still loads: its history is the givens and the
// board as saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace play {

class BoardState;

// Views of the caller's strings: a save copies nothing before it writes.
struct SaveInfo {
    int mode = 0;                  // 0 pack, 1 random, 2 daily, 3 rank, 4 custom (others written as pack)
    std::string_view title;        // pack title (pack games)
    std::string_view recKey;       // settings key of the pack record (pack games)
    std::string_view pageKey;      // settings key of the level screen's page (pack games)
    int qix = 0;
    std::string_view statPostFix;
    int difficulty = 0;
};

// Appends the record's first form to `out`; with enough capacity reserved in
// `out` this allocates nothing (the screen saves after every placement).
void appendSaveRecord(std::string& out, const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                      const std::array<uint32_t, 81>& cell, int seconds);

// What follows the first form: marks, the commands' flags, the history.
struct SaveHistory {
    const std::array<bool, 81>* mark = nullptr;
    bool usedCandidates = false, usedUndo = false, hintUsed = false;
    const std::vector<std::array<uint32_t, 81>>* hist = nullptr;
    int histPos = 0;
};
void appendSaveHistory(std::string& out, const SaveHistory& h);
// The history part of a board model's game (views of its fields).
SaveHistory saveHistoryOf(const BoardState& b, bool hintUsed);

// A record read back. `parseSaveRecord` is false for anything damaged: a
// line missing or out of order, a value out of range, a given cell whose
// word is not its given digit, a history that does not fit.
struct SavedGame {
    int mode = 0;
    std::string title, recKey, pageKey, statPostFix;
    int qix = 0, difficulty = 0, seconds = 0;
    std::array<uint8_t, 81> cell0{};
    std::array<uint32_t, 81> cell{};
    std::array<bool, 81> mark{};
    bool usedCandidates = false, usedUndo = false, hintUsed = false;
    std::vector<std::array<uint32_t, 81>> hist; // hist[0]: the givens
    int histPos = 0;
};
bool parseSaveRecord(const std::string& text, SavedGame* out);

std::string saveRecordText(const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                           const std::array<uint32_t, 81>& cell, int seconds);

}  // namespace play
