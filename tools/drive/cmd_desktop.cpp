// Commands for what a desktop player does besides touches:
//   focus                 prints where the keyboard focus is: the focused
//                         button's centre and its name, image or text
//   expect-focus NAME     exit 1 unless the focused button's name, image or
//                         text is NAME
//   die                   ends the game at once with SIGKILL, as when it is
//                         killed: nothing runs on the way out
//   clipboard TEXT        puts TEXT on the clipboard (escapes as in texts)
//   expect-clipboard TEXT exit 1 unless the clipboard holds TEXT
#include <csignal>
#include <cstdio>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Eng.h"
#include "tools/drive/Commands.h"

using namespace drive;

namespace {

// What names a button for a script: its name, else its text, else its image.
std::string buttonWord(const engine::Node* b) {
    if (!b->name().empty()) return b->name();
    std::string t = b->debugText();
    if (!t.empty()) return t;
    // A button's text is often a label beside it or a child label.
    for (const auto& c : b->children())
        if (!c->debugText().empty()) return c->debugText();
    return b->debugImage();
}

const bool registered = [] {
    registerCommand({"focus", {},
                     [](Context& ctx, const Args&) {
                         engine::Node* b = engine::director().focusedNode();
                         if (!b) {
                             ctx.out() << "focus: none\n";
                             return true;
                         }
                         engine::Rect r = b->worldBox();
                         char pos[64];
                         std::snprintf(pos, sizeof pos, "%.1f %.1f", r.midX(), r.midY());
                         ctx.out() << "focus: " << pos << " " << escapeText(buttonWord(b)) << "\n";
                         return true;
                     },
                     false, "print the focused button's centre and name"});
    registerCommand({"expect-focus", {Arg::text("NAME")},
                     [](Context& ctx, const Args& a) {
                         engine::Node* b = engine::director().focusedNode();
                         std::string got = b ? buttonWord(b) : "";
                         if (got != a.str(0)) {
                             ctx.fail("expect-focus: the focus is on \"" + escapeText(got) + "\", expected \"" +
                                      escapeText(a.str(0)) + "\"");
                             return false;
                         }
                         return true;
                     },
                     false, "exit 1 unless the focused button is NAME"});
    registerCommand({"clipboard", {Arg::text("TEXT")},
                     [](Context&, const Args& a) {
                         engine::engine().platform().setClipboardText(a.str(0));
                         return true;
                     },
                     false, "put TEXT on the clipboard"});
    registerCommand({"expect-clipboard", {Arg::text("TEXT")},
                     [](Context& ctx, const Args& a) {
                         std::string got = engine::engine().platform().clipboardText();
                         if (got != a.str(0)) {
                             ctx.fail("expect-clipboard: the clipboard holds \"" + escapeText(got) + "\", expected \"" +
                                      escapeText(a.str(0)) + "\"");
                             return false;
                         }
                         return true;
                     },
                     false, "exit 1 unless the clipboard holds TEXT"});
    registerCommand({"die", {},
                     [](Context&, const Args&) {
                         std::fflush(nullptr);
                         std::raise(SIGKILL);
                         return true;
                     },
                     false, "end the game at once with SIGKILL"});
    return true;
}();

}  // namespace
