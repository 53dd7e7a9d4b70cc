/*
 * Runs the screen of one pack: it lays the puzzles out as pages on one wide strip and turns
 * touches and keys into page changes, opened puzzles and unlocks. A touch passes from onTouchBegan
 * through onTouchMoved to onTouchEnded, which ends in doScroll or startQuestion. The flags
 * dialogOpen, tracking_ and scrolling keep these paths from overlapping. The pack's record holds
 * one character per puzzle, '-' for a locked one and '=' for one opened with coins. An unlock
 * changes the record first, then the stored copy, the padlock and the coins, while the coin label
 * follows the coin signal.
 */
#include "screens/LevelLayer.h"

#include <cmath>
#include <sstream>

#include "app/AppEvents.h"
#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "app/Texts.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "online/Rewarded.h"
#include "online/IMListener.h"
#include "play/GameLinks.h"
#include "play/OpenPuzzle.h"
#include "play/Statistics.h"
#include "puzzles/Packs.h"
#include "ui/CMessageBox.h"
#include "screens/PackLayer.h"
#include "screens/PuzzleLinks.h"
#include "screens/ScreenParts.h"
#include "screens/SettingsLayer.h"

using namespace engine;

namespace {
constexpr float kW = 800;
// The top edge of the five rows of squares; init centres the progress line and the two side
// buttons between it and the title.
constexpr float kGridTop = QListLayer::kGridY + 5 * QListLayer::kCellH;

const char* unlockOneText(bool jpn) {
    return text(Text::UnlockOne, jpn);
}
const char* unlockAllText(bool jpn) {
    return text(Text::UnlockAll, jpn);
}
const char* unlockNoCoinsText(bool jpn) {
    return text(Text::UnlockNoCoins, jpn);
}
const char* unlockAllNoCoinsText(bool jpn) {
    return text(Text::UnlockAllNoCoins, jpn);
}
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
} // namespace

std::unique_ptr<Scene> LevelLayer::createScene(PuzzleChoice pack, std::function<void()> onLeft) {
    auto scene = Scene::create();
    if (auto layer = LevelLayer::create(std::move(pack))) {
        layer->onLeft_ = std::move(onLeft);
        scene->addChild(std::move(layer));
    }
    return scene;
}

std::unique_ptr<LevelLayer> LevelLayer::create(PuzzleChoice pack) {
    auto layer = std::make_unique<LevelLayer>();
    layer->init(std::move(pack));
    return layer;
}

LevelLayer::~LevelLayer() {
    // The callback set by describeQuestions captures this, so it is replaced with none before the
    // layer goes away.
    engine::engine().platform().setAccessibleLines(this, nullptr);
}

// The coin subscription is not dropped here, so the label keeps following the balance for as long
// as the layer exists.
void LevelLayer::unlink() {
    onSolved_.reset();
    onPuzzleLeft_.reset();
    onReward_.reset();
}

void LevelLayer::addTexts(screens::TextSet& set, bool jpn) {
    // The title is the pack's (packChoice).
    for (int k = 0; k < kNumPacks && g_packItems[k].packNo != 0; ++k) set.add(screens::kTitleSize, packTitle(k, jpn));
}

