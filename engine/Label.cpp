#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/Backend.h"
#include "engine/Look.h"
#include "engine/Engine.h"

namespace engine {

// ----- fonts -----

bool hasNonLatin1(const std::string& s) {
    // In UTF-8 every code point above U+00FF starts with a lead byte >= 0xC4.
    for (unsigned char c : s)
        if (c >= 0xC4) return true;
    // Accented Latin text stays here: U+00E9 is C3 A9, while U+0100 starts with C4 and returns
    // true above.
    return false;
}

namespace {

// Pairs of bare file name and full system path, used only when the resource folders lack the file.
// The name must match exactly.
const char* kSystemFallback[][2] = {
    {"LiberationSans-Regular.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"LiberationSans-Bold.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {"ipaexg.ttf", "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"},
};

// Tries the normal resource lookup, then a fonts folder under the content root, then the system
// table. The result is empty when none of them has the file.
std::string findFontFile(const std::string& file) {
    Files& f = Engine::instance().files();
    std::string p = f.fullPathFor(file);
    if (p.empty() && !f.contentRoot().empty()) {
        std::string q = f.contentRoot() + "/fonts/" + file;
        if (Files::exists(q)) p = q;
    }
    if (p.empty()) {
        for (auto& fb : kSystemFallback)
            if (file == fb[0] && Files::exists(fb[1])) p = fb[1];
    }
    return p;
}

} // namespace

static std::string resolveFontUncached(const std::string& font, bool japanese) {
    std::string file;
    // Latin text keeps the Latin face whatever the system font name; only
    // text with Japanese characters takes the Japanese font.
    if (japanese) file = "ipaexg.ttf";
    else if (font == "Arial" || font == "Meiryo" || font.empty()) file = "LiberationSans-Regular.ttf";
    else if (font == "Arial Bold" || font == "Arial-BoldMT") file = "LiberationSans-Bold.ttf";
    else file = font;
    std::string p = findFontFile(file);
    if (p.empty() && file == "Arial Bold.ttf") p = findFontFile("LiberationSans-Bold.ttf");
    if (p.empty()) p = findFontFile("LiberationSans-Regular.ttf");
    return p;
}

const std::string& resolveFont(const std::string& font, const std::string& text) {
    // Labels change text often; the answer only changes with the search
    // paths, so it is looked up once per font name.
    static std::map<std::string, std::string, std::less<>> cache[2];
    // The start value differs from the initial version 0 of Files, so the first call also takes
    // the refresh path. References returned earlier point into these maps: adding entries leaves
    // them valid, but clearing ends them.
    static uint64_t version = ~0ull;
    uint64_t now = Engine::instance().files().version();
    if (now != version) {
        cache[0].clear();
        cache[1].clear();
        version = now;
    }
    bool jp = hasNonLatin1(text);
    // The two kinds of text need separate maps because the same font name can resolve to different
    // files.
    auto& c = cache[jp ? 1 : 0];
    auto it = c.find(font);
    if (it != c.end()) return it->second;
    return c.emplace(font, resolveFontUncached(font, jp)).first->second;
}

std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = static_cast<std::size_t>(utf8SeqLen(static_cast<unsigned char>(text[i])));
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void preloadText(const std::string& font, float size, const std::string& text) {
    // At the size the labels will render it: the design size times the
    // window's scale (labels render at the scale they are shown).
    float scale = std::min(4.0f, std::max(0.25f, Engine::instance().letterbox().scale));
    if (Backend* b = Engine::instance().backend()) b->preloadGlyphs(resolveFont(font, text), size * scale, text);
}

// ----- text layout -----

namespace {

// Ideographic text may break between any two characters.
bool isWide(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]) >= 0xE3; }

// Whether the text starts with one of `chars` (UTF-8 characters, concatenated).
bool startsWithOneOf(const std::string& text, const char* chars) {
    for (const char* c = chars; *c;) {
        int n = utf8SeqLen(static_cast<unsigned char>(*c));
        if (text.compare(0, n, c, n) == 0) return true;
        c += n;
    }
    return false;
}

// Characters that may not begin a line: closing brackets, stops, commas, the
// long-vowel mark, small kana and the like.
bool noLineStart(const std::string& unit) {
    return startsWithOneOf(unit, "。、，．」』）］｝〕〉》】・ー…‥！？：；ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〜");
}

// Characters that may not end a line: opening brackets.
bool noLineEnd(const std::string& unit) { return startsWithOneOf(unit, "「『（［｛〔〈《【"); }

// Appends a line to `out`, reusing the storage of a line left there by an
// earlier layout (so an unchanged-length re-layout allocates nothing).
void emitLine(std::vector<std::string>& out, std::size_t& count, const std::string& line) {
    if (count < out.size()) out[count].assign(line);
    else out.push_back(line);
    ++count;
}

// Greedy wrapping of one paragraph at `maxWidth`.
void wrapParagraph(const std::string& para, float maxWidth, const std::function<float(const std::string&)>& width,
                   std::vector<std::string>& out, std::size_t& count) {
    if (maxWidth <= 0 || width(para) <= maxWidth) {
        emitLine(out, count, para);
        return;
    }
    // Break units: a word with its trailing spaces, or one wide character.
    std::vector<std::string> units;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t j = i;
        if (isWide(para, i)) {
            j += utf8SeqLen(static_cast<unsigned char>(para[i]));
        } else {
            while (j < para.size() && para[j] != ' ' && !isWide(para, j)) j += utf8SeqLen(static_cast<unsigned char>(para[j]));
        }
        while (j < para.size() && para[j] == ' ') ++j;
        units.push_back(para.substr(i, j - i));
        i = j;
    }
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    std::string line;
    std::size_t lineStart = 0; // the index of the line's first unit
    for (std::size_t k = 0; k < units.size(); ++k) {
        const std::string& u = units[k];
        std::string cand = line + u;
        if (line.empty() || width(trimmed(cand)) <= maxWidth) {
            line = cand;
            // A single unit wider than the line: cut it by characters.
            if (width(trimmed(line)) > maxWidth && line == u) {
                std::string piece;
                for (std::size_t k = 0; k < u.size();) {
                    int n = utf8SeqLen(static_cast<unsigned char>(u[k]));
                    std::string next = piece + u.substr(k, n);
                    if (!piece.empty() && width(trimmed(next)) > maxWidth) {
                        emitLine(out, count, trimmed(piece));
                        piece = u.substr(k, n);
                    } else {
                        piece = next;
                    }
                    k += n;
                }
                line = piece;
            }
            continue;
        }
        // Japanese line breaking: a closing bracket or a full stop never
        // starts a line and an opening bracket never ends one, so the break
        // moves back and the characters before it go down with it.
        std::size_t b = k;
        while (b > lineStart + 1 && (noLineStart(units[b]) || noLineEnd(units[b - 1]))) --b;
        std::string kept, carried;
        for (std::size_t j = lineStart; j < b; ++j) kept += units[j];
        for (std::size_t j = b; j <= k; ++j) carried += units[j];
        emitLine(out, count, trimmed(kept));
        line = carried;
        lineStart = b;
    }
    emitLine(out, count, trimmed(line));
}

} // namespace

