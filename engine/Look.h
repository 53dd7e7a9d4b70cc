// How colours reach the screen. A game can swap its whole palette at draw
// time (a dark look) without rebuilding its nodes: every colour a node draws
// passes through one map, told what the colour paints.
//   Fill  a colour layer, a solid sprite, a draw node's lines and rectangles
//   Ink   a label's text
//   Tint  the colour multiplied into a picture (white: the picture as it is)
// With no map set, colours are drawn exactly as given.
#pragma once

#include "engine/Types.h"

namespace engine {

enum class Paint { Fill, Ink, Tint };

using ColorMap = Color4B (*)(Color4B, Paint);

// nullptr draws every colour as given. A change redraws the screen.
void setColorMap(ColorMap map);
ColorMap colorMap();

// `c` as the current map draws it (alpha kept as given).
inline Color4B painted(Color4B c, Paint p) {
    ColorMap m = colorMap();
    if (!m) return c;
    Color4B out = m(c, p);
    out.a = c.a;
    return out;
}

} // namespace engine
