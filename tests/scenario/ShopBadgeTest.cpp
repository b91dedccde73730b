// The marker on the shop button, played through the real scene headless: it shows (and the
// snapshot's shop_badge says so) while a coin row of the shop sells a level for less than the buy
// button's price would cost for the same board value, and follows the prices as they change.
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "platform/core/GameObject.h"
#include "shop/Shop.h"
#include "state/GameKernel.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

using namespace mf;

namespace {
class ShopBadgeTest : public test::GameFixture {
  protected:
    static int32_t ButtonIndex() {
        const Unit* item = UnitSpawner::Instance->RecommendedUnit();
        return int32_t(item - UnitCatalog::Instance->units.data());
    }
    // Every level priced dearer than the button's for its board value (1.5 times 2^distance),
    // the button's own at buttonPrice.
    static void PriceAllDearer(float buttonPrice) {
        auto& units = UnitCatalog::Instance->units;
        const int32_t b = ButtonIndex();
        for (size_t i = 0; i < units.size(); ++i)
            units[i].stats->price = buttonPrice * float(std::exp2(double(int32_t(i) - b))) * 1.5f;
        units[size_t(b)].stats->price = buttonPrice;
    }
    static bool Marked(Session& s) {
        const GameObject* b = s.scene().FindIncludingInactive("ShopButton");
        const GameObject* mark = b ? b->FindChild("Badge") : nullptr;
        const bool shown = mark && mark->activeInHierarchy();
        EXPECT_EQ(s.Snapshot()["shop_badge"].get<bool>(), shown);
        return shown;
    }
};
} // namespace

TEST_F(ShopBadgeTest, TheShopButtonIsMarkedOnlyWhileACoinRowIsCheaperForTheSameBoardValue) {
    // Reached level 12: the button sells level 7; levels 1 to 8 for coins, 9 for a video, 10 and
    // 11 for diamonds, 12 shown and 13 on locked. A row is named by its distance from the button.
    const struct {
        const char* what;
        int32_t rowFromButton; // levels above (below, negative) the button's unit
        float factor;          // the row's price over the button's price times 2^distance
        bool marked;
    } cases[] = {
        {"one level up, a tenth cheaper", 1, 0.9f, true},
        {"three levels down, a tenth cheaper", -3, 0.9f, true},
        {"one level down, cheaper than half", -1, 0.4f, true},
        {"one level up, the same price for the value", 1, 1.0f, false},
        {"one level up, dearer", 1, 1.1f, false},
        {"the button's own level, cheaper", 0, 0.5f, false},
        {"a locked level, almost free", 100, 0.01f, false},
        {"the video row, almost free", 200, 0.01f, false},
    };
    for (const auto& c : cases) {
        test::TempFolder saves;
        auto s = StartIn(saves);
        GameKernel::Instance->session.reachLevel = 12;
        s->RunSeconds(0.1);
        const float buttonPrice = 1024.0f;
        PriceAllDearer(buttonPrice);
        s->RunSeconds(0.1);
        ASSERT_FALSE(Marked(*s)) << c.what << ": nothing is a better buy yet";
        const int32_t b = ButtonIndex();
        // A locked row (13) and the video row (9) stand where the reached level puts them.
        const int32_t row = c.rowFromButton == 100 ? 12 : c.rowFromButton == 200 ? 8 : b + c.rowFromButton;
        ASSERT_GE(row, 0) << c.what;
        auto& units = UnitCatalog::Instance->units;
        ASSERT_LT(size_t(row), units.size()) << c.what;
        const float price = c.rowFromButton == 0 ? buttonPrice * c.factor
                                                 : buttonPrice * float(std::exp2(double(row - b))) * c.factor;
        if (c.rowFromButton != 0 && c.rowFromButton < 100) {
            ASSERT_EQ(Shop::OfferFor(12, row + 1), ShopOffer::Coins) << c.what;
        }
        units[size_t(row)].stats->price = price;
        s->RunSeconds(0.1);
        EXPECT_EQ(Marked(*s), c.marked)
            << c.what << " (row level " << row + 1 << ", button level " << b + 1 << ")";
    }
}

TEST_F(ShopBadgeTest, TheMarkGoesWhenTheCheapRowGrowsDearerAndPulsesWhileShown) {
    auto s = Start();
    GameKernel::Instance->session.reachLevel = 12;
    s->RunSeconds(0.1);
    PriceAllDearer(1024.0f);
    const int32_t b = ButtonIndex();
    auto& up = *UnitCatalog::Instance->units[size_t(b) + 1].stats;
    up.price = 2048.0f * 0.9f;
    s->RunSeconds(0.1);
    ASSERT_TRUE(Marked(*s));
    // Over a pulse the marker grows and comes back.
    const GameObject* mark = s->scene().FindIncludingInactive("ShopButton")->FindChild("Badge");
    float largest = 1.0f, smallest = 2.0f;
    for (int i = 0; i < 15; ++i) {
        s->RunSeconds(0.1);
        largest = std::max(largest, mark->localScale.x);
        smallest = std::min(smallest, mark->localScale.x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_LT(smallest, 1.02f);
    // A purchase's growth past the value's price takes the mark away.
    up.price = 2048.0f * 1.15f;
    s->RunSeconds(0.1);
    EXPECT_FALSE(Marked(*s));
}
