// Typing into the text box being edited, as the keyboard does (the box is
// focused by a tap on it):
//   text STRING        the text as typed input (UTF-8, one event per character)
//   text-backspace     one Backspace
//   text-return        Return: ends editing and hands the text to the screen
#include "engine/Director.h"
#include "engine/Eng.h"
#include "tools/drive/Commands.h"

using namespace drive;

namespace {

bool editing(Context& ctx, const char* what) {
    if (engine::director().editingTextBox()) return true;
    ctx.fail(std::string(what) + ": no text box is being edited (tap one first)");
    return false;
}

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
std::size_t sequenceLength(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

const bool registered = [] {
    registerCommand({"text", {Arg::text("STRING")},
                     [](Context& ctx, const Args& a) {
                         if (!editing(ctx, "text")) return false;
                         const std::string& s = a.str(0);
                         for (std::size_t i = 0; i < s.size();) {
                             std::size_t n = sequenceLength(static_cast<unsigned char>(s[i]));
                             engine::director().queueTextInput(s.substr(i, n));
                             i += n;
                         }
                         ctx.frames(1);
                         return true;
                     },
                     false, "type STRING into the text box being edited"});
    registerCommand({"text-backspace", {},
                     [](Context& ctx, const Args&) {
                         if (!editing(ctx, "text-backspace")) return false;
                         engine::director().queueBackspace();
                         ctx.frames(1);
                         return true;
                     },
                     false, "Backspace in the text box being edited"});
    registerCommand({"text-return", {},
                     [](Context& ctx, const Args&) {
                         if (!editing(ctx, "text-return")) return false;
                         engine::director().queueReturn();
                         ctx.frames(1);
                         return true;
                     },
                     false, "Return in the text box being edited"});
    return true;
}();

} // namespace
