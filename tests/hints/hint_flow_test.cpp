// The hint command on the real puzzle screen: for each technique a position
// where it is the next hint, every page in both languages, the marks, the
// removals, the last page applied and taken back; then coins, refusals and
// what the open panel blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "app/Keys.h"
#include "board/BBoard99.h"
#include "board/HintOrder.h"
#include "board/PuzzleText.h"
#include "engine/DrawNode.h"
#include "engine/Engine.h"
#include "hint_positions.h"
#include "hints/HintTexts.h"
#include "online/HouseAds.h"
#include "play/GameTexts.h"
#include "screen_harness.h"

using namespace playtest;
using hinttest::HintPosition;
using hinttest::kPositions;

namespace {

const engine::Vec2 kHintBtn(53.33f, 187.5f);
const engine::Vec2 kPrev(216.67f, 295), kNext(563.33f, 295), kClose(736.67f, 295);

uint16_t maskAt(const std::string& cands, int i) {
    return (uint16_t)std::stoi(cands.substr(4 * i, 3), nullptr, 16);
}

// The position as a player's moves leave it: numbers and marks, one history step.
void loadPosition(GameLayer* gl, const HintPosition& p) {
    gl->showPosition(hinttest::wordsOf(p));
}

// Opens the position's puzzle as a pack question with the position on it.
GameLayer* openAt(Harness& h, const HintPosition& p) {
    h.setPack({p.clues}, "=", 0);
    GameLayer* gl = h.open();
    loadPosition(gl, p);
    return gl;
}

// The engine on the position: numbers, and the marks or the digits' candidates.
void engineAt(BBoard99& b, const HintPosition& p) {
    unsigned char q[81];
    readPuzzle(p.digits, q);
    b.setQuest(q);
    const std::string cands = p.cands;
    if (cands.empty())
        b.calcCandidates();
    else
        for (int i = 0; i < 81; ++i) b.m_cand[i] = maskAt(cands, i);
}

using Removal = std::pair<int, int>;

// What the engine's own application of the found technique removes.
std::set<Removal> engineRemovals(const HintPosition& p) {
    BBoard99 b;
    engineAt(b, p);
    BBoard99 before = b;
    const Hint found = searchHintCandidateTechnique(b);
    EXPECT_EQ(found.tech, p.tech);
    b.applyTech(found);
    std::set<Removal> r;
    for (int i = 0; i < 81; ++i)
        for (int d = 1; d <= 9; ++d)
            if ((before.m_cand[i] & numberToBits(d)) && !(b.m_cand[i] & numberToBits(d))) r.insert({i, d});
    return r;
}

int spritesNamed(engine::Node* n, const std::string& image) {
    if (!n) return 0;
    int count = 0;
    for (const auto& c : n->children()) {
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->imageName() == image && s->isVisible()) ++count;
        count += spritesNamed(c.get(), image);
    }
    return count;
}

// Optional screenshots of every page: VELVANE_HINT_SHOTS=1 writes them beside
// the test's other shots.
bool wantShots() { return std::getenv("VELVANE_HINT_SHOTS") != nullptr; }

std::string shotName(const HintPosition& p, bool jpn, int page) {
    std::string n = p.name;
    for (char& c : n)
        if (c == ' ' || c == '(' || c == ')' || c == '\'') c = '_';
    return "hint_" + n + (jpn ? "_ja_" : "_en_") + std::to_string(page);
}

}  // namespace

