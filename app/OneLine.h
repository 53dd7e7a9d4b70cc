// Messages of the tools are one line each, whatever the arguments they echo:
// control bytes (line breaks included), DEL, and bytes that are not part of
// valid UTF-8 become \xNN; a backslash becomes \\. Valid UTF-8 text stays.
#pragma once

#include <cstdio>
#include <string>

#include "engine/Utf8.h"

namespace text {

inline std::string oneLine(const std::string& s) {
    std::string out;
    auto hex = [&out](unsigned char c) {
        char buf[5];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
    };
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) {
            hex(c);
            ++i;
            continue;
        }
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t n = engine::utf8ValidLength(s, i);
        if (n == 0) {
            hex(c);
            ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out;
}

} // namespace text
