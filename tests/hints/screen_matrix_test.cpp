// What each command, a board touch, the Back key and the Menu key do in the
// four states where the screen holds back: a message box open, the menu
// shown, the puzzle solved, the game paused; and what the keys do in every
// mode of the screen. With the hint flow (one of the modes is the hint's),
// so it runs among the hints' tests.
#include <gtest/gtest.h>

#include <functional>

#include "app/Keys.h"
#include "play/GameTexts.h"
#include "online/Rewarded.h"
#include "puzzles/PuzzleJob.h"
#include "ui/CMessageBox.h"
#include "screen_harness.h"

using namespace playtest;

namespace {

enum class State { MessageBox, Menu, Solved, Paused };
enum class Outcome {
    Nothing,     // no observable change at all
    Resumes,     // the game is no longer paused, nothing else
    ClosesMenu,  // the menu closes, nothing else
    ClosesBox,   // the message box closes (answered No), nothing else
    Acts,        // the command does its work (checked by `acts`)
};

struct Obs {
    play::Board cell;
    int histPos, curNumber, curCell, nCoin;
    bool memo, paused, menu, box, solved;
    size_t scenes;
    std::string boxText;
    int helpAsked, settingsAsked;  // the screens above asked for (openRequests())
    bool operator==(const Obs& o) const {
        return cell == o.cell && histPos == o.histPos && curNumber == o.curNumber && curCell == o.curCell &&
               nCoin == o.nCoin && memo == o.memo && paused == o.paused && menu == o.menu && box == o.box &&
               solved == o.solved && scenes == o.scenes && boxText == o.boxText && helpAsked == o.helpAsked &&
               settingsAsked == o.settingsAsked;
    }
};

Obs observe(Harness& h) {
    GameLayer* gl = h.game();
    return Obs{gl->session().bs.cell,   gl->session().bs.histPos, gl->session().bs.curNumber, gl->session().bs.curCell, g.nCoin,
               gl->session().bs.memoMode, gl->modes().has(play::PuzzleMode::Paused),   gl->modes().has(play::PuzzleMode::Menu),    gl->modes().has(play::PuzzleMode::Dialog), gl->modes().has(play::PuzzleMode::Solved),
               h.sceneCount(), h.boxText(), openRequests().help, openRequests().settings};
}

void enter(Harness& h, State s) {
    GameLayer* gl = h.game();
    switch (s) {
        case State::MessageBox:
            h.pressCommand("#coins");  // the rewarded-video offer
            ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Dialog));
            break;
        case State::Menu:
            h.pressCommand("menu");
            h.frames(15);
            ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Menu));
            break;
        case State::Solved:
            h.solveNumberFirst(kSolution);
            h.frames(70);  // past the interstitial second
            ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
            break;
        case State::Paused:
            h.pressCommand("pause");
            ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Paused));
            break;
    }
}

struct Action {
    const char* name;
    std::function<void(Harness&)> run;
};

const std::vector<Action>& actions() {
    static const std::vector<Action> list = {
        {"#coins", [](Harness& h) { h.pressCommand("#coins"); }},
        {"memo", [](Harness& h) { h.pressCommand("memo"); }},
        {"restart", [](Harness& h) { h.pressCommand("restart"); }},
        {"pause", [](Harness& h) { h.pressCommand("pause"); }},
        {"check", [](Harness& h) { h.pressCommand("check"); }},
        {"undo", [](Harness& h) { h.pressCommand("undo"); }},
        {"redo", [](Harness& h) { h.pressCommand("redo"); }},
        {"hint", [](Harness& h) { h.pressCommand("hint"); }},
        {"help", [](Harness& h) { h.pressCommand("help"); }},
        {"autoCnd", [](Harness& h) { h.pressCommand("autoCnd"); }},
        {"erase", [](Harness& h) { h.pressCommand("erase"); }},
        {"back", [](Harness& h) { h.pressCommand("back"); }},
        {"menu", [](Harness& h) { h.pressCommand("menu"); }},
        {"board", [](Harness& h) { h.tapCell(7); }},
        {"number", [](Harness& h) { h.pressNumber(6); }},
        {"BackKey", [](Harness& h) { h.key(engine::Key::Back); }},
        {"MenuKey", [](Harness& h) { h.key(engine::Key::Menu); }},
    };
    return list;
}

// Expected outcome of an action in a state. "Acts" rows name what they do.
Outcome expected(State s, const std::string& a) {
    switch (s) {
        case State::MessageBox:
            return a == "BackKey" ? Outcome::ClosesBox : Outcome::Nothing;
        case State::Menu:
            if (a == "BackKey") return Outcome::Nothing;
            return Outcome::ClosesMenu;  // every touch and the Menu key only close it
        case State::Solved:
            if (a == "restart" || a == "help" || a == "back" || a == "menu" || a == "BackKey" || a == "MenuKey" ||
                a == "memo")
                return Outcome::Acts;
            return Outcome::Nothing;
        case State::Paused:
            // The pause cover lies over every button: any touch, on a button
            // or not, only resumes, and so does the Back key. The Menu key
            // still opens the menu.
            if (a == "MenuKey") return Outcome::Acts;
            return Outcome::Resumes;
    }
    return Outcome::Nothing;
}

