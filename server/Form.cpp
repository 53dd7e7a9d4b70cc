/*
 * Checks an urlencoded statistics post and converts dates to and from day numbers. readPost passes
 * the body to splitForm, which decodes both halves of each pair with percentDecode, then sorts the
 * values into fixed slots by field name and checks them in turn. The distance in days from the
 * release to the post's date bounds the streaks and the clear count. Nothing is kept between
 * calls: results come back through pointers and count only after a true return or an empty reason.
 */
#include "server/Form.h"

#include <cstdio>
#include <ctime>

#include "board/Sha256.h"

namespace server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits only, no sign, no leading zeros beyond "0", at most ten of them,
// so the value fits an int64 before the bounds are looked at.
bool readCount(const std::string& text, int64_t* out) {
    // Ten digits reach at most 9999999999, well inside an int64 but beyond an int32, so a caller
    // must check its own bound before narrowing the value.
    if (text.empty() || text.size() > 10) return false;
    if (text.size() > 1 && text[0] == '0') return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// The install's secret: 16..128 letters, digits, '-' or '_'.
bool validSecret(const std::string& key) {
    if (key.size() < 16 || key.size() > 128) return false;
    for (char c : key) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool validVersion(const std::string& v) {
    if (v.size() < 2 || v.size() > 16) return false;
    if (!((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z'))) return false;
    for (size_t i = 1; i < v.size(); ++i)
        if (!((v[i] >= '0' && v[i] <= '9') || v[i] == '.')) return false;
    return true;
}

// Howard Hinnant's days-from-civil arithmetic on the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is made to start in March, so January and February belong to the year before and a
    // leap day comes last, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March to July and August to December both take 153 days, which the division by 5 spreads
    // over the months. For 2016-04-01 doy is (153 * 1 + 2) / 5 + 1 - 1 = 31, doe is 16 * 365 + 4 -
    // 0 + 31 = 5875, and the result is 5 * 146097 + 5875 - 719468 = 16892.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

} // namespace

bool dayNumber(const std::string& day, int64_t* out) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (day[i] < '0' || day[i] > '9') return false;
    int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2));
    // February has 29 days here and the leap test below takes the last one back: 2000-02-29
    // passes, 1900-02-29 does not.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap) return false;
    *out = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    return true;
}

std::string dayText(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before the division by 365. Day number 0 has doe 135080, so yoe is
    // (135080 - 92 + 3 - 0) / 365 = 369 and y is 1969; doy 306 then gives mp 10, which is January,
    // and the last step makes the year 1970.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(y), m, d);
    return buf;
}

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

bool percentDecode(const std::string& in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            *out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" is refused because 0 + 2 >= 2, while
            // "%41" gives 4 * 16 + 1 = 65, an 'A'.
            if (i + 2 >= in.size()) return false;
            int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            *out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            *out += c;
        }
    }
    return true;
}

bool splitForm(const std::string& body, std::vector<std::pair<std::string, std::string>>* fields) {
    fields->clear();
    size_t start = 0;
    // With <= an empty last part is looked at too, so an empty body or a trailing '&' is refused
    // for lack of '='.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string part = body.substr(start, end - start);
        size_t eq = part.find('=');
        if (eq == std::string::npos) return false;
        std::string name, value;
        // Decoding comes after splitting, so %26 and %3D inside a value stay data. Only the first
        // '=' divides: "a=b=c" has the value "b=c".
        if (!percentDecode(part.substr(0, eq), &name) || !percentDecode(part.substr(eq + 1), &value)) return false;
        fields->emplace_back(std::move(name), std::move(value));
        start = end + 1;
    }
    return true;
}

