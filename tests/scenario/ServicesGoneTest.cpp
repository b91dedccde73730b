// A game whose services were taken away mid-play (Services::Clear, as the session does when it
// ends): it plays on with the do-nothing ones, and a purchase with nowhere to be saved waits.
#include "platform/Services.h"
#include "shop/Purchaser.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "support/GameFixture.h"
#include "support/MonkeyPlayer.h"

#include <gtest/gtest.h>

using namespace mf;

namespace {
class ServicesGone : public test::GameFixture {
  protected:
    // Waves early and often, zombies and free boxes as shipped: every sound, ad and clock the
    // fight and the panels use.
    static void Busy(GameData& d) { d.waves.timeToNextWave.assign(d.waves.waves.size(), 8); }
};
} // namespace

TEST_F(ServicesGone, AGameWhoseServicesWereTakenAwayPlaysOnForAMinute) {
    uint64_t seed = 11;
    auto s = Start(Busy, seed);
    Services::Clear();
    test::MonkeyPlayer monkey(seed, test::ShippedData(), {210, 640});
    double played = 0;
    int starts = 1;
    while (played < 60.0) {
        const bool quits = monkey.Act(*s) == test::MonkeyPlayer::Next::Restart;
        if (quits || s->scene().quitRequested()) {
            // The next game is started by a session of its own, and loses its services again.
            s->Quit();
            s.reset();
            s = Start(Busy, ++seed);
            Services::Clear();
            monkey.Restarted();
            ++starts;
            continue;
        }
        if (!s->paused()) played += 0.01;
        s->Frame(s->paused() ? 0.5 : 0.01);
    }
    EXPECT_GT(monkey.moves(), 20);
    EXPECT_NO_THROW((void)s->Snapshot());
    EXPECT_TRUE(Coins::Instance);
    RecordProperty("starts", starts);
}

TEST_F(ServicesGone, APurchaseDeliveredWithNowhereToSaveItStaysPendingAndGrantsNothing) {
    auto s = Start();
    const int32_t before = Diamonds::Instance->diamond;
    Services::Clear();
    Product diamonds;
    diamonds.definition = {"diamonds_30", ProductType::Consumable, {}};
    diamonds.storeSpecificId = "diamonds_30";
    diamonds.availableToPurchase = true;
    EXPECT_EQ(Purchaser::Instance->ProcessPurchase(diamonds, "tx-unsaved"),
              PurchaseProcessingResult::Pending);
    s->RunSeconds(0.5);
    EXPECT_EQ(Diamonds::Instance->diamond, before);
    EXPECT_EQ(s->Snapshot()["diamonds"], before);
}
