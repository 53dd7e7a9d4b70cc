// The game's two modal dialogs.
//
// CMessageBox: a white card with a green title bar, a message in "Meiryo" 34
// and one, two or three buttons. Type 3 (and any type other than 4 and 5) has
// OK (3); type 4 Yes (1) / No (0); type 5 Yes (1) / No (0) / After (2). The
// Back key answers 0. The owner assigns `closeCallback`, adds the box as its
// child, keeps its own dialog-open flag and removes the box in the callback;
// the box never closes itself and does not swallow touches outside its
// buttons (the owner ignores its own input while its flag is set).
//
// ConfirmLayer: the dark square card "Are You Sure ?" with Yes (1) and No (2);
// it ignores the Back key.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"

class CMessageBox : public engine::Layer {
public:
    enum { kOK = 3, kYesNo = 4, kYesNoAfter = 5 };
    enum { kResultNo = 0, kResultYes = 1, kResultAfter = 2, kResultOK = 3 };

    static std::unique_ptr<CMessageBox> createWithMessage(const std::string& title, const std::string& message,
                                                          int type);

    std::function<void(int)> closeCallback;
    engine::Label* messageLabel = nullptr;
    float buttonY = 0;

    // Size of the white card (for tests and the driver).
    engine::Size cardSize() const { return card_; }
    int type() const { return type_; }
    // Presses a button by its result value, as a tap on it would.
    void answer(int value);

private:
    bool init(const std::string& title, const std::string& message, int type);
    void setupButton(engine::ButtonGroup* menu, const std::string& word, const std::string& image, float x,
                     int value);
    engine::Size card_;
    int type_ = kOK;
};

class ConfirmLayer : public engine::Layer {
public:
    enum { kResultYes = 1, kResultNo = 2 };

    static std::unique_ptr<ConfirmLayer> create();
    void setTitle(const std::string& text);
    void menuYesCallback();
    void menuNoCallback();

    std::function<void(int)> closeCallback;
    engine::Label* titleLabel = nullptr;
    engine::Label* messageLabel = nullptr;

private:
    bool init();
};
