/*
 * Builds two modal cards and turns the user's choice into one integer handed to closeCallback.
 * Each factory constructs the object, runs its init and returns null if that fails. Init works out
 * the card rectangle from the visible area, and for CMessageBox from the measured message too,
 * then adds backdrop, card, labels and buttons as children. The raw label pointers kept afterwards
 * do not own anything. Nothing here removes a card, so that is left to whoever receives the
 * callback.
 */
#include "ui/CMessageBox.h"

#include "engine/Engine.h"
#include "app/Keys.h"
#include "app/Texts.h"

using namespace engine;

namespace {

bool japanese() { return keys::langJpn.get() != 0; }

}  // namespace

std::unique_ptr<CMessageBox> CMessageBox::createWithMessage(const std::string& title, const std::string& message,
                                                            int type) {
    auto box = std::make_unique<CMessageBox>();
    if (!box->init(title, message, type)) return nullptr;
    return box;
}

// The message label is made before anything else because the card's size, and from it every other
// position, depends on the label's measured size.
bool CMessageBox::init(const std::string& title, const std::string& message, int type) {
    type_ = type;
    const Platform& pf = Engine::instance().platform();
    Size v = pf.visibleSize();
    Vec2 o = pf.visibleOrigin();
    bool jpn = japanese();

    auto label = Label::createWithSystemFont(message, "Meiryo", 34);
    if (!label) return false;
    label->setColor(Color3B::black());
    // Allows 80 units of margin on each side. A 300-wide message gives a 460-wide card; a 700-wide
    // one would need 860, so it wraps at 720 and the card stops at 800, keeping the same margins.
    float cardW = label->contentSize().width + 160;
    if (cardW > 800) {
        label->setMaxLineWidth(720);
        cardW = 800;
    }
    // Read after the wrap limit is set, so that added lines make the card taller.
    float labelH = label->contentSize().height;
    float cardH = labelH + 250;
    card_ = Size(cardW, cardH);
    Vec2 origin(o.x + (v.width - cardW) / 2, o.y + (v.height - cardH) / 2);
    buttonY = origin.y + 60;
    // The text starts 150 above the card's bottom, clear of the button row centred at 60. The 250
    // in cardH leaves 100 above the text, 40 of it for the title bar.
    label->setPosition(v.width / 2, origin.y + 150 + labelH / 2);
    messageLabel = addChild(std::move(label), 210);

    // The levels keep the stack in order whatever the order of adding: backdrop 200, card and bar
    // 205, text and buttons 210, button captions 212.
    addChild(ColorLayer::create(Color4B(0, 0, 0, 192), v.width, v.height), 200);
    auto* cardLayer = addChild(ColorLayer::create(Color4B(255, 255, 255, 255), cardW, cardH), 205);
    cardLayer->setPosition(origin);
    auto* bar = addChild(ColorLayer::create(Color4B(56, 142, 60, 255), cardW, 40), 205);
    bar->setPosition(origin.x, origin.y + cardH - 40);

    auto titleLabel = Label::createWithSystemFont(title, "Arial", 28);
    titleLabel->setPosition(v.width / 2, origin.y + cardH - 20);
    addChild(std::move(titleLabel), 210);

    auto* menu = addChild(ButtonGroup::create(), 210);
    menu->setPosition(0, 0);
    if (type == kYesNo) {
        setupButton(menu, text(Text::Yes, jpn), "button-skyblue.png", 0.33f * v.width, kResultYes);
        setupButton(menu, text(Text::No, jpn), "button-white.png", 0.67f * v.width, kResultNo);
    } else if (type == kYesNoAfter) {
        setupButton(menu, text(Text::Yes, jpn), "button-skyblue.png", 0.25f * v.width, kResultYes);
        setupButton(menu, text(Text::No, jpn), "button-white.png", 0.5f * v.width, kResultNo);
        setupButton(menu, text(Text::After, jpn), "button-white.png", 0.75f * v.width, kResultAfter);
    } else {
        setupButton(menu, "OK", "button-skyblue.png", 0.5f * v.width, kResultOK);
    }

    KeyListener keys;
    keys.swallow = true;  // the owner must not also act on the Back that closed its box
    // Back gives kResultNo for every type, so the callback of an OK-only box must expect 0 as well
    // as 3.
    keys.onReleased = [this](Key k) {
        if (k == Key::Back) answer(kResultNo);
    };
    addKeyListener(std::move(keys));
    // With nothing focused, Enter answers a box that has only OK; a question
    // waits for Tab to pick its answer (Enter then presses the focused one).
    if (type != kYesNo && type != kYesNoAfter) {
        addKeyPressListener({[this](const KeyPress& k) {
            if (k.code != KeyCode::Enter || k.ctrl) return false;
            answer(kResultOK);
            return true;
        }});
    }
    return true;
}

