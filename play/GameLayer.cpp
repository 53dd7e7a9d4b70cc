#include "play/GameLayer.h"

#include <cmath>

#include "app/Global.h"
#include "app/TextUtil.h"
#include "app/Keys.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/CustomPuzzle.h"
#include "play/GameKeys.h"
#include "play/GameLinks.h"
#include "play/GameTexts.h"
#include "play/PuzzleSounds.h"
#include "puzzles/DailyChallenge.h"
#include "puzzles/DailyQuestions.h"
#include "online/IMListener.h"
#include "online/Rewarded.h"
#include "online/WebServices.h"

using namespace engine;
using namespace play;

namespace {

// The set's name, and the question's number where the set has numbered questions.
std::string titleOf(const PuzzleChoice& c) {
    return titleText(c.title, c.mode == GameMode::Pack || c.mode == GameMode::Daily, c.qix);
}

}  // namespace

// ---- Creation and layout -----------------------------------------------------

std::unique_ptr<Scene> GameLayer::createScene(PuzzleChoice choice, PuzzleChoiceChanged changed) {
    auto scene = Scene::create();
    auto layer = GameLayer::create(std::move(choice), std::move(changed));
    if (layer) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<GameLayer> GameLayer::create(PuzzleChoice choice, PuzzleChoiceChanged changed) {
    auto layer = std::make_unique<GameLayer>(std::move(choice), std::move(changed));
    if (!layer->init()) return nullptr;
    return layer;
}

GameLayer::GameLayer(PuzzleChoice choice, PuzzleChoiceChanged changed)
    : session_(std::move(choice), [] { return Engine::instance().clock().nowMicros(); }, std::move(changed)) {}

GameLayer::~GameLayer() {
    stopDescribing();
    if (g.gameLayer == this) g.gameLayer = nullptr;
}

bool GameLayer::init() {
    g.gameLayer = this;
    soundOn_ = keys::SoundEffect.get() != 0;
    buildContent();
    dialogs_.attach(this);
    menu_.build(this, {[this] { menuSettingsCallback(); }, [this] { menuRemoveCandidatesCallback(); }});
    hints_.build(this, {[this] { doPrevHint(); }, [this] { doNextHint(); }, [this] { doCloseHint(); }});
    show(session_.start());
    updateTitle();

    TouchListener tl;
    tl.onBegan = [this](const Touch& t) { return onTouchBegan(t.location); };
    tl.onMoved = [this](const Touch& t) { onTouchMoved(t.location); };
    tl.onEnded = [this](const Touch& t) { onTouchEnded(t.location); };
    tl.onCancelled = [this](const Touch&) { onTouchCancelled(); };
    addTouchListener(std::move(tl));
    KeyListener kl;
    kl.onReleased = [this](Key k) { onKeyReleased(k); };
    addKeyListener(std::move(kl));
    addKeyPressListener({[this](const KeyPress& k) { return onKeyPressed(k); }});
    scheduleUpdate([this](float dt) { update(dt); });
    online::reportScreen("Sudoku." + session_.choice().title);
    startDescribing();
    return true;
}

void GameLayer::buildContent() {
    controls_.buildTop(this, [this](PuzzleCommand cmd) { run(cmd); });
    board_.build(this);
    controls_.buildCommands(this);
    solvedCard_.build(this, {[this] { doRestart(); }, [this] { doNext(); }, [this] { doShare(); }});
}

// What each button and command key of the screen does.
void GameLayer::run(PuzzleCommand cmd) {
    switch (cmd) {
        case PuzzleCommand::Back: doBack(); break;
        case PuzzleCommand::Menu: doMenu(); break;
        case PuzzleCommand::Coin: doCoin(); break;
        case PuzzleCommand::Memo: doMemo(); break;
        case PuzzleCommand::Restart: doRestart(); break;
        case PuzzleCommand::Pause: doPause(); break;
        case PuzzleCommand::Check: doCheck(); break;
        case PuzzleCommand::Undo: doUndo(false); break;
        case PuzzleCommand::Redo: doUndo(true); break;
        case PuzzleCommand::Hint: doHint(); break;
        case PuzzleCommand::Help: doHelp(); break;
        case PuzzleCommand::AutoCandidates: doCandidates(); break;
        case PuzzleCommand::Erase: doErase(); break;
        case PuzzleCommand::Next: doNext(); break;
        case PuzzleCommand::Share: doShare(); break;
        case PuzzleCommand::HintForward: doNextHint(); break;
        case PuzzleCommand::HintBack: doPrevHint(); break;
        case PuzzleCommand::HintClose: doCloseHint(); break;
    }
}

// ---- Drawing what a command changed ------------------------------------------

void GameLayer::show(const SessionChange& c) {
    if (c.making) showMaking();
    if (c.loaded) showLoaded();
    if (c.coins) controls_.setCoins(g.nCoin);
    updateNSPCLabel();
    if (c.solved) onSolved();
    updateView();
}

void GameLayer::showPosition(const Board& words) { show(session_.setPosition(words)); }

// A puzzle is on the board: its givens, its grade, the clock from where it stands.
void GameLayer::showLoaded() {
    if (hintShown()) doCloseHint();  // the after-solve buttons can load a puzzle under an open hint
    board_.showGivens(session_.bs);
    controls_.setGrade(gradeText(session_.difficulty(), g.langJpn));
    dialogs_.uncover();
    shownSec_ = -1;
    updateTimer();
    inteAdDue_ = false;
    board_.clearFalls();
}

// A puzzle is being made: the board stands empty until it is there.
void GameLayer::showMaking() {
    board_.removeMakingCue();
    board_.clearCells();
    controls_.setGrade("Grade: ");
    removeSolvedDisplay();
}

void GameLayer::waitWhileMaking(int maxMillis) {
    finishDailyQuestions();
    if (GameLayer* gl = live()) gl->session_.waitForPuzzle(maxMillis);
}

// ---- Touches -----------------------------------------------------------------

bool GameLayer::onTouchBegan(Vec2 p) {
    // Only one touch is followed: a second finger is not taken.
    if (touch_.following()) return false;
    if (msgBoxOpen() || hintShown() || solved() || making()) return false;
    if (menuShown()) {
        menu_.hide();
        return false;
    }
    touch_.begin(p, paused(), nowMicros());
    board_.setTouchCursorColor(g_cellTouchedCurColor3B);
    updateView();
    return true;
}

void GameLayer::onTouchMoved(Vec2 p) {
    if (!paused() && touch_.moveTo(p, nowMicros())) updateView();
}

void GameLayer::onTouchCancelled() {
    touch_.cancel();
    updateView();
}

void GameLayer::checkLongTouch() {
    if (paused() || solved()) return;
    const int i = touch_.longTouchDue(nowMicros());
    if (i < 0) return;
    SessionChange c;
    if (session_.bs.isGiven(i))
        board_.setTouchCursorColor(g_cellLongTouchedCurColor3B);
    else
        c = session_.longTouch(i);
    show(c);
    playEffect(buttonSound());
}

// Where a touch goes: play::BoardTouch says what it came to, the session carries it out.
void GameLayer::onTouchEnded(Vec2 p) {
    if (!touch_.following()) return;
    const BoardTouch::End e = touch_.end(p, keys::numberBtn2.get() != 0);
    if (msgBoxOpen() || hintShown() || solved()) {
        updateView();
        return;
    }
    if (paused()) {
        setPaused(false);
        return;
    }
    applyMove(e.move, !e.wasLong);
}

// A touch or a command on the board, and what follows it: the falling
// digits, the sound, the remaining-cells label and the view.
void GameLayer::applyMove(const Move& move, bool soundAllowed) {
    SessionChange c = session_.apply(move);
    board_.dropFalls(session_.bs);
    if (soundAllowed) playEffect(moveSound(c.move, session_.bs));
    show(c);
}

// ---- Keys --------------------------------------------------------------------

bool GameLayer::onKeyPressed(const KeyPress& k) {
    if (making()) return true;  // no board yet
    if (k.repeat && !keyRepeats(k.code)) return true;
    const KeyCommand cmd = keyCommand(k);
    if (k.ctrl) {
        if (cmd.kind == KeyCommand::CopyPuzzle)  // the puzzle out: its clues, "." for the blanks
            Engine::instance().platform().setClipboardText(cluesText(session_.bs.cell0));
        else if (cmd.kind == KeyCommand::Command)
            run(cmd.command);
        return cmd.kind != KeyCommand::None;
    }
    // Paused: only resuming; the hidden board takes nothing.
    if (paused()) {
        if (cmd.is(PuzzleCommand::Pause) || cmd.kind == KeyCommand::Resume) doPause();
        return true;
    }
    if (cmd.kind == KeyCommand::Command) {
        run(cmd.command);
        return true;
    }
    // The board itself: as touches, refused while a dialog, a hint or the
    // menu is shown and after the solve.
    if (msgBoxOpen() || hintShown() || menuShown() || solved()) return false;
    BoardState& bs = session_.bs;
    switch (cmd.kind) {
        case KeyCommand::Digit: applyMove(Move::press(cmd.digit, keys::numberBtn2.get() != 0), true); return true;
        case KeyCommand::Arrow: {
            // The first arrow shows the cursor where it was last (the centre at
            // first); the next ones move it.
            int to = bs.curCell >= 0 ? stepCell(bs.curCell, cmd.arrow) : (keyCell_ >= 0 ? keyCell_ : 40);
            keyCell_ = to;
            bs.apply(Move::cursorTo(to));
            updateView();
            return true;
        }
        case KeyCommand::Erase: {
            int at = bs.curCell;
            doErase();
            if (at >= 0) {
                bs.apply(Move::cursorTo(at));
                updateView();
            }
            return true;
        }
        default: return false;
    }
}

void GameLayer::onKeyReleased(Key k) {
    if (k == Key::Back) {
        if (msgBoxOpen()) return;
        if (paused() && !solved()) {
            setPaused(false);
            return;
        }
        doBack();
    } else if (k == Key::Menu) {
        doMenu();
    }
}

// ---- Commands ----------------------------------------------------------------

// The interstitial due after a solve takes the first Next, Restart or Back:
// true when it was shown (the command stops there). With no ad ready the due
// flag is dropped and the command goes on, so the press is never lost.
bool GameLayer::useInterstitial() {
    if (!inteAdDue_) return false;
    inteAdDue_ = false;
    if (!adReady(kInteAd)) return false;
    adShow(kInteAd);
    adPrepare(kInteAd);
    return true;
}

void GameLayer::doBack() {
    if (msgBoxOpen() || menuShown()) return;
    if (making()) {
        // Back while the puzzle is being made: the search stops, nothing is saved.
        session_.leave();
        board_.removeMakingCue();
        playEffect(buttonSound());
        refreshRandomScreen(false);
        g.gameLayer = nullptr;
        Engine::instance().director().popScene();
        return;
    }
    if (useInterstitial()) return;
    if (hintShown()) {
        doCloseHint();
        return;
    }
    playEffect(buttonSound());
    leaveScreen();
}

// Saves, lets the screens below refresh and returns to the one that opened
// this screen.
void GameLayer::leaveScreen() {
    session_.leave();
    refreshLevelScreenOnBack();
    if (session_.choice().mode != GameMode::Pack) refreshRandomScreen(false);
    g.gameLayer = nullptr;
    Engine::instance().director().popScene();
}

void GameLayer::doMenu() {
    if (msgBoxOpen() || hintShown()) return;
    if (menu_.shown())
        menu_.hide();
    else
        menu_.show();
}

void GameLayer::menuSettingsCallback() {
    menu_.hide();
    pushSettingsScreen();
}

void GameLayer::menuRemoveCandidatesCallback() {
    menu_.hide();
    if (paused()) return;
    show(session_.removeCandidates());
}

void GameLayer::setPaused(bool on) {
    if (on == paused()) return;
    session_.setPaused(on);
    if (on)
        dialogs_.cover([this] { setPaused(false); });
    else
        dialogs_.uncover();
    updateTimer();
    updateView();
}

void GameLayer::doPause() {
    if (busy()) return;
    setPaused(!paused());
}

void GameLayer::doCheck() {
    if (busy() || paused()) return;  // the hidden board takes no command
    const CheckOutcome out = session_.check();
    if (!out.done) {
        showRewardedDlg(checkNoCoinsText(g.langJpn));
        return;
    }
    controls_.setCoins(g.nCoin);
    updateView();
    for (int i = 0; i < 81; ++i)
        if (out.wrong[i]) board_.markWrong(i);
    showMessageBox(checkResultText(out.wrongCount, g.langJpn));
}

void GameLayer::doCandidates() {
    if (busy() || paused() || session_.rankGame()) return;  // the hidden board takes no command
    if (!session_.affords(1)) {
        showRewardedDlg(autoCandNoCoinsText(g.langJpn));
        return;
    }
    show(session_.fillCandidates());
}

void GameLayer::doRestart() {
    if (useInterstitial()) return;
    if (msgBoxOpen() || menuShown() || paused() || making()) return;
    dialogs_.ask(restartQuestion(g.langJpn), [this] {
        show(session_.restart());
        playEffect(buttonSound());
    });
}

void GameLayer::doNext() {
    if (useInterstitial()) return;
    if (msgBoxOpen() || menuShown()) return;
    playEffect(buttonSound());
    SessionChange c = session_.next();
    if (c.finished) {
        leaveScreen();  // the daily set is done: as Back does; the sound has played above
        return;
    }
    if (!c.done) return;
    show(c);
    updateTitle();
}

void GameLayer::doHelp() {
    if (msgBoxOpen() || paused()) return;
    g.helpIndex = 6;
    pushHelpScreen();
}

void GameLayer::doCoin() {
    if (busy() || paused()) return;  // the hidden board takes no command
    showRewardedDlg("");
}

void GameLayer::doMemo() {
    if (msgBoxOpen() || hintShown() || menuShown() || paused()) return;
    session_.bs.memoMode = !session_.bs.memoMode;
    updateView();
}

void GameLayer::doUndo(bool redo) {
    if (hintShown() || menuShown() || solved() || msgBoxOpen() || making() || paused()) return;
    SessionChange c = redo ? session_.redo() : session_.undo();
    if (c.done) show(c);
}

void GameLayer::doErase() {
    if (busy() || paused()) return;  // the hidden board takes no command
    applyMove(Move::of(Move::Erase), false);
}

void GameLayer::pauseForBackground() {
    // A solved board has no clock to stop; a puzzle still being made has no
    // board to hide yet.
    if (paused() || solved() || making()) return;
    setPaused(true);
}

void GameLayer::onSettingsClosed() {
    soundOn_ = keys::SoundEffect.get() != 0;
    updateView();
}

void GameLayer::showMessageBox(const std::string& text) { dialogs_.message(text); }

void GameLayer::showRewardedDlg(const std::string& reason) { dialogs_.offerReward(reason, g.langJpn); }

void GameLayer::onRewarded() {
    session_.reward(kRewardCoins);
    controls_.setCoins(g.nCoin);
    popCoinLabel(controls_.coinLabel());
}

// ---- Hints -------------------------------------------------------------------

void GameLayer::doHint() {
    // Random games have no hint button, Rank games no hints at all; a paused
    // game hides the board a hint would mark.
    if (busy() || paused() || session_.choice().mode == GameMode::Random || session_.rankGame()) return;
    if (!session_.affords(1)) {
        showRewardedDlg(hintNoCoinsText(g.langJpn));
        return;
    }
    switch (hints_.ask()) {
        case PuzzleHints::Asked::WrongNumber: showMessageBox(hintWrongNumberText(g.langJpn)); return;
        case PuzzleHints::Asked::NeedCandidates: {
            // The fill costs the coin; the player asks again for the hint. When
            // every open cell has marks already (one lacks its digit), the fill
            // has nothing to do and costs nothing.
            bool anyEmpty = false;
            for (uint32_t w : session_.bs.cell) anyEmpty |= w == 0;
            if (anyEmpty) show(session_.fillCandidates());
            showMessageBox(hintCandidatesFilledText(g.langJpn));
            return;
        }
        case PuzzleHints::Asked::NothingApplies: showMessageBox(hintNothingAppliesText(g.langJpn)); return;
        case PuzzleHints::Asked::NothingShown: return;
        case PuzzleHints::Asked::Shown: break;
    }
    controls_.setCoins(g.nCoin);
    controls_.enableMenu(false);
    updateView();
}

void GameLayer::doNextHint() {
    SessionChange c;
    if (hints_.forward(&c)) show(c);
}

void GameLayer::doPrevHint() {
    SessionChange c;
    if (hints_.back(&c)) show(c);
}

void GameLayer::doCloseHint() {
    hints_.close();
    controls_.enableMenu(true);
    touch_.pointAt(-1);
    updateView();
}

// ---- Completion --------------------------------------------------------------

// The remaining cells; a board no longer full is no longer solved.
void GameLayer::updateNSPCLabel() {
    if (!session_.bs.isFull()) removeSolvedDisplay();
    controls_.showRemaining(session_.bs, solved());
}

void GameLayer::removeSolvedDisplay() {
    if (!solvedCard_.remove()) return;
    controls_.enableWhileUnsolved(true);
}

// The solve the session has booked, shown: the solved display, the
// statistics, the message and the daily challenge's reward.
void GameLayer::onSolved() {
    updateTimer();
    controls_.setRemaining(solvedLabelText());
    solvedCard_.show();
    inteAdDue_ = true;
    solvedMicros_ = nowMicros();
    const SolveOutcome& out = session_.solveOutcome();
    // Something worth telling: the share icon copies it for other programs
    // (not shown where the clipboard is the game's own, in the browser).
    const bool shareable = (out.rankPromoted || out.bestUpdated) && engine::engine().platform().clipboardShared();
    solvedCard_.showOutcome(out, solvedMessage(out.rankPromoted, out.bestUpdated, g.langJpn), shareable);
    tellChanges();  // the last digit first, then the solve
    announce(solvedMessage(out.rankPromoted, out.bestUpdated, g.langJpn) +
             (out.counted ? " " + out.statisticsText : std::string()));
    controls_.enableWhileUnsolved(false);
    if (out.rankPromoted) refreshRandomScreen(true);
    if (session_.choice().mode == GameMode::Pack) refreshLevelScreenQuestions();
    if (out.challengeCoins > 0) solvedCard_.showReward(dailyChallengeRewardText(out.challengeCoins, g.langJpn));
}

void GameLayer::doShare() {
    if (msgBoxOpen() || !solved()) return;
    const SolveOutcome& out = session_.solveOutcome();
    const std::string text = shareText(titleOf(session_.choice()),
                                       session_.elapsedSec(), out.rankPromoted, out.bestUpdated, keys::rank.get(), g.langJpn);
    showMessageBox(engine::engine().platform().setClipboardText(text) ? sharedText(text, g.langJpn) : shareFailedText(g.langJpn));
}

// ---- Refreshers --------------------------------------------------------------

void GameLayer::updateTitle() {
    controls_.setTitle(titleOf(session_.choice()));
}

void GameLayer::updateTimer() {
    if (making()) return;  // the clock starts with the puzzle
    session_.tick();
    const int sec = session_.elapsedSec();
    if (sec != shownSec_ || controls_.timerEmpty()) {
        shownSec_ = sec;
        controls_.setTimer(secToMinSecString(sec));
    }
    // The next second shows on time, whatever else wakes the loop.
    if (!paused() && !solved()) Engine::instance().director().wakeBy(session_.momentOfSecond(sec + 1));
}

void GameLayer::updateView() {
    const BoardState& bs = session_.bs;
    const bool paused = this->paused(), solved = this->solved(), hintShown = this->hintShown();
    bool rank = session_.rankGame();
    // Under an open hint the highlighted digits and house are the
    // explanation's own (the number a Hidden Single emphasises, the row of a
    // Naked Single): drawn whatever the player's highlight settings.
    bool numHLOn = hintShown || (!rank && keys::numHighlight.get() != 0);
    bool houseHLOn = hintShown || (!rank && keys::houseHighlight.get() != 0);
    BoardView::Look look;
    look.paused = paused;
    look.numHighlight = numHLOn;
    look.houseHighlight = houseHLOn;
    look.touchCell = touch_.cell();
    look.candHighlight = &hints_.hint().candHighlight;
    board_.draw(bs, look);
    controls_.showMemo(bs.memoMode);
    bool random = session_.choice().mode == GameMode::Random;
    // Rank games refuse hints and automatic candidates: their buttons say so.
    controls_.enable(bs.canUndo() && !paused && !solved, bs.canRedo() && !paused && !solved, !random, !random && !rank,
                     !rank);
    tellChanges();
}

// ---- Per-frame update --------------------------------------------------------

int64_t GameLayer::nowMicros() const { return Engine::instance().clock().nowMicros(); }

void GameLayer::playEffect(const std::string& file) {
    if (soundOn_) Engine::instance().audio().playEffect(file);
}

void GameLayer::update(float) {
    if (making()) {
        SessionChange c = session_.stepMaking();
        if (c.loaded) {
            board_.removeMakingCue();
            show(c);
        } else {
            board_.showMakingCue(session_.makingMicros());
        }
        Engine::instance().director().stayAwake();
    }
    checkLongTouch();
    updateTimer();
    if (solved() && inteAdDue_) {
        if (nowMicros() - solvedMicros_ > 999999) useInterstitial();
        else Engine::instance().director().wakeBy(solvedMicros_ + 1000000);
    }
    board_.moveFalls();
    showBannerWhenReady();
}