// The order matters: the record and the last question come first, the page follows from them, then
// the strip is built, and the dots need both the strip and the page. The event handlers below read
// pack_, so nothing may raise those events before it is set.
bool LevelLayer::init(PuzzleChoice pack) {
    // A pack's puzzle solved: its lock and check marks and the progress line.
    onSolved_ = play::puzzleSolved().subscribe([this](const play::PuzzleSolved& e) {
        if (e.mode != GameMode::Pack) return;
        updateAllQuestions();
        updateProgress();
    });
    onPuzzleLeft_ = play::puzzleLeft().subscribe([this](const play::PuzzleLeft& e) {
        if (!e.whileMaking) updateAllQuestions();
    });
    onReward_ = rewardEarned().subscribe([this] { onRewarded(); });
    onCoins_ = app::coinsChanged().subscribe([this](int32_t coins) {
        if (coinLabel) coinLabel->setString(std::to_string(coins));
    });
    dialogOpen = tracking_ = scrolling = false;
    pressedQ_ = -1;

    pack_ = std::make_shared<PuzzleChoice>(std::move(pack));
    preparePackRecord(*pack_);
    pack_->qix = keys::qixAt(pack_->qixKey).get();
    // Entering the pack makes it the set chosen last, played or not.
    notePreviousSet(*pack_);
    // The screen opens on the page of the last question: with twenty to a page, index 47 gives
    // page 2, the third one.
    page = pack_->qix / QListLayer::kPerPage;

    screens::addBackground(this, g_bgColor, -2);
    titleLabel = screens::addTitleBar(this, g_titleBarColor, pack_->title, 1);
    // Takes 1360 as the height of the title's centre, so half the label's height below it is the
    // title's lower edge; t is then midway between that edge and the grid.
    float titleBottom = 1360 - (titleLabel ? titleLabel->contentSize().height / 2 : 0);
    float t = (titleBottom + kGridTop) / 2;
    progressLabel = addLabel(this, "0 / 100", Vec2(kW / 2, t), Color3B::black(), 32, 1);

    updateProgress();
    auto list = QListLayer::create(*pack_);
    int pages = list->numPages();
    // The kept question may lie beyond the end of this list, so the page is held within it; a list
    // without pages gives page 0.
    if (page >= pages) page = pages > 0 ? pages - 1 : 0;
    if (page < 0) page = 0;
    for (int p = 0; p < pages; ++p) list->setPageVisible(p, p == page);
    // Pages lie 800 apart on the strip, so page 2 is shown by moving the strip to x = -1600.
    list->setPosition(-kW * page, 0);
    qList = addChild(std::move(list), -1);

    auto* menu = screens::addHeaderMenu(this, 2, [this] { doBack(); }, [this] { menuSettingsCallback(); });
    if (auto b = screens::scaledButton("circle_outline_black.png", "circle_outline_gray.png", "", 58, t, 1,
                                       [this] { doCoin(); }))
        menu->addButton(std::move(b));
    coinLabel = addLabel(this, std::to_string(g.nCoin), Vec2(58, t), Color3B::black(), 32, 3);
    addLabel(this, "#coins", Vec2(58, t - 57.6f), Color3B::black(), 24, 1);
    if (auto b = screens::scaledButton("lock_open_black.png", "lock_open_gray.png", "", 742, t, 1,
                                       [this] { doUnlockAll(); }))
        menu->addButton(std::move(b));
    addLabel(this, "unlock all", Vec2(742, t - 57.6f), Color3B::black(), 24, 1);

    addDots();

    TouchListener tl;
    tl.onBegan = [this](const Touch& touch) { return onTouchBegan(touch.location); };
    tl.onMoved = [this](const Touch& touch) { onTouchMoved(touch.location); };
    tl.onEnded = [this](const Touch& touch) { onTouchEnded(touch.location); };
    // A touch the system takes away ends like a lifted finger that taps nothing.
    tl.onCancelled = [this](const Touch&) {
        tracking_ = false;
        if (pressedQ_ >= 0) qList->setPressed(pressedQ_, false);
        pressedQ_ = -1;
        putListBack();
    };
    addTouchListener(std::move(tl));
    screens::onBackKey(this, [this] { doBack(); });
    // PageUp, PageDown and the mouse wheel page the questions as a swipe does.
    addKeyPressListener({[this](const KeyPress& k) {
        // The two page keys count as handled even when a dialog, a touch or a running scroll makes
        // them do nothing.
        if (k.code != KeyCode::PageUp && k.code != KeyCode::PageDown) return false;
        if (!dialogOpen && !tracking_ && !scrolling) doScroll(k.code == KeyCode::PageDown);
        return true;
    }});

    scheduleUpdate([this](float dt) { update(dt); });
    describeQuestions();
    return true;
}

// The questions of the page on show as buttons for a screen reader (their
// squares take touches, not buttons): "#3", "#4, locked", "#1, solved".
void LevelLayer::describeQuestions() {
    // The text is made anew at each call, so it follows scrolling, unlocks and solves without
    // being told of them.
    engine::engine().platform().setAccessibleLines(this, [this] {
        // Climbs to the topmost node at call time, because the layer has no parent yet while init
        // runs. A screen covered by another scene answers with an empty text.
        const Node* root = this;
        while (root->parent()) root = root->parent();
        if (root != engine::director().runningScene() || !qList) return std::string();
        bool jpn = g.langJpn;
        std::ostringstream out;
        for (std::size_t q = 0; q < qList->questions.size(); ++q) {
            const QListLayer::Question& it = qList->questions[q];
            if (!it.square || !it.square->parent() || !it.square->parent()->isVisible()) continue;
            Rect r = it.square->worldBox();
            // During a drag or a scroll a neighbour page is visible too; squares wholly outside
            // the 800 wide screen are left out.
            if (r.maxX() <= 0 || r.minX() >= 800) continue;
            std::string name = "#" + std::to_string(q + 1);
            // The padlock is asked first, so a question is never read out as both locked and
            // solved.
            if (it.lock && it.lock->isVisible()) name += text(Text::QuestionLocked, jpn);
            else if (it.check && it.check->isVisible()) name += text(Text::QuestionSolved, jpn);
            // One line per question, its fields parted by tabs: the kind, the box as left, bottom,
            // width and height, a 1, and the name.
            out << "button\t" << r.origin.x << '\t' << r.origin.y << '\t' << r.size.width << '\t' << r.size.height
                << "\t1\t" << name << '\n';
        }
        return out.str();
    });
}

