#include "play/SolvedCard.h"

#include <string>
#include <utility>

#include "app/Builders.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Sprite.h"
#include "play/GameTexts.h"
#include "play/SolveBook.h"

using namespace engine;

namespace play {

void putOnCard(Label* l) {
    if (!l) return;
    const float padX = 18, padY = 8;
    Size s = l->contentSize();
    auto card = ColorLayer::create(Color4B(0, 0, 0, 170), s.width + 2 * padX, s.height + 2 * padY);
    card->setPosition(-padX, -padY);
    l->addChild(std::move(card), -1);
}

// The callbacks capture the card only: small enough for std::function to
// keep in place, so the button's copy of one on every press allocates nothing.
void SolvedCard::build(Node* screen, Actions actions) {
    screen_ = screen;
    actions_ = std::move(actions);
    auto* after = screen->addChild(ButtonGroup::create(), 21);
    after->setPosition(0, 0);
    buttons_ = after;
    if (auto b = createSolvedCardButton("restart3.png", "restart3-pushed.png", 270, [this]() { actions_.restart(); })) {
        b->setVisible(false);
        restartBtn_ = after->addButton(std::move(b));
    }
    if (auto b = createSolvedCardButton("right3.png", "right3-pushed.png", 530, [this]() { actions_.next(); })) {
        b->setVisible(false);
        nextBtn_ = after->addButton(std::move(b));
    }
}

void SolvedCard::show() {
    if (card_) return;
    auto layer = ColorLayer::create(Color4B(0, 0, 0, 128), 780, 1150);
    layer->setPosition(10, 120);
    card_ = screen_->addChild(std::move(layer), 19);
    Label* more = addLabel(screen_, morePuzzlesText(), Vec2(400, 192.5f), Color3B::white(), 48, 20);
    more->setName("solved:more");
    putOnCard(more);
    more_ = more;
    float x = 400 + more->contentSize().width / 2 + 8 + 58.33f;
    if (Sprite* s = addSprite(screen_, "edison.png", Vec2(x, 192.5f), 116.67f, 116.67f, 20)) {
        s->setName("solved:edison");
        edison_ = s;
    }
    // The star burst: for a few seconds, under the texts on their cards (the
    // statistics, the message, the daily challenge's reward) so they stay
    // readable; after it the solved screen asks for no frames.
    if (auto p = ParticleFlower::create("stars.png", kStarBurstSeconds)) {
        p->setPosition(400, 880);
        particles_ = screen_->addChild(std::move(p), 22);
    }
    if (restartBtn_) restartBtn_->setVisible(true);
    if (nextBtn_) nextBtn_->setVisible(true);
}

void SolvedCard::showOutcome(const SolveOutcome& out, const std::string& message, bool shareable) {
    if (out.counted) {
        statisticsLabel_ = addLabel(screen_, out.statisticsText, Vec2(400, 1140), Color3B::white(), 32, 23);
        putOnCard(statisticsLabel_);
    }
    auto msg = Label::createWithSystemFont(message, "Arial", 48, Size(741, 0), TextAlign::Center);
    msg->setPosition(400, 1226.67f);
    messageLabel_ = screen_->addChild(std::move(msg), 23);
    if (shareable) {
        if (auto b = ImageButton::create("twitter-icon.png", "twitter-icon.png", [this](Button*) { actions_.share(); });
            b && buttons_) {
            if (b->contentSize().width > 0) b->setScale(0.8f * 86.67f / b->contentSize().width);
            b->setPosition(746.67f, 1226.67f);
            shareIcon_ = buttons_->addButton(std::move(b));
            keepMessageLeftOfShareIcon();
        }
    }
    putOnCard(messageLabel_);  // after the font is settled: the card takes the label's size
}

void SolvedCard::showReward(const std::string& text) {
    if (rewardLabel_) rewardLabel_->removeFromParent();
    auto lb = Label::createWithSystemFont(text, "Arial", 48, Size(741, 0), TextAlign::Center);
    lb->setPosition(400, 900);
    rewardLabel_ = screen_->addChild(std::move(lb), 23);
    putOnCard(rewardLabel_);
}

// The centred message stays on one line clear of the share icon at its right:
// a text too wide for that (the Japanese rank message) takes a smaller font
// rather than wrapping under the icon.
void SolvedCard::keepMessageLeftOfShareIcon() {
    constexpr float kGap = 8;
    const float room = 2 * (shareIcon_->boundingBox().minX() - kGap - messageLabel_->position().x);
    fitFontToWidth(messageLabel_, messageLabel_->fontSize(), room, 24);
}

bool SolvedCard::remove() {
    const bool shown = card_ || statisticsLabel_ || messageLabel_ || rewardLabel_;
    if (shown) {
        Node* nodes[] = {card_, statisticsLabel_, messageLabel_, shareIcon_, rewardLabel_, particles_, more_, edison_};
        for (Node* n : nodes)
            if (n) n->removeFromParent();
        card_ = more_ = edison_ = particles_ = nullptr;
        statisticsLabel_ = messageLabel_ = rewardLabel_ = nullptr;
        shareIcon_ = nullptr;
    }
    if (restartBtn_) restartBtn_->setVisible(false);
    if (nextBtn_) nextBtn_->setVisible(false);
    return shown;
}

}  // namespace play