Label::Label() { setKindDefaults({0.5f, 0.5f}); }
Label::~Label() { forgetTextChange(this); }

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                                   Size dimensions, TextAlign align, VerticalAlign valign) {
    // Fields are set directly so that layout runs once, after all of them are in place. A height
    // alone also sets fixedWidth_, but relayout() then still takes the width from the text.
    auto l = std::make_unique<Label>();
    l->text_ = text;
    l->font_ = font;
    l->size_ = size;
    l->dimensions_ = dimensions;
    l->fixedWidth_ = dimensions.width > 0 || dimensions.height > 0;
    l->align_ = align;
    l->valign_ = valign;
    l->relayout();
    return l;
}

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                            Size dimensions, TextAlign align, VerticalAlign valign) {
    return createWithSystemFont(text, fontFile, size, dimensions, align, valign);
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs no measuring and keeps the rendered image.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFont(const std::string& font, float size) {
    if (font == font_ && size == size_) return;
    font_ = font;
    size_ = size;
    relayout();
}

void Label::setFontSize(float size) { setFont(font_, size); }

void Label::setTextColor(Color4B c) {
    setColor(c.rgb());
    setOpacity(c.a);
}

// Wraps at the width but lets the box shrink to the text: with a limit of 300 and a widest line of
// 120 the content is 120 wide, where setDimensions() would keep 300.
void Label::setMaxLineWidth(float width) {
    if (width == dimensions_.width && !fixedWidth_) return;
    dimensions_.width = width;
    fixedWidth_ = false;
    relayout();
}

int Label::lineCount() const { return static_cast<int>(lines_.size()); }

float Label::textBlockHeight() const {
    // Lines are a line height apart; the last one needs its whole glyph
    // height, ascent to descent, which in some fonts exceeds the spacing.
    if (lines_.empty()) return 0;
    return lineHeight_ * static_cast<float>(lines_.size() - 1) + std::max(lineHeight_, glyphHeight_);
}

void Label::relayout() {
    Backend* b = Engine::instance().backend();
    fontPath_ = resolveFont(font_, text_);
    auto width = [&](const std::string& s) { return b->textWidth(fontPath_, size_, s); };
    std::size_t count = 0;
    if (!text_.empty()) {
        std::size_t start = 0;
        while (true) {
            std::size_t nl = text_.find('\n', start);
            paragraph_.assign(text_, start, nl == std::string::npos ? std::string::npos : nl - start);
            wrapParagraph(paragraph_, dimensions_.width, width, lines_, count);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    lines_.resize(count);
    lineWidths_.clear();
    float widest = 0;
    for (const auto& l : lines_) {
        lineWidths_.push_back(width(l));
        widest = std::max(widest, lineWidths_.back());
    }
    lineHeight_ = b->lineHeight(fontPath_, size_);
    glyphHeight_ = b->glyphHeight(fontPath_, size_);
    float w = fixedWidth_ && dimensions_.width > 0 ? dimensions_.width : widest;
    float textH = textBlockHeight();
    float h = dimensions_.height > 0 ? dimensions_.height : textH;
    setContentSize({std::ceil(w), std::ceil(h)}); // a new size is a change of its own
    imageDirty_ = true;
    noteTextChange(this);
}

void Label::draw(DrawContext& ctx, const Affine& world) {
    if (lines_.empty() || opacity() == 0) return;
    Size cs = contentSize();
    // The text is rendered at the scale it is shown (pixels per design
    // point), so it is as sharp as the screen allows, and measured again at
    // that scale: fonts come in whole pixel sizes and their hinting makes a
    // line at 1.25x more (or less) than 1.25 times as wide as at 1x. The
    // image is made wide enough for the widest line at its own size, so no
    // letter is ever cut off; a line wider than the content box overflows
    // it on the side its alignment leaves open (centred: both sides).
    float scale = std::min(4.0f, std::max(0.25f, ctx.pixelScale));
    if (imageDirty_ || scale != imageScale_) {
        Backend& b = *ctx.backend;
        float px = size_ * scale;
        float boxW = cs.width * scale;
        float left = 0, right = boxW;
        xs_.clear();
        for (const std::string& line : lines_) {
            float lw = scale == 1.0f ? lineWidths_[xs_.size()] : b.textWidth(fontPath_, px, line);
            float x = align_ == TextAlign::Left ? 0 : align_ == TextAlign::Center ? (boxW - lw) / 2 : boxW - lw;
            // A line no wider than the box starts inside it, as it always has.
            if (lw <= boxW) x = std::max(0.f, x);
            xs_.push_back(x);
            left = std::min(left, x);
            right = std::max(right, x + lw);
        }
        imageLeft_ = std::floor(left);
        for (float& x : xs_) x -= imageLeft_;
        float glyphPx = scale == 1.0f ? glyphHeight_ : b.glyphHeight(fontPath_, px);
        float lineStep = lineHeight_ * scale;
        float textH = std::max(textBlockHeight() * scale,
                               lineStep * static_cast<float>(lines_.size() - 1) + std::max(lineStep, glyphPx));
        image_ = b.renderText(fontPath_, px, lines_, xs_, lineStep, static_cast<int>(std::ceil(right - imageLeft_)),
                              static_cast<int>(std::ceil(textH)), std::move(image_));
        imageDirty_ = false;
        imageScale_ = scale;
        ++renderCount_;
    }
    if (!image_) return;
    // Place the text block in the content box by the vertical alignment.
    Size is = imageSize(*image_) / scale;
    float y = 0;
    if (valign_ == VerticalAlign::Top) y = cs.height - is.height;
    else if (valign_ == VerticalAlign::Center) y = (cs.height - is.height) / 2;
    Affine m = ctx.view * world * Affine::translation(imageLeft_ / scale, y);
    if (ctx.window) windowPixels_ = transformRect(Rect({0, 0}, is), m);
    Color4B ink = painted(Color4B(color(), opacity()), Paint::Ink);
    if (scale == 1.0f) ctx.backend->drawImage(*image_, m, ink, false);
    else ctx.backend->drawImageRect(*image_, Rect({0, 0}, is), m, ink, false);
}

} // namespace engine
