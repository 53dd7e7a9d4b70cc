// What the puzzle screen shows over the board once the puzzle is solved: the
// dark card, "more Puzzles:", the star burst, the restart and next buttons,
// the statistics, the message with the share icon, the daily challenge's
// reward.
#pragma once

#include <functional>
#include <string>

namespace engine {
class ButtonGroup;
class ImageButton;
class Label;
class Node;
}  // namespace engine

namespace play {

struct SolveOutcome;

// A soft dark card under a white text that lies over the board, so its
// letters never sit on the digits; a child of the label, drawn before it.
void putOnCard(engine::Label* l);

class SolvedCard {
public:
    // How long the star burst runs.
    static constexpr float kStarBurstSeconds = 4;

    struct Actions {
        std::function<void()> restart, next, share;
    };
    // The restart and next buttons, hidden, children of `screen`.
    void build(engine::Node* screen, Actions actions);
    // The card, "more Puzzles:", the star burst and the two buttons.
    void show();
    // The solve's texts; the share icon when `shareable`.
    void showOutcome(const SolveOutcome& out, const std::string& message, bool shareable);
    // The reward the daily challenge paid.
    void showReward(const std::string& text);
    // Everything of the solved display goes, the buttons hide; false when
    // nothing was shown.
    bool remove();

    const engine::Label* messageLabel() const { return messageLabel_; }
    const engine::ImageButton* shareIcon() const { return shareIcon_; }
    const engine::ImageButton* restartButton() const { return restartBtn_; }

private:
    void keepMessageLeftOfShareIcon();

    Actions actions_;
    engine::Node* screen_ = nullptr;
    engine::ButtonGroup* buttons_ = nullptr;  // restart, next, share
    engine::ImageButton* restartBtn_ = nullptr;
    engine::ImageButton* nextBtn_ = nullptr;
    engine::ImageButton* shareIcon_ = nullptr;
    engine::Node* card_ = nullptr;
    engine::Node* more_ = nullptr;
    engine::Node* edison_ = nullptr;
    engine::Node* particles_ = nullptr;
    engine::Label* statisticsLabel_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
};

}  // namespace play
