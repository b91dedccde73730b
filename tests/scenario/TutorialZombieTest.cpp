// The opening tutorial's zombie on the real street, headless: a unit in the house shoots it as it
// walks in, it pays its own price at its death, and it walks past the house line for nothing.
#include "defence/TutorialZombie.h"
#include "board/ReachedLevel.h"
#include "defence/DamageTexts.h"
#include "defence/RescueCall.h"
#include "defence/ZombieSpawner.h"
#include "platform/Vector3.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "state/Coins.h"
#include "support/GameFixture.h"
#include "tutorial/Tutorial.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace mf;
using nlohmann::json;
using test::TileCentre;

namespace {
const Vec2 HousePoint{210, 640};

class TutorialZombieTest : public test::GameFixture {
  protected:
    // The tutorial's zombie at the street's spawn point, as the tutorial brings it, at x (the
    // zombie parent's units, the logical pixels of the street).
    static TutorialZombie* Bring(Session& s, float x) {
        // Under the zombie parent with its world size, as the street's zombies are.
        GameObject* z = Tutorial::Instance->BringTutorialZombie();
        EXPECT_TRUE(z);
        if (!z) return nullptr;
        z->localPosition.x = x;
        s.Frame();
        return z->GetComponent<TutorialZombie>();
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> shown;
        for (const Ref<Text>& t : DamageTexts::Instance->textFields)
            if (t && t->gameObject()->activeSelf()) shown.push_back(t->text);
        return shown;
    }
};
} // namespace

TEST_F(TutorialZombieTest, AShooterKillsItAndItPaysItsOwnPriceWhateverTheZombieValue) {
    auto s = Start();
    // A zombie value far from 1: a kill of a street zombie would pay 4.8 times its price.
    ZombieSpawner::Instance->lootingCoefficient = 3;
    Put("Third", 0);
    Drag(*s, TileCentre(0), HousePoint);
    s->RunSeconds(1.5);
    TutorialZombie* zombie = Bring(*s, 450.0f);
    ASSERT_TRUE(zombie);
    EXPECT_EQ(zombie->property.price, 50u) << "data/zombies.json's FirstZombie";
    const double coins = Coins::Instance->coin;
    const Ref<GameObject> body = zombie->gameObject();
    double diedAt = -1;
    for (int i = 0; i < 1500 && diedAt < 0; ++i) {
        s->Frame();
        if (zombie->enableRagdollCalled) diedAt = s->runSeconds();
    }
    ASSERT_GE(diedAt, 0.0) << "the shooter in the house kills it";
    EXPECT_EQ(Coins::Instance->coin, coins + 50.0);
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+$50"), texts.end());
    EXPECT_EQ(ZombieSpawner::Instance->stats.kills, 0) << "not a street kill";
    EXPECT_EQ(ZombieSpawner::Instance->CountLiveZombies(), 0) << "it left the live list at its death";

    // Hits on the falling figure change nothing, and it is gone two seconds after its death.
    zombie->DecreaseHealth(100.0f, body->position(), nullptr);
    zombie->EnableRagdoll();
    EXPECT_EQ(Coins::Instance->coin, coins + 50.0);
    s->RunSeconds(2.1);
    EXPECT_FALSE(body) << "destroyed with its health bar";
    EXPECT_EQ(Coins::Instance->coin, coins + 50.0);
}

TEST_F(TutorialZombieTest, LeftWalkingItPassesTheHouseLineWithoutALossOrACallForHelp) {
    auto s = Start();
    TutorialZombie* zombie = Bring(*s, -500.0f);
    ASSERT_TRUE(zombie);
    const double coins = Coins::Instance->coin;
    const Ref<GameObject> body = zombie->gameObject();
    // Speed 0.45 world units a second, 45 px: 100 px past the line in about three seconds.
    s->RunSeconds(3.5);
    ASSERT_TRUE(body);
    EXPECT_LT(body->localPosition.x, -600.0f);
    EXPECT_EQ(Coins::Instance->coin, coins);
    EXPECT_EQ(ZombieSpawner::Instance->stats.passes, 0);
    EXPECT_EQ(RescueCall::Instance->calls, 0);
    const json j = s->Snapshot();
    ASSERT_EQ(j["zombies"].size(), 1u);
    EXPECT_EQ(j["zombies"][0]["kind"], "FirstZombie");
    EXPECT_EQ(j["zombies"][0]["wave"], false);

    // Stopped by the tutorial, it stands.
    zombie->walk = false;
    const float x = body->localPosition.x;
    s->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(body->localPosition.x, x);
}
