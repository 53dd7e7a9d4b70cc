// One line of text in two faces: its Latin letters (Latin-1) in the Latin
// font of the name it is given and everything else (Japanese, brackets such
// as 【】, emoji) in the Japanese font, where a plain Label draws a whole text
// that holds any Japanese character in the Japanese font. For one-line texts
// that mix the two: the help titles, the name box.
//
// It is a Label for everyone who looks for one (string(), findLabel, the
// driver's expect-text); what shows is one child Label per run of one face,
// side by side, centred on the line. Spaces go with the run before them. The
// content size is the runs' total width by the tallest run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"

namespace engine {

class MixedLabel : public Label {
public:
    static std::unique_ptr<MixedLabel> create(const std::string& text, const std::string& font, float size);

    void setText(const std::string& text);
    void setFont(const std::string& font, float size);
    void setColor(Color3B c) override;
    // The runs as drawn, left to right (tests).
    const std::vector<Label*>& runs() const { return runs_; }

    // The runs draw; the whole text itself is not drawn.
    void draw(DrawContext&, const Affine&) override {}

private:
    void rebuild();
    std::vector<Label*> runs_;
};

// The text cut where it changes between Latin-1 and other characters, spaces
// staying with the run before them.
std::vector<std::string> fontRuns(const std::string& utf8);

} // namespace engine