// What "Acts" means for each action, checked against the state before it.
void checkActs(Harness& h, const std::string& a, const Obs& before, State s) {
    GameLayer* gl = GameLayer::live();
    if (a == "restart") {
        EXPECT_TRUE(h.boxOpen());
        EXPECT_EQ(h.boxText(), "are you sure to restart ?");
    } else if (a == "help") {
        EXPECT_EQ(g.helpIndex, 6);
        EXPECT_EQ(openRequests().help, before.helpAsked + 1);
    } else if (a == "back" || a == "BackKey") {
        EXPECT_EQ(GameLayer::live(), nullptr);
    } else if (a == "menu" || a == "MenuKey") {
        ASSERT_NE(gl, nullptr);
        EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Menu));
    } else if (a == "memo") {
        EXPECT_NE(gl->session().bs.memoMode, before.memo);
    } else if (a == "check") {
        EXPECT_EQ(g.nCoin, before.nCoin - 2);
        EXPECT_TRUE(h.boxOpen());
    } else if (a == "autoCnd") {
        EXPECT_EQ(g.nCoin, before.nCoin - 1);
        EXPECT_TRUE(play::isCandWord(gl->session().bs.cell[7]));
    } else if (a == "#coins") {
        EXPECT_TRUE(h.boxOpen());
        EXPECT_EQ(h.boxText(), rewardedOfferText(false));
    } else {
        ADD_FAILURE() << "no Acts check for " << a;
    }
    (void)s;
}

const char* stateName(State s) {
    switch (s) {
        case State::MessageBox: return "message box";
        case State::Menu: return "menu";
        case State::Solved: return "solved";
        case State::Paused: return "paused";
    }
    return "?";
}

}  // namespace

TEST(PuzzleScreenMatrix, EveryInputInEveryHoldingState) {
    for (State s : {State::MessageBox, State::Menu, State::Solved, State::Paused}) {
        for (const Action& a : actions()) {
            SCOPED_TRACE(std::string(stateName(s)) + " x " + a.name);
            Harness h;
            h.setPack({kPuzzle.c_str()}, "=", 0);
            GameLayer* gl = h.open();
            ASSERT_NE(gl, nullptr);
            // A move, so undo has something to act on.
            if (s != State::Solved) {
                h.pressNumber(4);
                h.tapCell(2);
                h.pressNumber(4);
            }
            enter(h, s);
            Obs before = observe(h);
            a.run(h);
            Outcome want = expected(s, a.name);
            Obs after = GameLayer::live() ? observe(h) : before;
            switch (want) {
                case Outcome::Nothing: EXPECT_TRUE(after == before); break;
                case Outcome::Resumes:
                    EXPECT_FALSE(after.paused);
                    after.paused = true;
                    EXPECT_TRUE(after == before);
                    break;
                case Outcome::ClosesMenu:
                    EXPECT_FALSE(after.menu);
                    after.menu = true;
                    EXPECT_TRUE(after == before);
                    break;
                case Outcome::ClosesBox:
                    EXPECT_FALSE(after.box);
                    after.box = true;
                    after.boxText = before.boxText;
                    EXPECT_TRUE(after == before);
                    break;
                case Outcome::Acts: checkActs(h, a.name, before, s); break;
            }
        }
    }
}

