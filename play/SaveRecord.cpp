/*
 * Writes a game in progress as key=value lines, appended to a string the caller owns. Two helpers
 * produce the digits of a number last to first in a stack buffer and append them in reverse, which
 * avoids temporary strings. saveRecordText wraps the appender for callers that want a new string.
 */
#include "play/SaveRecord.h"

namespace play {

namespace {

void appendDecimal(std::string& s, long long v) {
    char buf[24];
    int n = 0;
    bool neg = v < 0;
    // Negating as unsigned keeps the smallest long long defined, since its magnitude does not fit
    // the signed type.
    unsigned long long u = neg ? 0ull - (unsigned long long)v : (unsigned long long)v;
    // The loop body runs at least once, so zero still yields "0".
    do {
        buf[n++] = (char)('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (neg) s += '-';
    while (n > 0) s += buf[--n];
}

// Lower-case hexadecimal without leading zeros, as to_hexString writes it.
void appendHex(std::string& s, uint32_t v) {
    // Eight digits hold any 32-bit value. 0x1a3 is collected as 3, a, 1 and appended as "1a3".
    static const char digits[] = "0123456789abcdef";
    char buf[8];
    int n = 0;
    do {
        buf[n++] = digits[v & 0xF];
        v >>= 4;
    } while (v != 0);
    while (n > 0) s += buf[--n];
}

}  // namespace

void appendSaveRecord(std::string& s, const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                      const std::array<uint32_t, 81>& cell, int seconds) {
    static const char* const modes[4] = {"pack", "random", "daily", "rank"};
    // Guards the array: modes is indexed only with 1, 2 or 3.
    bool pack = info.mode < 1 || info.mode > 3;
    s += "mode=";
    s += pack ? "pack" : modes[info.mode];
    s += '\n';
    if (info.mode == 0) {
        s += "pack=";
        s += info.title;
        s += "\npackRec=";
        s += info.recKey;
        s += "\npackList=";
        s += info.pageKey;
        s += '\n';
    }
    s += "qix=";
    appendDecimal(s, info.qix);
    s += "\nstatPostFix=";
    s += info.statPostFix;
    s += "\ndifficulty=";
    appendDecimal(s, info.difficulty);
    s += "\ncell0=";
    // A value above 9 is written as '0', so this line keeps exactly 81 digits.
    for (uint8_t d : cell0) s += (char)('0' + (d <= 9 ? d : 0));
    s += "\ncell=";
    // The words vary from 1 to 8 digits, so the space after each one marks where it ends.
    for (uint32_t w : cell) {
        appendHex(s, w);
        s += ' ';
    }
    s += "\ntime=";
    appendDecimal(s, seconds);
    s += '\n';
}

std::string saveRecordText(const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                           const std::array<uint32_t, 81>& cell, int seconds) {
    std::string s;
    // The cell words need at most 81 x 9 = 729 characters and the givens 81, which leaves 214 for
    // everything else before the string must grow.
    s.reserve(1024);
    appendSaveRecord(s, info, cell0, cell, seconds);
    return s;
}

}  // namespace play
