#include "engine/TextBox.h"

#include "engine/Engine.h"
#include "engine/Utf8.h"

namespace engine {

TextBox::TextBox() {
    setKindDefaults({0.5f, 0.5f});
    TouchListener l;
    l.onBegan = [this](const Touch& t) { return isShown() && worldBox().containsPoint(t.location); };
    l.onEnded = [this](const Touch& t) {
        if (worldBox().containsPoint(t.location)) beginEditing();
    };
    l.swallow = true;
    addTouchListener(std::move(l));
}

// The director forgets a box being edited when the node goes (Node's
// destructor), and at exit, when the director itself is going, it is not asked.
TextBox::~TextBox() = default;

std::unique_ptr<TextBox> TextBox::create(Size size, const std::string& backgroundImage) {
    auto tb = std::make_unique<TextBox>();
    tb->setContentSize(size);
    if (!backgroundImage.empty()) {
        auto bg = Sprite::create(backgroundImage);
        if (!bg) return nullptr;
        Size is = bg->contentSize();
        if (is.width > 0 && is.height > 0) bg->setScale(size.width / is.width, size.height / is.height);
        bg->setPosition(size.width / 2, size.height / 2);
        tb->background_ = tb->addChild(std::move(bg), -1);
    }
    tb->label_ = tb->addChild(MixedLabel::create("", tb->font_, tb->fontSize_), 1);
    tb->label_->setAnchorPoint({0, 0.5f});
    tb->caret_ = tb->addChild(ColorLayer::create(Color4B(0, 0, 0, 255), 2, 2), 2);
    tb->refresh();
    return tb;
}

std::string TextBox::debugImage() const { return background_ ? background_->imageName() : std::string(); }

void TextBox::setFont(const std::string& font, float size) {
    font_ = font;
    fontSize_ = size;
    refresh();
}

void TextBox::setFontColor(Color3B c) {
    fontColor_ = c;
    refresh();
}

void TextBox::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextBox::setText(const std::string& text) {
    text_ = text;
    refresh();
}

void TextBox::beginEditing() {
    if (editing_) return;
    editing_ = true;
    refresh();
    Engine::instance().director().setEditingTextBox(this);
    if (onBegan_) onBegan_(this);
}

void TextBox::endEditing(bool withReturn) {
    if (!editing_) return;
    editing_ = false;
    refresh();
    Engine::instance().director().setEditingTextBox(nullptr);
    if (onEnded_) onEnded_(this);
    if (withReturn && onReturn_) onReturn_(this);
}

namespace {
// A byte inside a UTF-8 sequence, not its first.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Counts characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts as one.
std::size_t utf8Count(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

void TextBox::insertText(const std::string& utf8) {
    // One line of real letters: a piece with a control character (a line
    // break, BEL, ESC...) or a byte that is no UTF-8 is refused whole.
    if (!editing_ || utf8.empty() || !isPrintableUtf8(utf8)) return;
    std::string next = text_ + utf8;
    if (maxLength_ > 0 && utf8Count(next) > static_cast<std::size_t>(maxLength_)) return;
    text_ = next;
    refresh();
    if (onChanged_) onChanged_(this);
}

void TextBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    std::size_t i = text_.size() - 1;
    while (i > 0 && isContinuation(text_[i])) --i;
    text_.erase(i);
    refresh();
    if (onChanged_) onChanged_(this);
}

void TextBox::refresh() {
    if (!label_) return;
    constexpr float kPad = 8;
    bool empty = text_.empty();
    label_->setFont(font_, fontSize_);
    label_->setColor(empty ? Color3B::gray() : fontColor_);
    label_->setPosition(kPad, contentSize().height / 2);
    // The text stays inside the box: while editing its end, where typing
    // goes on, is shown; otherwise its start, with "..." for the rest.
    const float room = contentSize().width - 2 * kPad - (editing_ ? kPad : 0);
    std::string shown = empty ? placeholder_ : text_;
    label_->setText(shown);
    if (label_->contentSize().width > room && !empty) {
        if (editing_) {
            std::size_t start = 0;
            while (start < text_.size() && label_->contentSize().width > room) {
                do ++start;
                while (start < text_.size() && isContinuation(text_[start]));
                label_->setText(text_.substr(start));
            }
        } else {
            std::size_t end = text_.size();
            while (end > 0 && label_->contentSize().width > room) {
                do --end;
                while (end > 0 && isContinuation(text_[end]));
                label_->setText(text_.substr(0, end) + "...");
            }
        }
    }
    // A caret after the text while the box is being edited.
    if (caret_) {
        caret_->setVisible(editing_);
        float h = fontSize_;
        caret_->setContentSize({2, h});
        caret_->setPosition(kPad + (empty ? 0 : label_->contentSize().width) + 2, (contentSize().height - h) / 2);
    }
}

} // namespace engine