TEST(HintFlow, EveryTechniqueOnItsBoardInBothLanguages) {
    for (const HintPosition& p : kPositions) {
        for (bool jpn : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (jpn ? " ja" : " en"));
            Harness h;
            setLangJpn(jpn);
            GameLayer* gl = openAt(h, p);
            const play::Board before = gl->session().bs.cell;
            const int histBefore = gl->session().bs.histPos;
            const int coins = g.nCoin;

            h.tap(kHintBtn);
            play::HintState& hs = gl->hints().hint();
            ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Hint));
            EXPECT_EQ(hs.found.tech, p.tech);
            std::vector<std::string> pages;
            hints::appendPages(p.tech, jpn, pages);
            ASSERT_EQ(hs.pages, pages);
            const int n = (int)pages.size();
            EXPECT_EQ(n, p.tech == TECH_FULL_HOUSE || p.tech == TECH_NAKED_SINGLE ? 3 : 4);
            EXPECT_EQ(gl->hints().panel().text()->string(), pages[0]);
            EXPECT_EQ(gl->hints().panel().pageLabel()->string(), "1/" + std::to_string(n));
            EXPECT_FALSE(gl->hints().panel().prevButton()->isEnabled());
            EXPECT_TRUE(gl->hints().panel().nextButton()->isEnabled());
            EXPECT_FALSE(gl->controls().menuButton()->isEnabled());
            EXPECT_EQ(g.nCoin, coins - 1);
            EXPECT_EQ(keys::nCoin.get(), coins - 1);  // stored before the panel closes
            EXPECT_TRUE(gl->session().hintUsed());
            ASSERT_NE(hs.emphasis, nullptr);
            // The light blue cursor stands in for the band of a Naked Single; X-Wing has two.
            const int bands = (int)hs.emphasis->childCount();
            EXPECT_EQ(bands, p.tech == TECH_NAKED_SINGLE ? 0 : p.tech == TECH_X_WING ? 2 : 1);
            if (p.tech == TECH_NAKED_SINGLE) {
                EXPECT_EQ(gl->boardView().touchCursor()->color(), g_lightBlue);
                EXPECT_TRUE(gl->boardView().touchCursor()->isVisible());
            }
            // Marks are hidden until the page before the last.
            const bool hasMarks = p.tech != TECH_FULL_HOUSE && p.tech != TECH_NAKED_SINGLE;
            EXPECT_EQ(hs.exclusion != nullptr, hasMarks);
            if (hs.exclusion) {
                EXPECT_FALSE(hs.exclusion->isVisible());
            }

            if (p.tech >= TECH_LOCKED_CANDIDATES) {
                std::set<Removal> listed;
                for (size_t k = 0; k < hs.removeCells.size(); ++k)
                    listed.insert({hs.removeCells[k], hs.removeDigits[k]});
                EXPECT_EQ(listed.size(), hs.removeCells.size()) << "a candidate listed twice";
                EXPECT_EQ(listed, engineRemovals(p));
                EXPECT_EQ(spritesNamed(hs.exclusion, "close_red.png"), (int)listed.size());
            }

            // Every page's text stays above the house banner along the bottom.
            auto textClearsBanner = [&] {
                EXPECT_GE(gl->hints().panel().text()->worldBox().minY(), HouseAds::kBannerHeight) << gl->hints().panel().text()->string();
            };
            textClearsBanner();
            if (wantShots()) h.screenshot(shotName(p, jpn, 1));
            for (int k = 1; k < n; ++k) {
                h.tap(kNext);
                textClearsBanner();
                EXPECT_EQ(hs.pageIndex, k);
                EXPECT_EQ(gl->hints().panel().text()->string(), pages[k]);
                EXPECT_EQ(gl->hints().panel().pageLabel()->string(), std::to_string(k + 1) + "/" + std::to_string(n));
                if (hs.exclusion) {
                    EXPECT_EQ(hs.exclusion->isVisible(), k >= n - 2);
                }
                if (k == 1 && p.tech >= TECH_NAKED_PAIRS && p.tech != TECH_X_WING) {
                    const SubsetHint& subset = hs.found.subset;
                    EXPECT_EQ(hs.candHighlight, std::vector<int>(subset.digits, subset.digits + subset.count));
                }
                if (wantShots()) h.screenshot(shotName(p, jpn, k + 1));
            }
            EXPECT_FALSE(gl->hints().panel().nextButton()->isEnabled());
            EXPECT_TRUE(gl->hints().panel().prevButton()->isEnabled());

            // The last page applied: a number, or one history step per removal.
            const play::Board applied = gl->session().bs.cell;
            const std::vector<play::Board> histApplied(gl->session().bs.hist.begin(), gl->session().bs.hist.end());
            if (p.tech <= TECH_NAKED_SINGLE) {
                const int ix = hs.found.single.cell;
                EXPECT_EQ(gl->session().bs.histPos, histBefore + 1);
                EXPECT_EQ(applied[ix], play::digitBit(hs.found.single.digit));
                EXPECT_EQ(play::wordDigit(applied[ix]), h.solutionOfLoaded()[ix] - '0');
            } else {
                EXPECT_EQ(gl->session().bs.histPos, histBefore + (int)hs.removeCells.size());
                for (size_t k = 0; k < hs.removeCells.size(); ++k) {
                    const uint32_t w = applied[hs.removeCells[k]], bit = play::digitBit(hs.removeDigits[k]);
                    EXPECT_FALSE(w & bit);
                    EXPECT_TRUE(w & (bit << play::kElimShift));
                }
            }
            // Back from the last page takes it all back; forward again ends the same.
            h.tap(kPrev);
            EXPECT_EQ(gl->session().bs.cell, before);
            if (p.tech == TECH_NAKED_SINGLE) {
                EXPECT_EQ(gl->session().bs.curCell, hs.found.single.cell);  // page 2's yellow house again
                EXPECT_TRUE(gl->boardView().cellHighlighted(hs.found.single.cell / 9 * 9));
            }
            h.tap(kNext);
            EXPECT_EQ(gl->session().bs.cell, applied);
            EXPECT_EQ(std::vector<play::Board>(gl->session().bs.hist.begin(), gl->session().bs.hist.end()), histApplied);
            EXPECT_EQ(g.nCoin, coins - 1);

            h.tap(kClose);
            EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
            EXPECT_FALSE(gl->hints().panel().panel()->isVisible());
            EXPECT_TRUE(gl->controls().menuButton()->isEnabled());
            EXPECT_EQ(hs.emphasis, nullptr);
            EXPECT_EQ(hs.exclusion, nullptr);
            EXPECT_EQ(gl->session().bs.cell, applied);  // closing on the last page keeps the change
        }
    }
}

