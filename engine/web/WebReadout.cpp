// What the page reads off the running scene (web/velvane.js and
// engine/web/library_velvane.js): the screen reader's mirror of the buttons
// on show and the screen's own lines, and for tests and probes the node dump
// and the box of the button under a touch.
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Platform.h"
#include "engine/web/WebNodes.h"
#include "engine/web/WebReadout.h"

namespace engine::web {

std::string pushedButtonBox() {
    std::string text;
    eachShown<Button>(director().runningScene(), [&text](Button* b) {
        if (!b->isPushed() || !text.empty()) return;
        Rect r = b->worldBox();
        std::ostringstream out;
        out << r.origin.x << ' ' << r.origin.y << ' ' << r.size.width << ' ' << r.size.height;
        text = out.str();
    });
    return text;
}

std::string accessibleText() {
    std::ostringstream out;
    auto oneLine = [](std::string s) {
        for (char& c : s)
            if (c == '\n' || c == '\t') c = ' ';
        return s;
    };
    // Labels on show, for the captions drawn under icon buttons ("memo", "undo").
    std::vector<std::pair<std::string, Rect>> captions;
    auto collect = [&](Label* l) {
        // A caption has a letter: a clock or a count under an icon is none.
        const std::string& t = l->string();
        bool letter = false;
        for (unsigned char c : t) letter = letter || std::isalpha(c) || c >= 0x80;
        if (letter) captions.emplace_back(t, l->worldBox());
    };
    eachShown<Label>(director().runningScene(), collect);
    auto visit = [&](Button* b) {
        std::string name;
        eachShown<Label>(b, [&](Label* l) {
            if (name.empty() && !l->string().empty()) name = l->string();
        });
        Rect box = b->worldBox();
        // A caption just under the icon, across its middle.
        for (const auto& [text, r] : captions) {
            if (!name.empty()) break;
            float mid = r.midX();
            if (mid > box.minX() && mid < box.maxX() && r.maxY() <= box.minY() + 4 && r.maxY() > box.minY() - 40)
                name = text;
        }
        if (name.empty()) {
            // Else the picture's name: "arrow_back_black.png" is "arrow back".
            name = b->debugImage();
            if (name.size() > 4) name.resize(name.size() - 4);
            for (const char* tail : {"_black", "_white", "_gray"}) {
                std::size_t n = std::strlen(tail);
                if (name.size() > n && name.compare(name.size() - n, std::string::npos, tail) == 0) name.resize(name.size() - n);
            }
            for (char& c : name)
                if (c == '_' || c == '-') c = ' ';
        }
        // A page of a list scrolled out of sight is not on show.
        if (box.maxX() <= 0 || box.minX() >= 800 || box.maxY() <= 0 || box.minY() >= 1400) return;
        const Rect& r = box;
        out << "button\t" << r.origin.x << '\t' << r.origin.y << '\t' << r.size.width << '\t' << r.size.height << '\t'
            << (b->isEnabled() ? 1 : 0) << '\t' << oneLine(name) << '\n';
    };
    if (!director().isInTransition()) {
        eachShown<Button>(director().runningScene(), visit);
        eachShown<Button>(director().overlay(), visit);
    }
    Platform& p = Engine::instance().platform();
    out << p.accessibleLines();
    for (const std::string& s : p.takeAnnouncements()) out << "say\t" << oneLine(s) << '\n';
    return out.str();
}

} // namespace engine::web
