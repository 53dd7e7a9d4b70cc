// The thumbnails of the level screen: one page node per twenty questions of
// its pack, side by side 800 points apart. Each question shows its
// givens as small grey squares on a white square, its number above, a
// padlock while it is locked and a check mark once it is solved. The givens
// of a page are made when the page is first shown (setPageVisible).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/PuzzleChoice.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class QListLayer : public engine::Node {
public:
    // Grid geometry in design points (W = 800).
    static constexpr float kGridX = 80, kGridY = 300;
    static constexpr float kCellW = 160, kCellH = 160;
    static constexpr int kPerPage = 20;

    // Thumbnails of the pack's list, locks and checks from its record. The
    // pack is the level screen's, read again at each update: it outlives
    // this node, its child.
    static std::unique_ptr<QListLayer> create(const PuzzleChoice& pack);

    int numPages() const { return static_cast<int>(pages.size()); }
    void setPageVisible(int page, bool on);
    // The lock of question q: shown when its record character is '-'.
    void updateQNumber(int q);
    // The lock and the check of question q from the record.
    void updateStars(int q);
    void removeLock(int q);
    // Shows question q's square pressed (grey) or not.
    void setPressed(int q, bool on);

    struct Question {
        engine::Sprite* square = nullptr;
        engine::Sprite* lock = nullptr;
        engine::Sprite* check = nullptr;
        engine::Label* number = nullptr;
    };
    std::vector<Question> questions;
    std::vector<engine::Node*> pages;

private:
    bool init(const PuzzleChoice& pack);
    void addLock(int q);
    void addCheck(int q);
    void makeGivens(int page);
    engine::Node* pageOf(int q) const;
    engine::Vec2 centreOf(int q) const;

    std::vector<bool> givensMade; // by page
    const PuzzleChoice* pack_ = nullptr;
};
