// Sprites: an image file, or a plain rectangle of one colour.
//
// Image files are found through the engine's resource search paths
// (Engine::files()): "arrow_back_black.png" is looked for in each search folder
// in order. Images are loaded once and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

struct Image; // decoded pixels, shared between the nodes that show them

// Starts decoding every picture (.png) of the search folders ahead of use, so
// the frame that opens a screen does not decode that screen's pictures. On
// the desktop a worker thread decodes them from the end of the first drawn
// frame on; a picture asked for before the worker reached it is decoded at
// once as before. `folder`: only the search folders of that name ("images");
// empty: all of them.
void preloadImages(const std::string& folder = {});

// Pictures of at least this many pixels (the help pages' screenshots) are
// kept decoded only while a node shows them; smaller ones (the buttons and
// icons every screen shares) stay decoded for the run.
constexpr int kLargePicturePixels = 128 * 1024;
bool isLargePicture(const Image& img);

// The decoded picture of a file of the search folders, as sprites, buttons
// and particles get it (null, logged, when it is missing or unreadable).
std::shared_ptr<Image> loadImageFile(const std::string& file);

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    // nullptr when the file cannot be found or decoded (the error is logged).
    static std::unique_ptr<Sprite> create(const std::string& file);
    // A plain rectangle of `size` filled with `c` (tinted like an image).
    static std::unique_ptr<Sprite> createSolid(Size size, Color3B c);

    // Shows another image; the content size becomes the new image's size.
    // False (and no change) when the file cannot be loaded.
    bool setImage(const std::string& file);
    const std::string& imageName() const { return file_; }

    const char* kind() const override { return "sprite"; }
    std::string debugImage() const override { return file_; }
    bool hasDebugColor() const override { return solid_; }
    Color4B debugColor() const override { return Color4B(color(), opacity()); }
    void draw(DrawContext&, const Affine& world) override;

private:
    std::shared_ptr<Image> image_;
    std::string file_;
    uint64_t filesVersion_ = 0;
    bool solid_ = false;
};

} // namespace engine
