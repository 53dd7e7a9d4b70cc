#include "play/GameLayer.h"

#include <cmath>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/TextUtil.h"
#include "app/Keys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Store.h"
#include "play/EngineBoard.h"
#include "play/GameLinks.h"
#include "play/GameTexts.h"
#include "play/Progress.h"
#include "puzzles/PuzzleJob.h"
#include "play/SaveRecord.h"
#include "play/SolveBook.h"
#include "puzzles/DailyChallenge.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/Packs.h"
#include "puzzles/RandomPuzzle.h"
#include "online/AdsKit.h"
#include "online/IMListener.h"
#include "online/Rewarded.h"
#include "online/WebServices.h"
#include "ui/CMessageBox.h"

using namespace engine;
using namespace play;

namespace {

const float kNumColX[3] = {258.33f, 399.33f, 541.33f};
const float kNumSelX[3] = {258.33f, 400.0f, 541.67f};
const float kNumRowY[3] = {412.5f, 297.5f, 182.5f};
const float kNumW = 116.67f, kNumH = 105.0f;
const float kCmdX[4] = {53.33f, 140.0f, 660.0f, 746.67f};
const float kCmdY[3] = {417.5f, 302.5f, 187.5f};
const float kIconScale = 0.75f;
const Color3B kGreyDigit(128, 128, 128);
const Color3B kNumDigit(104, 159, 56);

// Sound and image names live as strings for the whole run, so a touch that
// plays a note or restyles a button builds no string.
const std::string kDoremi[10] = {"",
                                 "piano1_1do.mp3",
                                 "piano1_2re.mp3",
                                 "piano1_3mi.mp3",
                                 "piano1_4fa.mp3",
                                 "piano1_5so.mp3",
                                 "piano1_6ra.mp3",
                                 "piano1_7si.mp3",
                                 "piano1_8do.mp3",
                                 "piano1_c_chord.mp3"};
const std::string kChord = "piano1_c_chord.mp3";
const std::string kButtonSound = "button71.mp3";
const std::string kNumWhite = "btn043-64x64-white.png";
const std::string kNumBlue = "btn043-64x64-blue.png";
const std::string kNumGreen = "btn043-64x64-green.png";
const char* const kDigitText[10] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

bool jpn() { return g.langJpn; }

// A soft dark card under a white text that lies over the board, so its
// letters never sit on the digits; a child of the label, drawn before it.
void putOnCard(Label* l) {
    if (!l) return;
    const float padX = 18, padY = 8;
    Size s = l->contentSize();
    auto card = ColorLayer::create(Color4B(0, 0, 0, 170), s.width + 2 * padX, s.height + 2 * padY);
    card->setPosition(-padX, -padY);
    l->addChild(std::move(card), -1);
}

}  // namespace

// =============================================================================
// Creation and layout
// =============================================================================

