// Text labels.
//
// Fonts: the system font names "Arial" and "Meiryo" (Liberation Sans for
// Latin text), or a TrueType file name looked up in the search paths
// ("Arial Bold.ttf" is Liberation Sans Bold). Any text holding a character
// outside Latin-1 is drawn in the Japanese font (IPAex Gothic) whatever the
// name, so Japanese always shows and Latin text never takes the Japanese
// face. The fonts ship in content/fonts.
//
// The size is in design points. The content size is the size of the text
// block: the widest line by the number of lines x line height. With a wrap
// width (setMaxLineWidth or dimensions), lines longer than it break at spaces
// (and between any two Japanese characters); "\n" always breaks.
// Alignment places each line within the block.
//
// A label renders its text once and again only when the text, font, size or
// wrap width change; colour and opacity changes are applied when drawing.
// Default colour: white. Default anchor: the centre.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Utf8.h"

namespace engine {

struct Image;

// The UTF-8 characters of `text`, one string each, in order.
std::vector<std::string> utf8Characters(const std::string& text);

// Gets the characters of `text` in this font (chosen as a label with that
// text would choose it) and size ready ahead of use: on the desktop a worker
// thread measures and renders them into the font's glyph cache (from the end
// of the first drawn frame on), so the frame that opens a screen does not
// rasterise its letters.
void preloadText(const std::string& font, float size, const std::string& text);

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

class Label : public Node {
public:
    Label();
    ~Label() override;
    // `dimensions` width > 0 wraps at that width; height > 0 fixes the
    // content height (the text is placed in it by the vertical alignment).
    static std::unique_ptr<Label> createWithSystemFont(const std::string& text, const std::string& font,
                                                       float size, Size dimensions = {},
                                                       TextAlign align = TextAlign::Left,
                                                       VerticalAlign valign = VerticalAlign::Top);
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float size, Size dimensions = {},
                                                TextAlign align = TextAlign::Left,
                                                VerticalAlign valign = VerticalAlign::Top);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFont(const std::string& font, float size); // system name or TTF file
    const std::string& fontName() const { return font_; }
    void setFontSize(float size);
    float fontSize() const { return size_; }
    // Text colour (same as setColor, with alpha as opacity).
    void setTextColor(Color4B c);
    Color4B textColor() const { return Color4B(color(), opacity()); }
    TextAlign alignment() const { return align_; }
    void setMaxLineWidth(float width); // 0: no wrapping
    float maxLineWidth() const { return dimensions_.width; }
    Size dimensions() const { return dimensions_; }
    // Number of lines after wrapping, and the lines themselves.
    int lineCount() const;
    const std::vector<std::string>& lines() const { return lines_; }

    // How many times this label has drawn its text into an image (tests
    // check that unchanged labels are not re-rendered).
    int renderCount() const { return renderCount_; }

    const char* kind() const override { return "label"; }
    std::string debugText() const override { return text_; }
    bool hasDebugColor() const override { return true; }
    Color4B debugColor() const override { return textColor(); }
    void draw(DrawContext&, const Affine& world) override;
    // Where the text was last drawn in the window, in pixels (empty before).
    const Rect& windowPixels() const { return windowPixels_; }

private:
    void relayout();
    float textBlockHeight() const;
    std::string text_;
    std::string fontPath_;
    bool fixedWidth_ = false; // dimensions given: the content is that wide
    std::string font_ = "Arial";
    float size_ = 12;
    Size dimensions_;
    TextAlign align_ = TextAlign::Left;
    VerticalAlign valign_ = VerticalAlign::Top;
    std::vector<std::string> lines_;
    std::string paragraph_; // scratch of relayout
    std::vector<float> lineWidths_;
    float lineHeight_ = 0;
    float glyphHeight_ = 0;
    std::shared_ptr<Image> image_;
    float imageScale_ = 1; // pixels per point the image was drawn at
    float imageLeft_ = 0;  // where the image starts, in its pixels, left of the content box (<= 0)
    std::vector<float> xs_; // scratch of draw
    Rect windowPixels_;
    bool imageDirty_ = true;
    int renderCount_ = 0;
};

} // namespace engine
