// The hint panel of the puzzle screen: the page text under the board, the
// page number, the arrows that turn the pages and the close button. The
// panel covers the number and command buttons while it is up, so touches on
// it go no further. What a page does on the board is the hint flow's.
#pragma once

#include <functional>
#include <string>

namespace engine {
class ImageButton;
class Label;
class Node;
}  // namespace engine

namespace play {

class HintPanel {
public:
    struct Actions {
        std::function<void()> prev, next, close;
    };
    // Builds the panel, hidden, as a child of `screen`.
    void build(engine::Node* screen, Actions actions);
    // Up with the first of `count` pages: back disabled, forward enabled.
    void open(const std::string& text, int count);
    // Page `index` of `count` after a turn; back only where `backAllowed`.
    void turnTo(const std::string& text, int index, int count, bool backAllowed);
    void close();
    bool shown() const { return shown_; }

    const engine::Node* panel() const { return panel_; }
    const engine::Label* text() const { return text_; }
    const engine::Label* pageLabel() const { return pageLabel_; }
    const engine::ImageButton* prevButton() const { return prevBtn_; }
    const engine::ImageButton* nextButton() const { return nextBtn_; }

private:
    Actions actions_;
    bool shown_ = false;
    engine::Node* panel_ = nullptr;
    engine::Label* text_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    engine::ImageButton* prevBtn_ = nullptr;
    engine::ImageButton* nextBtn_ = nullptr;
};

}  // namespace play