std::unique_ptr<Scene> GameLayer::createScene() {
    auto scene = Scene::create();
    auto layer = GameLayer::create();
    if (layer) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<GameLayer> GameLayer::create() {
    auto layer = std::make_unique<GameLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

GameLayer::~GameLayer() {
    job_.reset();  // stops a search in hand; the nodes go with the screen
    if (g.gameLayer == this) g.gameLayer = nullptr;
}

Vec2 GameLayer::cellCenter(int i) {
    return Vec2(kBoardX + kCell * (i % 9) + kCell / 2, kBoardY + kCell * (i / 9) + kCell / 2);
}

int GameLayer::cellAt(Vec2 p) {
    if (p.x < kBoardX || p.x >= kBoardX + kBoardSize || p.y < kBoardY || p.y >= kBoardY + kBoardSize) return -1;
    int c = (int)((p.x - kBoardX) / kCell), r = (int)((p.y - kBoardY) / kCell);
    if (c > 8) c = 8;
    if (r > 8) r = 8;
    return c + 9 * r;
}

Vec2 GameLayer::numberButtonCenter(int d) {
    return Vec2(kNumColX[(d - 1) % 3], kNumRowY[(d - 1) / 3]);
}

int GameLayer::numberButtonAt(Vec2 p) {
    for (int d = 1; d <= 9; ++d) {
        Vec2 c = numberButtonCenter(d);
        if (std::fabs(p.x - c.x) <= kNumW / 2 && std::fabs(p.y - c.y) <= kNumH / 2) return d;
    }
    return 0;
}

bool GameLayer::init() {
    g.gameLayer = this;
    soundOn = keys::SoundEffect.get() != 0;
    bs.initBoard(std::string(81, '.'));
    buildContent();
    buildMenu();
    buildHintPanel();
    loadFirstPuzzle();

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
    online::reportScreen("Sudoku." + g.title);
    return true;
}

void GameLayer::buildContent() {
    addChild(ColorLayer::create(g_bgColor, 800, 1400), -2);
    auto* bar = addChild(ColorLayer::create(g_titleBarColor, 800, 80), 1);
    bar->setPosition(0, 1320);
    addSprite(this, "dropshadow2.png", Vec2(400, 1330), 800, 0, 0);

    auto* top = addChild(ButtonGroup::create(), 18);
    top->setPosition(0, 0);
    if (auto b = ImageButton::create("arrow_back_black.png", "arrow_back_white.png", [this](Button*) { doBack(); })) {
        b->setScale(0.625f);
        b->setPosition(40, 1360);
        backBtn_ = top->addButton(std::move(b));
    }
    if (auto b = ImageButton::create("menu_black.png", "menu_white.png", "menu_gray.png",
                                     [this](Button*) { doMenu(); })) {
        b->setScale(0.625f);
        b->setPosition(760, 1360);
        menuBtn_ = top->addButton(std::move(b));
    }
    titleLabel_ = addLabel(this, "", Vec2(400, 1360), Color3B::white(), 48, 1);
    gradeLabel_ = addLabelLeft(this, "Grade: ", Vec2(10, 1295), Color3B::black(), 26, 1);
    spcLabel_ = addLabel(this, "", Vec2(400, 1295), Color3B::black(), 26, 1);
    timerLabel_ = addLabelRight(this, "0:00", Vec2(790, 1295), Color3B::black(), 26, 1);

    // Board: white square, five shaded blocks, cursors, cells, highlights, grid.
    // The white board is laid as its four white blocks beside the five shaded
    // ones (0, 2, 4, 6, 8), so no pixel of the board is drawn twice.
    for (int b = 0; b < 9; ++b) {
        float x = kBoardX + 260 * (b % 3) + 130, y = kBoardY + 260 * (b / 3) + 130;
        Color3B c = (b % 2 == 0) ? Color3B(224, 224, 224) : Color3B(255, 255, 255);
        addRectSprite(this, c, Vec2(x, y), 260, 260, 2);
    }
    for (int i = 0; i < 81; ++i) {
        // Highlight squares sit between the board and the digits so a
        // highlighted digit stays readable.
        hlSquares_[i] = addRectSprite(this, g_curColor.rgb(), cellCenter(i), kCell, kCell, 3);
        hlSquares_[i]->setVisible(false);
    }
    curCursor_ = addRectSprite(this, g_cellCurColor.rgb(), cellCenter(0), kCell, kCell, 4);
    curCursor_->setVisible(false);
    touchCursor_ = addRectSprite(this, g_cellTouchedCurColor.rgb(), cellCenter(0), kCell, kCell, 4);
    touchCursor_->setVisible(false);
    for (int i = 0; i < 81; ++i) {
        auto c = CellNumber::create();
        c->setPosition(cellCenter(i));
        cells_[i] = addChild(std::move(c), 4);
    }
    auto grid = DrawNode::create();
    Color4F black(0, 0, 0, 1);
    for (int k = 0; k <= 9; ++k) {
        float w = (k % 3 == 0) ? 3.0f : 1.0f, o = k * kCell;
        grid->drawSegment(Vec2(kBoardX + o, kBoardY), Vec2(kBoardX + o, kBoardY + kBoardSize), w, black);
        grid->drawSegment(Vec2(kBoardX, kBoardY + o), Vec2(kBoardX + kBoardSize, kBoardY + o), w, black);
    }
    addChild(std::move(grid), 17);

    // Number buttons (plain sprites: the screen's touch handler presses them).
    for (int d = 1; d <= 9; ++d) {
        Vec2 c = numberButtonCenter(d);
        numBtns_[d - 1] = addSprite(this, "btn043-64x64-green.png", c, kNumW, kNumH, 13);
        numLabels_[d - 1] = addLabel(this, kDigitText[d], c, kNumDigit, 64, 13);
        numSelect_[d - 1] = addSprite(this, "btn043-64x64-select.png", Vec2(kNumSelX[(d - 1) % 3], c.y), kNumW,
                                       kNumH, 11);
        if (numSelect_[d - 1]) numSelect_[d - 1]->setVisible(false);
    }

    auto* cmds = addChild(ButtonGroup::create(), 13);
    cmds->setPosition(0, 0);
    buildCommandButtons(cmds);

    // After-solve buttons.
    auto* after = addChild(ButtonGroup::create(), 21);
    after->setPosition(0, 0);
    afterSolveBtns_ = after;
    if (auto b = createSolvedCardButton("restart3.png", "restart3-pushed.png", 270, [this]() { doRestart(); })) {
        b->setVisible(false);
        restartBtn2_ = after->addButton(std::move(b));
    }
    if (auto b = createSolvedCardButton("right3.png", "right3-pushed.png", 530, [this]() { doNext(); })) {
        b->setVisible(false);
        nextBtn2_ = after->addButton(std::move(b));
    }
}

// The callbacks capture the screen only: small enough for std::function to
// keep in place, so the button's copy of one on every press allocates nothing.
ImageButton* GameLayer::addCommand(ButtonGroup* group, const char* normal, const char* disabled, const char* caption,
                                   float x, float y, Button::Callback onPress) {
    auto b = ImageButton::create(normal, disabled, disabled, std::move(onPress));
    if (!b) return nullptr;
    b->setScale(kIconScale);
    b->setPosition(x, y);
    b->setName(caption);
    addLabel(this, caption, Vec2(x, y - 55), Color3B::black(), 26, 13);
    return group->addButton(std::move(b));
}

void GameLayer::buildCommandButtons(ButtonGroup* group) {
    coinBtn_ = addCommand(group, "circle_outline_black.png", "circle_outline_gray.png", "#coins", kCmdX[0], kCmdY[0],
                         [this](Button*) { doCoin(); });
    coinLabel_ = addLabel(this, std::to_string(g.nCoin), Vec2(kCmdX[0], kCmdY[0]), Color3B::black(), 28, 14);
    memoBtn_ = addCommand(group, "edit_black.png", "edit_gray.png", "memo", kCmdX[1], kCmdY[0], [this](Button*) { doMemo(); });
    // Memo on: a square of the memo buttons' blue behind the pencil.
    memoOn_ = addRectSprite(this, Color3B(144, 202, 249), Vec2(kCmdX[1], kCmdY[0]), 72, 72, 12);
    if (memoOn_) memoOn_->setVisible(false);
    restartBtn_ = addCommand(group, "restart_black.png", "restart_gray.png", "restart", kCmdX[2], kCmdY[0],
                            [this](Button*) { doRestart(); });
    pauseBtn_ = addCommand(group, "pause_black.png", "pause_gray.png", "pause", kCmdX[3], kCmdY[0],
                          [this](Button*) { doPause(); });
    checkBtn_ = addCommand(group, "check_black.png", "check_gray.png", "check", kCmdX[0], kCmdY[1],
                          [this](Button*) { doCheck(); });
    undoBtn_ = addCommand(group, "undo_black.png", "undo_gray.png", "undo", kCmdX[2], kCmdY[1], [this](Button*) { doUndo(); });
    redoBtn_ = addCommand(group, "redo_black.png", "redo_gray.png", "redo", kCmdX[3], kCmdY[1], [this](Button*) { doRedo(); });
    hintBtn_ = addCommand(group, "hint_black.png", "hint_gray.png", "hint", kCmdX[0], kCmdY[2], [this](Button*) { doHint(); });
    helpBtn_ = addCommand(group, "help_outline_black.png", "help_outline_gray.png", "help", kCmdX[1], kCmdY[2],
                         [this](Button*) { doHelp(); });
    autoCndBtn_ = addCommand(group, "candidates.png", "candidates_gray.png", "autoCnd", kCmdX[2], kCmdY[2],
                            [this](Button*) { doCandidates(); });
    eraseBtn_ = addCommand(group, "backspace.png", "backspace_gray.png", "erase", kCmdX[3], kCmdY[2],
                          [this](Button*) { doErase(); });
}

void GameLayer::buildMenu() {
    auto overlay = Node::create();
    overlay->setVisible(false);
    overlay->addChild(ColorLayer::create(Color4B(0, 0, 0, 128), 800, 1320), 0);
    auto panel = Node::create();
    panel->setContentSize(Size(533.33f, 1320));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(533.33f, 660);
    panel->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 533.33f, 1320), 0);
    auto* menu = panel->addChild(ButtonGroup::create(), 1);
    menu->setPosition(0, 0);
    struct Entry {
        float y;
        const char* icon;
        const char* ja;
        const char* en;
        Button::Callback onPress;
    } entries[2] = {
        {1280, "settings_black.png", "設定…", "Settings...", [this](Button*) { menuSettingsCallback(); }},
        {1200, "remove.png", "候補数字全削除", "remove All Candidates",
         [this](Button*) { menuRemoveCandidatesCallback(); }},
    };
    for (Entry& e : entries) {
        auto b = ImageButton::create("533x80_white.png", "533x80_skyblue.png", std::move(e.onPress));
        if (!b) continue;
        b->setPosition(266.67f, e.y);
        b->setName(e.en);
        addSprite(b.get(), e.icon, Vec2(48, 40), 60, 0, 1);
        addLabelLeft(b.get(), jpn() ? e.ja : e.en, Vec2(96, 40), Color3B::black(), 32, 1);
        menu->addButton(std::move(b));
    }
    menuPanel_ = overlay->addChild(std::move(panel), 1);
    // Any touch outside the entries only closes the menu.
    TouchListener tl;
    tl.swallow = true;
    tl.onBegan = [this](const Touch&) {
        hideMainMenu();
        return true;
    };
    overlay->addTouchListener(std::move(tl));
    menuOverlay_ = addChild(std::move(overlay), 22);
}

