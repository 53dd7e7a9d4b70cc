/*
 * Shows one line of text as a row of child labels, one for each stretch that shares a font.
 * fontRuns cuts the text, and rebuild replaces the children and lays them out from left to right.
 * Text, font and colour are kept in the Label base, where rebuild reads them, so the setters
 * update the base first.
 */
#include "engine/MixedLabel.h"

#include <algorithm>

#include "engine/Backend.h"
#include "engine/Utf8.h"

namespace engine {

std::vector<std::string> fontRuns(const std::string& utf8) {
    std::vector<std::string> runs;
    bool runLatin = true;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = std::min<std::size_t>(utf8SeqLen(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string ch = utf8.substr(i, n);
        i += n;
        const bool latin = !hasNonLatin1(ch);
        // A space joins the run before it without changing runLatin: "ab あ" gives "ab " and "あ". A
        // leading space has no run to join and starts a Latin one.
        if (!runs.empty() && (ch == " " || latin == runLatin)) {
            runs.back() += ch;
            continue;
        }
        runs.push_back(ch);
        runLatin = latin;
    }
    return runs;
}

std::unique_ptr<MixedLabel> MixedLabel::create(const std::string& text, const std::string& font, float size) {
    auto l = std::make_unique<MixedLabel>();
    l->setFont(font, size);
    l->setText(text);
    return l;
}

void MixedLabel::setText(const std::string& text) {
    if (text == string() && (!runs_.empty() || text.empty())) return;
    Label::setString(text);
    rebuild();
}

void MixedLabel::setFont(const std::string& font, float size) {
    if (font == fontName() && size == fontSize()) return;
    Label::setFont(font, size);
    rebuild();
}

void MixedLabel::setColor(Color3B c) {
    Label::setColor(c);
    for (Label* r : runs_) r->setColor(c);
}

void MixedLabel::rebuild() {
    for (Label* r : runs_) r->removeFromParent();
    runs_.clear();
    float width = 0, height = 0;
    for (const std::string& run : fontRuns(string())) {
        Label* l = addChild(Label::createWithSystemFont(run, fontName(), fontSize()));
        l->setColor(color());
        l->setAnchorPoint({0, 0.5f});
        l->setPosition(width, 0);
        width += l->contentSize().width;
        height = std::max(height, l->contentSize().height);
        runs_.push_back(l);
    }
    // The tallest run is known only after the loop, so the vertical centre needs a second pass.
    for (Label* l : runs_) l->setPosition(l->position().x, height / 2);
    setContentSize({width, height});
}

} // namespace engine
