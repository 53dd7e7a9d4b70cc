// UTF-8 sequences, for text that must be whole characters: the labels' line
// breaking, the text box's input, the tools' one-line messages. Header only
// (the command-line tools use it without the engine).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Byte length of the UTF-8 sequence whose first byte is `lead` (text known to
// be well formed).
inline int utf8SeqLen(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Length of the well-formed UTF-8 sequence at s[i]: no overlong form, no
// surrogate, nothing above U+10FFFF; 0 when the bytes there are none.
inline std::size_t utf8ValidLength(const std::string& s, std::size_t i) {
    if (i >= s.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    }
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return 0;
    }
    return n;
}

// Whether `s` is well-formed UTF-8 with no control character in it: none of
// C0 (line breaks and tabs included), DEL or C1.
inline bool isPrintableUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8ValidLength(s, i);
        if (n == 0) return false;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false; // U+0080..U+009F
        i += n;
    }
    return true;
}

} // namespace engine