// =============================================================================
// Loading and saving
// =============================================================================

void GameLayer::loadFirstPuzzle() {
    if (resumeSavedGame()) {
        updateTitle();
        return;
    }
    switch (g.mode) {
        case GameMode::Pack: initBoard(packQuestion(g.qix)); break;
        case GameMode::Daily: initBoard(::dailyQuestion(g.qix)); break;
        case GameMode::Random:
        case GameMode::Rank: nextRandQuestion(); break;
        case GameMode::Custom: initBoard(g.customPuzzle); break;
    }
    updateTitle();
    updateView();
}

void GameLayer::initBoard(const std::string& puzzle) {
    unsigned char q[81];
    questionBytes(puzzle, q);
    initBoard(q);
}

void GameLayer::initBoard(const uint8_t q[81]) {
    if (hintShown) doCloseHint();  // the after-solve buttons can load a puzzle under an open hint
    choosePuzzleRecord();
    bs.initBoard(q);
    for (int i = 0; i < 81; ++i) {
        cells_[i]->setClue(bs.cell0[i] != 0);
        cells_[i]->setNumber(bs.cell0[i]);
        cells_[i]->setMarkBar(false);
    }
    bd.setQuest(q);
    difficulty = bd.calcDifficulty(false);
    gradeLabel_->setString(gradeText(difficulty, jpn()));
    if (paused) setPaused(false);
    baseSec = 0;
    elapsedSec = 0;
    clockStart = nowMicros();
    timerLabel_->setString(secToMinSecString(0));
    hintUsed = false;
    inteAdDue = false;
    for (auto& f : fallingDigits_) f.label->removeFromParent();
    fallingDigits_.clear();
    solved = false;
    updateNSPCLabel();
    updateView();
}

