/*
 * Parses fixed-layout text into 81-cell arrays: the puzzle reader fills every cell whatever the
 * length, while the mask reader gives up at the first departure from its layout.
 */
#include "board/PuzzleText.h"

bool readPuzzle(std::string_view text, unsigned char q[81]) {
    for (size_t i = 0; i < 81; ++i) q[i] = static_cast<unsigned char>(i < text.size() ? puzzleDigit(text[i]) : 0);
    return text.size() == 81;
}

namespace {
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

bool readCandidateMasks(std::string_view text, unsigned short masks[81]) {
    // 80 masks with a comma and a last one without make 323 characters, so the indexing below
    // stays inside the text.
    if (text.size() != 81 * 4 - 1) return false;
    for (size_t i = 0; i < 81; ++i) {
        const size_t at = i * 4;
        if (i < 80 && text[at + 3] != ',') return false;
        int v = 0;
        for (size_t k = 0; k < 3; ++k) {
            const int h = hexDigit(text[at + k]);
            if (h < 0) return false;
            v = v * 16 + h;
        }
        // Nine digits take bits 0 to 8.
        if (v > 0x1FF) return false;
        masks[i] = static_cast<unsigned short>(v);
    }
    return true;
}
