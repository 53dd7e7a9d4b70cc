// Internal to the browser backend: what the page reads off the running
// scene, as text (engine/web/WebReadout.cpp).
#pragma once

#include <string>

namespace engine::web {

// What the page mirrors for a screen reader, a line a part, fields split by
// tabs: "button x y w h enabled name" for every shown button (its label's
// text, or its picture's name: "arrow_back_black.png" is "arrow back"), the
// screen's own lines (Platform::setAccessibleLines) and "say text" for each
// announcement since the last call.
std::string accessibleText();

// The box of the button pushed now ("x y w h" in design points), or "".
std::string pushedButtonBox();

} // namespace engine::web
