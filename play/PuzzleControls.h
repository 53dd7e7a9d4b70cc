// The puzzle screen's controls around the board: the title bar with the
// back and menu buttons, the grade, remaining-cells and timer labels, and
// the twelve command buttons with their captions, the coin count and the
// memo mark. Every button says which command it is; the screen runs it.
#pragma once

#include <functional>
#include <string>

#include "engine/Button.h"
#include "play/PuzzleCommand.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace play {

class BoardState;

class PuzzleControls {
public:
    using Run = std::function<void(PuzzleCommand)>;
    // The title bar and the labels under it (drawn under the board's nodes).
    void buildTop(engine::Node* screen, Run run);
    // The command buttons (drawn over them).
    void buildCommands(engine::Node* screen);

    void setTitle(const std::string& text);
    void setGrade(const std::string& text);
    void setRemaining(const std::string& text);
    // The remaining cells of `bs` (left as it is on a solved board).
    void showRemaining(const BoardState& bs, bool solved);
    // The timer's text; true when it changed or was empty.
    void setTimer(const std::string& text);
    bool timerEmpty() const;
    void setCoins(int coins);
    void showMemo(bool on);
    // Which commands the board takes as it stands.
    void enable(bool undo, bool redo, bool check, bool hint, bool autoCandidates);
    // Pause and erase: off after the solve.
    void enableWhileUnsolved(bool on);
    // The menu button: off while a hint is up.
    void enableMenu(bool on);

    engine::Label* titleLabel() const { return titleLabel_; }
    engine::Label* gradeLabel() const { return gradeLabel_; }
    engine::Label* timerLabel() const { return timerLabel_; }
    engine::Label* coinLabel() const { return coinLabel_; }
    const engine::Sprite* memoOnMark() const { return memoOn_; }
    const engine::ImageButton* menuButton() const { return menuBtn_; }
    const engine::ImageButton* hintButton() const { return hintBtn_; }
    const engine::ImageButton* autoCndButton() const { return autoCndBtn_; }

private:
    engine::ImageButton* addCommand(engine::ButtonGroup* group, const char* normal, const char* disabled,
                                    const char* caption, float x, float y, PuzzleCommand cmd);

    engine::Node* screen_ = nullptr;
    Run run_;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* gradeLabel_ = nullptr;
    engine::Label* spcLabel_ = nullptr;
    engine::Label* timerLabel_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    engine::ImageButton* menuBtn_ = nullptr;
    engine::Sprite* memoOn_ = nullptr;
    engine::ImageButton* pauseBtn_ = nullptr;
    engine::ImageButton* checkBtn_ = nullptr;
    engine::ImageButton* undoBtn_ = nullptr;
    engine::ImageButton* redoBtn_ = nullptr;
    engine::ImageButton* hintBtn_ = nullptr;
    engine::ImageButton* autoCndBtn_ = nullptr;
    engine::ImageButton* eraseBtn_ = nullptr;
};

}  // namespace play
