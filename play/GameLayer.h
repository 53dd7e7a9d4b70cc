// The puzzle screen: one puzzle being played.
//
// Reads the choice of puzzle from `g` (mode, difficulty, title, statPostFix,
// qix, the active list and pack keys), keeps its own board model (`bs`, the
// cell words, selection and history) and one board engine instance for
// grading, checking and hints. The screen reads top to bottom as the player
// meets it: building the content, loading a puzzle, touches, commands,
// completion, refreshers and the per-frame update.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/Keys.h"
#include "app/ScreenLinks.h"
#include "board/BBoard99.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "play/BoardState.h"
#include "play/CellNumber.h"
#include "play/HintScreen.h"

class CMessageBox;
class PuzzleJob;

class GameLayer : public engine::Layer, public GameView, public play::HintScreen {
public:
    // The scene that holds a new puzzle screen, as the calling screens push it.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<GameLayer> create();
    // The live puzzle screen (g.gameLayer), nullptr when none.
    static GameLayer* live() { return static_cast<GameLayer*>(g.gameLayer); }
    ~GameLayer() override;

    // How long the star burst of the solved screen runs.
    static constexpr float kStarBurstSeconds = 4;

    // ---- board geometry ----------------------------------------------------
    static constexpr float kBoardX = 10, kBoardY = 490, kBoardSize = 780;
    static constexpr float kCell = kBoardSize / 9;
    static engine::Vec2 cellCenter(int i);
    // The cell under a design point, -1 when none.
    static int cellAt(engine::Vec2 p);
    // The number button (1..9) under a design point, 0 when none.
    static int numberButtonAt(engine::Vec2 p);
    static engine::Vec2 numberButtonCenter(int d);

    // ---- model --------------------------------------------------------------
    play::BoardState bs;
    BBoard99 bd;
    int difficulty = 0;   // grade of the loaded puzzle

    // ---- screen flags ---------------------------------------------------------
    bool msgBoxOpen = false;
    bool hintShown = false;     // set by the hint flow
    bool hintUsed = false;      // a hint was charged in this puzzle
    bool menuShown = false;
    bool paused = false;
    bool solved = false;
    bool inteAdDue = false;
    int64_t solvedMicros = 0;
    bool soundOn = true;
    int baseSec = 0;
    int64_t clockStart = 0;
    int elapsedSec = 0;

    // Touch being followed.
    bool touched = false;
    int touchCell = -1;        // cell under the finger (-1 none)
    int touchStartCell = -1;   // cell where the touch began
    bool touchStartOnBoard = false;
    int64_t touchBeganMicros = 0;
    bool longTouched = false;

    // Results of the last solve (for tests and the driver).
    bool bestUpdated = false;
    bool rankPromoted = false;
    std::string statisticsText;

    // ---- commands ------------------------------------------------------------
    void doBack();
    void doMenu();
    void showMainMenu();
    void hideMainMenu();
    void menuSettingsCallback();
    void menuRemoveCandidatesCallback();
    void doPause();
    void doCheck();
    void doCandidates();
    void doRestart();
    void doNext();
    // The solved screen's share icon: the result's short text to the clipboard.
    void doShare();
    void doHelp();
    void doCoin();
    // Hints (GameLayerHint.cpp): the command, the panel's page turning and closing.
    void doHint();
    void doNextHint();
    void doPrevHint();
    void doCloseHint();
    void updateHintPageLabel();
    // Automatic candidates for one coin, without the guards (also the hint's fill).
    void doCandidatesSub();

    // ---- the puzzle screen as the hint flow sees it ------------------------------
    play::HintState& hint() override { return hint_; }
    play::BoardState& board() override { return bs; }
    BBoard99& boardEngine() override { return bd; }
    engine::Node* addEmphasisLayer() override;
    engine::Node* addExclusionLayer() override;
    void enterHintNumber(int i, int d) override;
    void removeHintCandidate(int i, int d) override;
    void undoHintStep() override;
    void pressNumberButton(int d) override;
    void showHintCursor(int i, engine::Color3B colour) override;
    void doMemo();
    void doUndo();
    void doRedo();
    void doErase();
    void onSettingsClosed() override;
    void pauseForBackground() override;
    void onKeyReleased(engine::Key k);
    // Keys of a desktop keyboard (play/GameKeys.cpp); true when used.
    bool onKeyPressed(const engine::KeyPress& k);

