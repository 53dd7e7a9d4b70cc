// The text record of the game in progress, kept under "saveData". Lines of
// key "=" value "\n" in a fixed order; pack games add the pack's title and
// keys. The empty string means there is no game worth keeping.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace play {

// Views of the caller's strings: a save copies nothing before it writes.
struct SaveInfo {
    int mode = 0;                  // 0 pack, 1 random, 2 daily, 3 rank (others written as pack)
    std::string_view title;        // pack title (pack games)
    std::string_view recKey;       // settings key of the pack record (pack games)
    std::string_view pageKey;      // settings key of the level screen's page (pack games)
    int qix = 0;
    std::string_view statPostFix;
    int difficulty = 0;
};

// Appends the record to `out`; with enough capacity reserved in `out` this
// allocates nothing (the screen saves after every placement).
void appendSaveRecord(std::string& out, const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                      const std::array<uint32_t, 81>& cell, int seconds);

std::string saveRecordText(const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                           const std::array<uint32_t, 81>& cell, int seconds);

}  // namespace play
