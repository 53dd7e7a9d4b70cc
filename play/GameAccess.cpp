// What the puzzle screen tells a screen reader: its board and number
// buttons as lines the browser build mirrors in the page (an ARIA grid of
// 81 named cells, a button a number), and what each change did.
#include <sstream>

#include "app/Global.h"
#include "app/Texts.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "play/CellNumber.h"
#include "play/GameLayer.h"

using namespace engine;

namespace {

// The board's row counted from the top, 1..9 (row 0 of the board is drawn at the bottom).
int rowFromTop(int i) { return 9 - i / 9; }

} // namespace

std::string GameLayer::cellName(int i) const {
    bool jpn = g.langJpn;
    int r = rowFromTop(i), c = i % 9 + 1;
    std::string name = textf(Text::CellPlace, jpn, {std::to_string(r), std::to_string(c)});
    const play::BoardState& bs = session_.bs;
    uint32_t w = bs.cell[i];
    if (paused()) return name + text(Text::CellHidden, jpn);
    if (play::holdsDigit(w)) {
        name += std::to_string(play::wordDigit(w));
        if (bs.isGiven(i)) name += text(Text::CellGiven, jpn);
        if (bs.overlap[i]) name += text(Text::CellConflict, jpn);
        return name;
    }
    name += text(Text::CellEmpty, jpn);
    if (play::isCandWord(w)) {
        std::string digits;
        for (int d = 1; d <= 9; ++d)
            if (w & (1u << (d - 1))) digits += (digits.empty() ? "" : " ") + std::to_string(d);
        if (!digits.empty()) name += textf(Text::CellCandidates, jpn, {digits});
    }
    return name;
}

void GameLayer::startDescribing() {
    engine::engine().platform().setAccessibleLines(this, [this] {
        // "cell i x y w h selected name", top row first; "number d x y w h selected name".
        const play::BoardState& bs = session_.bs;
        std::ostringstream out;
        // Under another screen (the settings, a pushed help page) the board is not on show.
        const Node* root = this;
        while (root->parent()) root = root->parent();
        if (root != engine::director().runningScene()) return std::string();
        for (int r = 8; r >= 0; --r)
            for (int c = 0; c < 9; ++c) {
                int i = r * 9 + c;
                Vec2 p = cellCenter(i);
                const float k = play::BoardView::kCell;
                out << "cell\t" << i << '\t' << p.x - k / 2 << '\t' << p.y - k / 2 << '\t' << k << '\t' << k
                    << '\t' << (bs.curCell == i ? 1 : 0) << '\t' << cellName(i) << '\n';
            }
        if (!hintShown())
            for (int d = 1; d <= 9; ++d) {
                Vec2 p = numberButtonCenter(d);
                out << "number\t" << d << '\t' << p.x - 55 << '\t' << p.y - 50 << '\t' << 110 << '\t' << 100 << '\t'
                    << (bs.btnSel[d - 1] ? 1 : 0) << '\t' << textf(Text::NumberButton, {std::to_string(d)}) << '\n';
            }
        return out.str();
    });
}

void GameLayer::stopDescribing() { engine::engine().platform().setAccessibleLines(this, nullptr); }

void GameLayer::announce(const std::string& text) {
    if (!text.empty()) engine::engine().platform().announce(text);
}

void GameLayer::tellChanges() {
    const play::BoardState& bs = session_.bs;
    int conflicts = 0;
    for (int i = 0; i < 81; ++i) conflicts += bs.overlap[i] ? 1 : 0;
    std::string cell = bs.curCell >= 0 ? cellName(bs.curCell) : std::string();
    if (bs.curCell >= 0 && (bs.curCell != toldCursor_ || cell != toldCell_)) announce(cell);
    if (conflicts > toldConflicts_)
        announce(text(Text::ConflictAnnounce));
    toldCursor_ = bs.curCell;
    toldCell_ = cell;
    toldConflicts_ = conflicts;
}
