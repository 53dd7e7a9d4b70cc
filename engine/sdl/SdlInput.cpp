/*
 * Drains SDL's event queue and turns the events it handles into calls on the sink, with positions
 * passed through `toDesign` first. Key presses go through `translateKey` and fingers through
 * `fingerId`, while a wheel turn builds its key press directly. The held mouse button and the
 * finger numbers are kept between calls, so a drag may span many polls. The sink's `quit`,
 * `redraw` and `keyPress` may be unset; its other callbacks are called unchecked and must be set.
 */
#include "engine/sdl/SdlInput.h"

#include "engine/Node.h"

namespace engine {

void SdlInput::poll(const Backend::EventSink& sink, const ToDesign& toDesign) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (sink.quit) sink.quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a mouse with this id; skipping those keeps one
            // finger from counting as two touches.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            sink.touchDown(0, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false));
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            sink.touchMove(0, toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is dropped, so touch 0 does not end without
            // having begun.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            sink.touchUp(0, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false));
            break;
        case SDL_MOUSEWHEEL:
            // A turn of the wheel pages a list as PageUp and PageDown do.
            if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0 && sink.keyPress) {
                KeyPress k;
                // Flipped scrolling reports the opposite sign, so it is undone: -2 becomes 2 and
                // gives one PageUp, since only the sign counts.
                int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                k.code = y > 0 ? KeyCode::PageUp : KeyCode::PageDown;
                sink.keyPress(k);
            }
            break;
        case SDL_FINGERDOWN:
            sink.touchDown(fingerId(e.tfinger.fingerId), toDesign(e.tfinger.x, e.tfinger.y, true));
            break;
        case SDL_FINGERMOTION:
            sink.touchMove(fingerId(e.tfinger.fingerId), toDesign(e.tfinger.x, e.tfinger.y, true));
            break;
        case SDL_FINGERUP:
            sink.touchUp(fingerId(e.tfinger.fingerId), toDesign(e.tfinger.x, e.tfinger.y, true));
            break;
        case SDL_KEYDOWN: {
            KeyPress k;
            k.repeat = e.key.repeat != 0;
            if (translateKey(e.key.keysym, &k) && sink.keyPress) sink.keyPress(k);
            break;
        }
        case SDL_KEYUP:
            // These keys act on release alone: `translateKey` refuses them, so their press sends
            // nothing.
            switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                sink.keyRelease(0);
                break;
            case SDLK_F10:
            case SDLK_MENU:
            case SDLK_APPLICATION:
                sink.keyRelease(1);
                break;
            default:
                break;
            }
            break;
        case SDL_TEXTINPUT:
            // Typed text comes apart from the key press, so one letter key may send both.
            sink.text(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_ENTER:
                if (sink.redraw) sink.redraw();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                sink.lifecycle(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // The window's contents may be gone (a compositor that
                // dropped them while it was hidden): it is drawn again.
                if (sink.redraw) sink.redraw();
                sink.lifecycle(false);
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            sink.lifecycle(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            sink.lifecycle(false);
            break;
        default:
            break;
        }
    }
}

bool SdlInput::translateKey(const SDL_Keysym& s, KeyPress* k) {
    k->ctrl = (s.mod & KMOD_CTRL) != 0;
    k->shift = (s.mod & KMOD_SHIFT) != 0;
    SDL_Keycode c = s.sym;
    bool numLock = (s.mod & KMOD_NUM) != 0;
    if (c >= SDLK_0 && c <= SDLK_9) {
        k->code = KeyCode::Digit;
        k->digit = static_cast<int>(c - SDLK_0);
        return true;
    }
    if (c >= SDLK_a && c <= SDLK_z) {
        k->code = KeyCode::Letter;
        // Letters are lower case whatever the modifiers: Shift+B gives 'b' with `shift` set.
        k->letter = static_cast<char>('a' + (c - SDLK_a));
        return true;
    }
    // SDL orders the keypad codes 1 to 9 and then 0, so 0 is the range's upper end and needs its
    // own case below, while keypad 7 is 6 + 1 = 7. Without Num Lock the keys go on to the switch,
    // where 1, 5, 7 and 0 give false.
    if (c >= SDLK_KP_1 && c <= SDLK_KP_0 && numLock) {
        k->code = KeyCode::Digit;
        k->digit = c == SDLK_KP_0 ? 0 : static_cast<int>(c - SDLK_KP_1) + 1;
        k->keypad = true;
        return true;
    }
    switch (c) {
    // The keypad without Num Lock moves like the arrows.
    case SDLK_LEFT: case SDLK_KP_4: k->code = KeyCode::Left; return true;
    case SDLK_RIGHT: case SDLK_KP_6: k->code = KeyCode::Right; return true;
    case SDLK_UP: case SDLK_KP_8: k->code = KeyCode::Up; return true;
    case SDLK_DOWN: case SDLK_KP_2: k->code = KeyCode::Down; return true;
    case SDLK_BACKSPACE: k->code = KeyCode::Backspace; return true;
    case SDLK_DELETE: case SDLK_KP_PERIOD: k->code = KeyCode::Delete; return true;
    case SDLK_TAB: k->code = KeyCode::Tab; return true;
    case SDLK_RETURN: case SDLK_KP_ENTER: k->code = KeyCode::Enter; k->keypad = c == SDLK_KP_ENTER; return true;
    case SDLK_SPACE: k->code = KeyCode::Space; return true;
    case SDLK_F11: k->code = KeyCode::F11; return true;
    case SDLK_PAGEUP: case SDLK_KP_9: k->code = KeyCode::PageUp; return true;
    case SDLK_PAGEDOWN: case SDLK_KP_3: k->code = KeyCode::PageDown; return true;
    // The modifiers are already written to `k` by now, so the caller uses it only when the result
    // is true.
    default: return false;
    }
}

// The first finger id seen gets 1, the next new one 2; an id seen again keeps its number, as
// entries are not removed. 0 stays the mouse's.
int SdlInput::fingerId(SDL_FingerID f) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    int id = nextFinger_++;
    fingers_[f] = id;
    return id;
}

}  // namespace engine
