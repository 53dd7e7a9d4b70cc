/*
 * Turns key names such as "ctrl+shift+kp7" into KeyPress values and back. parseKeyName takes the
 * modifiers off a lower-cased copy and then decides between digit, letter and named key, while
 * keyName writes the parts in one fixed order. Both directions read the table kNamedKeys, so a new
 * entry there serves both.
 */
#include <cctype>
#include <string>

#include "engine/Node.h"

namespace engine {

namespace {

struct NamedKey {
    const char* name;
    KeyCode code;
};
const NamedKey kNamedKeys[] = {
    {"left", KeyCode::Left},         {"right", KeyCode::Right}, {"up", KeyCode::Up},
    {"down", KeyCode::Down},         {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},
    {"tab", KeyCode::Tab},           {"enter", KeyCode::Enter}, {"space", KeyCode::Space},
    {"f11", KeyCode::F11},           {"pageup", KeyCode::PageUp}, {"pagedown", KeyCode::PageDown},
};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

bool parseKeyName(const std::string& name, KeyPress* out) {
    KeyPress k;
    std::string rest;
    for (char c : name) rest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Modifiers in any order in front of the key.
    for (;;) {
        // Each pass removes one prefix, so "shift+ctrl+a" leaves "a" with both flags set; a
        // repeated modifier is accepted and changes nothing.
        if (startsWith(rest, "ctrl+")) {
            k.ctrl = true;
            rest.erase(0, 5);
        } else if (startsWith(rest, "shift+")) {
            k.shift = true;
            rest.erase(0, 6);
        } else {
            break;
        }
    }
    if (startsWith(rest, "kp") && rest.size() == 3 && std::isdigit(static_cast<unsigned char>(rest[2]))) {
        k.code = KeyCode::Digit;
        k.digit = rest[2] - '0';
        k.keypad = true;
    } else if (rest.size() == 1 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
        k.code = KeyCode::Digit;
        k.digit = rest[0] - '0';
    } else if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
        k.code = KeyCode::Letter;
        k.letter = rest[0];
    } else {
        for (const NamedKey& n : kNamedKeys)
            if (rest == n.name) k.code = n.code;
        // Unknown names and an empty rest, as in "ctrl+", end here before out is written, so the
        // caller's value stays as it was.
        if (k.code == KeyCode::None) return false;
    }
    if (out) *out = k;
    return true;
}

std::string keyName(const KeyPress& k) {
    std::string s;
    if (k.ctrl) s += "ctrl+";
    if (k.shift) s += "shift+";
    switch (k.code) {
    case KeyCode::Digit:
        return s + (k.keypad ? "kp" : "") + std::to_string(k.digit);
    case KeyCode::Letter:
        return s + k.letter;
    // The table has no entry for "none", so this name does not parse back.
    case KeyCode::None:
        return s + "none";
    default:
        for (const NamedKey& n : kNamedKeys)
            if (n.code == k.code) return s + n.name;
    }
    return s;
}

} // namespace engine
