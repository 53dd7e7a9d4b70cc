// How the desktop window is drawn: the GL renderer only where a graphics
// device serves it, our rasteriser into the window surface elsewhere.
#include <gtest/gtest.h>

#include "engine/sdl/DrawPath.h"

namespace engine {
namespace {

// Each row pairs facts with the path they must give. Under x11 both of the last two flags have to
// be true for GL; under wayland a true fourth field is enough, even with the fifth false. A true
// third field forces the surface although both device flags are set, and a renderer named in the
// second field outranks the devices either way.
TEST(DrawPath, ChoosesTheSurfaceWhereGLWouldRunOnTheProcessor) {
    struct Case {
        const char* what;
        DrawFacts facts;
        DrawPath want;
    };
    const Case cases[] = {
        {"X server with DRI3 and a render node", {"x11", "", false, true, true}, DrawPath::Accelerated},
        {"Xvfb: no direct rendering", {"x11", "", false, true, false}, DrawPath::Surface},
        {"no graphics device at all", {"x11", "", false, false, true}, DrawPath::Surface},
        {"Wayland with a render node", {"wayland", "", false, true, false}, DrawPath::Accelerated},
        {"Wayland without one", {"wayland", "", false, false, false}, DrawPath::Surface},
        {"software GL forced", {"x11", "", true, true, true}, DrawPath::Surface},
        {"the player asked for software", {"x11", "Software", false, true, true}, DrawPath::Surface},
        {"the player asked for GL on Xvfb", {"x11", "opengl", false, false, false}, DrawPath::Accelerated},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseDrawPath(c.facts), c.want) << c.what;
}

TEST(DrawPath, TellsSoftwareRasterisersFromHardwareBuiltWithLLVM) {
    EXPECT_TRUE(isSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(isSoftwareRasteriser("softpipe"));
    EXPECT_TRUE(isSoftwareRasteriser("Software Rasterizer"));
    // The LLVM version stands in this hardware name too, so finding "LLVM" cannot be the test for
    // a software rasteriser.
    EXPECT_FALSE(isSoftwareRasteriser("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"));
    EXPECT_FALSE(isSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(isSoftwareRasteriser(""));
}

} // namespace
} // namespace engine
