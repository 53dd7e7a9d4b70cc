// The node dump: one line per shown node of the running scene(s), in drawing
// order, as velvane-drive's `dump` prints it and the browser build's
// window.velvane.dump() returns it:
//
//   KIND x=X y=Y w=W h=H [text="T"] [image=FILE] [color=R,G,B,A] [enabled=0|1]
//
// The box is the node's world bounding box in design points, two decimals.
// text= appears for every label and for other nodes with a text; in it a
// newline is \n, a backslash \\ and a quote \".
#pragma once

#include <ostream>
#include <string>

namespace engine {

void dumpScene(std::ostream& out);
// A text as the dump writes it between quotes.
std::string escapeDumpText(const std::string& s);

} // namespace engine