// ----- refreshers --------------------------------------------------------------

void LevelLayer::updateProgress() {
    int n = numQuestions(pack_->list);
    // Characters past the number of questions are cut off first, so a longer record cannot push
    // the solved count above the total.
    int solved = countSolved(pack_->packRec.substr(0, n));
    std::string text = std::to_string(solved) + " / " + std::to_string(n);
    int games = 0, total = 0, best = 0;
    getStatistics(pack_->statisticsKey(), games, total, best);
    // The average is a whole number of seconds with the fraction dropped: 3 games in 200 seconds
    // give 66. Without games the times are left out, which also avoids dividing by zero.
    if (games > 0) text += " ave: " + secToMinSecString(total / games) + " best: " + secToMinSecString(best);
    if (progressLabel) progressLabel->setString(text);
}

void LevelLayer::updateAllQuestions() {
    if (!qList) return;
    // Bounded by the list and by the squares built, whichever is shorter.
    int n = std::min<int>(numQuestions(pack_->list), static_cast<int>(qList->questions.size()));
    for (int q = 0; q < n; ++q) {
        qList->updateQNumber(q);
        qList->updateStars(q);
    }
}

// Centres the row on x = 400 with 100 between dots: five pages run from 200 to 600.
Vec2 LevelLayer::dotPosition(int i, int pages) { return Vec2(400 - 50 * (pages - 1) + 100 * i, kDotY); }

// Makes the whole row again, since the current dot differs in picture and size. The old sprites
// leave the tree and the vector together, so no pointer to a removed one stays behind.
void LevelLayer::addDots() {
    for (Sprite* d : dots) d->removeFromParent();
    dots.clear();
    int pages = qList ? qList->numPages() : 0;
    for (int i = 0; i < pages; ++i) {
        bool current = i == page;
        if (Sprite* d = addSprite(this, current ? "dot_orange.png" : "dot_gray.png", dotPosition(i, pages),
                                  current ? 33.3f : 25, 0, 1))
            dots.push_back(d);
    }
}

// ----- touches -----------------------------------------------------------------

int LevelLayer::questionAt(Vec2 p) const {
    // Rounds down instead of cutting off the fraction: a point just left of the grid gives column
    // -1, where a plain cast would give 0 and hit the first square.
    int c = static_cast<int>(std::floor((p.x - QListLayer::kGridX) / QListLayer::kCellW));
    int r = static_cast<int>(std::floor((p.y - QListLayer::kGridY) / QListLayer::kCellH));
    if (c < 0 || c > 3 || r < 0 || r > 4) return -1;
    // Rows are counted from the bottom but questions from the top, hence 4 - r. On page 1, row 2
    // and column 1 give 20 + 8 + 1 = 29. On a page that is not full the result may lie past the
    // last question, so callers check it against the count.
    return QListLayer::kPerPage * page + 4 * (4 - r) + c;
}

// Dots are 100 apart and the radius is 16, so a point can match one dot at most.
int LevelLayer::dotAt(Vec2 p) const {
    int pages = qList ? qList->numPages() : 0;
    for (int i = 0; i < pages; ++i)
        if (distance(p, dotPosition(i, pages)) <= kDotRadius) return i;
    return -1;
}

// Accepts one touch at a time, and none while a dialog is open or the strip is moving, because
// questionAt goes by the page number and not by where the strip stands.
bool LevelLayer::onTouchBegan(Vec2 p) {
    if (dialogOpen || tracking_ || scrolling) return false;
    tracking_ = true;
    touchStart_ = p;
    int q = questionAt(p);
    pressedQ_ = q >= 0 && q < static_cast<int>(qList->questions.size()) ? q : -1;
    if (pressedQ_ >= 0) qList->setPressed(pressedQ_, true);
    // The strip's resting place, from which the drag is measured and to which putListBack returns
    // it.
    listStart_ = qList->position();
    startDot_ = dotAt(p);
    dragOffset_ = 0;
    revealedPage_ = -1;
    return true;
}