void GameLayer::doSave() {
    // Nothing worth keeping: no change since the puzzle was loaded (or every
    // change undone). Candidates filled in or cleared by command join the
    // history only with the next change, so a board that differs from the
    // first snapshot is kept even at position 0.
    if ((bs.histPos == 0 && (bs.hist.empty() || bs.cell == bs.hist[0])) || solved) {
        keys::saveData.set("");
        // Emptied in place (no allocation on this path); the key goes when
        // the puzzle is let go.
        if (progressOwned_) progress_.set("");
        return;
    }
    SaveInfo info;
    info.mode = static_cast<int>(g.mode);  // the record's number of the mode
    info.title = g.title;
    info.recKey = g.recKey;
    info.pageKey = g.pageKey;
    info.qix = g.qix;
    info.statPostFix = g.statPostFix;
    info.difficulty = g.difficulty;
    updateTimer();
    // Built in a kept buffer: a save follows every placement.
    saveBuf_.clear();
    appendSaveRecord(saveBuf_, info, bs.cell0, bs.cell, elapsedSec);
    appendSaveHistory(saveBuf_, saveHistoryOf(bs, hintUsed));
    keys::saveData.set(saveBuf_);
    progress_.set(saveBuf_);
    progressOwned_ = true;
    if (!progressNoted_) notePuzzleRecord();
}

void GameLayer::choosePuzzleRecord() {
    releasePuzzleRecord();
    progress_ = keys::progressAt(chosenProgressKey());
    progressOwned_ = false;
    progressNoted_ = false;
    // A puzzle on show counts once it has something to continue.
    if (!keys::puzzleOnShow.get().empty()) keys::puzzleOnShow.set("");
}

void GameLayer::notePuzzleRecord() {
    noteProgress(progress_.name());
    keys::puzzleOnShow.set(progress_.name());
    progressNoted_ = true;
}

void GameLayer::releasePuzzleRecord() {
    if (!progress_.name().empty() && progress_.isSet() && progress_.get().empty()) dropProgress(progress_.name());
}

// =============================================================================
// Touches
// =============================================================================

bool GameLayer::onTouchBegan(Vec2 p) {
    // Only one touch is followed: a second finger is not taken.
    if (touched) return false;
    if (msgBoxOpen || hintShown || solved || making()) return false;
    if (menuShown) {
        hideMainMenu();
        return false;
    }
    touched = true;
    longTouched = false;
    touchBeganMicros = nowMicros();
    touchCursor_->setColor(g_cellTouchedCurColor3B);
    touchStartCell = paused ? -1 : cellAt(p);
    touchStartOnBoard = cellAt(p) >= 0;
    touchCell = touchStartCell;
    updateView();
    return true;
}

// The finger cursor follows the finger; the long-touch time starts again on
// each new cell.
void GameLayer::onTouchMoved(Vec2 p) {
    if (!touched || paused || longTouched) return;
    int c = cellAt(p);
    if (c == touchCell) return;
    touchCell = c;
    touchBeganMicros = nowMicros();
    updateView();
}

void GameLayer::onTouchCancelled() {
    touched = false;
    longTouched = false;
    touchCell = -1;
    updateView();
}

void GameLayer::checkLongTouch() {
    // A long touch stays on the cell where it began; a finger that has moved
    // on is a swipe.
    if (!touched || longTouched || touchCell < 0 || touchCell != touchStartCell || paused || solved) return;
    if (nowMicros() - touchBeganMicros < (int64_t)kLongTouchMs * 1000) return;
    longTouched = true;
    int i = touchCell;
    if (bs.isGiven(i)) {
        touchCursor_->setColor(g_cellLongTouchedCurColor3B);
    } else {
        int posBefore = bs.histPos;
        bs.apply(Move::longTouch(i, rankGame()));
        if (bs.histPos != posBefore) doSave();
    }
    updateNSPCLabel();
    updateView();
    playEffect(kButtonSound);
}

void GameLayer::onTouchEnded(Vec2 p) {
    if (!touched) return;
    touched = false;
    touchCell = -1;
    bool wasLong = longTouched;
    longTouched = false;
    if (msgBoxOpen || hintShown || solved) {
        updateView();
        return;
    }
    if (paused) {
        setPaused(false);
        return;
    }
    int endCell = cellAt(p);
    Move move;  // a touch that ends on nothing still starts a new action
    if (touchStartCell >= 0 && endCell != touchStartCell) {
        move = Move::strike(touchStartCell);
    } else if (touchStartCell >= 0) {
        move = Move::tap(touchStartCell, wasLong, keys::numberBtn2.get() != 0);
    } else if (!touchStartOnBoard) {
        int d = numberButtonAt(p);
        if (d) move = Move::press(d, keys::numberBtn2.get() != 0);
    }
    applyMove(move, !wasLong);
}

// A touch or a command on the board, and what follows it: the save after a
// placement, falling digits, the sound, the remaining-cells label and the view.
void GameLayer::applyMove(const Move& move, bool soundAllowed) {
    int posBefore = bs.histPos;
    MoveResult r = bs.apply(move);
    // Every recorded change is saved at once, so a game that is killed
    // reopens with all of it.
    if (r.placed || bs.histPos != posBefore) doSave();
    dropFalls();
    if (soundAllowed) {
        if (r.newlyCompleted) {
            playEffect(kChord);
        } else if (r.placed && bs.runNumber != 0 && r.placedDigit != 0) {
            // Runs longer than the nine notes keep the top chord.
            int n = bs.runLength > 9 ? 9 : bs.runLength;
            playEffect(kDoremi[n]);
        } else {
            playEffect(kButtonSound);
        }
    }
    updateNSPCLabel();
    updateView();
}

void GameLayer::dropFalls() {
    if (bs.nFalls == 0) return;
    bool on = keys::FallNumber.get();
    for (int k = 0; on && k < bs.nFalls; ++k) {
        const Fall& f = bs.falls[k];
        Vec2 pos = cellCenter(f.cell);
        if (f.candidate) pos += CellNumber::candidateOffset(f.digit);
        auto lb = Label::createWithSystemFont(kDigitText[f.digit], "Arial", f.candidate ? 36 : 64);
        lb->setColor(kGreyDigit);
        lb->setPosition(pos);
        std::uniform_int_distribution<int> d100(0, 100), d200(0, 200);
        int a = d100(g_mt), b = d100(g_mt), c = d200(g_mt);
        FallingDigit fd{addChild(std::move(lb), 24), (a + b - 100) / 50.0f, 0.0f, (c - 100) / 30.0f};
        fallingDigits_.push_back(fd);
    }
    bs.nFalls = 0;
}

