/*
 * Writes a game as text lines and reads such text back. The writers append to one string,
 * appendSaveRecord first and appendSaveHistory after it, because the reader takes the lines
 * strictly in sequence. Lines steps forward only when the next key is the one asked for, so
 * parseSaveRecord asks in the writers' order. It fills a local SavedGame and hands it over after
 * the last check, so a refused record leaves the caller's object untouched. A change of key, order
 * or number format has to be made on both sides.
 */
#include "play/SaveRecord.h"

#include "play/BoardState.h"

namespace play {

namespace {

void appendDecimal(std::string& s, long long v) {
    char buf[24];
    int n = 0;
    bool neg = v < 0;
    // Negated as unsigned, which also gives the right magnitude for the smallest long long;
    // negating that one as signed would overflow.
    unsigned long long u = neg ? 0ull - (unsigned long long)v : (unsigned long long)v;
    // The body runs once even for zero, so 0 is written as "0". Digits come out lowest first and
    // are copied backwards below.
    do {
        buf[n++] = (char)('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (neg) s += '-';
    while (n > 0) s += buf[--n];
}

// Lower-case hexadecimal without leading zeros, as to_hexString writes it.
void appendHex(std::string& s, uint32_t v) {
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
    static const char* const modes[5] = {"pack", "random", "daily", "rank", "custom"};
    bool pack = info.mode < 1 || info.mode > 4;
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
    // A value above 9 becomes "0", so the line keeps one character per cell and the 81 characters
    // the reader insists on.
    for (uint8_t d : cell0) s += (char)('0' + (d <= 9 ? d : 0));
    s += "\ncell=";
    for (uint32_t w : cell) {
        // A space follows each word, the last one too; the reader finds the end of a word by it.
        appendHex(s, w);
        s += ' ';
    }
    s += "\ntime=";
    appendDecimal(s, seconds);
    s += '\n';
}

void appendSaveHistory(std::string& s, const SaveHistory& h) {
    s += "marks=";
    // Without a mark array the line is still 81 zeros, the length the reader requires.
    for (int i = 0; i < 81; ++i) s += h.mark && (*h.mark)[i] ? '1' : '0';
    s += "\nusedCandidates=";
    s += h.usedCandidates ? '1' : '0';
    s += "\nusedUndo=";
    s += h.usedUndo ? '1' : '0';
    s += "\nhintUsed=";
    s += h.hintUsed ? '1' : '0';
    s += "\nhistPos=";
    appendDecimal(s, h.histPos);
    s += "\nhist=";
    if (h.hist) {
        const auto& hist = *h.hist;
        // Starts at 1 because snapshot 0 is the givens, which the reader rebuilds from cell0. If
        // only cell 5 went from empty to digit 3, the group is "5:4", since digit 3 is bit 2.
        for (std::size_t k = 1; k < hist.size(); ++k) {
            if (k > 1) s += ' ';
            bool first = true;
            for (int i = 0; i < 81; ++i) {
                if (hist[k][i] == hist[k - 1][i]) continue;
                if (!first) s += ',';
                first = false;
                appendDecimal(s, i);
                s += ':';
                appendHex(s, hist[k][i]);
            }
        }
    }
    s += '\n';
}

// The result points into `b`, so it has to be written out before the board changes or goes away.
SaveHistory saveHistoryOf(const BoardState& b, bool hintUsed) {
    SaveHistory h;
    h.mark = &b.mark;
    h.usedCandidates = b.usedCandidates;
    h.usedUndo = b.usedUndo;
    h.hintUsed = hintUsed;
    h.hist = &b.hist;
    h.histPos = b.histPos;
    return h;
}

// ---- reading ---------------------------------------------------------------

namespace {

// The lines of a record one after the other, each checked for its key.
class Lines {
public:
    explicit Lines(const std::string& t) : t_(t) {}
    // The value of the next line when its key is `key`.
    bool next(const char* key, std::string_view* value) {
        if (pos_ >= t_.size()) return false;
        std::size_t end = t_.find('\n', pos_);
        // A last line without its newline is taken as cut off and refused.
        if (end == std::string::npos) return false;
        std::string_view line(t_.data() + pos_, end - pos_);
        std::string_view k(key);
        // The "=" must come right after the key, or asking for "cell" would accept a "cell0="
        // line. On failure pos_ stays where it was.
        if (line.size() < k.size() + 1 || line.substr(0, k.size()) != k || line[k.size()] != '=') return false;
        *value = line.substr(k.size() + 1);
        pos_ = end + 1;
        return true;
    }
    bool atEnd() const { return pos_ >= t_.size(); }

private:
    const std::string& t_;
    std::size_t pos_ = 0;
};

// Takes plain digits only, so a minus sign is refused. The limit of nine digits is checked before
// the loop, so the result fits an int whatever range is asked for.
bool readInt(std::string_view v, int lo, int hi, int* out) {
    if (v.empty() || v.size() > 9) return false;
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi) return false;
    *out = (int)n;
    return true;
}

// Six digits are enough for the highest bit wordFits lets through, bit 20. Upper-case letters are
// refused, as appendHex does not write them.
bool readHex(std::string_view v, uint32_t* out) {
    if (v.empty() || v.size() > 6) return false;
    uint32_t n = 0;
    for (char c : v) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        n = n * 16 + (uint32_t)d;
    }
    *out = n;
    return true;
}

// A cell word the game can make: digit bits, the candidate flag and the
// struck-out candidates, nothing else; a given cell holds its digit alone.
bool wordFits(uint32_t w, uint8_t given) {
    // The mask leaves bits 0 to 8 for digits, bit 11 for the candidate flag and bits 12 to 20 for
    // struck-out candidates; a word with bit 9, 10 or anything above 20 is refused.
    if (w & ~0x1FF9FFu) return false;
    if (given) return w == (1u << (given - 1));
    bool cand = (w & 0x800u) != 0;
    uint32_t digits = w & 0x1FFu;
    // Clearing the lowest set bit leaves something only when there were two or more: 0x006, digits
    // 2 and 3, leaves 4 and is refused, while an empty cell passes.
    if (!cand && (digits & (digits - 1))) return false; // a placed cell holds one digit
    return true;
}

bool readFlag(Lines& l, const char* key, bool* out) {
    std::string_view v;
    if (!l.next(key, &v) || (v != "0" && v != "1")) return false;
    *out = v == "1";
    return true;
}

// Replays the differences on one running snapshot and stores a copy after each group. With no
// givens in those cells, "5:4 5:0,6:8" gives three snapshots: the givens, digit 3 in cell 5, then
// cell 5 empty again and digit 4 in cell 6.
bool readHistory(std::string_view v, const std::array<uint8_t, 81>& cell0,
                 std::vector<std::array<uint32_t, 81>>& hist) {
    std::array<uint32_t, 81> snap{};
    for (int i = 0; i < 81; ++i) snap[i] = cell0[i] ? 1u << (cell0[i] - 1) : 0;
    hist.assign(1, snap);
    std::size_t p = 0;
    while (p < v.size()) {
        std::size_t end = v.find(' ', p);
        if (end == std::string_view::npos) end = v.size();
        std::string_view group = v.substr(p, end - p);
        std::size_t q = 0;
        while (q < group.size()) {
            std::size_t comma = group.find(',', q);
            if (comma == std::string_view::npos) comma = group.size();
            std::string_view item = group.substr(q, comma - q);
            std::size_t colon = item.find(':');
            int cell = 0;
            uint32_t w = 0;
            // The order of the tests matters: cell0 is indexed only once readInt has confirmed the
            // cell is 0 to 80.
            if (colon == std::string_view::npos || !readInt(item.substr(0, colon), 0, 80, &cell) ||
                !readHex(item.substr(colon + 1), &w) || !wordFits(w, cell0[cell]))
                return false;
            snap[cell] = w;
            q = comma + 1;
        }
        if (group.empty() || snap == hist.back()) return false; // neighbours always differ
        hist.push_back(snap);
        p = end + 1;
    }
    return true;
}

}  // namespace

bool parseSaveRecord(const std::string& text, SavedGame* out) {
    SavedGame r;
    Lines l(text);
    std::string_view v;
    static const char* const modes[5] = {"pack", "random", "daily", "rank", "custom"};
    if (!l.next("mode", &v)) return false;
    // Stays -1 for an unknown name, as 0 would already mean a pack game.
    r.mode = -1;
    for (int m = 0; m < 5; ++m)
        if (v == modes[m]) r.mode = m;
    if (r.mode < 0) return false;
    if (r.mode == 0) {
        if (!l.next("pack", &v)) return false;
        r.title = v;
        if (!l.next("packRec", &v)) return false;
        r.recKey = v;
        if (!l.next("packList", &v)) return false;
        r.pageKey = v;
    }
    if (!l.next("qix", &v) || !readInt(v, 0, 100000, &r.qix)) return false;
    if (!l.next("statPostFix", &v)) return false;
    r.statPostFix = v;
    if (!l.next("difficulty", &v) || !readInt(v, 0, 100, &r.difficulty)) return false;
    if (!l.next("cell0", &v) || v.size() != 81) return false;
    for (int i = 0; i < 81; ++i) {
        if (v[i] < '0' || v[i] > '9') return false;
        r.cell0[i] = (uint8_t)(v[i] - '0');
    }
    if (!l.next("cell", &v)) return false;
    std::size_t p = 0;
    for (int i = 0; i < 81; ++i) {
        std::size_t sp = v.find(' ', p);
        if (sp == std::string_view::npos || !readHex(v.substr(p, sp - p), &r.cell[i]) ||
            !wordFits(r.cell[i], r.cell0[i]))
            return false;
        p = sp + 1;
    }
    // After the 81st word nothing may remain on the line.
    if (p != v.size()) return false;
    if (!l.next("time", &v) || !readInt(v, 0, 100000000, &r.seconds)) return false;
    if (l.atEnd()) {
        // The first form: the givens, then the board as saved.
        readHistory("", r.cell0, r.hist);
        // The empty text above leaves the givens as the only snapshot. The board is added only
        // when it differs, so neighbours stay distinct; histPos is then 1, or 0 for an untouched
        // board.
        if (r.cell != r.hist[0]) r.hist.push_back(r.cell);
        r.histPos = (int)r.hist.size() - 1;
    } else {
        if (!l.next("marks", &v) || v.size() != 81) return false;
        for (int i = 0; i < 81; ++i) {
            if (v[i] != '0' && v[i] != '1') return false;
            r.mark[i] = v[i] == '1';
        }
        if (!readFlag(l, "usedCandidates", &r.usedCandidates) || !readFlag(l, "usedUndo", &r.usedUndo) ||
            !readFlag(l, "hintUsed", &r.hintUsed))
            return false;
        if (!l.next("histPos", &v) || !readInt(v, 0, 1000000, &r.histPos)) return false;
        if (!l.next("hist", &v) || !readHistory(v, r.cell0, r.hist)) return false;
        // The position can be checked only now that the history's length is known. Lines after
        // "hist" make the record invalid.
        if (r.histPos >= (int)r.hist.size() || !l.atEnd()) return false;
    }
    *out = std::move(r);
    return true;
}

std::string saveRecordText(const SaveInfo& info, const std::array<uint8_t, 81>& cell0,
                           const std::array<uint32_t, 81>& cell, int seconds) {
    std::string s;
    // 81 words of up to six digits, each with its space, take 567 characters, so one reservation
    // normally covers the whole text.
    s.reserve(1024);
    appendSaveRecord(s, info, cell0, cell, seconds);
    return s;
}

}  // namespace play
