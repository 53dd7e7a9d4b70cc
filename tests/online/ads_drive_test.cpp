// The house ads in the real game, run by the driver as a player would meet
// them: the coin button's offer, the clip and its 5 coins, the interstitial
// after a solve. Screenshots land in the build's tests/online/drive folder.
#include <gtest/gtest.h>

#include <string>

#include "drive_path.h"

namespace {

// Runs a script under the house provider and returns the driver's result, which the tests compare
// with 0. The seed and the date are fixed, so a run doesn't depend on the day it is made. The name
// is also the one driveLog() is asked for when a test fails, so each test uses its own.
int runHouse(const std::string& name, const std::string& script, const std::string& more = "") {
    // `more` is joined to the end of the option string, after the space that closes the fixed
    // options; left empty, it adds nothing.
    return drivetest::runDrive(name, script, "--ads house --seed 3 --date 2025-01-15 " + more);
}

} // namespace

// Follows one clip from the offer to the payment and checks the coins on both sides of its end.
// The closing wait of 10 seconds shows that the clip pays once: 12 + 5 = 17, and still 17 later.
TEST(HouseAdsDrive, PuzzleScreenCoinButtonLeadsToAClipAndFiveCoins) {
    // Each "\n" ends a script command, while "\\n" reaches the script as a backslash and an n, so
    // a message of two lines stays within one expect-text command. The clip's time is the sum of
    // the waits: at 2.5 seconds the store still holds 12, and at 2.5 + 2.6 = 5.1 seconds it holds
    // 17.
    EXPECT_EQ(runHouse("clip_puzzle", "open pack 0 0\n"
                                      "wait 1\n"
                                      "expect-ad banner\n"
                                      "shot puzzle_banner\n"
                                      "expect-store nCoin int 12\n"
                                      "tap 53.33 417.5\n"
                                      "expect-text Would you like to watch video ads\\nand get 5 coins ?\n"
                                      "answer yes\n"
                                      "expect-ad rewarded\n"
                                      "expect-text Watch to the end for 5 coins\n"
                                      "wait 2.5\n"
                                      "shot puzzle_clip\n"
                                      "expect-store nCoin int 12\n"
                                      "wait 2.6\n"
                                      "expect-text You got 5 coins!\n"
                                      "expect-store nCoin int 17\n"
                                      "tap 400 700\n"
                                      "expect-ad none\n"
                                      "expect-text 17\n"
                                      "wait 10\n"
                                      "expect-store nCoin int 17\n"),
              0)
        << drivetest::driveLog("clip_puzzle");
}

// From the top screen by taps alone: its coin button, then the level screen's
// (Pack Questions, the first pack); each clip pays 5 coins to the screen
// showing, and the top screen shows the level screen's coins on return.
TEST(HouseAdsDrive, TopAndLevelScreenCoinButtonsLeadToClipsAndFiveCoins) {
    // The coins run 12, 17, 22 over the two clips. The first clip is closed by a tap after it has
    // paid; the second gets no tap and must be gone 2 seconds after its payment is seen. Its store
    // is read at 2 seconds (still 17) and at 2 + 3.1 = 5.1 seconds (22), so a payment at the start
    // would fail. The two back keys then return from the level screen to the top screen, where 22
    // must show.
    EXPECT_EQ(runHouse("clip_top_level", "wait 1\n"
                                         "expect-ad banner\n"
                                         "shot top_banner\n"
                                         "tap 541.7 200\n"
                                         "answer yes\n"
                                         "expect-ad rewarded\n"
                                         "wait 5.1\n"
                                         "expect-store nCoin int 17\n"
                                         "tap 400 700\n"
                                         "expect-ad none\n"
                                         "expect-text 17\n"
                                         "tap 400 675\n"
                                         "wait 1\n"
                                         "tap 400 1150\n"
                                         "wait 1\n"
                                         "shot level_banner\n"
                                         "tap 58 1216\n"
                                         "answer yes\n"
                                         "expect-ad rewarded\n"
                                         "wait 2\n"
                                         "expect-store nCoin int 17\n"
                                         "wait 3.1\n"
                                         "expect-store nCoin int 22\n"
                                         "wait 2\n"
                                         "expect-ad none\n"
                                         "expect-text 22\n"
                                         "key back\n"
                                         "wait 1\n"
                                         "key back\n"
                                         "wait 1\n"
                                         "expect-text 22\n"),
              0)
        << drivetest::driveLog("clip_top_level");
}

// A shortage offer is no dead end: the clip's coins pay for the check.
TEST(HouseAdsDrive, CheckWithoutCoinsOffersAClipWhoseCoinsPayForTheCheck) {
    // The same button is tapped twice. With 1 coin the first tap brings the offer instead of the
    // check; the clip makes it 1 + 5 = 6, and the second tap takes the check's 2 coins and leaves
    // 4. The coins have to be set before the pack is opened, and the lastDay value is the same day
    // as the run's --date, in the store's form with slashes.
    EXPECT_EQ(runHouse("clip_check", "set nCoin int 1\n"
                                     "set lastDay string 2025/01/15\n"
                                     "open pack 0 0\n"
                                     "wait 1\n"
                                     "tap 53.33 302.5\n"
                                     "expect-text Since the number of coins is insufficient,\\nthe check function can not be "
                                     "used.\\nWould you like to watch video ads\\nand get 5 coins ?\n"
                                     "answer yes\n"
                                     "wait 5.1\n"
                                     "tap 400 700\n"
                                     "expect-store nCoin int 6\n"
                                     "tap 53.33 302.5\n"
                                     "expect-store nCoin int 4\n"),
              0)
        << drivetest::driveLog("clip_check");
}

