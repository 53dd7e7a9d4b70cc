// The puzzle screen: one puzzle being played.
//
// The game itself (board model, engine, clock, coins, saving, the solve, the
// next puzzle) is the screen's PuzzleSession; the screen turns touches and
// keys into its commands and draws what they changed. What it takes is
// decided by the mode it is in (play/PuzzleModes.h). It reads top to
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
#include "app/Signal.h"
#include "board/BBoard99.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "play/BoardState.h"
#include "play/BoardTouch.h"
#include "play/BoardView.h"
#include "play/CellNumber.h"
#include "play/GameAccess.h"
#include "play/GameLinks.h"
#include "play/PuzzleControls.h"
#include "play/PuzzleDialogs.h"
#include "play/PuzzleHints.h"
#include "play/PuzzleMenu.h"
#include "play/PuzzleModes.h"
#include "play/PuzzleSession.h"
#include "play/SolveInterstitial.h"
#include "play/SolvedCard.h"

class CMessageBox;

class GameLayer : public engine::Layer {
public:
    // The scene that holds a new puzzle screen, as the calling screens push it.
    // `links`: the screens it opens and the hint flow; the puzzle `choice`;
    // `changed` hears what playing changes in it.
    static std::unique_ptr<engine::Scene> createScene(play::PuzzleScreenLinks links, PuzzleChoice choice,
                                                      PuzzleChoiceChanged changed = {});
    static std::unique_ptr<GameLayer> create(play::PuzzleScreenLinks links, PuzzleChoice choice,
                                             PuzzleChoiceChanged changed = {});
    GameLayer(play::PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed);
    // The puzzle screen on show, for the driver and tests (the game itself
    // hears and tells through events): set when it is built, nullptr once it
    // is left.
    static GameLayer* live() { return live_; }
    ~GameLayer() override;

    // ---- board geometry ----------------------------------------------------
    static engine::Vec2 cellCenter(int i) { return play::BoardView::cellCenter(i); }
    // The cell under a design point, -1 when none.
    static int cellAt(engine::Vec2 p) { return play::BoardView::cellAt(p); }
    static engine::Vec2 numberButtonCenter(int d) { return play::BoardView::numberButtonCenter(d); }

    // ---- the game being played (no nodes: play/PuzzleSession.h) -----------
    play::PuzzleSession& session() { return session_; }
    const play::PuzzleSession& session() const { return session_; }

    // ---- what is up: the modes, the top one deciding what the screen takes --------
    const play::PuzzleModes& modes() const { return modes_; }
    bool soundOn() const { return soundOn_; }

    // A button's or a key's command, when the mode on top takes it (play/PuzzleModes.h).
    void run(play::PuzzleCommand cmd);
    // A position put on the board (PuzzleSession::setPosition), drawn.
    void showPosition(const play::Board& words);

    // The settings screen above it was left: take the new settings.
    void onSettingsClosed();
    // The game went to the background (the page hidden, the window
    // minimised): the puzzle pauses as its pause button does, so the clock
    // stops and the record is saved with it.
    void pauseForBackground();
    // A watched video's coins (online/Rewarded.h), added and shown.
    void onRewarded();

    // For tests and the driver, whose frames run on a virtual clock: waits
    // (in real time, at most `maxMillis`) while the live puzzle screen makes
    // a puzzle that is not there yet, so the next frame loads it whatever
    // the machine's speed; today's daily questions being made are finished
    // first, so the daily screen shows them all at its next frame.
    static void waitWhileMaking(int maxMillis = 30000);

    // ---- the parts of the screen, as tests and the driver read them ------------
    const play::PuzzleControls& controls() const { return controls_; }
    const play::BoardView& boardView() const { return board_; }
    play::PuzzleHints& hints() { return hints_; }
    const play::PuzzleMenu& menu() const { return menu_; }
    const play::SolvedCard& solvedCard() const { return solvedCard_; }
    CMessageBox* messageBox() const { return dialogs_.box(); }

    // A cell as the screen reader reads it (play::GameAccess::cellName).
    std::string cellName(int i) const { return access_.cellName(i); }

private:
    bool init();
    // Every change of mode goes through here, with what the mode puts up or
    // takes down (the pause cover and clock, the menu, the hint panel, the
    // box); false when the screen was in it (or out of it) already. The
    // bottom mode follows the session (sessionMode()).
    bool setMode(play::PuzzleMode m, bool on = true);
    play::PuzzleMode sessionMode() const;
    // ---- commands, once the mode has taken them ------------------------------
    void doBack(play::PuzzleMode by);
    void doCheck();
    void doCandidates();
    void doRestart();
    void doNext();
    // The solved screen's share icon: the result's short text to the clipboard.
    void doShare();
    void doHelp();
    void doHint();
    void doUndo(bool redo);  // undo, or redo when `redo`
    // Keys: a desktop keyboard's presses (true when used) and releases.
    bool onKeyPressed(const engine::KeyPress& k);
    void onKeyReleased(engine::Key k);
    bool onTouchBegan(engine::Vec2 p);
    void onTouchMoved(engine::Vec2 p);
    void onTouchEnded(engine::Vec2 p);
    void onTouchCancelled();
    // The board, buttons and labels from the session as it stands.
    void updateView();
    void update(float dt);
    // One-button message box titled with the game's name.
    void showMessageBox(const std::string& text);
    void buildContent();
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
    // Pauses or resumes, with the timer and the view.
    void setPaused(bool on);
    void updateNSPCLabel();
    void updateTitle();
    void updateTimer();
    int64_t nowMicros() const;
    void leaveScreen();
    // Left: no longer live(), deaf to the events it took while on show.
    void unlink();

    static GameLayer* live_;
    play::PuzzleScreenLinks links_;
    play::PuzzleSession session_;
    play::PuzzleModes modes_;
    play::GameAccess access_{session_, modes_};
    play::PuzzleControls controls_;
    play::BoardView board_;
    play::SolvedCard solvedCard_;
    play::PuzzleDialogs dialogs_;
    play::BoardTouch touch_;
    play::PuzzleHints hints_{session_, board_, touch_};
    play::PuzzleMenu menu_;

    int keyCell_ = -1;    // where the keyboard's cell cursor was last
    int shownSec_ = -1;   // the seconds the timer label shows
    bool soundOn_ = true;
    play::SolveInterstitial interstitial_;
    // While on show: rewards, settings and going to the background.
    app::Subscription onReward_, onSettings_, onBackground_;
    app::Subscription onCoins_;  // the coin label, for the screen's whole life
};
