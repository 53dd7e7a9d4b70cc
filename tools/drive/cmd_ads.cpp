// Commands for the ads and the dialogs that lead to them:
//   answer yes|no|after|ok   taps that button of the message box on screen
//   ads                      prints the ads provider and what it shows:
//                              provider house
//                              banner shown|hidden
//                              showing none|gameover|rewarded
//                              ready home|gameover|rewarded: yes|no, one line each
//   ads load SLOT            scripted provider only: SLOT's ad arrives now
//   expect-ad WHAT           house provider: exit 1 unless WHAT holds, one of
//                            none / gameover / rewarded (the full-screen ad
//                            showing), banner / no-banner
#include <functional>

#include "engine/Eng.h"
#include "online/AdsKit.h"
#include "online/HouseAds.h"
#include "online/ScriptedAds.h"
#include "tools/drive/Commands.h"
#include "ui/CMessageBox.h"

using namespace drive;

namespace {

// The last shown message box in drawing order (the one on top).
CMessageBox* shownMessageBox() {
    CMessageBox* found = nullptr;
    // Each match overwrites the one before, so the box visited last wins; with no box shown the
    // result stays null, which the answer command reports as a failure.
    engine::engine().forEachShownNode([&](engine::Node* n, const engine::Rect&) {
        if (auto* box = dynamic_cast<CMessageBox*>(n)) found = box;
    });
    return found;
}

// Must stay above `registered`: statics of one file are initialised from top to bottom, and the
// lambda below copies this list into the argument of "ads load". Copied before its initialisation
// it would be empty, and an empty list of choices lets every word through.
const std::vector<std::string> kSlots = {"home", "gameover", "rewarded"};

// The bool exists only so that its initialiser runs the registrations during static
// initialisation. The handlers themselves run later, when a script line calls them.
const bool registered = [] {
    registerCommand({"answer", {Arg::word("BUTTON", {"yes", "no", "after", "ok"})},
                     [](Context& ctx, const Args& a) {
                         // Looked up anew on each call, since the box belongs to the scene and may
                         // differ from one command to the next.
                         CMessageBox* box = shownMessageBox();
                         if (!box) {
                             ctx.fail("answer: no message box on screen");
                             return false;
                         }
                         const std::string& b = a.str(0);
                         // The buttons share the card's width: two at 1/3 and 2/3, three at 1/4, 1/2, 3/4.
                         float fx = -1;
                         // fx is the button's place as a fraction of the design width, and -1
                         // means this kind of box lacks the button. So "after" on a yes/no box
                         // gives -1 and fails below instead of tapping somewhere meaningless. The
                         // last branch treats every remaining type as a box with a single ok
                         // button.
                         if (box->type() == CMessageBox::kYesNo) fx = b == "yes" ? 0.33f : b == "no" ? 0.67f : -1;
                         else if (box->type() == CMessageBox::kYesNoAfter)
                             fx = b == "yes" ? 0.25f : b == "no" ? 0.5f : b == "after" ? 0.75f : -1;
                         else fx = b == "ok" ? 0.5f : -1;
                         if (fx < 0) {
                             ctx.fail("answer: the message box has no " + b + " button");
                             return false;
                         }
                         // buttonY is in the box's own coordinates, so it is converted to world
                         // space; only y is taken from the result. The x comes from the design
                         // width instead: at a width of 600, "no" on a yes/no box is tapped at
                         // 0.67 x 600 = 402.
                         float y = box->convertToWorldSpace(engine::Vec2(0, box->buttonY)).y;
                         engine::Vec2 p(fx * engine::engine().designSize().width, y);
                         // Each half of the tap runs a frame, in which the game may react and
                         // close the box. The point is therefore worked out beforehand, and `box`
                         // is not read again after this.
                         ctx.touchDown(p);
                         ctx.touchUp(p);
                         return true;
                     },
                     false, "tap a button of the message box on screen"});
    registerCommand({"ads", {},
                     [](Context& ctx, const Args&) {
                         AdsProvider& ads = adsKit();
                         ctx.out() << "provider " << ads.name() << "\n";
                         // The banner and full-screen lines need calls made through HouseAds, so
                         // with another provider they are left out, while the provider and ready
                         // lines are printed for all.
                         if (auto* house = dynamic_cast<HouseAds*>(&ads)) {
                             ctx.out() << "banner " << (house->bannerShown() ? "shown" : "hidden") << "\n";
                             std::string full = house->fullScreenSlot();
                             ctx.out() << "showing " << (full.empty() ? "none" : full) << "\n";
                         }
                         for (const std::string& s : kSlots)
                             ctx.out() << "ready " << s << ": " << (ads.isReady(s) ? "yes" : "no") << "\n";
                         return true;
                     },
                     false, "print the ads provider and what it shows"});
    registerCommand({"ads load", {Arg::word("SLOT", kSlots)},
                     [](Context& ctx, const Args& a) {
                         // The cast doubles as the check of the provider: it gives null for
                         // anything but ScriptedAds, and the command then fails with exit status
                         // 1.
                         auto* scripted = dynamic_cast<ScriptedAds*>(&adsKit());
                         if (!scripted) {
                             ctx.fail("ads load: only with --ads scripted");
                             return false;
                         }
                         scripted->load(a.str(0));
                         return true;
                     },
                     false, "scripted ads: the slot's ad arrives now"});
    registerCommand({"expect-ad", {Arg::word("WHAT", {"none", "gameover", "rewarded", "banner", "no-banner"})},
                     [](Context& ctx, const Args& a) {
                         auto* house = dynamic_cast<HouseAds*>(&adsKit());
                         if (!house) {
                             ctx.fail("expect-ad: only with --ads house");
                             return false;
                         }
                         const std::string& w = a.str(0);
                         // An empty slot name means no full-screen ad is showing. Turning it into
                         // "none" lets the script's word be compared directly and gives the
                         // failure message something to print.
                         std::string full = house->fullScreenSlot().empty() ? "none" : house->fullScreenSlot();
                         // The two banner words look at the banner alone, and the other three at
                         // the full-screen ad alone. With a rewarded ad over a shown banner, both
                         // "rewarded" and "banner" hold, and "none" passes whatever the banner
                         // does.
                         bool ok = w == "banner"      ? house->bannerShown()
                                   : w == "no-banner" ? !house->bannerShown()
                                                      : full == w;
                         if (!ok)
                             ctx.fail("expect-ad: not " + w + " (showing " + full + ", banner " +
                                      (house->bannerShown() ? "shown" : "hidden") + ")");
                         return ok;
                     },
                     false, "house ads: exit 1 unless the ad named is on screen"});
    return true;
}();

} // namespace
