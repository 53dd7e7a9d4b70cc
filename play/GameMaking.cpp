// Random and rank puzzles are made away from the frame (puzzles/PuzzleJob.h):
// on a thread of their own on the desktop, a few attempts a frame in the
// browser build. The screen keeps drawing and answering while the search
// runs, and Back stops it. Half a second into the search a card on the board
// says that a puzzle is being made; its dots move so the screen is seen to be
// alive.
#include <chrono>
#include <thread>

#include "app/Builders.h"
#include "app/Keys.h"
#include "engine/Engine.h"
#include "play/GameLayer.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/PuzzleJob.h"

using namespace engine;
using namespace play;

namespace {

constexpr int64_t kCueAfterMicros = 500000;
constexpr int64_t kDotMicros = 400000;

std::string makingText(int dots) {
    std::string d(static_cast<std::size_t>(dots), '.');
    return (g.langJpn ? "問題を作っています" : "Making a puzzle") + d;
}

}  // namespace

void GameLayer::nextRandQuestion() {
    stopMaking();
    // A fresh seed from the random device each time.
    job_ = std::make_unique<PuzzleJob>(g.difficulty, g_rd());
    makingSince_ = nowMicros();
    selectOneWhenMade_ = false;
    // The board stands empty until the puzzle is there.
    bs.initBoard(std::string(81, '.'));
    for (int i = 0; i < 81; ++i) {
        cells_[i]->setClue(false);
        cells_[i]->setNumber(0);
        cells_[i]->setMarkBar(false);
    }
    gradeLabel_->setString("Grade: ");
    removeSolvedDisplay();
    solved = false;
    updateView();
}

bool GameLayer::madeYet() const { return job_ && job_->ready(); }

void GameLayer::waitWhileMaking(int maxMillis) {
    finishDailyQuestions();
    for (int k = 0; k < 2 * maxMillis; ++k) {
        GameLayer* gl = live();
        if (!gl || !gl->making() || gl->madeYet()) return;
        if (gl->job_->runs() == PuzzleJob::Runs::InSteps)
            gl->job_->step(500);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void GameLayer::updateMaking() {
    int64_t waited = nowMicros() - makingSince_;
    if (job_->step(PuzzleJob::kFrameStepMicros)) {
        std::string puzzle = job_->puzzle();
        stopMaking();
        initBoard(puzzle);
        if (selectOneWhenMade_) bs.apply(Move::select(1, keys::numberBtn2.get() != 0));
        selectOneWhenMade_ = false;
        updateView();
        return;
    }
    if (waited < kCueAfterMicros) return;
    int dots = 1 + static_cast<int>((waited - kCueAfterMicros) / kDotMicros % 3);
    if (!makingCue_) {
        auto card = ColorLayer::create(Color4B(255, 255, 255, 235), 560, 130);
        card->setPosition(120, 815);
        makingCue_ = addChild(std::move(card), 26);
        makingLabel_ = addLabelLeft(makingCue_, makingText(3), Vec2(40, 65), Color3B::black(), 40, 1);
    }
    makingLabel_->setString(makingText(dots));
}

void GameLayer::stopMaking() {
    job_.reset();  // cancels and waits for the attempt in hand
    if (makingCue_) makingCue_->removeFromParent();
    makingCue_ = nullptr;
    makingLabel_ = nullptr;
}