void LevelLayer::onTouchMoved(Vec2 p) {
    if (dialogOpen) return;
    // Leaving the square releases it for good: coming back does not press it again, and
    // onTouchEnded then opens nothing.
    if (pressedQ_ >= 0 && questionAt(p) != pressedQ_) {
        qList->setPressed(pressedQ_, false);
        pressedQ_ = -1;
    }
    dragOffset_ = p.x - touchStart_.x;
    // Dragging left uncovers the next page, dragging right the one before. On page 0 the latter
    // gives -1, which already means none; the line after does the same past the last page.
    int neighbour = dragOffset_ < 0 ? page + 1 : dragOffset_ > 0 ? page - 1 : -1;
    if (neighbour >= qList->numPages()) neighbour = -1;
    // Visibility changes only when the uncovered side changes, as when the finger crosses back
    // over its starting point.
    if (neighbour != revealedPage_) {
        if (revealedPage_ >= 0) qList->setPageVisible(revealedPage_, false);
        revealedPage_ = neighbour;
        if (revealedPage_ >= 0) qList->setPageVisible(revealedPage_, true);
    }
    qList->setPosition(listStart_.x + dragOffset_, listStart_.y);
}

// Undoes a drag at once, without a move, and hides the neighbour it had uncovered.
void LevelLayer::putListBack() {
    qList->setPosition(listStart_);
    if (revealedPage_ >= 0 && revealedPage_ != page) qList->setPageVisible(revealedPage_, false);
    revealedPage_ = -1;
    dragOffset_ = 0;
}

void LevelLayer::onTouchEnded(Vec2 p) {
    if (dialogOpen) return;
    tracking_ = false;
    // Kept in a local because the member is cleared before the tap is judged below.
    int pressed = pressedQ_;
    if (pressedQ_ >= 0) qList->setPressed(pressedQ_, false);
    pressedQ_ = -1;

    int dot = dotAt(p);
    // A dot counts only if the touch began and ended on it. From page 0 to dot 3, doScroll runs
    // three times and each call replaces the move before it, so the strip goes straight to -2400.
    // The check on the page ends the loop if doScroll refuses to turn.
    if (dot >= 0 && dot == startDot_) {
        putListBack();
        while (page != dot) {
            int before = page;
            doScroll(page < dot);
            if (page == before) break;
        }
        return;
    }
    if (distance(p, touchStart_) <= kTapRadius) {
        putListBack();
        int q = questionAt(p);
        // A tap opens a question only if it began inside the grid, ended on an existing question
        // and never left the pressed square.
        if (questionAt(touchStart_) < 0 || q < 0 || q >= numQuestions(pack_->list) || q != pressed) return;
        startQuestion(q);
        return;
    }
    // Any longer movement counts as a swipe; ending left of its start asks for the next page,
    // otherwise for the previous one.
    doScroll(p.x < touchStart_.x);
}

void LevelLayer::startQuestion(int q) {
    // A record shorter than the list has no character for this question, so it is not opened.
    if (q >= static_cast<int>(pack_->packRec.size())) return;
    if (pack_->packRec[q] != '-') {
        pack_->qix = q;
        // The choice is stored before the puzzle screen opens, and init reads it to pick the page
        // the next time.
        keys::qixAt(pack_->qixKey).set(q);
        // The puzzle screen tells what playing changed: the question after
        // "next", the record after a solve.
        std::weak_ptr<PuzzleChoice> kept = pack_;
        play::pushPuzzleScreen(screens::puzzleLinks(), *pack_, [kept](const PuzzleChoice& c) {
            if (auto p = kept.lock()) {
                p->qix = c.qix;
                p->packRec = c.packRec;
            }
        });
        return;
    }
    if (g.nCoin <= 0) {
        // No coin to unlock it with: the way to get some.
        offerCoins(unlockNoCoinsText(g.langJpn));
        return;
    }
    // The dialog hands back only its result, so the question it is about waits here.
    unlockTarget_ = q;
    openDialog(CMessageBox::createWithMessage("Puzzora Sudoku", unlockOneText(g.langJpn), CMessageBox::kYesNo),
               &LevelLayer::onUnlockMBClosed);
}