// A hint's pages look the same whatever the player's highlight settings: the
// digits it emphasises (a Hidden Single's number) and the house it shows (a
// Naked Single's yellow row) are part of the explanation, not the player's
// selection. Every page of every technique with both settings off is drawn
// pixel for pixel as with both on.
TEST(HintFlow, PagesLookTheSameWhateverTheHighlightSettings) {
    for (const HintPosition& p : kPositions) {
        SCOPED_TRACE(p.name);
        std::vector<std::vector<uint8_t>> shots[2];
        for (int on : {1, 0}) {
            Harness h;
            keys::numHighlight.set(on);
            keys::houseHighlight.set(on);
            keys::FallNumber.set(false);  // struck candidates fall at random: not part of the marks
            GameLayer* gl = openAt(h, p);
            h.tap(kHintBtn);
            ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Hint));
            for (int k = 0; k < gl->hints().hint().pageCount(); ++k) {
                if (k > 0) h.tap(kNext);
                shots[on].push_back(engine::Engine::instance().renderPixels());
            }
        }
        ASSERT_EQ(shots[0].size(), shots[1].size());
        for (size_t k = 0; k < shots[0].size(); ++k)
            EXPECT_TRUE(shots[0][k] == shots[1][k]) << "page " << k + 1 << " differs with the highlight settings off";
    }
}

// With the panel up nothing of the covered command row peeps out below it:
// the strip from y = 108 to the panel's edge is the background colour only.
TEST(HintFlow, NothingOfTheCoveredButtonsShowsBelowThePanel) {
    Harness h;
    GameLayer* gl = openAt(h, kPositions[0]);
    h.tap(kHintBtn);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Hint));
    // The panel's own text may run down into the strip: it is not looked at.
    engine::Label* text = engine::Engine::instance().findLabel(gl->hints().panel().text()->string());
    ASSERT_NE(text, nullptr);
    text->setVisible(false);
    h.frames(1);
    int w = 0, hgt = 0;
    std::vector<uint8_t> px = engine::Engine::instance().renderPixels(&w, &hgt);
    ASSERT_GT(w, 0);
    const float s = (float)w / 800;  // pixels per design point
    int odd = 0;
    for (int y = (int)(108 * s); y < (int)(120 * s); ++y)
        for (int x = (int)(12 * s); x < (int)(788 * s); ++x) {
            const uint8_t* p = &px[((size_t)(hgt - 1 - y) * w + x) * 4];
            if (std::abs(p[0] - 220) > 8 || std::abs(p[1] - 237) > 8 || std::abs(p[2] - 200) > 8) ++odd;
        }
    EXPECT_EQ(odd, 0);
}

