// Screenshots as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG of an opaque RGBA picture (w x h, 4 bytes a pixel) as 8-bit RGB,
// deflated at zlib's fastest level: a shot is written in a few milliseconds,
// and screens (flat colours) still pack small. False when the picture is
// short of its size or the file cannot be written whole.
bool writeRgbPng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h);

}  // namespace engine
