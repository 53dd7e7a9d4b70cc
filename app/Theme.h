// The game's two looks: light (the colours the screens are built with) and
// dark. The dark look is one palette, here: every colour a node draws goes
// through darkColor() (app/Palette.h) at draw time, and the pictures come from the dark
// folders (content/images/dark, content/screen/dark) that the content tool
// makes with darkPixel() and the help-shot script, before the light ones.
#pragma once

#include <cstdint>

namespace theme {

// The "Theme" setting: 0 follow the system, 1 light, 2 dark.
enum Choice : int32_t { kSystem = 0, kLight = 1, kDark = 2 };

// Whether `choice` shows dark here: System asks the platform (the
// freedesktop appearance portal, the page's prefers-color-scheme).
bool darkFor(int32_t choice);

// Reads "Theme" and puts its look on screen: the colour map and the search
// folders of the pictures. Nodes already built take the new look at their
// next frame. Called at start-up and when the setting changes.
void apply();

// Whether the dark look is on screen.
bool darkOn();

// The folders the dark pictures are kept in, under the content root.
inline constexpr const char* kDarkImages = "images/dark";
inline constexpr const char* kDarkScreens = "screen/dark";

} // namespace theme