TEST(HintFlow, HiddenSingleProofMarksEveryOtherOpenCellOfItsHouse) {
    const HintPosition& p = kPositions[1];
    ASSERT_EQ(p.tech, TECH_HIDDEN_SINGLE);
    Harness h;
    GameLayer* gl = openAt(h, p);
    h.tap(kHintBtn);
    play::HintState& hs = gl->hints().hint();
    const SingleHint& single = hs.found.single;
    const int type = single.house.type;
    const int* dix = type == TYPE_HORZ ? g_horzDIX : type == TYPE_VERT ? g_vertDIX : g_blockDIX;
    int open = 0;
    for (int k = 0; k < 9; ++k) {
        const int c = single.house.base + dix[k];
        open += c != single.cell && !play::holdsDigit(gl->session().bs.cell[c]);
    }
    EXPECT_EQ(spritesNamed(hs.exclusion, "close_red.png"), open);
    // Each cross has at least one circled number ruling the digit out, and every
    // circle sits on that digit.
    EXPECT_GE(spritesNamed(hs.exclusion, "circle_outline_red.png"), open);
    ASSERT_NE(hs.lines, nullptr);
    EXPECT_EQ(hs.lines->segments().size() % 3, 0u);
    EXPECT_TRUE(hs.removeCells.empty());
    // Back to page 3 from page 4 shows the digit highlighted again.
    for (int k = 0; k < 3; ++k) h.tap(kNext);
    h.tap(kPrev);
    EXPECT_EQ(gl->session().bs.highlight.digit, single.digit);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(gl->session().bs.highlight.cells[i], play::holdsDigit(gl->session().bs.cell[i]) && play::wordDigit(gl->session().bs.cell[i]) == single.digit);
}

TEST(HintFlow, CoinsAndRefusals) {
    const HintPosition& locked = kPositions[3];
    ASSERT_EQ(locked.tech, TECH_LOCKED_CANDIDATES);
    {
        SCOPED_TRACE("no coins: only the offer");
        Harness h;
        GameLayer* gl = openAt(h, locked);
        setCoins(0);
        h.tap(kHintBtn);
        EXPECT_TRUE(h.boxOpen());
        EXPECT_EQ(h.boxText().rfind(play::hintNoCoinsText(false), 0), 0u) << h.boxText();
        EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
        EXPECT_EQ(gl->hints().hint().emphasis, nullptr);
        EXPECT_EQ(g.nCoin, 0);
    }
    {
        SCOPED_TRACE("a wrong number");
        Harness h;
        GameLayer* gl = openAt(h, kPositions[0]);
        const std::string sol = h.solutionOfLoaded();
        int wrongAt = -1;
        for (int i = 0; i < 81 && wrongAt < 0; ++i)
            if (!gl->session().bs.isGiven(i) && play::holdsDigit(gl->session().bs.cell[i])) wrongAt = i;
        ASSERT_GE(wrongAt, 0);
        gl->session().bs.cell[wrongAt] = play::digitBit(sol[wrongAt] - '0' == 9 ? 1 : sol[wrongAt] - '0' + 1);
        const int coins = g.nCoin;
        h.tap(kHintBtn);
        EXPECT_EQ(h.boxText(), play::hintWrongNumberText(false));
        EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
        EXPECT_EQ(gl->hints().hint().emphasis, nullptr);
        EXPECT_EQ(g.nCoin, coins);
    }
    {
        SCOPED_TRACE("no single and no candidates: the fill costs the coin, the next press the hint");
        Harness h;
        HintPosition bare = locked;
        bare.cands = "";
        GameLayer* gl = openAt(h, bare);
        const int coins = g.nCoin;
        h.tap(kHintBtn);
        EXPECT_EQ(h.boxText(), play::hintCandidatesFilledText(false));
        EXPECT_EQ(g.nCoin, coins - 1);
        EXPECT_EQ(keys::nCoin.get(), coins - 1);
        EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
        EXPECT_FALSE(gl->session().hintUsed());
        EXPECT_EQ(gl->hints().hint().emphasis, nullptr);
        for (int i = 0; i < 81; ++i) EXPECT_TRUE(play::holdsDigit(gl->session().bs.cell[i]) || play::isCandWord(gl->session().bs.cell[i]));
        EXPECT_TRUE(gl->session().bs.usedCandidates);
        h.answerBox(3);
        h.tap(kHintBtn);
        EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Hint));
        EXPECT_EQ(g.nCoin, coins - 2);
    }
    {
        SCOPED_TRACE("marks everywhere, one without its digit: the fill has nothing to do and is free");
        Harness h;
        GameLayer* gl = openAt(h, locked);
        const std::string sol = h.solutionOfLoaded();
        int at = -1;
        for (int i = 0; i < 81 && at < 0; ++i)
            if (play::isCandWord(gl->session().bs.cell[i]) && __builtin_popcount(gl->session().bs.cell[i] & play::kDigitBits) > 1) at = i;
        ASSERT_GE(at, 0);
        gl->session().bs.cell[at] &= ~play::digitBit(sol[at] - '0');
        const play::Board before = gl->session().bs.cell;
        const int coins = g.nCoin;
        h.tap(kHintBtn);
        EXPECT_EQ(h.boxText(), play::hintCandidatesFilledText(false));
        EXPECT_EQ(g.nCoin, coins);
        EXPECT_EQ(gl->session().bs.cell, before);
        EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
    }
    {
        SCOPED_TRACE("nothing applies: free");
        Harness h;
        HintPosition monster{"none", 0, "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1",
                             "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1", ""};
        GameLayer* gl = openAt(h, monster);
        gl->session().bs.apply(play::Move::of(play::Move::AutoCandidates));
        const int coins = g.nCoin;
        h.tap(kHintBtn);
        EXPECT_EQ(h.boxText(), play::hintNothingAppliesText(false));
        EXPECT_EQ(g.nCoin, coins);
        EXPECT_EQ(gl->hints().hint().found.tech, TECH_NONE);
        EXPECT_EQ(gl->hints().hint().emphasis, nullptr);
        EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
    }
    {
        SCOPED_TRACE("Rank games: nothing, even with coins");
        Harness h;
        h.setRandom(1, true);
        GameLayer* gl = h.open();
        const int coins = g.nCoin;
        const play::Board before = gl->session().bs.cell;
        gl->run(play::PuzzleCommand::Hint);
        EXPECT_FALSE(h.boxOpen());
        EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
        EXPECT_EQ(g.nCoin, coins);
        EXPECT_EQ(gl->session().bs.cell, before);
    }
}

