// The puzzle screen: one puzzle being played.
//
// The game itself (board model, engine, clock, coins, saving, the solve, the
// next puzzle) is the screen's PuzzleSession; the screen turns touches and
// keys into its commands and draws what they changed. It reads top to
// bottom as the player meets it: building the content, touches, keys,
// commands, completion, refreshers and the per-frame update.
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
#include "play/BoardTouch.h"
#include "play/BoardView.h"
#include "play/CellNumber.h"
#include "play/PuzzleControls.h"
#include "play/PuzzleDialogs.h"
#include "play/PuzzleHints.h"
#include "play/PuzzleMenu.h"
#include "play/PuzzleSession.h"
#include "play/SolvedCard.h"

class CMessageBox;

class GameLayer : public engine::Layer, public GameView {
public:
    // The scene that holds a new puzzle screen, as the calling screens push it.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<GameLayer> create();
    GameLayer();
    // The live puzzle screen (g.gameLayer), nullptr when none.
    static GameLayer* live() { return static_cast<GameLayer*>(g.gameLayer); }
    ~GameLayer() override;

    // How long the star burst of the solved screen runs.
    static constexpr float kStarBurstSeconds = play::SolvedCard::kStarBurstSeconds;

    // ---- board geometry ----------------------------------------------------
    static constexpr float kCell = play::BoardView::kCell;
    static engine::Vec2 cellCenter(int i) { return play::BoardView::cellCenter(i); }
    // The cell under a design point, -1 when none.
    static int cellAt(engine::Vec2 p) { return play::BoardView::cellAt(p); }
    // The number button (1..9) under a design point, 0 when none.
    static int numberButtonAt(engine::Vec2 p) { return play::BoardView::numberButtonAt(p); }
    static engine::Vec2 numberButtonCenter(int d) { return play::BoardView::numberButtonCenter(d); }

    // ---- the game being played (no nodes: play/PuzzleSession.h) -----------
    play::PuzzleSession& session() { return session_; }
    const play::PuzzleSession& session() const { return session_; }

    // ---- screen flags ---------------------------------------------------------
    bool msgBoxOpen() const { return dialogs_.open(); }
    bool menuShown() const { return menu_.shown(); }
    bool hintShown() const { return hints_.shown(); }
    bool paused() const { return session_.paused(); }
    bool solved() const { return session_.solved(); }
    bool making() const { return session_.making(); }
    bool inteAdDue = false;
    int64_t solvedMicros = 0;
    bool soundOn = true;


    // ---- commands ------------------------------------------------------------
    void doBack();
    void doMenu();
    void doPause();
    void doCheck();
    void doCandidates();
    void doRestart();
    void doNext();
    // The solved screen's share icon: the result's short text to the clipboard.
    void doShare();
    void doHelp();
    void doCoin();
    // Hints: the command, the panel's page turning and closing.
    void doHint();
    void doNextHint();
    void doPrevHint();
    void doCloseHint();
    void doMemo();
    void doUndo();
    void doRedo();
    void doErase();

    // The hint being shown, as the hint flow keeps it.
    play::HintState& hint() { return hints_.hint(); }

    void onSettingsClosed() override;
    void pauseForBackground() override;
    void onRewarded() override;
    // Keys: a desktop keyboard's presses (true when used) and releases.
    bool onKeyPressed(const engine::KeyPress& k);
    void onKeyReleased(engine::Key k);

    // One-button message box titled with the game's name.
    void showMessageBox(const std::string& text);
    CMessageBox* messageBox() const { return dialogs_.box(); }

    // For tests and the driver, whose frames run on a virtual clock: waits
    // (in real time, at most `maxMillis`) while the live puzzle screen makes
    // a puzzle that is not there yet, so the next frame loads it whatever
    // the machine's speed; today's daily questions being made are finished
    // first, so the daily screen shows them all at its next frame.
    static void waitWhileMaking(int maxMillis = 30000);

    // ---- touches ---------------------------------------------------------------
    bool onTouchBegan(engine::Vec2 p);
    void onTouchMoved(engine::Vec2 p);
    void onTouchEnded(engine::Vec2 p);
    void onTouchCancelled();

    // ---- drawing -----------------------------------------------------------------
    // The board, buttons and labels from the session as it stands.
    void updateView();
    // A position put on the board (PuzzleSession::setPosition), drawn.
    void showPosition(const play::Board& words);
    void update(float dt);

    // ---- what tests and the driver read of the nodes -------------------------
    const engine::Label* titleLabel() const { return controls_.titleLabel(); }
    const engine::Label* gradeLabel() const { return controls_.gradeLabel(); }
    const engine::Label* timerLabel() const { return controls_.timerLabel(); }
    const engine::Label* coinLabel() const { return controls_.coinLabel(); }
    const play::BoardView& boardView() const { return board_; }
    const engine::ImageButton* restartAfterSolveButton() const { return solvedCard_.restartButton(); }
    const engine::Node* menuPanel() const { return menu_.panel(); }
    const engine::Sprite* memoOnMark() const { return controls_.memoOnMark(); }
    // The hint panel.
    const engine::Node* hintPanel() const { return hints_.panel().panel(); }
    const engine::Label* hintText() const { return hints_.panel().text(); }
    const engine::Label* hintPageLabel() const { return hints_.panel().pageLabel(); }
    const engine::ImageButton* hintPrevButton() const { return hints_.panel().prevButton(); }
    const engine::ImageButton* hintNextButton() const { return hints_.panel().nextButton(); }
    const engine::ImageButton* menuButton() const { return controls_.menuButton(); }
    const engine::ImageButton* hintButton() const { return controls_.hintButton(); }
    const engine::ImageButton* autoCndButton() const { return controls_.autoCndButton(); }
    // The solved display.
    const engine::Label* solvedMessageLabel() const { return solvedCard_.messageLabel(); }
    const engine::ImageButton* shareIcon() const { return solvedCard_.shareIcon(); }

private:
    bool init();
    void buildContent();
    // What each button of the screen does.
    void run(play::PuzzleCommand cmd);
    void buildMenu();
    // What a command changed, drawn: the board's cells after a load, the
    // falling digits, the remaining-cells label, the solved display, the coins.
    void show(const play::SessionChange& change);
    void showLoaded();
    void showMaking();
    void applyMove(const play::Move& move, bool soundAllowed);
    void checkLongTouch();
    void menuSettingsCallback();
    void menuRemoveCandidatesCallback();
    void showRewardedDlg(const std::string& reason);
    void playEffect(const std::string& file);
    void removeSolvedDisplay();
    void onSolved();
    void setPaused(bool on);
    void updateNSPCLabel();
    void updateTitle();
    void updateTimer();
    int64_t nowMicros() const;
    bool busy() const { return msgBoxOpen() || hintShown() || menuShown() || solved() || making(); }
    bool useInterstitial();
    void leaveScreen();

    play::PuzzleSession session_;
    play::PuzzleControls controls_;
    play::BoardView board_;
    play::SolvedCard solvedCard_;
    play::PuzzleDialogs dialogs_;
    play::BoardTouch touch_;
    play::PuzzleHints hints_{session_, board_, touch_};
    play::PuzzleMenu menu_;

    int keyCell_ = -1;    // where the keyboard's cell cursor was last
    int shownSec_ = -1;   // the seconds the timer label shows
};