// =============================================================================
// Commands
// =============================================================================

void GameLayer::onKeyReleased(Key k) {
    if (k == Key::Back) {
        if (msgBoxOpen) return;
        if (paused && !solved) {
            setPaused(false);
            return;
        }
        doBack();
    } else if (k == Key::Menu) {
        doMenu();
    }
}

// The interstitial due after a solve takes the first Next, Restart or Back:
// true when it was shown (the command stops there). With no ad ready the due
// flag is dropped and the command goes on, so the press is never lost.
bool GameLayer::useInterstitial() {
    if (!inteAdDue) return false;
    inteAdDue = false;
    if (!adReady(kInteAd)) return false;
    adShow(kInteAd);
    adPrepare(kInteAd);
    return true;
}

void GameLayer::doBack() {
    if (msgBoxOpen || menuShown) return;
    if (making()) {
        // Back while the puzzle is being made: the search stops, nothing is saved.
        stopMaking();
        playEffect(kButtonSound);
        refreshRandomScreen(false);
        keys::puzzleOnShow.set("");
        g.gameLayer = nullptr;
        Engine::instance().director().popScene();
        return;
    }
    if (useInterstitial()) return;
    if (hintShown) {
        doCloseHint();
        return;
    }
    playEffect(kButtonSound);
    leaveScreen();
}

// Saves, lets the screens below refresh and returns to the one that opened
// this screen.
void GameLayer::leaveScreen() {
    doSave();
    releasePuzzleRecord();
    keys::puzzleOnShow.set("");
    refreshLevelScreenOnBack();
    if (g.mode != GameMode::Pack) refreshRandomScreen(false);
    g.gameLayer = nullptr;
    Engine::instance().director().popScene();
}

void GameLayer::doMenu() {
    if (msgBoxOpen || hintShown) return;
    if (menuShown)
        hideMainMenu();
    else
        showMainMenu();
}

void GameLayer::showMainMenu() {
    if (menuShown) return;
    menuPanel_->stopAllActions();
    menuPanel_->setPosition(1066.67f, 660);
    menuPanel_->runAction(MoveBy::create(0.2f, Vec2(-533.33f, 0)));
    menuOverlay_->setVisible(true);
    menuShown = true;
}

void GameLayer::hideMainMenu() {
    if (!menuShown) return;
    menuOverlay_->setVisible(false);
    menuShown = false;
}

void GameLayer::menuSettingsCallback() {
    hideMainMenu();
    pushSettingsScreen();
}

void GameLayer::menuRemoveCandidatesCallback() {
    hideMainMenu();
    if (paused) return;
    bs.apply(Move::of(Move::RemoveCandidates));
    doSave();
    updateNSPCLabel();
    updateView();
}

void GameLayer::setPaused(bool on) {
    if (on == paused) return;
    if (on) {
        baseSec += (int)((nowMicros() - clockStart) / 1000000);
        paused = true;
        doSave();
        auto layer = ColorLayer::create(Color4B(0, 0, 0, 128), 800, 1400);
        // The cover takes every touch, on the buttons too: a touch while
        // paused only resumes.
        TouchListener tl;
        tl.swallow = true;
        tl.onBegan = [](const Touch&) { return true; };
        tl.onEnded = [this](const Touch&) { setPaused(false); };
        layer->addTouchListener(std::move(tl));
        pauseLayer_ = addChild(std::move(layer), 19);
        pauseLabel_ = addLabel(this, touchToPlayText(), Vec2(400, 1226.67f), Color3B::white(), 32, 23);
        putOnCard(pauseLabel_);
    } else {
        paused = false;
        if (pauseLayer_) pauseLayer_->removeFromParent();
        if (pauseLabel_) pauseLabel_->removeFromParent();
        pauseLayer_ = nullptr;
        pauseLabel_ = nullptr;
        clockStart = nowMicros();
    }
    updateTimer();
    updateView();
}

void GameLayer::doPause() {
    if (busy()) return;
    setPaused(!paused);
}

void GameLayer::changeCoins(int delta) {
    addCoins(delta);
    updateCoinLabel();
}

void GameLayer::doCheck() {
    if (busy()) return;
    if (paused) return;  // the hidden board takes no command
    if (g.nCoin < 2) {
        showRewardedDlg(checkNoCoinsText(jpn()));
        return;
    }
    changeCoins(-2);
    const std::string ans = solveGivens(bs, bd);
    updateView();
    int wrong = 0;
    for (int i = 0; i < 81; ++i) {
        if (bs.isGiven(i) || !holdsDigit(bs.cell[i])) continue;
        if (ans.size() == 81 && ans[i] - '0' != wordDigit(bs.cell[i])) {
            cells_[i]->setColor(Color3B::red());
            ++wrong;
        }
    }
    showMessageBox(checkResultText(wrong, jpn()));
}

void GameLayer::doCandidates() {
    if (busy() || rankGame()) return;
    if (paused) return;  // the hidden board takes no command
    if (g.nCoin < 1) {
        showRewardedDlg(autoCandNoCoinsText(jpn()));
        return;
    }
    doCandidatesSub();
}

