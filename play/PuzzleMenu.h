// The puzzle screen's side menu: it slides in from the right over a dimmed
// screen with two entries, Settings and remove all candidates; any touch
// outside the entries only asks the screen to close it.
#pragma once

#include <functional>

namespace engine {
class Node;
}

namespace play {

class PuzzleMenu {
public:
    struct Actions {
        std::function<void()> settings, removeCandidates, dismiss;
    };
    // Builds the menu, hidden, as a child of `screen`.
    void build(engine::Node* screen, Actions actions);
    void show();
    void hide();
    bool shown() const { return shown_; }
    const engine::Node* panel() const { return panel_; }

private:
    Actions actions_;
    bool shown_ = false;
    engine::Node* overlay_ = nullptr;
    engine::Node* panel_ = nullptr;
};

}  // namespace play