    // Rewarded-video offer and reward.
    void showRewardedDlg(const std::string& reason);
    void onRewardedMBClosed(int result);
    void onRewarded() override;

    // One-button message box titled with the game's name.
    void showMessageBox(const std::string& text);
    CMessageBox* messageBox() const { return msgBox_; }

    // ---- loading and saving ----------------------------------------------------
    void initBoard(const uint8_t q[81]);
    void initBoard(const std::string& puzzle);
    // Starts making a random or rank puzzle off the main thread
    // (play/GameMaking.cpp); it loads when made.
    void nextRandQuestion();
    // A puzzle is being made: the board takes nothing until it is there.
    bool making() const { return job_ != nullptr; }
    // The puzzle being made is there and loads at the next frame.
    bool madeYet() const;
    // For tests and the driver, whose frames run on a virtual clock: waits
    // (in real time, at most `maxMillis`) while the live puzzle screen makes
    // a puzzle that is not there yet, so the next frame loads it whatever
    // the machine's speed; today's daily questions being made are finished
    // first, so the daily screen shows them all at its next frame.
    static void waitWhileMaking(int maxMillis = 30000);
    void loadFirstPuzzle();
    // Continues the saved game when it is the chosen puzzle's (play/GameResume.cpp).
    bool resumeSavedGame();
    void doSave();

    // ---- touches ---------------------------------------------------------------
    bool onTouchBegan(engine::Vec2 p);
    void onTouchMoved(engine::Vec2 p);
    void onTouchEnded(engine::Vec2 p);
    void onTouchCancelled();
    void checkLongTouch();

    // ---- refreshers ------------------------------------------------------------
    void updateView();
    void updateNSPCLabel();
    void updateTitle();
    void updateCoinLabel();
    void updateTimer();
    void update(float dt);

    // ---- completion -------------------------------------------------------------
    void onSolved();

    // ---- what tests and the driver read of the nodes -------------------------
    const engine::Label* titleLabel() const { return titleLabel_; }
    const engine::Label* gradeLabel() const { return gradeLabel_; }
    const engine::Label* timerLabel() const { return timerLabel_; }
    const engine::Label* coinLabel() const { return coinLabel_; }
    const CellNumber* cell(int i) const { return cells_[i]; }
    bool cellHighlighted(int i) const { return hlSquares_[i]->isVisible(); }
    const engine::Sprite* touchCursor() const { return touchCursor_; }
    const engine::Sprite* numberButton(int d) const { return numBtns_[d - 1]; }     // d = 1..9
    const engine::Label* numberButtonLabel(int d) const { return numLabels_[d - 1]; }
    const engine::ImageButton* restartAfterSolveButton() const { return restartBtn2_; }
    const engine::Node* menuPanel() const { return menuPanel_; }
    const engine::Sprite* memoOnMark() const { return memoOn_; }
    int fallingDigitCount() const { return (int)fallingDigits_.size(); }
    // The hint panel.
    const engine::Node* hintPanel() const { return hintPanel_; }
    const engine::Label* hintText() const { return hintText_; }
    const engine::Label* hintPageLabel() const { return hintPageLabel_; }
    const engine::ImageButton* hintPrevButton() const { return hintPrevBtn_; }
    const engine::ImageButton* hintNextButton() const { return hintNextBtn_; }
    const engine::ImageButton* menuButton() const { return menuBtn_; }
    const engine::ImageButton* hintButton() const { return hintBtn_; }
    const engine::ImageButton* autoCndButton() const { return autoCndBtn_; }
    // The solved display.
    const engine::Label* solvedMessageLabel() const { return messageLabel_; }
    const engine::ImageButton* shareIcon() const { return shareIcon_; }

private:
    bool init();
    void buildContent();
    void buildCommandButtons(engine::ButtonGroup* group);
    void buildMenu();
    void keepMessageLeftOfShareIcon();
    engine::ImageButton* addCommand(engine::ButtonGroup* group, const char* normal, const char* disabled,
                                    const char* caption, float x, float y, engine::Button::Callback onPress);
    void applyMove(const play::Move& move, bool soundAllowed);
    void dropFalls();
    void playEffect(const std::string& file);
    void removeSolvedDisplay();
    void showSolvedDisplay();
    void setPaused(bool on);
    int64_t nowMicros() const;
    bool busy() const { return msgBoxOpen || hintShown || menuShown || solved || making(); }
    bool rankGame() const;
    void closeMessageBox();
    bool useInterstitial();
    void changeCoins(int delta);
    void buildHintPanel();
    void afterHintPage();
    void removeHintLayers();
    void leaveScreen();