namespace {

using play::PuzzleMode;

// What a key did, in terms of the screen's modes: the board, the selection,
// the coins, the scenes and the box as they stand, which modes are up and
// the screens above asked for.
struct KeyObs {
    play::Board cell;
    int histPos, curNumber, curCell, nCoin;
    bool memo;
    unsigned modes;  // a bit a PuzzleMode
    size_t scenes;
    int asked;  // help and settings screens asked for (openRequests())
    bool operator==(const KeyObs& o) const {
        return cell == o.cell && histPos == o.histPos && curNumber == o.curNumber && curCell == o.curCell &&
               nCoin == o.nCoin && memo == o.memo && modes == o.modes && scenes == o.scenes && asked == o.asked;
    }
};

unsigned bit(PuzzleMode m) { return 1u << static_cast<int>(m); }

KeyObs observeKeys(Harness& h) {
    GameLayer* gl = h.game();
    const play::BoardState& bs = gl->session().bs;
    unsigned modes = 0;
    for (int m = 0; m <= static_cast<int>(PuzzleMode::Dialog); ++m)
        if (gl->modes().has(static_cast<PuzzleMode>(m))) modes |= bit(static_cast<PuzzleMode>(m));
    return KeyObs{bs.cell,     bs.histPos, bs.curNumber,   bs.curCell,
                  g.nCoin,     bs.memoMode, modes,         h.sceneCount(),
                  openRequests().help + openRequests().settings};
}

enum class KeyOutcome {
    Nothing,  // no observable change
    Acts,     // the key does its work: something changes, the screen stays
    Leaves,   // the screen is gone
    Closes,   // the top mode goes (a box answered No, the menu, the hint, the pause), nothing else
    Menu,     // the menu comes up over what was there, nothing else
    Pauses,   // the pause cover comes up, nothing else
};

// Puts the screen in `m` over a pack game with one move made and its cell
// selected (Solved: the game solved, past the interstitial's second; Making:
// a random game whose making is held).
void enterMode(Harness& h, PuzzleMode m) {
    if (m == PuzzleMode::Making) {
        h.waitForPuzzles = false;
        h.setRandom(5, false);
    } else {
        h.setPack({kPuzzle.c_str()}, "=", 0);
    }
    GameLayer* gl = h.open();
    ASSERT_NE(gl, nullptr);
    if (m == PuzzleMode::Solved) {
        h.solveNumberFirst(kSolution);
        h.frames(70);
    } else if (m != PuzzleMode::Making) {
        h.pressNumber(4);
        h.tapCell(2);
        h.pressNumber(4);
        h.tapCell(2);
    }
    switch (m) {
        case PuzzleMode::Dialog: h.pressCommand("#coins"); break;
        case PuzzleMode::Menu:
            h.key(engine::Key::Menu);
            h.frames(15);
            break;
        case PuzzleMode::Hint:
            // The first ask fills the candidates (and says so); the second shows the hint.
            for (int k = 0; k < 2 && !gl->modes().has(PuzzleMode::Hint); ++k) {
                h.press("h");
                if (h.boxOpen()) h.answerBox(CMessageBox::kResultOK);
            }
            break;
        case PuzzleMode::Paused: h.press("p"); break;
        default: break;
    }
    ASSERT_EQ(gl->modes().top(), m);
}

}  // namespace

TEST(PuzzleScreenMatrix, EveryKeyInEveryMode) {
    using O = KeyOutcome;
    const PuzzleMode modes[] = {PuzzleMode::Playing, PuzzleMode::Dialog, PuzzleMode::Menu,  PuzzleMode::Hint,
                                PuzzleMode::Paused,  PuzzleMode::Solved, PuzzleMode::Making};
    const char* const names[] = {"playing", "dialog", "menu", "hint", "paused", "solved", "making"};
    struct Row {
        const char* key;  // a key press by name; "Back" and "Menu" are the key releases
        O want[7];        // in the order of `modes`
    } rows[] = {
        //             playing     dialog      menu        hint        paused      solved      making
        {"Back",      {O::Leaves,  O::Closes,  O::Nothing, O::Closes,  O::Closes,  O::Leaves,  O::Leaves}},
        {"Menu",      {O::Menu,    O::Nothing, O::Closes,  O::Nothing, O::Menu,    O::Menu,    O::Menu}},
        {"5",         {O::Acts,    O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing}},
        {"left",      {O::Acts,    O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing}},
        {"backspace", {O::Acts,    O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing}},
        {"m",         {O::Acts,    O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Acts,    O::Nothing}},
        {"c",         {O::Acts,    O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing}},
        {"p",         {O::Pauses,  O::Nothing, O::Nothing, O::Nothing, O::Closes,  O::Nothing, O::Nothing}},
        {"space",     {O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Closes,  O::Nothing, O::Nothing}},
        {"ctrl+z",    {O::Acts,    O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing, O::Nothing}},
    };
    struct Held {  // a puzzle being made stays in the making until the test has looked
        Held() { PuzzleJob::holdForTests(true); }
        ~Held() { PuzzleJob::holdForTests(false); }
    } held;
    for (const Row& r : rows) {
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(std::string(names[i]) + " x " + r.key);
            Harness h;
            enterMode(h, modes[i]);
            if (HasFatalFailure()) return;
            const KeyObs before = observeKeys(h);
            const std::string key = r.key;
            if (key == "Back")
                h.key(engine::Key::Back);
            else if (key == "Menu")
                h.key(engine::Key::Menu);
            else
                h.press(key);
            if (r.want[i] == O::Leaves) {
                EXPECT_EQ(GameLayer::live(), nullptr);
                continue;
            }
            ASSERT_NE(h.game(), nullptr);
            KeyObs after = observeKeys(h);
            const unsigned top = bit(modes[i]);
            switch (r.want[i]) {
                case O::Nothing: EXPECT_TRUE(after == before); break;
                case O::Acts: EXPECT_FALSE(after == before); break;
                case O::Closes:
                    EXPECT_EQ(after.modes, before.modes & ~top);
                    after.modes = before.modes;
                    EXPECT_TRUE(after == before);
                    break;
                case O::Menu:
                case O::Pauses:
                    EXPECT_EQ(after.modes, before.modes | bit(r.want[i] == O::Menu ? PuzzleMode::Menu : PuzzleMode::Paused));
                    after.modes = before.modes;
                    EXPECT_TRUE(after == before);
                    break;
                case O::Leaves: break;
            }
        }
    }
}
