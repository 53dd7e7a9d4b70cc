/*
 * Builds a PNG by hand, with zlib doing the deflating and the checksums. The picture is filtered
 * and packed in memory before the file is opened, so a failure there leaves no file behind.
 */
#include "engine/sdl/PngFile.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace engine {

bool writeRgbPng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return false;
    // Each row is one filter byte plus three bytes a pixel: 301 bytes for a width of 100.
    std::vector<uint8_t> raw(static_cast<std::size_t>(w * 3 + 1) * h);
    for (int y = 0; y < h; ++y) {
        uint8_t* out = &raw[static_cast<std::size_t>(y) * (w * 3 + 1)];
        const uint8_t* in = &rgba[static_cast<std::size_t>(y) * w * 4];
        *out++ = 1; // "Sub" filter: each byte minus the one to its left
        // Alpha is dropped. Differences wrap modulo 256: pixels (10,20,30) and (13,20,28) become
        // 10,20,30,3,0,254.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<uint8_t>(in[x * 4 + c] - (x ? in[x * 4 - 4 + c] : 0));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 1) != Z_OK) return false;
    packed.resize(packedSize);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto be32 = [](uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v >> 24); p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8); p[3] = static_cast<uint8_t>(v);
    };
    // The length counts the data alone, while the CRC covers type and data. The n test matters for
    // IEND: crc32 with a null pointer returns its starting value and would lose the type's
    // checksum.
    auto chunk = [&](const char* type, const uint8_t* data, std::size_t n) {
        uint8_t head[8];
        be32(head, static_cast<uint32_t>(n));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (n) crc = crc32(crc, data, static_cast<uInt>(n));
        uint8_t tail[4];
        be32(tail, static_cast<uint32_t>(crc));
        std::fwrite(head, 1, 8, f);
        if (n) std::fwrite(data, 1, n, f);
        std::fwrite(tail, 1, 4, f);
    };
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(sig, 1, 8, f);
    uint8_t ihdr[13];
    be32(ihdr, static_cast<uint32_t>(w));
    be32(ihdr + 4, static_cast<uint32_t>(h));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 2;  // RGB
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    chunk("IHDR", ihdr, 13);
    chunk("IDAT", packed.data(), packed.size());
    chunk("IEND", nullptr, 0);
    // The stream's error flag stays set, so one test covers all the writes. fclose can fail too,
    // as it flushes the last bytes, and it comes first in the return so that the file is closed
    // either way.
    bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace engine
