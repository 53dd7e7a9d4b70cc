// What the puzzle screen puts over everything: its message boxes (titled
// with the game's name), the restart question, the rewarded-video offer,
// and the pause cover, which dims the screen, says "Touch to play" and
// takes every touch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

class CMessageBox;

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace play {

class PuzzleDialogs {
public:
    // `changed` hears a box come up (true) and go (false).
    void attach(engine::Node* screen, std::function<void(bool)> changed) {
        screen_ = screen;
        changed_ = std::move(changed);
    }

    // One button; closing only removes the box.
    void message(const std::string& text);
    // Yes and No; `onYes` runs once the box has gone.
    void ask(const std::string& question, std::function<void()> onYes);
    // The rewarded-video offer, saying why (empty: no reason); Yes plays the video.
    void offerReward(const std::string& reason, bool jpn);
    void close();
    bool open() const { return box_ != nullptr; }
    CMessageBox* box() const { return box_; }

    // The pause cover; a touch that ends on it calls `onTouch`.
    void cover(std::function<void()> onTouch);
    void uncover();

private:
    void put(std::unique_ptr<CMessageBox> box);

    engine::Node* screen_ = nullptr;
    std::function<void(bool)> changed_;
    CMessageBox* box_ = nullptr;
    std::function<void()> onYes_;
    std::function<void()> onCoverTouch_;
    engine::Node* cover_ = nullptr;
    engine::Label* coverLabel_ = nullptr;
};

}  // namespace play
