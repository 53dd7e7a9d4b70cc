/*
 * Computes the axis-aligned box around a transformed rectangle and the overlap of two rectangles.
 */
#include "engine/Types.h"

#include <algorithm>

namespace engine {

Rect transformRect(const Rect& r, const Affine& t) {
    // A rotation can make any corner the outermost one, so all four are mapped.
    Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                 t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x); x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y); y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Clamped at zero: x spans 0..2 and 5..9 give x0 5, x1 2 and width 0, not -3.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

} // namespace engine