void GameLayer::doRestart() {
    if (useInterstitial()) return;
    if (msgBoxOpen || menuShown || paused || making()) return;
    auto box = CMessageBox::createWithMessage(appTitle(), restartQuestion(jpn()), CMessageBox::kYesNo);
    if (!box) return;
    box->closeCallback = [this](int result) {
        closeMessageBox();
        if (result == CMessageBox::kResultYes) {
            initBoard(bs.cell0.data());
            // The same puzzle from its start: what was kept of it goes now,
            // so a game ended before the next move does not bring it back.
            progressOwned_ = true;
            doSave();
            playEffect(kButtonSound);
        }
    };
    msgBox_ = addChild(std::move(box), 27);
    msgBoxOpen = true;
}

void GameLayer::doNext() {
    if (useInterstitial()) return;
    if (msgBoxOpen || menuShown) return;
    doSave();
    playEffect(kButtonSound);
    if (g.mode == GameMode::Pack) {
        int next = g.qix + 1;
        if (next >= (int)g.packRec.size() || next >= numQuestions() || g.packRec[next] == '-') return;
        g.qix = next;
        // A question left half-done earlier goes on where it was.
        if (!resumeSavedGame()) initBoard(packQuestion(g.qix));
        keys::qixAt(g.qixKey).set(g.qix);
    } else if (g.mode == GameMode::Daily) {
        g.qix += 1;
        if (g.qix >= 10) {
            g.qix = 0;
            leaveScreen();  // as Back does; the sound has played above
            return;
        }
        if (!resumeSavedGame()) initBoard(::dailyQuestion(g.qix));
    } else if (g.mode == GameMode::Custom) {
        return;  // one puzzle: nothing follows it
    } else {
        nextRandQuestion();
    }
    updateTitle();
    if (making()) {
        selectOneWhenMade_ = true;  // done when the puzzle is there
        return;
    }
    bs.apply(Move::select(1, keys::numberBtn2.get() != 0));
    updateView();
}

void GameLayer::doHelp() {
    if (msgBoxOpen || paused) return;
    g.helpIndex = 6;
    pushHelpScreen();
}

void GameLayer::doCoin() {
    if (busy()) return;
    if (paused) return;  // the hidden board takes no command
    showRewardedDlg("");
}

void GameLayer::doMemo() {
    if (msgBoxOpen || hintShown || menuShown || paused) return;
    bs.memoMode = !bs.memoMode;
    updateView();
}

void GameLayer::doUndo() {
    if (hintShown || menuShown || solved || msgBoxOpen || making()) return;
    if (paused) return;
    if (!bs.doUndo()) return;
    doSave();
    updateNSPCLabel();
    updateView();
}

void GameLayer::doRedo() {
    if (hintShown || menuShown || solved || msgBoxOpen || making()) return;
    if (paused) return;
    if (!bs.doRedo()) return;
    doSave();
    updateNSPCLabel();
    updateView();
}

void GameLayer::doErase() {
    if (busy()) return;
    if (paused) return;  // the hidden board takes no command
    applyMove(Move::of(Move::Erase), false);
}

void GameLayer::pauseForBackground() {
    // A solved board has no clock to stop; a puzzle still being made has no
    // board to hide yet.
    if (paused || solved || making()) return;
    setPaused(true);
}

void GameLayer::onSettingsClosed() {
    soundOn = keys::SoundEffect.get() != 0;
    updateView();
}

void GameLayer::closeMessageBox() {
    if (msgBox_) msgBox_->removeFromParent();
    msgBox_ = nullptr;
    msgBoxOpen = false;
}

void GameLayer::showMessageBox(const std::string& text) {
    auto box = CMessageBox::createWithMessage(appTitle(), text, CMessageBox::kOK);
    if (!box) return;
    // Closing only removes the box: the check's red digits stay until the
    // next view refresh (the next touch).
    box->closeCallback = [this](int) { closeMessageBox(); };
    msgBox_ = addChild(std::move(box), 27);
    msgBoxOpen = true;
}

void GameLayer::showRewardedDlg(const std::string& reason) {
    auto box = createRewardedOffer(reason, jpn());
    if (!box) return;
    box->closeCallback = [this](int result) { onRewardedMBClosed(result); };
    msgBox_ = addChild(std::move(box), 27);
    msgBoxOpen = true;
}

void GameLayer::onRewardedMBClosed(int result) {
    closeMessageBox();
    if (result == CMessageBox::kResultYes) watchRewardedVideo();
}

void GameLayer::onRewarded() {
    changeCoins(kRewardCoins);
    popCoinLabel(coinLabel_);
}

// =============================================================================
// Completion
// =============================================================================

void GameLayer::updateNSPCLabel() {
    int filled = bs.filledCount();
    if (filled < 81) {
        if (solved) solved = false;
        removeSolvedDisplay();
        spcLabel_->setString(spcText(81 - filled, bs.blankCount()));
        return;
    }
    if (solved || !bs.isSolved()) {
        if (!solved) spcLabel_->setString(spcText(0, bs.blankCount()));
        return;
    }
    updateTimer();
    solved = true;
    spcLabel_->setString(solvedLabelText());
    showSolvedDisplay();
    onSolved();
}

void GameLayer::showSolvedDisplay() {
    if (solvedLayer_) return;
    auto layer = ColorLayer::create(Color4B(0, 0, 0, 128), 780, 1150);
    layer->setPosition(10, 120);
    solvedLayer_ = addChild(std::move(layer), 19);
    Label* more = addLabel(this, morePuzzlesText(), Vec2(400, 192.5f), Color3B::white(), 48, 20);
    more->setName("solved:more");
    putOnCard(more);
    float x = 400 + more->contentSize().width / 2 + 8 + 58.33f;
    if (Sprite* s = addSprite(this, "edison.png", Vec2(x, 192.5f), 116.67f, 116.67f, 20)) s->setName("solved:edison");
    // The star burst: for a few seconds, under the texts on their cards (the
    // statistics, the message, the daily challenge's reward) so they stay
    // readable; after it the solved screen asks for no frames.
    if (auto p = ParticleFlower::create("stars.png", kStarBurstSeconds)) {
        p->setPosition(400, 880);
        particles_ = addChild(std::move(p), 22);
    }
    if (restartBtn2_) restartBtn2_->setVisible(true);
    if (nextBtn2_) nextBtn2_->setVisible(true);
}

