/*
 * Lays a pack's questions out in pages of four columns by five rows and keeps their lock and check
 * sprites in step with the record string. Building creates the page nodes, squares, numbers and
 * marks, while the small givens wait until a page is shown. The questions table holds plain
 * pointers to sprites that hang from the page nodes, so removing a sprite goes together with
 * clearing its pointer.
 */
#include "screens/QListLayer.h"

#include <algorithm>

#include "app/Builders.h"
#include "puzzles/Packs.h"

using namespace engine;

std::unique_ptr<QListLayer> QListLayer::create(const PuzzleChoice& pack) {
    auto layer = std::make_unique<QListLayer>();
    layer->init(pack);
    return layer;
}

bool QListLayer::init(const PuzzleChoice& pack) {
    pack_ = &pack;
    int n = numQuestions(pack.list);
    // Rounds up so that a part-filled last page counts: 41 questions give 60 / 20 = 3 pages, 40
    // give 2.
    int pageCount = (n + kPerPage - 1) / kPerPage;
    // Questions past the end of the record get no thumbnail, though the pages still count the
    // whole list.
    int shown = std::min<int>(n, static_cast<int>(pack.packRec.size()));
    questions.assign(shown, Question());
    for (int p = 0; p < pageCount; ++p) {
        auto page = Node::create();
        page->setPosition(800 * p + kGridX, kGridY);
        pages.push_back(addChild(std::move(page)));
    }
    givensMade.assign(pageCount, false);
    const float side = kCellW * 0.75f;
    for (int q = 0; q < shown; ++q) {
        Node* page = pageOf(q);
        Vec2 c = centreOf(q);
        Question& e = questions[q];
        e.square = addSprite(page, "rect_white.png", c, side, side, 0);
        if (e.square) e.square->setKeyTarget(true);  // Tab and Enter reach the question too
        updateStars(q);
        e.number = addLabel(page, "#" + std::to_string(q + 1), Vec2(c.x, c.y + kCellH / 2), Color3B::black(), 24, 4);
    }
    return true;
}

Node* QListLayer::pageOf(int q) const { return pages[q / kPerPage]; }

Vec2 QListLayer::centreOf(int q) const {
    // Row 0 is the top one: q = 25 is place 5 on its page, so j = 1, k = 1 and the centre is (240,
    // 560).
    int inPage = q % kPerPage, j = inPage / 4, k = inPage % 4;
    return Vec2((k + 0.5f) * kCellW, (4.5f - j) * kCellH);
}

void QListLayer::setPageVisible(int page, bool on) {
    if (page < 0 || page >= numPages()) return;
    if (on) makeGivens(page);
    pages[page]->setVisible(on);
}

// A page's givens are some five hundred sprites: they are made when the page
// is first shown, so opening the level screen makes one page of them, not all.
void QListLayer::makeGivens(int page) {
    if (givensMade[page]) return;
    // Later showings of the page stop at this flag; without it each would add the sprites again.
    givensMade[page] = true;
    // A ninth of the 120-point square, about 13.3 points; offsets of -4 to 4 cells then centre the
    // grid on it.
    const float s = kCellW * 0.75f / 9;
    int end = std::min<int>(static_cast<int>(questions.size()), (page + 1) * kPerPage);
    for (int q = page * kPerPage; q < end; ++q) {
        const char* puzzle = question(pack_->list, q);
        if (!puzzle) continue;
        Vec2 c = centreOf(q);
        for (int i = 0; i < 81 && puzzle[i]; ++i) {
            if (puzzle[i] < '1' || puzzle[i] > '9') continue;
            int row = i / 9, col = i % 9;
            addSprite(pages[page], "round_rect_gray.png", Vec2(c.x + s * (col - 4), c.y + s * (row - 4)), s, s, 1);
        }
    }
}

void QListLayer::addLock(int q) {
    // A second sprite would overwrite the pointer to the first, which removeLock could then no
    // longer reach.
    if (questions[q].lock) return;
    questions[q].lock = addSprite(pageOf(q), "lock_black.png", centreOf(q), kCellW * 0.5f, 0, 2);
}

void QListLayer::addCheck(int q) {
    if (questions[q].check) return;
    questions[q].check = addSprite(pageOf(q), "check_black_white.png", centreOf(q), kCellW * 0.75f, 0, 3);
}

void QListLayer::removeLock(int q) {
    if (q < 0 || q >= static_cast<int>(questions.size()) || !questions[q].lock) return;
    questions[q].lock->removeFromParent();
    questions[q].lock = nullptr;
}

void QListLayer::updateQNumber(int q) {
    if (q < 0 || q >= static_cast<int>(questions.size())) return;
    const std::string& rec = pack_->packRec;
    bool locked = q < static_cast<int>(rec.size()) && rec[q] == '-';
    if (locked) addLock(q);
    else removeLock(q);
}

// The old check goes first and comes back only for a record character '0' to '3'. A '-' or a place
// past the record's end adds a lock, but no lock is taken away here: that is left to updateQNumber
// and removeLock.
void QListLayer::updateStars(int q) {
    if (q < 0 || q >= static_cast<int>(questions.size())) return;
    Question& e = questions[q];
    if (e.check) {
        e.check->removeFromParent();
        e.check = nullptr;
    }
    const std::string& rec = pack_->packRec;
    char r = q < static_cast<int>(rec.size()) ? rec[q] : '-';
    if (r == '-') addLock(q);
    if (r >= '0' && r <= '3') addCheck(q);
}

void QListLayer::setPressed(int q, bool on) {
    if (q < 0 || q >= static_cast<int>(questions.size()) || !questions[q].square) return;
    Sprite* sq = questions[q].square;
    Size before = sq->contentSize();
    // The drawn size is noted before the swap and the scale worked out anew, so the two pictures
    // may differ in size: 120 points drawn from a 60-wide image needs a scale of 2.
    float sx = sq->scaleX() * before.width, sy = sq->scaleY() * before.height;
    sq->setImage(on ? "rect_gray.png" : "rect_white.png");
    Size after = sq->contentSize();
    if (after.width > 0 && after.height > 0) sq->setScale(sx / after.width, sy / after.height);
}
