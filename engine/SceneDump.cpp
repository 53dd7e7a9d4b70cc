/*
 * Writes the shown nodes as text: dumpScene hands the engine a lambda, which it runs with each
 * shown node and its box, and the lambda appends one line built from what the node reports about
 * itself.
 */
#include "engine/SceneDump.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

namespace {

// Two decimals, and never "-0.00".
std::string fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    // Compared after rounding: -0.004 is not zero as a float, yet it prints as "-0.00".
    if (s == "-0.00") s = "0.00";
    return s;
}

} // namespace

// Goes through the input once, so the backslashes it adds are not escaped again: a"b becomes a\"b.
std::string escapeDumpText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out;
}

void dumpScene(std::ostream& out) {
    Engine::instance().forEachShownNode([&](Node* n, const Rect& box) {
        out << n->kind() << " x=" << fixed2(box.minX()) << " y=" << fixed2(box.minY()) << " w=" << fixed2(box.size.width)
            << " h=" << fixed2(box.size.height);
        std::string text = n->debugText();
        if (!text.empty() || std::string(n->kind()) == "label") out << " text=\"" << escapeDumpText(text) << "\"";
        std::string image = n->debugImage();
        if (!image.empty()) out << " image=" << image;
        if (n->hasDebugColor()) {
            Color4B c = n->debugColor();
            out << " color=" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
        }
        int en = n->debugEnabled();
        // A negative value leaves the field out.
        if (en >= 0) out << " enabled=" << en;
        out << "\n";
    });
}

} // namespace engine
