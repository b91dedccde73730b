// The back key over every panel of the game: the topmost panel answers as its own close control
// does (or not at all: the call for help has none, a spinning wheel and a panel the tutorial holds
// open refuse), and only with no panel open does back ask for a second press to quit.
#include "app/Script.h"
#include "app/Session.h"
#include "defence/RescueCall.h"
#include "economy/Experience.h"
#include "economy/FortuneWheel.h"
#include "economy/TimeController.h"
#include "platform/Services.h"
#include "platform/services/LocalPurchasing.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GamePause.h"
#include "state/OpenPanels.h"
#include "state/SceneController.h"
#include "support/GameFixture.h"
#include "tutorial/Tutorial.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
using Names = std::vector<std::string>;

// Asked(), Store() and T() take no session. They read the game's global instances, so they may be
// called only while a session is running. Being static, they can be used from the case lambdas
// without capturing the fixture.
class BackTest : public test::GameFixture {
  protected:
    // The press goes in as a script line through Gesture, which also gets settle, the time to let
    // pass before the test looks at the result.
    static void Back(Session& s, double settle = 0.1) {
        ScriptLine back;
        back.kind = ScriptLine::Kind::Back;
        Gesture(s, back, settle);
    }
    static bool Asked() { return SceneController::Instance->backButtonPressed; }
    // The cast is unchecked: Services::purchasing has to be a LocalPurchasing, the kind that has a
    // sheet to look at, whenever this is called.
    static LocalPurchasing& Store() { return *static_cast<LocalPurchasing*>(Services::purchasing); }
    static Tutorial& T() { return *Tutorial::Instance; }
};

