// The play's panel buttons (the shops, the wheel, the time warp, the membership, the boost) lie
// under any open panel: a tap cannot reach them then, and a press from a script does nothing too.
// Each press once stacked a fresh copy of its panel under the open one, and the wheel opened over
// the shop.
#include "app/Session.h"
#include "economy/Experience.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mf;

namespace {
using Names = std::vector<std::string>;

struct Opener {
    const char* button;
    const char* panel; // as the snapshot's `panels` names it
};
const Opener Openers[] = {
    {"ShopButton", "Shop"},
    {"SpinButton", "Spin"},
    {"DiamondShopButton", "DiamondShop"},
    {"MembershipButton", "Membership"},
    {"TimeWarpButton", "timeWarp"},
    {"DoubleSpeedButton", "DoubleSpeedTemplate"},
};

class OpenerTest : public test::GameFixture {
  protected:
    static Names Panels(const Session& s) { return s.Snapshot()["panels"].get<Names>(); }
    static void Back(Session& s) {
        ScriptLine back;
        back.kind = ScriptLine::Kind::Back;
        Gesture(s, back, 0.3);
    }
    // Every opener pressed, itself first, a few times over.
    static void PressEveryOpener(Session& s, const char* first) {
        for (int round = 0; round < 3; ++round) {
            Press(s, first, 0.05);
            for (const Opener& o : Openers)
                Press(s, o.button, 0.05);
        }
        s.RunSeconds(0.3);
    }
};

TEST_F(OpenerTest, AnOpenerDoesNothingWhileAnyPanelIsUp) {
    auto s = Start();
    for (const Opener& open : Openers) {
        SCOPED_TRACE(open.button);
        Press(*s, open.button, 0.3);
        ASSERT_EQ(Panels(*s), Names{open.panel}) << "opens as it always did";
        PressEveryOpener(*s, open.button);
        EXPECT_EQ(Panels(*s), Names{open.panel}) << "no copy under it, nothing over it";
        Back(*s);
        ASSERT_EQ(Panels(*s), Names{}) << "one back closes the one panel";
        // With the play bare again, the opener opens its panel once more.
        Press(*s, open.button, 0.3);
        EXPECT_EQ(Panels(*s), Names{open.panel});
        Back(*s);
        ASSERT_EQ(Panels(*s), Names{});
    }
}

TEST_F(OpenerTest, AnOpenerDoesNothingOverAPanelTheGameOpensItself) {
    auto s = Start();
    Experience::instance->Increase(9);
    s->RunSeconds(0.1);
    ASSERT_EQ(Panels(*s), Names{"ExperiencePanel"});
    for (const Opener& o : Openers)
        Press(*s, o.button, 0.05);
    s->RunSeconds(0.3);
    EXPECT_EQ(Panels(*s), Names{"ExperiencePanel"});
}
} // namespace