bool validName(const std::string& name) {
    if (name.empty()) return false;
    size_t chars = 0;
    for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        uint32_t cp;
        size_t len;
        // The lead byte gives the length and the top bits, and each further byte adds six: E3 81
        // 82 goes from 0x3 to 0xC1 to 0x3042.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else return false;
        if (i + len > name.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(name[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        // Line and paragraph separators and the bidirectional controls would
        // let a name break or reorder the lines around it.
        if (cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069))
            return false;
        i += len;
        if (++chars > kMaxNameChars) return false;
    }
    return true;
}

bool readFrom(const std::string& from, std::string* platform, std::string* version) {
    if (!validVersion(from)) return false;
    *platform = from.substr(0, 1);
    *version = from.substr(1);
    return true;
}

std::string readPost(const std::string& body, const std::string& day, Post* post) {
    if (body.size() > kMaxBodyBytes) return "the form is larger than 4 KB";
    std::vector<std::pair<std::string, std::string>> fields;
    if (!splitForm(body, &fields)) return "the form is not urlencoded";
    // The order is relied on below: 2 to 7 are the six counts that become n[0] to n[5], 8 is the
    // version and 9 the key. The optional key must stay last, because the search for missing
    // fields stops one short of the end.
    static const char* const kNames[] = {"act", "userName", "userid", "curStreak", "longestStreak",
                                         "nClear", "totalTime", "bestTime", "version", "key"};
    constexpr size_t kCount = sizeof kNames / sizeof kNames[0];
    std::string value[kCount];
    bool seen[kCount] = {};
    for (auto& [name, v] : fields) {
        size_t i = 0;
        while (i < kCount && name != kNames[i]) ++i;
        if (i == kCount) return "unknown field";
        if (seen[i]) return "field " + name + " given twice";
        seen[i] = true;
        value[i] = v;
    }
    for (size_t i = 0; i + 1 < kCount; ++i)
        if (!seen[i]) return std::string("missing field ") + kNames[i];
    if (value[0] != "post") return "act must be post";

    int64_t today;
    if (!dayNumber(day, &today)) return "no date";
    int64_t release = 0;
    dayNumber(kReleaseDay, &release);
    const int64_t daysOut = today - release + 1;

    // Built aside and moved to the caller after the last check, so a refusal leaves *post as it
    // was.
    Post p;
    p.day = day;
    // The game stores "human" for an empty name; a name emptied later posts
    // as that same default.
    p.userName = value[1].empty() ? std::string("human") : value[1];
    if (!validName(p.userName)) return "userName must be 1 to 64 characters of UTF-8 without control characters";
    int64_t n[6];
    for (int i = 0; i < 6; ++i)
        if (!readCount(value[2 + i], &n[i])) return std::string(kNames[2 + i]) + " must be a whole number";
    if (n[0] > 999999) return "userid must be 0 to 999999";
    if (n[1] > daysOut || n[2] > daysOut) return "a streak cannot be longer than the days since release";
    if (n[1] > n[2]) return "curStreak cannot exceed longestStreak";
    if (n[3] > daysOut) return "nClear cannot exceed the days since release";
    if (n[3] == 0) {
        if (n[4] != 0 || n[5] != 0) return "no day cleared, so no time";
    } else {
        if (n[5] < kMinDayTime || n[5] > kMaxDayTime) return "bestTime out of range";
        // The total of n[3] days is at least that many times the best day: with 3 clears and a
        // best of 100 seconds it must lie in 300..2592000. The bounds already checked on both
        // factors keep the products far from overflow.
        if (n[4] < n[5] * n[3] || n[4] > kMaxDayTime * n[3]) return "totalTime out of range";
    }
    p.userid = static_cast<int32_t>(n[0]);
    p.curStreak = static_cast<int32_t>(n[1]);
    p.longestStreak = static_cast<int32_t>(n[2]);
    p.nClear = static_cast<int32_t>(n[3]);
    p.totalTime = n[4];
    p.bestTime = static_cast<int32_t>(n[5]);
    if (!validVersion(value[8])) return "version must be a platform letter and a version number";
    p.version = value[8];
    // Without a key, owner and viewer stay empty; a key that is present but empty is refused. The
    // post keeps the two derived values, not the key.
    if (seen[9]) {
        if (!validSecret(value[9])) return "key must be 16 to 128 letters, digits, - or _";
        p.owner = board::rankOwnerDigest(value[9]);
        p.viewer = board::rankViewerId(value[9]);
    }
    *post = std::move(p);
    return "";
}

} // namespace server