void LevelLayer::doScroll(bool next) {
    int pages = qList->numPages();
    // At either end there is no page to turn to, so the dragged strip goes back.
    if ((next && page >= pages - 1) || (!next && page <= 0)) {
        putListBack();
        return;
    }
    scrolling = true;
    // The page number changes before the strip moves, so the dots and the stored page are ahead of
    // the picture until the move ends.
    page += next ? 1 : -1;
    qList->setPageVisible(page, true);
    if (revealedPage_ == page) revealedPage_ = -1;
    // The rest of the way to the new page: a page less the part dragged
    // already, or more pages when a dot several pages away asked. One move
    // to the page's place, so that repeated calls end exactly there.
    Vec2 target(-kW * page, listStart_.y);
    // The time of the rest of one page, as far as the finger left it.
    float seconds = (kW - std::fabs(dragOffset_)) / kW * 0.5f;
    // Drops an unfinished move together with its closing callback, so only the last of several
    // calls ends the scroll. With 200 of 800 already dragged, the rest takes 0.375 seconds.
    qList->stopAllActions();
    qList->runAction(Sequence::create(MoveTo::create(seconds, target), CallFunc::create([this] {
        for (int p = 0; p < qList->numPages(); ++p) qList->setPageVisible(p, p == page);
        scrolling = false;
    })));
    // The drag is used up: a following scroll by dot or key gets the full half second, and
    // putListBack now returns to the new page.
    dragOffset_ = 0;
    listStart_ = target;
    addDots();
    keys::pageAt(pack_->pageKey).set(page);
}

// ----- dialogs -----------------------------------------------------------------

void LevelLayer::openDialog(std::unique_ptr<CMessageBox> box, void (LevelLayer::*onClose)(int)) {
    if (!box) return;
    box->closeCallback = [this, onClose](int result) {
        // Closes before the handler runs, so msgBox_ and dialogOpen are already reset if the
        // handler opens another dialog.
        closeDialog();
        if (onClose) (this->*onClose)(result);
    };
    msgBox_ = addChild(std::move(box), 10);
    dialogOpen = true;
}

void LevelLayer::closeDialog() {
    if (msgBox_) msgBox_->removeFromParent();
    msgBox_ = nullptr;
    dialogOpen = false;
}

void LevelLayer::changeCoins(int delta) {
    addCoins(delta);  // the coin label follows app::coinsChanged()
}

void LevelLayer::onUnlockMBClosed(int result) {
    if (result != CMessageBox::kResultYes) return;
    int q = unlockTarget_;
    if (q < 0 || q >= static_cast<int>(pack_->packRec.size())) return;
    // The whole record is stored, since it is kept as one string; the padlock and the coin follow.
    pack_->packRec[q] = '=';
    keys::recordAt(pack_->recKey).set(pack_->packRec);
    qList->removeLock(q);
    changeCoins(-1);
}

void LevelLayer::doUnlockAll() {
    if (dialogOpen) return;
    // The price is written here and again in onUnlockAllMBClosed; both must change together. It
    // stays the same however few puzzles are still locked.
    if (g.nCoin >= 10)
        openDialog(CMessageBox::createWithMessage("Puzzora Sudoku", unlockAllText(g.langJpn), CMessageBox::kYesNo),
                   &LevelLayer::onUnlockAllMBClosed);
    else
        openDialog(CMessageBox::createWithMessage("Puzzora Sudoku", unlockAllNoCoinsText(g.langJpn), CMessageBox::kOK),
                   nullptr);
}

void LevelLayer::onUnlockAllMBClosed(int result) {
    if (result != CMessageBox::kResultYes) return;
    for (char& c : pack_->packRec)
        if (c == '-') c = '=';
    keys::recordAt(pack_->recKey).set(pack_->packRec);
    for (int q = 0; q < static_cast<int>(qList->questions.size()); ++q) qList->removeLock(q);
    changeCoins(-10);
}

void LevelLayer::doCoin() {
    if (dialogOpen) return;
    offerCoins("");
}

void LevelLayer::offerCoins(const std::string& reason) {
    openDialog(createRewardedOffer(reason, g.langJpn), nullptr);
    if (msgBox_) {
        // Replaces the callback openDialog has set, as a yes must start the video. No coins are
        // paid here: they come with the reward event, through onRewarded.
        msgBox_->closeCallback = [this](int result) {
            closeDialog();
            if (result == CMessageBox::kResultYes) watchRewardedVideo();
        };
    }
}

void LevelLayer::onRewarded() {
    changeCoins(kRewardCoins);
    popCoinLabel(coinLabel);
}

// ----- leaving -----------------------------------------------------------------

void LevelLayer::doBack() {
    if (dialogOpen) return;
    // Stops listening first, so a reward or solve arriving while the scene is being left is not
    // handled here. onLeft_ runs before the pop, while this layer still exists.
    unlink();
    if (onLeft_) onLeft_();
    director().popScene();
}

void LevelLayer::menuSettingsCallback() {
    if (dialogOpen) return;
    director().pushScene(SettingsLayer::createScene(), Transition::flipVertical(1.0f));
}

void LevelLayer::onEntranceFinished() {
    if (coinLabel) coinLabel->setString(std::to_string(g.nCoin));
}

void LevelLayer::update(float) { showBannerWhenReady(); }
