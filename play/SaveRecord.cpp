#include "play/SaveRecord.h"

#include "app/TextUtil.h"

namespace play {

std::string saveRecordText(const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                           const std::array<uint32_t, 81>& cell, int seconds) {
    static const char* const modes[4] = {"pack", "random", "daily", "rank"};
    bool pack = info.mode < 1 || info.mode > 3;
    std::string s;
    s.reserve(700);
    s += "mode=";
    s += pack ? "pack" : modes[info.mode];
    s += "\n";
    if (info.mode == 0) {
        s += "pack=" + info.title + "\n";
        s += "packRec=" + info.recKey + "\n";
        s += "packList=" + info.pageKey + "\n";
    }
    s += "qix=" + std::to_string(info.qix) + "\n";
    s += "statPostFix=" + info.statPostFix + "\n";
    s += "difficulty=" + std::to_string(info.difficulty) + "\n";
    s += "cell0=";
    for (uint8_t d : cell0) s += (char)('0' + (d <= 9 ? d : 0));
    s += "\ncell=";
    for (uint32_t w : cell) {
        s += to_hexString(w, true);
        s += ' ';
    }
    s += "\ntime=" + std::to_string(seconds) + "\n";
    return s;
}

}  // namespace play