void GameLayer::removeSolvedDisplay() {
    if (!solvedLayer_ && !statisticsLabel_ && !messageLabel_ && !rewardLabel_) {
        if (restartBtn2_) restartBtn2_->setVisible(false);
        if (nextBtn2_) nextBtn2_->setVisible(false);
        return;
    }
    Node* solvedNodes[] = {solvedLayer_, statisticsLabel_, messageLabel_, shareIcon_, rewardLabel_, particles_,
                           findByName("solved:more"), findByName("solved:edison")};
    for (Node* n : solvedNodes)
        if (n) n->removeFromParent();
    solvedLayer_ = nullptr;
    statisticsLabel_ = messageLabel_ = rewardLabel_ = nullptr;
    shareIcon_ = nullptr;
    particles_ = nullptr;
    statisticsText.clear();
    if (restartBtn2_) restartBtn2_->setVisible(false);
    if (nextBtn2_) nextBtn2_->setVisible(false);
    if (pauseBtn_) pauseBtn_->setEnabled(true);
    if (eraseBtn_) eraseBtn_->setEnabled(true);
}

void GameLayer::onSolved() {
    inteAdDue = true;
    solvedMicros = nowMicros();
    SolveOutcome out = recordSolve({elapsedSec, hintUsed, bs.usedUndo, bs.usedCandidates, bs.lastNumber});
    dropProgress(progress_.name());
    progressOwned_ = false;
    bestUpdated = out.bestUpdated;
    rankPromoted = out.rankPromoted;
    statisticsText = out.statisticsText;
    if (out.counted) {
        statisticsLabel_ = addLabel(this, statisticsText, Vec2(400, 1140), Color3B::white(), 32, 23);
        putOnCard(statisticsLabel_);
    }
    auto msg = Label::createWithSystemFont(solvedMessage(rankPromoted, bestUpdated, jpn()), "Arial", 48,
                                           Size(741, 0), TextAlign::Center);
    msg->setPosition(400, 1226.67f);
    messageLabel_ = addChild(std::move(msg), 23);
    // Something worth telling: the share icon copies it for other programs
    // (not shown where the clipboard is the game's own, in the browser).
    if ((rankPromoted || bestUpdated) && engine::engine().platform().clipboardShared()) {
        if (auto b = ImageButton::create("twitter-icon.png", "twitter-icon.png", [this](Button*) { doShare(); });
            b && afterSolveBtns_) {
            if (b->contentSize().width > 0) b->setScale(0.8f * 86.67f / b->contentSize().width);
            b->setPosition(746.67f, 1226.67f);
            shareIcon_ = afterSolveBtns_->addButton(std::move(b));
            keepMessageLeftOfShareIcon();
        }
    }
    putOnCard(messageLabel_);  // after the font is settled: the card takes the label's size
    if (pauseBtn_) pauseBtn_->setEnabled(false);
    if (eraseBtn_) eraseBtn_->setEnabled(false);
    if (rankPromoted) refreshRandomScreen(true);
    if (g.mode == GameMode::Pack) refreshLevelScreenQuestions();
    if (out.challengeCoins > 0) {
        updateCoinLabel();
        if (rewardLabel_) rewardLabel_->removeFromParent();
        auto lb = Label::createWithSystemFont(dailyChallengeRewardText(out.challengeCoins, jpn()), "Arial", 48,
                                              Size(741, 0), TextAlign::Center);
        lb->setPosition(400, 900);
        rewardLabel_ = addChild(std::move(lb), 23);
        putOnCard(rewardLabel_);
    }
}

void GameLayer::doShare() {
    if (msgBoxOpen || !solved) return;
    const std::string text = shareText(titleText(g.title, g.mode == GameMode::Pack || g.mode == GameMode::Daily, g.qix),
                                       elapsedSec, rankPromoted, bestUpdated, keys::rank.get(), jpn());
    showMessageBox(engine::engine().platform().setClipboardText(text) ? sharedText(text, jpn()) : shareFailedText(jpn()));
}

// The centred message stays on one line clear of the share icon at its right:
// a text too wide for that (the Japanese rank message) takes a smaller font
// rather than wrapping under the icon.
void GameLayer::keepMessageLeftOfShareIcon() {
    constexpr float kGap = 8;
    const float room = 2 * (shareIcon_->boundingBox().minX() - kGap - messageLabel_->position().x);
    fitFontToWidth(messageLabel_, messageLabel_->fontSize(), room, 24);
}

// =============================================================================
// Refreshers
// =============================================================================

bool GameLayer::rankGame() const { return g.mode == GameMode::Rank; }

void GameLayer::updateTitle() {
    titleLabel_->setString(titleText(g.title, g.mode == GameMode::Pack || g.mode == GameMode::Daily, g.qix));
}

void GameLayer::updateCoinLabel() {
    if (coinLabel_) coinLabel_->setString(std::to_string(g.nCoin));
}