TEST(HintFlow, OpenPanelBlocksTheBoardAndCommandsAndBackClosesIt) {
    const HintPosition& locked = kPositions[3];
    Harness h;
    GameLayer* gl = openAt(h, locked);
    h.tap(kHintBtn);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Hint));
    const play::Board before = gl->session().bs.cell;
    const int histPos = gl->session().bs.histPos;
    int open = -1;
    for (int i = 0; i < 81 && open < 0; ++i)
        if (!play::holdsDigit(before[i])) open = i;
    h.tapCell(open);
    gl->run(play::PuzzleCommand::Undo);
    gl->run(play::PuzzleCommand::Erase);
    gl->run(play::PuzzleCommand::AutoCandidates);
    h.pressCommand("help");  // under the panel
    EXPECT_EQ(h.sceneCount(), 2u);
    EXPECT_EQ(gl->session().bs.cell, before);
    EXPECT_EQ(gl->session().bs.histPos, histPos);
    EXPECT_EQ(gl->session().bs.curCell, -1);

    // Closing before the last page changes nothing on the board.
    h.tap(kNext);
    h.key(engine::Key::Back);
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
    EXPECT_EQ(h.sceneCount(), 2u);  // the screen stays
    EXPECT_EQ(gl->session().bs.cell, before);

    // A hint closed on its last page leaves ordinary history steps: undo takes
    // back one removal per press.
    h.tap(kHintBtn);
    const size_t removals = gl->hints().hint().removeCells.size();
    ASSERT_GE(removals, 1u);
    for (int k = 0; k < 3; ++k) h.tap(kNext);
    h.tap(kClose);
    gl->run(play::PuzzleCommand::Undo);
    EXPECT_EQ(gl->session().bs.histPos, histPos + (int)removals - 1);
}