    // Nodes.
    engine::Label* titleLabel_ = nullptr;
    engine::Label* gradeLabel_ = nullptr;
    engine::Label* spcLabel_ = nullptr;
    engine::Label* timerLabel_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    std::array<CellNumber*, 81> cells_{};
    std::array<engine::Sprite*, 81> hlSquares_{};
    engine::Sprite* curCursor_ = nullptr;
    engine::Sprite* touchCursor_ = nullptr;
    std::array<engine::Sprite*, 9> numBtns_{};
    std::array<engine::Label*, 9> numLabels_{};
    std::array<engine::Sprite*, 9> numSelect_{};
    engine::ImageButton* backBtn_ = nullptr;
    engine::ImageButton* menuBtn_ = nullptr;
    engine::ImageButton* coinBtn_ = nullptr;
    engine::ImageButton* memoBtn_ = nullptr;
    engine::Sprite* memoOn_ = nullptr;
    engine::ImageButton* restartBtn_ = nullptr;
    engine::ImageButton* pauseBtn_ = nullptr;
    engine::ImageButton* checkBtn_ = nullptr;
    engine::ImageButton* undoBtn_ = nullptr;
    engine::ImageButton* redoBtn_ = nullptr;
    engine::ImageButton* hintBtn_ = nullptr;
    engine::ImageButton* helpBtn_ = nullptr;
    engine::ImageButton* autoCndBtn_ = nullptr;
    engine::ImageButton* eraseBtn_ = nullptr;
    engine::ImageButton* restartBtn2_ = nullptr;
    engine::ImageButton* nextBtn2_ = nullptr;
    engine::Node* menuOverlay_ = nullptr;
    engine::Node* menuPanel_ = nullptr;
    engine::Node* pauseLayer_ = nullptr;
    engine::Label* pauseLabel_ = nullptr;
    engine::Node* solvedLayer_ = nullptr;     // the dark card and "more Puzzles:"
    engine::Label* statisticsLabel_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
    engine::ButtonGroup* afterSolveBtns_ = nullptr;  // restart, next, share
    engine::ImageButton* shareIcon_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
    engine::Node* particles_ = nullptr;
    engine::Node* hintPanel_ = nullptr;
    engine::Label* hintText_ = nullptr;
    engine::Label* hintPageLabel_ = nullptr;
    engine::ImageButton* hintPrevBtn_ = nullptr;
    engine::ImageButton* hintNextBtn_ = nullptr;

    struct FallingDigit {
        engine::Label* label;
        float vx, vy, spin;
    };
    std::vector<FallingDigit> fallingDigits_;

    CMessageBox* msgBox_ = nullptr;
    int keyCell_ = -1;  // where the keyboard's cell cursor was last
    // The puzzle being made, when the cue showed up, the cue itself.
    std::unique_ptr<PuzzleJob> job_;
    int64_t makingSince_ = 0;
    engine::Node* makingCue_ = nullptr;
    engine::Label* makingLabel_ = nullptr;
    bool selectOneWhenMade_ = false;
    void updateMaking();
    void stopMaking();
    play::HintState hint_;
    std::string saveBuf_ = std::string(16384, '\0');  // the saved record, built in place
    // The loaded puzzle's own record (play/Progress.h); owned once this game
    // has written it or continued from it, noted once it leads the order
    // and names the puzzle on show.
    keys::StringSetting progress_ = keys::progressAt("");
    bool progressOwned_ = false;
    bool progressNoted_ = false;
    // The record of the puzzle loaded from g.
    void choosePuzzleRecord();
    // The record leads the order and names the puzzle on show.
    void notePuzzleRecord();
    // The puzzle is let go: its record goes when it was emptied.
    void releasePuzzleRecord();
};