// The caption is a child of the box, not of the button, so the button's uneven scaling does not
// distort it. It is added even when no button could be created.
void CMessageBox::setupButton(ButtonGroup* menu, const std::string& word, const std::string& image, float x,
                              int value) {
    auto b = ImageButton::create(image, "button-gray.png", [this, value](Button*) { answer(value); });
    if (b) {
        Size s = b->contentSize();
        // Stretches any picture to 160 by 60: one of 320 by 120 is scaled by 0.5 both ways. The
        // test avoids dividing by zero for an empty size.
        if (s.width > 0 && s.height > 0) b->setScale(160 / s.width, 60 / s.height);
        b->setPosition(x, buttonY);
        // The name contains the displayed word, so it changes with the language for Yes, No and
        // After.
        b->setName("button:" + word);
        menu->addButton(std::move(b));
    }
    auto label = Label::createWithSystemFont(word, "Arial", 24);
    label->setColor(Color3B::black());
    label->setPosition(x, buttonY);
    addChild(std::move(label), 212);
}

// Buttons, Back and Enter all end here. The owner removes the box inside the callback, so no
// member may be used after the call.
void CMessageBox::answer(int value) {
    if (closeCallback) closeCallback(value);
}

// ---- ConfirmLayer ---------------------------------------------------------------

std::unique_ptr<ConfirmLayer> ConfirmLayer::create() {
    auto layer = std::make_unique<ConfirmLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

// The card is a square whose side comes from the visible width alone: a width of 1000 gives a side
// of 800.
bool ConfirmLayer::init() {
    const Platform& pf = Engine::instance().platform();
    Size v = pf.visibleSize();
    Vec2 o = pf.visibleOrigin();
    bool jpn = japanese();
    float side = 0.8f * v.width;
    Vec2 origin(o.x + (v.width - side) / 2, o.y + (v.height - side) / 2);

    addChild(ColorLayer::create(Color4B(0, 0, 0, 192), v.width, v.height), 0);
    auto* cardLayer = addChild(ColorLayer::create(Color4B(33, 33, 33, 255), side, side), 0);
    cardLayer->setPosition(origin);
    float barH = side / 7;
    auto* bar = addChild(ColorLayer::create(Color4B(158, 158, 158, 255), side, barH), 0);
    bar->setPosition(origin.x, origin.y + side - barH);

    auto title = Label::createWithSystemFont("Title", "Arial", 48);
    // The title keeps the place computed for the first text.
    title->setPosition(v.width / 2, origin.y + side - title->contentSize().height);
    titleLabel = addChild(std::move(title), 0);

    auto msg = Label::createWithSystemFont(text(Text::AreYouSure, jpn), "Arial", 40);
    msg->setPosition(v.width / 2, v.height / 2);
    messageLabel = addChild(std::move(msg), 0);

    auto* menu = addChild(ButtonGroup::create(), 1);
    // The group sits at the visible origin, so the button positions below subtract o to avoid
    // counting it twice. With a width of 1000 and a zero origin, Yes lands at x 300 and No at 700.
    menu->setPosition(o);
    float y = origin.y + 0.2f * side - o.y;
    auto no = TextButton::create(text(Text::No, jpn), [this](Button*) { menuNoCallback(); });
    no->setScale(0.8f);
    no->setPosition(origin.x + 0.75f * side - o.x, y);
    menu->addButton(std::move(no));
    auto yes = TextButton::create(text(Text::Yes, jpn), [this](Button*) { menuYesCallback(); });
    yes->setScale(0.8f);
    yes->setPosition(origin.x + 0.25f * side - o.x, y);
    menu->addButton(std::move(yes));
    return true;
}

// Only the string changes; the position set in init stays.
void ConfirmLayer::setTitle(const std::string& text) {
    if (titleLabel) titleLabel->setString(text);
}

void ConfirmLayer::menuYesCallback() {
    if (closeCallback) closeCallback(kResultYes);
}

// No is 2 here but 0 in CMessageBox, so a callback written for one dialog misreads the other's
// answer.
void ConfirmLayer::menuNoCallback() {
    if (closeCallback) closeCallback(kResultNo);
}
