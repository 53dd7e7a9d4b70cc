#include "play/GameLayer.h"

#include <cmath>

#include "app/AppEvents.h"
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

// ---- Creation and layout -----------------------------------------------------

GameLayer* GameLayer::live_ = nullptr;

std::unique_ptr<Scene> GameLayer::createScene(PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed) {
    auto scene = Scene::create();
    auto layer = GameLayer::create(std::move(links), std::move(choice), std::move(changed));
    if (layer) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<GameLayer> GameLayer::create(PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed) {
    auto layer = std::make_unique<GameLayer>(std::move(links), std::move(choice), std::move(changed));
    if (!layer->init()) return nullptr;
    return layer;
}

GameLayer::GameLayer(PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed)
    : links_(std::move(links)),
      session_(std::move(choice), [] { return Engine::instance().clock().nowMicros(); }, std::move(changed)) {}

GameLayer::~GameLayer() {
    access_.stop(this);
    if (live_ == this) live_ = nullptr;
}

void GameLayer::unlink() {
    if (live_ == this) live_ = nullptr;
    onReward_.reset();
    onSettings_.reset();
    onBackground_.reset();
}

bool GameLayer::init() {
    live_ = this;
    onReward_ = rewardEarned().subscribe([this] { onRewarded(); });
    onSettings_ = app::settingsClosed().subscribe([this] { onSettingsClosed(); });
    onBackground_ = app::toBackground().subscribe([this] { pauseForBackground(); });
    onCoins_ = app::coinsChanged().subscribe([this](int32_t coins) { controls_.setCoins(coins); });
    soundOn_ = keys::SoundEffect.get() != 0;
    buildContent();
    dialogs_.attach(this, [this](bool open) { setMode(PuzzleMode::Dialog, open); });
    menu_.build(this, {[this] { menuSettingsCallback(); }, [this] { menuRemoveCandidatesCallback(); },
                       [this] { setMode(PuzzleMode::Menu, false); }});
    hints_.build(this, links_.hints,
                 {[this] { run(PuzzleCommand::HintBack); }, [this] { run(PuzzleCommand::HintForward); },
                  [this] { run(PuzzleCommand::HintClose); }});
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
    access_.start(this);
    return true;
}

void GameLayer::buildContent() {
    controls_.buildTop(this, [this](PuzzleCommand cmd) { run(cmd); });
    board_.build(this);
    controls_.buildCommands(this);
    solvedCard_.build(this, {[this] { run(PuzzleCommand::Restart); }, [this] { run(PuzzleCommand::Next); },
                             [this] { run(PuzzleCommand::Share); }});
}

// What each button and command key of the screen does, when its mode takes it.
void GameLayer::run(PuzzleCommand cmd) {
    // The interstitial due after a solve takes the first Next or Restart, whatever is up.
    if ((cmd == PuzzleCommand::Next || cmd == PuzzleCommand::Restart) && interstitial_.take()) return;
    PuzzleMode by = PuzzleMode::Playing;
    if (!modes_.takes(inputOf(cmd), &by)) return;
    SessionChange c;
    switch (cmd) {
        case PuzzleCommand::Back: doBack(by); break;
        case PuzzleCommand::Menu: setMode(PuzzleMode::Menu, by != PuzzleMode::Menu); break;
        case PuzzleCommand::Coin: showRewardedDlg(""); break;
        case PuzzleCommand::Memo:
            session_.bs.memoMode = !session_.bs.memoMode;
            updateView();
            break;
        case PuzzleCommand::Restart: doRestart(); break;
        case PuzzleCommand::Pause: setPaused(!modes_.has(PuzzleMode::Paused)); break;
        case PuzzleCommand::Check: doCheck(); break;
        case PuzzleCommand::Undo: doUndo(false); break;
        case PuzzleCommand::Redo: doUndo(true); break;
        case PuzzleCommand::Hint: doHint(); break;
        case PuzzleCommand::Help: doHelp(); break;
        case PuzzleCommand::AutoCandidates: doCandidates(); break;
        case PuzzleCommand::Erase: applyMove(Move::of(Move::Erase), false); break;
        case PuzzleCommand::Next: doNext(); break;
        case PuzzleCommand::Share: doShare(); break;
        case PuzzleCommand::HintForward:
            if (hints_.forward(&c)) show(c);
            break;
        case PuzzleCommand::HintBack:
            if (hints_.back(&c)) show(c);
            break;
        case PuzzleCommand::HintClose: setMode(PuzzleMode::Hint, false); break;
    }
}

// ---- Modes -------------------------------------------------------------------

bool GameLayer::setMode(PuzzleMode m, bool on) {
    if (!modes_.set(m, on)) return false;
    switch (m) {
        case PuzzleMode::Paused:
            session_.setPaused(on);
            if (on)
                dialogs_.cover([this] { setPaused(false); });
            else
                dialogs_.uncover();
            break;
        case PuzzleMode::Menu:
            if (on)
                menu_.show();
            else
                menu_.hide();
            break;
        case PuzzleMode::Hint:
            if (!on) hints_.close();
            controls_.enableMenu(!on);
            if (!on) {
                touch_.pointAt(-1);
                updateView();
            }
            break;
        case PuzzleMode::Dialog:
            if (!on) dialogs_.close();
            break;
        case PuzzleMode::Making:
        case PuzzleMode::Playing:
        case PuzzleMode::Solved: break;  // the session's own state: show() draws it
    }
    return true;
}

PuzzleMode GameLayer::sessionMode() const {
    if (session_.making()) return PuzzleMode::Making;
    return session_.solved() ? PuzzleMode::Solved : PuzzleMode::Playing;
}

// ---- Drawing what a command changed ------------------------------------------

void GameLayer::show(const SessionChange& c) {
    setMode(sessionMode());
    if (c.making) showMaking();
    if (c.loaded) showLoaded();
    updateNSPCLabel();
    if (c.solved) onSolved();
    updateView();
}

void GameLayer::showPosition(const Board& words) { show(session_.setPosition(words)); }

// A puzzle is on the board: its givens, its grade, the clock from where it stands.
void GameLayer::showLoaded() {
    setMode(PuzzleMode::Hint, false);  // the after-solve buttons can load a puzzle under an open hint
    board_.showGivens(session_.bs);
    controls_.setGrade(gradeText(session_.difficulty(), g.langJpn));
    setMode(PuzzleMode::Paused, false);  // a puzzle loads unpaused
    shownSec_ = -1;
    updateTimer();
    interstitial_.drop();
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
    PuzzleMode by = PuzzleMode::Playing;
    if (!modes_.takes(PuzzleInput::TouchBegan, &by)) return false;
    if (by == PuzzleMode::Menu) {
        setMode(PuzzleMode::Menu, false);
        return false;
    }
    touch_.begin(p, modes_.has(PuzzleMode::Paused), nowMicros());
    board_.setTouchCursorColor(g_cellTouchedCurColor3B);
    updateView();
    return true;
}

void GameLayer::onTouchMoved(Vec2 p) {
    if (modes_.takes(PuzzleInput::TouchMoved) && touch_.moveTo(p, nowMicros())) updateView();
}

void GameLayer::onTouchCancelled() {
    touch_.cancel();
    updateView();
}

void GameLayer::checkLongTouch() {
    if (!modes_.takes(PuzzleInput::LongTouch)) return;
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
    PuzzleMode by = PuzzleMode::Playing;
    if (!modes_.takes(PuzzleInput::TouchEnded, &by)) {
        updateView();  // the finger cursor goes
        return;
    }
    if (by == PuzzleMode::Paused) {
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
    if (!modes_.takes(PuzzleInput::Keys)) return true;
    if (k.repeat && !keyRepeats(k.code)) return true;
    const KeyCommand cmd = keyCommand(k);
    switch (cmd.kind) {
        case KeyCommand::None: return false;
        case KeyCommand::CopyPuzzle:  // the puzzle out: its clues, "." for the blanks
            Engine::instance().platform().setClipboardText(cluesText(session_.bs.cell0));
            return true;
        case KeyCommand::Command: run(cmd.command); return true;
        case KeyCommand::Resume:
            if (modes_.takes(PuzzleInput::Resume)) setPaused(false);
            return true;
        default: break;
    }
    // The board itself, as touches.
    if (!modes_.takes(PuzzleInput::BoardKeys)) return false;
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
            applyMove(Move::of(Move::Erase), false);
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
    if (k == Key::Back)
        run(PuzzleCommand::Back);
    else if (k == Key::Menu)
        run(PuzzleCommand::Menu);
}

// ---- Commands ----------------------------------------------------------------

// Back as the mode that took it: the making stopped, the game resumed, the
// hint closed or the screen left.
void GameLayer::doBack(PuzzleMode by) {
    if (by == PuzzleMode::Paused) {
        setPaused(false);
        return;
    }
    if (by == PuzzleMode::Making) {
        // Back while the puzzle is being made: the search stops, nothing is saved.
        session_.leave();
        board_.removeMakingCue();
        playEffect(buttonSound());
        unlink();
        puzzleLeft().publish({session_.choice().mode, true});
        Engine::instance().director().popScene();
        return;
    }
    if (interstitial_.take()) return;
    if (by == PuzzleMode::Hint) {
        setMode(PuzzleMode::Hint, false);
        return;
    }
    playEffect(buttonSound());
    leaveScreen();
}

// Saves, lets the screens below refresh and returns to the one that opened
// this screen.
void GameLayer::leaveScreen() {
    session_.leave();
    unlink();
    puzzleLeft().publish({session_.choice().mode, false});
    Engine::instance().director().popScene();
}

void GameLayer::menuSettingsCallback() {
    setMode(PuzzleMode::Menu, false);
    if (links_.openSettings) links_.openSettings();
}

void GameLayer::menuRemoveCandidatesCallback() {
    setMode(PuzzleMode::Menu, false);
    if (modes_.takes(PuzzleInput::RemoveCandidates)) show(session_.removeCandidates());
}

void GameLayer::setPaused(bool on) {
    if (!setMode(PuzzleMode::Paused, on)) return;
    updateTimer();
    updateView();
}

void GameLayer::doCheck() {
    const CheckOutcome out = session_.check();
    if (!out.done) {
        showRewardedDlg(checkNoCoinsText(g.langJpn));
        return;
    }
    updateView();
    for (int i = 0; i < 81; ++i)
        if (out.wrong[i]) board_.markWrong(i);
    showMessageBox(checkResultText(out.wrongCount, g.langJpn));
}

void GameLayer::doCandidates() {
    if (session_.rankGame()) return;
    if (!session_.affords(1)) {
        showRewardedDlg(autoCandNoCoinsText(g.langJpn));
        return;
    }
    show(session_.fillCandidates());
}

void GameLayer::doRestart() {
    dialogs_.ask(restartQuestion(g.langJpn), [this] {
        show(session_.restart());
        playEffect(buttonSound());
    });
}

void GameLayer::doNext() {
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
    g.helpIndex = 6;
    if (links_.openHelp) links_.openHelp();
}

void GameLayer::doUndo(bool redo) {
    SessionChange c = redo ? session_.redo() : session_.undo();
    if (c.done) show(c);
}

void GameLayer::pauseForBackground() {
    // A solved board has no clock to stop; a puzzle still being made has no
    // board to hide yet.
    if (modes_.takes(PuzzleInput::Background)) setPaused(true);
}

void GameLayer::onSettingsClosed() {
    soundOn_ = keys::SoundEffect.get() != 0;
    updateView();
}

void GameLayer::showMessageBox(const std::string& text) { dialogs_.message(text); }

void GameLayer::showRewardedDlg(const std::string& reason) { dialogs_.offerReward(reason, g.langJpn); }

void GameLayer::onRewarded() {
    session_.reward(kRewardCoins);  // the coin label follows app::coinsChanged()
    popCoinLabel(controls_.coinLabel());
}

// ---- Hints -------------------------------------------------------------------

void GameLayer::doHint() {
    // Random games have no hint button, Rank games no hints at all.
    if (session_.choice().mode == GameMode::Random || session_.rankGame()) return;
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
    setMode(PuzzleMode::Hint);
    updateView();
}

// ---- Completion --------------------------------------------------------------

// The remaining cells; a board no longer full is no longer solved.
void GameLayer::updateNSPCLabel() {
    if (!session_.bs.isFull()) removeSolvedDisplay();
    controls_.showRemaining(session_.bs, modes_.has(PuzzleMode::Solved));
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
    interstitial_.due(nowMicros());
    const SolveOutcome& out = session_.solveOutcome();
    // Something worth telling: the share icon copies it for other programs
    // (not shown where the clipboard is the game's own, in the browser).
    const bool shareable = (out.rankPromoted || out.bestUpdated) && engine::engine().platform().clipboardShared();
    solvedCard_.showOutcome(out, solvedMessage(out.rankPromoted, out.bestUpdated, g.langJpn), shareable);
    access_.tellChanges();  // the last digit first, then the solve
    access_.announce(solvedMessage(out.rankPromoted, out.bestUpdated, g.langJpn) +
             (out.counted ? " " + out.statisticsText : std::string()));
    controls_.enableWhileUnsolved(false);
    puzzleSolved().publish({session_.choice().mode, out.rankPromoted});
    if (out.challengeCoins > 0) solvedCard_.showReward(dailyChallengeRewardText(out.challengeCoins, g.langJpn));
}

void GameLayer::doShare() {
    const SolveOutcome& out = session_.solveOutcome();
    const std::string text = shareText(titleText(session_.choice()),
                                       session_.elapsedSec(), out.rankPromoted, out.bestUpdated, keys::rank.get(), g.langJpn);
    showMessageBox(engine::engine().platform().setClipboardText(text) ? sharedText(text, g.langJpn) : shareFailedText(g.langJpn));
}

// ---- Refreshers --------------------------------------------------------------

void GameLayer::updateTitle() {
    controls_.setTitle(titleText(session_.choice()));
}

void GameLayer::updateTimer() {
    if (modes_.has(PuzzleMode::Making)) return;  // the clock starts with the puzzle
    session_.tick();
    const int sec = session_.elapsedSec();
    if (sec != shownSec_ || controls_.timerEmpty()) {
        shownSec_ = sec;
        controls_.setTimer(secToMinSecString(sec));
    }
    // The next second shows on time, whatever else wakes the loop.
    if (!modes_.has(PuzzleMode::Paused) && !modes_.has(PuzzleMode::Solved))
        Engine::instance().director().wakeBy(session_.momentOfSecond(sec + 1));
}

void GameLayer::updateView() {
    const BoardState& bs = session_.bs;
    const bool paused = modes_.has(PuzzleMode::Paused), solved = modes_.has(PuzzleMode::Solved),
               hintShown = modes_.has(PuzzleMode::Hint);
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
    access_.tellChanges();
}

// ---- Per-frame update --------------------------------------------------------

int64_t GameLayer::nowMicros() const { return Engine::instance().clock().nowMicros(); }

void GameLayer::playEffect(const std::string& file) {
    if (soundOn_) Engine::instance().audio().playEffect(file);
}

void GameLayer::update(float) {
    if (modes_.has(PuzzleMode::Making)) {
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
    if (modes_.has(PuzzleMode::Solved)) {
        if (int64_t wake = interstitial_.update(nowMicros())) Engine::instance().director().wakeBy(wake);
    }
    board_.moveFalls();
    showBannerWhenReady();
}