// Two ways of not earning the coins, one after the other in the same run: closing the clip before
// its end, and answering no to the offer. The store must hold 12 after both.
TEST(HouseAdsDrive, ClipClosedEarlyPaysNothing) {
    // The tap in the corner comes 3 seconds into a clip that pays at about 5. The wait of 6
    // seconds after it goes well past that moment (3 + 6 = 9), so a payment still pending from the
    // closed clip would be caught. The second wait does the same for the refused offer.
    EXPECT_EQ(runHouse("clip_closed", "open pack 0 0\n"
                                      "wait 1\n"
                                      "tap 53.33 417.5\n"
                                      "answer yes\n"
                                      "wait 3\n"
                                      "tap 740 1340\n"
                                      "expect-ad none\n"
                                      "wait 6\n"
                                      "expect-store nCoin int 12\n"
                                      "tap 53.33 417.5\n"
                                      "answer no\n"
                                      "expect-ad none\n"
                                      "wait 6\n"
                                      "expect-store nCoin int 12\n"),
              0)
        << drivetest::driveLog("clip_closed");
}

// Brackets the delay from both sides: no ad at 0.9 seconds after the solve, an ad at 0.9 + 0.2 =
// 1.1 seconds. A tap in the middle of the screen closes it and uncovers the solved message, and
// the next tap goes on to puzzle 2.
TEST(HouseAdsDrive, InterstitialOneSecondAfterASolveClosesByATap) {
    EXPECT_EQ(runHouse("interstitial", "open pack 0 0\n"
                                       "wait 1\n"
                                       "play solve\n"
                                       "wait 0.9\n"
                                       "expect-ad none\n"
                                       "wait 0.2\n"
                                       "expect-ad gameover\n"
                                       "shot puzzle_interstitial\n"
                                       "tap 400 700\n"
                                       "expect-ad none\n"
                                       "expect-text Solved.\n"
                                       "tap 530 620\n"
                                       "expect-text BeginnerPack-1 #2\n"),
              0)
        << drivetest::driveLog("interstitial");
}

// Next within the second after a solve is used up by the interstitial: the
// solved puzzle stays, and the next press goes on once the ad has gone.
TEST(HouseAdsDrive, NextRightAfterASolveShowsTheInterstitialFirst) {
    // Next is pressed at 0.3 seconds, before the ad is due, and brings the ad up at once while the
    // title stays at #1. Nobody taps the ad, so after 5 seconds it must have gone by itself. The
    // last wait of 2 seconds on puzzle 2 is longer than the one second delay, so a second
    // interstitial left over from the same solve would be seen.
    EXPECT_EQ(runHouse("interstitial_next", "open pack 0 0\n"
                                            "wait 1\n"
                                            "play solve\n"
                                            "wait 0.3\n"
                                            "tap 530 620\n"
                                            "expect-ad gameover\n"
                                            "expect-text BeginnerPack-1 #1\n"
                                            "wait 5\n"
                                            "expect-ad none\n"
                                            "expect-text BeginnerPack-1 #1\n"
                                            // A tap at once would still be the ad's, which
                                            // has just closed by itself.
                                            "tap 530 620\n"
                                            "expect-text BeginnerPack-1 #1\n"
                                            "wait 0.5\n"
                                            "tap 530 620\n"
                                            "expect-text BeginnerPack-1 #2\n"
                                            "wait 2\n"
                                            "expect-ad none\n"),
              0)
        << drivetest::driveLog("interstitial_next");
}

// With no provider the coin button's offer can still be answered yes, but nothing plays and
// nothing is paid: 6 seconds later, longer than a house clip needs, the store still holds 12.
TEST(HouseAdsDrive, NoAdsWithTheNoneProvider) {
    // Calls the driver directly, since runHouse() would put the house provider in the options.
    EXPECT_EQ(drivetest::runDrive("no_ads", "open pack 0 0\n"
                                            "wait 2\n"
                                            "ads\n"
                                            "tap 53.33 417.5\n"
                                            "answer yes\n"
                                            "wait 6\n"
                                            "expect-store nCoin int 12\n",
                                  "--ads none"),
              0)
        << drivetest::driveLog("no_ads");
    // The log is the one left by the run above, so this check has to follow it. The four lines
    // must stand together and in this order, as one find() looks for them as a single string: the
    // provider's name, then a no for each of the three kinds of ad.
    EXPECT_NE(drivetest::driveLog("no_ads").find("provider none\nready home: no\nready gameover: no\nready rewarded: no\n"),
              std::string::npos)
        << drivetest::driveLog("no_ads");
}

// The scripted provider: the script says when an ad arrives.
TEST(HouseAdsDrive, ScriptedProviderLoadsWhenTheScriptSays) {
    // The same two steps, tap and yes, are made before and after the load command. Before it there
    // is no rewarded ad to show and the store stays at 12; after it they pay at once, 12 + 5 = 17,
    // with no wait in the script because this provider has no clip to sit through.
    EXPECT_EQ(drivetest::runDrive("scripted_ads", "wait 2\n"
                                                  "tap 541.7 200\n"
                                                  "answer yes\n"
                                                  "expect-store nCoin int 12\n"
                                                  "ads load rewarded\n"
                                                  "tap 541.7 200\n"
                                                  "answer yes\n"
                                                  "expect-store nCoin int 17\n"
                                                  "expect-text 17\n",
                                  "--ads scripted"),
              0)
        << drivetest::driveLog("scripted_ads");
    // The load command belongs to the scripted provider. Under the house provider it must make the
    // run fail with 1 and not pass unnoticed, or a script with the wrong provider would seem to
    // work.
    EXPECT_EQ(drivetest::runDrive("scripted_only", "ads load home\n", "--ads house"), 1);
}