TEST(HintFlow, AHintThatSolvesThePuzzleIsNotTakenBack) {
    Harness h;
    const HintPosition& p = kPositions[0];
    h.setPack({p.clues, p.clues}, "==", 0);
    GameLayer* gl = h.open();
    const std::string sol = h.solutionOfLoaded();
    int last = -1;
    play::Board words = gl->session().bs.cell;
    for (int i = 0; i < 81; ++i) {
        if (gl->session().bs.isGiven(i)) continue;
        if (last < 0) {
            last = i;
            continue;
        }
        words[i] = play::digitBit(sol[i] - '0');
    }
    gl->session().bs.setPosition(words);
    h.tap(kHintBtn);
    ASSERT_EQ(gl->hints().hint().found.tech, TECH_FULL_HOUSE);
    h.tap(kNext);
    h.tap(kNext);
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_FALSE(gl->hints().panel().prevButton()->isEnabled());
    gl->run(play::PuzzleCommand::HintBack);
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_EQ(gl->session().bs.cell[last], play::digitBit(sol[last] - '0'));
    // The after-solve Next (after the interstitial's turn) loads the next question
    // with the panel closed.
    for (int k = 0; k < 2 && h.choice.qix == 0; ++k) h.tap(engine::Vec2(530, 620));
    EXPECT_EQ(h.choice.qix, 1);
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Hint));
    EXPECT_FALSE(gl->hints().panel().panel()->isVisible());
    EXPECT_EQ(gl->hints().hint().emphasis, nullptr);
}

// Singles come from the player's candidates while they hold every solution digit
// (extra wrong marks included), and from the digits alone when they do not; a
// wrong mark never blocks a single.
TEST(HintFlow, SinglesOnThePlayersCandidatesOrOnTheDigits) {
    struct Case {
        const HintPosition& p;
        bool dropSolutionDigit;
    } cases[] = {{kPositions[10], false}, {kPositions[9], true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropSolutionDigit ? "a cell lacks its digit" : "an extra wrong mark");
        Harness h;
        GameLayer* gl = openAt(h, c.p);
        const std::string sol = h.solutionOfLoaded();
        // Change the marks of the last open cell with two or more of them.
        int at = -1;
        for (int i = 80; i >= 0 && at < 0; --i)
            if (play::isCandWord(gl->session().bs.cell[i]) && __builtin_popcount(gl->session().bs.cell[i] & play::kDigitBits) >= 2) at = i;
        ASSERT_GE(at, 0);
        if (c.dropSolutionDigit) {
            gl->session().bs.cell[at] &= ~play::digitBit(sol[at] - '0');
        } else {
            for (int d = 1; d <= 9; ++d)
                if (!(gl->session().bs.cell[at] & play::digitBit(d))) {
                    gl->session().bs.cell[at] |= play::digitBit(d);
                    break;
                }
        }
        // The engine on the player's marks and on the digits alone.
        unsigned char q[81];
        for (int i = 0; i < 81; ++i) q[i] = play::holdsDigit(gl->session().bs.cell[i]) ? play::wordDigit(gl->session().bs.cell[i]) : 0;
        BBoard99 onMarks, onDigits;
        onMarks.setQuest(q);
        onDigits.setQuest(q);
        for (int i = 0; i < 81; ++i)
            onMarks.m_cand[i] = play::isCandWord(gl->session().bs.cell[i]) ? (uint16_t)(gl->session().bs.cell[i] & play::kDigitBits) : 0;
        onDigits.calcCandidates();
        const Hint marksFind = searchHintSingle(onMarks), digitsFind = searchHintSingle(onDigits);
        const Hint& want = c.dropSolutionDigit ? digitsFind : marksFind;
        ASSERT_TRUE(want);
        if (!c.dropSolutionDigit) {
            // The case tells the two apart.
            EXPECT_TRUE(!digitsFind || digitsFind.single.cell != marksFind.single.cell ||
                        digitsFind.tech != marksFind.tech);
        }

        h.tap(kHintBtn);
        ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Hint));
        const Hint& shown = gl->hints().hint().found;
        EXPECT_EQ(shown.tech, want.tech);
        EXPECT_EQ(shown.single.cell, want.single.cell);
        EXPECT_EQ(shown.single.digit, want.single.digit);
    }
}
