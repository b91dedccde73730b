// The board, the house and the panels' openers ask the kernel what a running tutorial allows. With
// no tutorial to answer (it went, or a scene was built without it) they get the answers of a
// finished tutorial: nothing is held back, and none of them has to ask whether a tutorial is there.
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/Tile.h"
#include "platform/core/GameObject.h"
#include "state/GameKernel.h"
#include "support/GameFixture.h"
#include "tutorial/Tutorial.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace mf;
using nlohmann::json;
using test::TileCentre;

namespace {
const Vec2 HousePoint{210, 640};

class GuideTest : public test::GameFixture {};

TEST_F(GuideTest, WithTheTutorialGoneANewPlayerOpensPanelsMergesAndCallsUnitsBack) {
    auto s = Start(Quiet, 7, Player::New);
    ASSERT_TRUE(GameKernel::Guiding().IsGuiding()) << "a new player's tutorial leads";
    Press(*s, "SpinButton", 0.3);
    ASSERT_EQ(s->Snapshot()["panels"], json::array()) << "the wheel waits while the tutorial leads";

    s->scene().Destroy(Tutorial::Instance->gameObject());
    s->RunSeconds(0.1);
    Press(*s, "SpinButton", 0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"Spin"}));
    ScriptLine back;
    back.kind = ScriptLine::Kind::Back;
    Gesture(*s, back, 0.3);
    ASSERT_EQ(s->Snapshot()["panels"], json::array());

    Ref<BoardUnit> unit = Put("First", 2);
    Drag(*s, TileCentre(2), HousePoint, 1.5);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->gameObject()->tag, "Untagged") << "in the house";
    Tap(*s, TileCentre(2), 2.0);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->gameObject()->tag, "Unit") << "called back to its tile";

    Put("First", 0);
    Put("First", 1);
    Drag(*s, TileCentre(0), TileCentre(1));
    ASSERT_TRUE(TileNo(1)->unitOnTile) << "merged";
    EXPECT_EQ(s->Snapshot()["units"].size(), 2u);
    EXPECT_EQ(TileNo(1)->unitOnTile->unitType, UnitType::Second);
}
} // namespace
