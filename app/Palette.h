// The dark look's palette, in one place: the colour each light colour is
// drawn in, and the rule the dark copies of the pictures are made by. It
// depends on nothing but the colour types, so the content tool that makes the
// dark pictures builds it in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Look.h"
#include "engine/Types.h"

namespace theme {

// The dark look's colour for a light one, by what it paints.
engine::Color4B darkColor(engine::Color4B light, engine::Paint p);

// A pixel of a light picture (0xAARRGGBB) as its dark picture has it.
// `coloured`: the picture is a coloured button or badge (colouredPicture),
// whose white and grey glyph stays as it is while its colour sinks; on any
// other picture (cards, icons) greys turn over.
uint32_t darkPixel(uint32_t argb, bool coloured);

// Whether at least three tenths of the picture's shown pixels are colour.
bool colouredPicture(const uint32_t* argb, std::size_t n);

} // namespace theme