// Each case starts a session of its own, opens its panels, presses back once and compares the list
// of open panels with what the case expects. The optional check then looks at money, tiles or
// lessons, which the list cannot show.
TEST_F(BackTest, BackClosesTheTopmostPanelAsItsCloseDoesAndAsksToQuitOnlyOverThePlay) {
    struct Case {
        const char* what;
        // Gets the panel open as a player gets there (a lesson or a zombie through is started
        // the way the game starts it).
        std::function<void(Session&)> open;
        Names before; // the open panels, the topmost last
        // An empty list here also makes the loop press back once more and expect the question
        // about quitting.
        Names after;  // after one press of back
        // What the panel's own close does, seen after back (none: nothing to see but the list).
        std::function<void(Session&)> closedAsItsCloseDoes;
    };
    // Written by a case's open and read by its check, which both capture them by reference, so
    // they have to outlive the table. Several cases share them, and each of these sets its value
    // before it changes the game.
    double coins = 0;
    int tiles = 0, diamonds = 0;
    const Case cases[] = {
        {"the shop's weapons tab", [](Session& s) { Press(s, "ShopButton"); }, {"Shop"}, {}, {}},
        {"the shop's upgrades tab",
         [](Session& s) {
             Press(s, "ShopButton");
             // The tab is a page of the same panel: the list holds Shop alone, and one back closes
             // the shop instead of returning to the weapons.
             Press(s, "ShopUpgradeTab");
         },
         {"Shop"},
         {},
         {}},
        {"the diamond shop", [](Session& s) { Press(s, "DiamondShopButton"); }, {"DiamondShop"}, {}, {}},
        {"the purchase sheet over the diamond shop",
         [&diamonds](Session& s) {
             diamonds = Diamonds::Instance->diamond;
             Press(s, "DiamondShopButton");
             Press(s, "Diamonds30Button");
             // A failed ASSERT leaves only this lambda; the loop still goes on to compare the open
             // panels.
             ASSERT_TRUE(Store().Sheet().has_value());
         },
         {"DiamondShop", "PurchaseSheet"},
         {"DiamondShop"},
         [&diamonds](Session&) {
             EXPECT_FALSE(Store().Sheet().has_value()) << "backed out as its cancel does";
             // The same count as before the sheet opened: backing out credits nothing.
             EXPECT_EQ(Diamonds::Instance->diamond, diamonds);
         }},
        {"the wheel",
         [](Session& s) { Press(s, "SpinButton", 0.3); },
         {"Spin"},
         {},
         [](Session&) { EXPECT_FALSE(TimeController::Instance->Wheel()); }},
        {"the wheel while it spins",
         [](Session& s) {
             Diamonds::Instance->diamond = 50;
             Press(s, "SpinButton", 0.3);
             // The short settle makes back arrive while the wheel is still turning.
             Press(s, "SpinDiamondsButton", 0.1);
         },
         {"Spin"},
         {"Spin"},
         [](Session&) { EXPECT_TRUE(TimeController::Instance->Wheel()->Spinning()); }},
        {"the wheel's reward",
         [](Session& s) {
             Diamonds::Instance->diamond = 50;
             Press(s, "SpinButton", 0.3);
             Press(s, "SpinDiamondsButton", 0.1);
             // Waits at most 100 steps of 0.1 s, ten seconds of play, and stops at the first step
             // that finds the reward open. If it never opens, the comparison with before fails.
             for (int i = 0; i < 100 && !OpenPanels::IsOpen(s.scene().Find("RewardPanel")); ++i)
                 s.RunSeconds(0.1);
         },
         {"Spin", "SpinReward"},
         {"Spin"},
         [](Session&) {
             EXPECT_EQ(TimeController::Instance->Wheel()->Pending(), WheelReward::None)
                 << "paid as its button pays";
         }},
        {"the time warp", [](Session& s) { Press(s, "TimeWarpButton"); }, {"timeWarp"}, {}, {}},
        {"the double-speed panel",
         [](Session& s) { Press(s, "DoubleSpeedButton"); },
         {"DoubleSpeedTemplate"},
         {},
         {}},
        {"the membership", [](Session& s) { Press(s, "MembershipButton"); }, {"Membership"}, {}, {}},
        {"the level-up panel before its OK may be pressed",
         [&tiles](Session& s) {
             // Taken before the level-up, so that the check can tell that a refused back gave no
             // tile away.
             tiles = s.Snapshot()["tiles_open"];
             Experience::instance->Increase(9);
             // Too early for OK. The next case gives the same panel 1.1 s, and there back closes
             // it.
             s.RunSeconds(0.1);
         },
         {"ExperiencePanel"},
         {"ExperiencePanel"},
         [&tiles](Session& s) { EXPECT_EQ(s.Snapshot()["tiles_open"], tiles); }},
        {"the level-up panel",
         [&tiles](Session& s) {
             tiles = s.Snapshot()["tiles_open"];
             Experience::instance->Increase(9);
             s.RunSeconds(1.1);
         },
         {"ExperiencePanel"},
         {},
         [&tiles](Session& s) {
             // Back has to do what OK does and not merely hide the panel: the gift shows as one
             // more open tile.
             EXPECT_EQ(s.Snapshot()["tiles_open"], tiles + 1) << "the gift given as at OK";
         }},
        {"the offline earnings",
         [&coins](Session& s) {
             coins = Coins::Instance->coin;
             ASSERT_TRUE(TimeController::Instance->CreatePanelOfflineEarning(500));
             s.RunSeconds(0.1);
         },
         {"OfflineEarnings"},
         {},
         [&coins](Session&) {
             EXPECT_DOUBLE_EQ(Coins::Instance->coin, coins + 500) << "paid as its close pays";
         }},
        {"a rewarded video over the offline earnings",
         [&coins](Session& s) {
             coins = Coins::Instance->coin;
             ASSERT_TRUE(TimeController::Instance->CreatePanelOfflineEarning(500));
             s.RunSeconds(0.1);
             Press(s, "OfflineVideoButton");
         },
         {"OfflineEarnings", "RewardedVideo"},
         {"OfflineEarnings", "RewardedVideo"},
         [&coins](Session& s) {
             // The video is still on top at this point, so neither the 500 nor its double has been
             // paid.
             EXPECT_DOUBLE_EQ(Coins::Instance->coin, coins) << "nothing closed under the video";
             s.RunSeconds(5.1); // watched to its end
             Press(s, "VideoCloseButton", 0.3);
             EXPECT_DOUBLE_EQ(Coins::Instance->coin, coins + 1000) << "the video still pays double";
             // Closing the video takes the earnings panel with it. The loop makes no second back
             // press here, because it goes by the case's after, which is not empty.
             EXPECT_EQ(OpenPanels::Names(), Names{});
         }},
        {"a new weapon's announcement",
         [](Session& s) {
             Put("Fourth", 0);
             Put("Fourth", 1);
             // Two Fourths merge into a level this player has not reached yet, and that brings up
             // the announcement.
             Drag(s, test::TileCentre(0), test::TileCentre(1));
         },
         {"UnlockedItem"},
         {},
         {}},
        {"the call for help",
         [](Session& s) {
             RescueCall::Instance->ShowSOSpanel(false);
             s.RunSeconds(3.7); // the helicopter's sweep, then the call panel
         },
         {"SOS"},
         {"SOS"},
         {}},
        {"the pause menu", [](Session& s) { Press(s, "MenuButton"); }, {"PauseMenu"}, {}, {}},
        {"the options over the pause menu",
         [](Session& s) {
             Press(s, "MenuButton");
             Press(s, "PauseOptionsButton");
         },
         {"PauseMenu", "OptionsMenu"},
         {"PauseMenu"},
         {}},
        {"the shop the tutorial's lesson holds open",
         [](Session& s) {
             // The lesson's routine is started directly and gets 1.5 s to run before the button is
             // pressed.
             T().StartRoutine(T().ShopTutorial());
             s.RunSeconds(1.5);
             Press(s, "ShopButton", 0.3);
         },
         {"Shop"},
         {"Shop"},
         [](Session&) { EXPECT_TRUE(T().Teaches(Guide::Lesson::Shop)) << "the lesson goes on"; }},
        {"the double-speed panel of the boost lesson, whose close ends the lesson",
         [](Session& s) {
             T().StartRoutine(T().DoubleSpeed());
             s.RunSeconds(1.5);
             Press(s, "DoubleSpeedButton", 0.3);
         },
         {"DoubleSpeedTemplate"},
         {},
         [](Session&) {
             // Unlike the shop's lesson, this one lets go of its panel: back closes it, ends the
             // lesson and leaves the game unpaused.
             EXPECT_EQ(T().Lesson(), "") << "closed as its close does: the lesson is over";
             EXPECT_FALSE(GamePause::Instance->pause);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the session, so it is destroyed after it. No case sees the saves of
        // another.
        test::TempFolder saves;
        auto s = StartIn(saves);
        c.open(*s);
        // Stops the test when the panels did not open as planned, since a back press would then
        // say nothing about the case.
        ASSERT_EQ(OpenPanels::Names(), c.before);
        Back(*s);
        EXPECT_EQ(OpenPanels::Names(), c.after);
        EXPECT_FALSE(Asked()) << "back over a panel is no step towards quitting";
        if (c.closedAsItsCloseDoes) c.closedAsItsCloseDoes(*s);
        // With the panels the back key closes gone, back asks for the second press.
        if (c.after.empty()) {
            Back(*s);
            EXPECT_TRUE(Asked());
        }
        // Holds after the second press too: for the wheel, one back closes Spin, the next one
        // asks, and the game has still not been told to quit.
        EXPECT_FALSE(s->scene().quitRequested());
    }
}
} // namespace