void GameLayer::updateTimer() {
    if (making()) return;  // the clock starts with the puzzle
    int sec = baseSec;
    if (!paused) sec += (int)((nowMicros() - clockStart) / 1000000);
    if (solved) sec = elapsedSec;  // the time stops at the solve
    if (sec != elapsedSec || timerLabel_->string().empty()) {
        elapsedSec = sec;
        timerLabel_->setString(secToMinSecString(sec));
    }
    // The next second shows on time, whatever else wakes the loop.
    if (!paused && !solved)
        Engine::instance().director().wakeBy(clockStart + (nowMicros() - clockStart) / 1000000 * 1000000 + 1000000);
}

void GameLayer::updateView() {
    bool rank = rankGame();
    // Under an open hint the highlighted digits and house are the
    // explanation's own (the number a Hidden Single emphasises, the row of a
    // Naked Single): drawn whatever the player's highlight settings.
    bool numHLOn = hintShown || (!rank && keys::numHighlight.get() != 0);
    bool houseHLOn = hintShown || (!rank && keys::houseHighlight.get() != 0);
    int cur = bs.curCell;
    for (int i = 0; i < 81; ++i) {
        uint32_t w = bs.cell[i];
        CellNumber* c = cells_[i];
        bool hl = false;
        if (paused) {
            // "?" in the plain colour: a red one would tell where the mistakes are.
            if (holdsDigit(w)) {
                c->setNumber(-1);
                c->setColor(bs.isGiven(i) ? Color3B::black() : g_editNumColor);
            } else {
                c->setNumber(0);
            }
            c->setMarkBar(false);
            hlSquares_[i]->setVisible(false);
            continue;
        }
        if (holdsDigit(w)) {
            c->setNumber(wordDigit(w));
            c->setColor(bs.overlap[i] ? Color3B::red() : (bs.isGiven(i) ? Color3B::black() : g_editNumColor));
        } else if (isCandWord(w)) {
            c->setBits(w);
        } else {
            c->setNumber(0);
        }
        c->setMarkBar(bs.mark[i] && holdsDigit(w));
        const bool hintDigits = !hint_.candHighlight.empty() && isCandWord(w);
        if (bs.changedHL) {
            hl = bs.numHL[i];
            c->highlightNumber(0);
        } else if (bs.hlDigit != 0 && numHLOn) {
            hl = bs.numHL[i];
            c->highlightNumber(bs.hlDigit);
        } else {
            c->highlightNumber(0);
            if (cur >= 0 && houseHLOn) {
                int r = i / 9, col = i % 9, cr = cur / 9, cc = cur % 9;
                hl = r == cr || col == cc || (r / 3 == cr / 3 && col / 3 == cc / 3);
            }
        }
        if (hintDigits) c->highlightCandNums(hint_.candHighlight);
        hlSquares_[i]->setVisible(hl);
    }
    curCursor_->setVisible(cur >= 0 && !paused);
    if (cur >= 0) curCursor_->setPosition(cellCenter(cur));
    touchCursor_->setVisible(touchCell >= 0 && !paused);
    if (touchCell >= 0) touchCursor_->setPosition(cellCenter(touchCell));

    for (int d = 1; d <= 9; ++d) {
        Sprite* b = numBtns_[d - 1];
        Label* lb = numLabels_[d - 1];
        const std::string* img;
        if (bs.completed[d - 1]) {
            img = &kNumWhite;
            lb->setColor(kGreyDigit);
        } else {
            img = bs.memoMode ? &kNumBlue : &kNumGreen;
            lb->setColor(kNumDigit);
        }
        if (b && b->imageName() != *img) {
            b->setImage(*img);
            Size s = b->contentSize();
            if (s.width > 0) b->setScale(kNumW / s.width, kNumH / s.height);
        }
        float size = bs.memoMode ? 32.0f : 64.0f;
        if (lb->fontSize() != size) lb->setFontSize(size);
        if (numSelect_[d - 1]) numSelect_[d - 1]->setVisible(bs.btnSel[d - 1]);
    }
    if (memoOn_) memoOn_->setVisible(bs.memoMode);
    bool random = g.mode == GameMode::Random;
    if (undoBtn_) undoBtn_->setEnabled(bs.canUndo() && !paused && !solved);
    if (redoBtn_) redoBtn_->setEnabled(bs.canRedo() && !paused && !solved);
    if (checkBtn_) checkBtn_->setEnabled(!random);
    // Rank games refuse hints and automatic candidates: their buttons say so.
    if (hintBtn_) hintBtn_->setEnabled(!random && !rankGame());
    if (autoCndBtn_) autoCndBtn_->setEnabled(!rankGame());
}

// =============================================================================
// Per-frame update
// =============================================================================

int64_t GameLayer::nowMicros() const { return Engine::instance().clock().nowMicros(); }

void GameLayer::playEffect(const std::string& file) {
    if (soundOn) Engine::instance().audio().playEffect(file);
}

void GameLayer::update(float) {
    if (making()) {
        updateMaking();
        Engine::instance().director().stayAwake();
    }
    checkLongTouch();
    updateTimer();
    if (solved && inteAdDue) {
        if (nowMicros() - solvedMicros > 999999) useInterstitial();
        else Engine::instance().director().wakeBy(solvedMicros + 1000000);
    }
    for (size_t k = 0; k < fallingDigits_.size();) {
        FallingDigit& f = fallingDigits_[k];
        f.label->setRotation(f.label->rotation() + f.spin);
        Vec2 p = f.label->position();
        p.x += f.vx;
        f.vy -= 0.4f;
        p.y += f.vy;
        if (p.y < 0) {
            f.label->removeFromParent();
            fallingDigits_[k] = fallingDigits_.back();
            fallingDigits_.pop_back();
            continue;
        }
        f.label->setPosition(p);
        ++k;
    }
    showBannerWhenReady();
}
