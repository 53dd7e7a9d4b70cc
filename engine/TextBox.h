// A one-line text box: a background image with editable text on it.
// A tap on it starts editing (the platform's text input is switched on);
// typed or pasted (Ctrl+V) text is appended when it is one line of
// well-formed UTF-8 without control characters, up to the maximum length
// (64 characters unless set), and refused whole otherwise; Backspace deletes
// the last character, Return ends
// editing and calls the return callback; a tap elsewhere ends editing too
// (onEditingEnded without return). While editing a caret follows the text.
// Text wider than the box is cut to fit: its end is shown while editing, its
// start (with "...") otherwise. Tests and the driver can set the text and
// end editing directly.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/MixedLabel.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class TextBox : public Node {
public:
    using Callback = std::function<void(TextBox*)>;

    TextBox();
    ~TextBox() override;
    // The background image is scaled to `size`; nullptr when it cannot load.
    static std::unique_ptr<TextBox> create(Size size, const std::string& backgroundImage);

    void setFont(const std::string& font, float size);
    void setFontColor(Color3B c);
    void setPlaceholder(const std::string& text);
    void setMaxLength(int n) { maxLength_ = n; }
    void setText(const std::string& text);
    const std::string& text() const { return text_; }

    void setOnEditingBegan(Callback cb) { onBegan_ = std::move(cb); }
    void setOnTextChanged(Callback cb) { onChanged_ = std::move(cb); }
    void setOnEditingEnded(Callback cb) { onEnded_ = std::move(cb); }
    // Return pressed: the end of editing the game reacts to.
    void setOnReturn(Callback cb) { onReturn_ = std::move(cb); }

    bool isEditing() const { return editing_; }
    void beginEditing();
    // Ends editing; withReturn calls the return callback after onEditingEnded.
    void endEditing(bool withReturn);
    // Text typed on the keyboard (UTF-8), Backspace, while editing.
    void insertText(const std::string& utf8);
    void deleteBackward();

    // What is drawn (tests): the text as shown and the caret.
    const MixedLabel* shownLabel() const { return label_; }
    const Node* caret() const { return caret_; }

    const char* kind() const override { return "textbox"; }
    std::string debugText() const override { return text_; }
    std::string debugImage() const override;

private:
    void refresh();
    Sprite* background_ = nullptr;
    MixedLabel* label_ = nullptr; // Latin letters in the Latin face, the rest in the Japanese
    Node* caret_ = nullptr; // shown while editing
    std::string text_, placeholder_;
    std::string font_ = "Arial";
    float fontSize_ = 32;
    Color3B fontColor_ = Color3B::black();
    int maxLength_ = 64;
    bool editing_ = false;
    Callback onBegan_, onChanged_, onEnded_, onReturn_;
};

} // namespace engine
