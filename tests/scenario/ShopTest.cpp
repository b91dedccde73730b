// The unit shop played through the real scene, headless: what each row sells for at a reached
// level, the diamond prices, the discount, purchases for coins, diamonds and a video (and on a
// full board), the video offer's cooldown, the upgrade tab's ladders, the shop lesson's one
// button and the ad break at closing.
#include "shop/Shop.h"
#include "ads/AdMediation.h"
#include "ads/RewardVideoSystem.h"
#include "board/ReachedLevel.h"
#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "defence/ZombieSpawner.h"
#include "economy/TimeController.h"
#include "economy/Upgrades.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/services/LocalAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/InputGate.h"
#include "state/NumberFormat.h"
#include "state/OnScreenMessage.h"
#include "support/GameFixture.h"
#include "tutorial/Tutorial.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace mf;
using nlohmann::json;

namespace {
class ShopTest : public test::GameFixture {
  protected:
    static void Key(Session& s, const std::string& key) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Key;
        l.word = key;
        Gesture(s, l, 0.1);
    }
    // The shop opened with its button at the reached level.
    static void Open(Session& s, int reach) {
        GameKernel::Instance->session.reachLevel = reach;
        Press(s, "ShopButton");
    }
    static LocalAds& Ads() { return *static_cast<LocalAds*>(Services::ads); }
    // One letter a row: Coins, Video, Diamonds, Not for sale, Locked.
    static std::string Offers(Session& s) {
        std::string out;
        const json j = s.Snapshot();
        for (const json& r : j["shop"]["rows"]) {
            const std::string o = r["offer"];
            out += o == "coins"          ? 'C'
                   : o == "video"        ? 'V'
                   : o == "diamonds"     ? 'D'
                   : o == "not_for_sale" ? 'N'
                                         : 'L';
        }
        return out;
    }
    static json Row(Session& s, int level) { return s.Snapshot()["shop"]["rows"][size_t(level - 1)]; }
    static GameObject* RowObject(Session& s, int level) {
        return s.scene().Find("ShopRow" + std::to_string(level));
    }
    static std::string TextOf(Session& s, const std::string& button) {
        GameObject* b = s.scene().Find(button);
        const GameObject* price = b ? b->FindChild("Price") : nullptr;
        const Text* t = price ? price->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static ScrollList* List(Session& s) {
        GameObject* v = s.scene().Find("ShopScrollView");
        return v ? v->GetComponent<ScrollList>() : nullptr;
    }
    // The picture of the message on screen, or "" when none shows.
    static std::string Message(Session& s) {
        GameObject* m = s.scene().Find("Message");
        GameObject* p = m ? m->FindChild("Picture") : nullptr;
        const Image* image = p ? p->GetComponent<Image>() : nullptr;
        return image ? image->sprite : "";
    }
    static int Boxes(Session& s) {
        int n = 0;
        const json j = s.Snapshot();
        for (const json& u : j["units"])
            n += u["boxed"].get<bool>() ? 1 : 0;
        return n;
    }
    static void FillBoard(Session& s) {
        const json j = s.Snapshot();
        for (const json& t : j["tiles"])
            if (t["open"].get<bool>()) Put("First", t["index"].get<int>());
    }
    static float Price(int level) { return UnitCatalog::Instance->units[size_t(level - 1)].stats->price; }
};

// Letters in runs: {{'C', 2}, {'L', 1}} is "CCL".
std::string Runs(std::initializer_list<std::pair<char, size_t>> runs) {
    std::string out;
    for (const auto& [letter, n] : runs)
        out.append(n, letter);
    return out;
}
} // namespace

TEST_F(ShopTest, EachRowSellsForWhatTheReachedLevelSaysAndTheListOpensAtTheHighestCoinRow) {
    const struct {
        int reach;
        std::string offers;
        int topRow; // the row the list opens with at its top
    } cases[] = {
        {1, Runs({{'C', 1}, {'L', 34}}), 1},
        {5, Runs({{'C', 1}, {'V', 1}, {'D', 2}, {'N', 1}, {'L', 30}}), 1},
        {34, Runs({{'C', 32}, {'V', 1}, {'D', 1}, {'L', 1}}), 32},
        {35, Runs({{'C', 35}}), 35},
    };
    for (const auto& c : cases) {
        test::TempFolder saves;
        auto s = StartIn(saves);
        Open(*s, c.reach);
        ASSERT_EQ(s->Snapshot()["panels"], json::array({"Shop"})) << c.reach;
        EXPECT_EQ(Offers(*s), c.offers) << c.reach;
        // Row k of the coin rows at the top: k - 1 rows and spacings scrolled away.
        ScrollList* list = List(*s);
        ASSERT_NE(list, nullptr);
        const float step = RowObject(*s, 1)->rectTransform()->size.y + list->spacing;
        EXPECT_FLOAT_EQ(list->scroll(), float(c.topRow - 1) * step) << c.reach;
        const Rect view = list->gameObject()->rectTransform()->ScreenRect();
        EXPECT_NEAR(RowObject(*s, c.topRow)->rectTransform()->ScreenRect().y, view.y + list->paddingTop, 0.5)
            << c.reach;
        // A coin row shows and costs the catalog price; a locked row offers nothing to press.
        EXPECT_EQ(Row(*s, 1)["price"], double(Price(1)));
        EXPECT_EQ(TextOf(*s, "ShopCoinButton1"), ToKMB(double(Price(1))));
        if (c.reach < 35) {
            const int locked = c.reach + 1;
            EXPECT_EQ(Row(*s, locked)["price"], nullptr);
            for (const std::string b : {"ShopCoinButton", "ShopVideoButton", "ShopDiamondButton"})
                EXPECT_EQ(s->scene().Find(fmt::format("{}{}", b, locked)), nullptr) << b << locked;
        }
    }
}

TEST_F(ShopTest, TwoDiamondRowsCost20And25AndASingleOneAlternatesFromOneBuildToTheNext) {
    auto s = Start();
    Open(*s, 5);
    EXPECT_EQ(Row(*s, 3)["price"], 20);
    EXPECT_EQ(Row(*s, 4)["price"], 25);
    EXPECT_EQ(TextOf(*s, "ShopDiamondButton3"), "20");
    EXPECT_EQ(TextOf(*s, "ShopDiamondButton4"), "25");
    Press(*s, "ShopCloseButton");

    // A fresh panel starts again from 20; within one opening every build of the tab flips it.
    Open(*s, 4);
    ASSERT_EQ(Offers(*s).substr(0, 4), "CVDN");
    std::vector<int> prices;
    for (int build = 0; build < 3; ++build) {
        if (build > 0) {
            Press(*s, "ShopUpgradeTab");
            Press(*s, "ShopUnitTab");
        }
        prices.push_back(Row(*s, 3)["price"]);
        EXPECT_EQ(s->scene().Find("Content")->childCount(), 35u) << "the old rows are gone";
    }
    EXPECT_EQ(prices, (std::vector<int>{20, 25, 20}));

    // Paid in diamonds at the price shown; the coin price of the level stays.
    Diamonds::Instance->diamond = 30;
    const float coinPrice = Price(3);
    Press(*s, "ShopDiamondButton3");
    EXPECT_EQ(s->Snapshot()["diamonds"], 10);
    EXPECT_EQ(Boxes(*s), 1);
    EXPECT_EQ(Price(3), coinPrice);
    // Too few diamonds: the message, nothing taken.
    Press(*s, "ShopDiamondButton3");
    EXPECT_EQ(Message(*s), "msg_not_enough_diamonds");
    EXPECT_EQ(s->Snapshot()["diamonds"], 10);
    EXPECT_EQ(Boxes(*s), 1);
}

TEST_F(ShopTest, ADiscountShowsItsBadgeOnEveryCoinRowAndTakesItsShareOffEveryCoinPrice) {
    const struct {
        float discount;
        bool badge;
    } cases[] = {{0, false}, {10, true}};
    for (const auto& c : cases) {
        test::TempFolder saves;
        auto s = StartIn(saves);
        GameKernel::Instance->session.unitDiscountPercent = c.discount;
        Open(*s, 35);
        for (int level = 1; level <= 35; ++level) {
            const ShopUnitRow* row = RowObject(*s, level)->GetComponent<ShopUnitRow>();
            ASSERT_EQ(row->discountBadge->activeSelf(), c.badge) << level;
            if (c.badge) {
                EXPECT_EQ(row->discountText->text, "10%");
            }
            const float cost = Price(level) * ((100 - c.discount) / 100);
            EXPECT_EQ(Row(*s, level)["price"], double(cost)) << level;
            EXPECT_EQ(TextOf(*s, "ShopCoinButton" + std::to_string(level)), ToKMB(double(cost))) << level;
        }
    }
}

TEST_F(ShopTest, ACoinPurchasePutsABoxOnTheBoardAndTheRowShowsTheGrownPrice) {
    auto s = Start();
    GameKernel::Instance->session.unitDiscountPercent = 10;
    Open(*s, 1);
    const double coins = Coins::Instance->coin;
    Press(*s, "ShopCoinButton1", 0.3);
    EXPECT_NEAR(Coins::Instance->coin, coins - 900, 0.01);
    EXPECT_EQ(Boxes(*s), 1);
    EXPECT_FLOAT_EQ(Price(1), 1150.0f);
    EXPECT_EQ(TextOf(*s, "ShopCoinButton1"), ToKMB(double(1150.0f * 0.9f)));
    EXPECT_EQ(Row(*s, 1)["price"], double(1150.0f * 0.9f));
    // The shop stays open for the next purchase.
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"Shop"}));
    EXPECT_TRUE(InputGate::Blocked());
}

TEST_F(ShopTest, OnAFullBoardNoPurchaseTakesAnythingAndTheNoMoreTilesMessageShows) {
    auto s = Start();
    FillBoard(*s);
    Diamonds::Instance->diamond = 100;
    Open(*s, 5);
    const double coins = Coins::Instance->coin;
    const size_t units = s->Snapshot()["units"].size();
    for (const char* button : {"ShopCoinButton1", "ShopVideoButton2", "ShopDiamondButton3"}) {
        Press(*s, button);
        EXPECT_EQ(Message(*s), "msg_no_more_tiles") << button;
        EXPECT_EQ(Coins::Instance->coin, coins) << button;
        EXPECT_EQ(s->Snapshot()["diamonds"], 100) << button;
        EXPECT_EQ(s->Snapshot()["units"].size(), units) << button;
        EXPECT_FALSE(Ads().Video().showing) << button;
        EXPECT_FLOAT_EQ(Price(1), 1000.0f) << button;
        s->RunSeconds(1.5); // the message goes
    }
}

TEST_F(ShopTest, TheVideoUnitComesInABoxAndTheOfferComesBackWhenTheCooldownEnds) {
    auto s = Start();
    Open(*s, 5);
    Press(*s, "ShopVideoButton2");
    ASSERT_TRUE(Ads().Video().showing);
    const double coins = Coins::Instance->coin;
    s->RunSeconds(5.1); // watched to its end
    Press(*s, "VideoCloseButton", 0.3);
    EXPECT_EQ(Boxes(*s), 1);
    EXPECT_EQ(s->Snapshot()["units"][0]["type"], "Second");
    EXPECT_EQ(Coins::Instance->coin, coins) << "for nothing";
    EXPECT_FALSE(TimeController::Instance->videoIsAvailable);
    // On cooldown the video place sells for coins; the rebuilt tab holds only its new rows.
    EXPECT_EQ(Offers(*s).substr(0, 5), "CCDDN");
    EXPECT_EQ(Row(*s, 2)["price"], double(Price(2)));
    EXPECT_EQ(s->scene().Find("Content")->childCount(), 35u);
    EXPECT_EQ(s->scene().Find("ShopVideoButton2"), nullptr);

    s->RunSeconds(double(TimeController::Instance->waitSecondsToUnlockVideo) - 0.5);
    EXPECT_EQ(Row(*s, 2)["offer"], "coins");
    s->RunSeconds(0.6);
    EXPECT_TRUE(TimeController::Instance->videoIsAvailable);
    EXPECT_EQ(Row(*s, 2)["offer"], "video") << "the open tab is rebuilt";
    EXPECT_NE(s->scene().Find("ShopVideoButton2"), nullptr);

    // A video the shop did not ask for (here one asked for elsewhere) gives nothing when it closes.
    ASSERT_TRUE(AdMediation::Instance->PlayVideo());
    s->RunSeconds(5.1);
    Press(*s, "VideoCloseButton", 0.3);
    EXPECT_EQ(s->Snapshot()["units"].size(), 1u);
    EXPECT_TRUE(TimeController::Instance->videoIsAvailable);
}

// The offer's wait counts play and is saved: a restart does not bring the video unit back early,
// and the wait goes on after it from where it was.
TEST_F(ShopTest, TheVideoOffersWaitOutlivesARestart) {
    const auto wait = [](GameData& d) {
        Quiet(d);
        d.economy.timeController.waitSecondsToUnlockVideo = 120;
    };
    auto s = Start(wait);
    Open(*s, 5);
    Press(*s, "ShopVideoButton2");
    s->RunSeconds(5.1);
    Press(*s, "VideoCloseButton", 0.3);
    ASSERT_FALSE(TimeController::Instance->videoIsAvailable);
    s->RunSeconds(40);
    s->Quit();
    s.reset();

    s = StartIn(folder, wait);
    EXPECT_FALSE(TimeController::Instance->videoIsAvailable) << "a restart brings the offer back early";
    const float left = TimeController::Instance->videoSecondsLeft;
    EXPECT_GT(left, 70.0f);
    EXPECT_LE(left, 80.0f);
    s->RunSeconds(double(left) - 1.5);
    EXPECT_FALSE(TimeController::Instance->videoIsAvailable);
    s->RunSeconds(2);
    EXPECT_TRUE(TimeController::Instance->videoIsAvailable);
    Open(*s, 5);
    EXPECT_EQ(Row(*s, 2)["offer"], "video");
}

TEST_F(ShopTest, TheDeveloperKeyJGivesTheVideoUnitOnlyInADeveloperRun) {
    auto s = Start();
    Open(*s, 5);
    Key(*s, "j");
    EXPECT_EQ(s->Snapshot()["units"].size(), 0u) << "no --dev";
    s->scene().input.SetDevKeysEnabled(true);
    Key(*s, "j");
    s->RunSeconds(0.3);
    EXPECT_EQ(s->Snapshot()["units"].size(), 1u);
    EXPECT_FALSE(TimeController::Instance->videoIsAvailable);
    Key(*s, "j");
    EXPECT_EQ(s->Snapshot()["units"].size(), 1u) << "not while the offer is on cooldown";
}

TEST_F(ShopTest, TheUpgradeTabPutsTheLevelsForSaleFirstThenTheOwnedThenTheLocked) {
    auto s = Start();
    const std::vector<mf::Discount>& d = Upgrades::Instance->discounts;
    ASSERT_EQ(d.size(), 6u);
    ASSERT_EQ(Upgrades::Instance->lootings.size(), 3u);
    // d<level><state> and l<level><state>, state: $ for sale, o owned, x locked.
    const struct {
        const char* what;
        float discount;
        int looting;
        std::string rows;
    } cases[] = {
        {"nothing bought", 0, 0, "d1$ l1$ d2x d3x d4x d5x d6x l2x l3x"},
        {"the discount at the last level", float(d.back().discountPercentage), 0,
         "l1$ d1o d2o d3o d4o d5o d6o l2x l3x"},
        {"a discount between the second and the third",
         float(d[1].discountPercentage + d[2].discountPercentage) / 2,
         Upgrades::Instance->lootings[1].lootingPercentage, "l3$ d1o d2o l1o l2o d3x d4x d5x d6x"},
    };
    for (const auto& c : cases) {
        GameKernel::Instance->session.unitDiscountPercent = c.discount;
        ZombieSpawner::Instance->lootingCoefficient = c.looting;
        Open(*s, 1);
        Press(*s, "ShopUpgradeTab");
        const json shop = s->Snapshot()["shop"];
        ASSERT_EQ(shop["tab"], "upgrades") << c.what;
        std::string rows;
        for (const json& r : shop["rows"]) {
            const std::string state = r["state"];
            if (!rows.empty()) rows += ' ';
            rows += r["kind"] == "discount" ? 'd' : 'l';
            rows += std::to_string(r["level"].get<int>());
            rows += state == "for_sale" ? '$' : state == "owned" ? 'o' : 'x';
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_EQ(List(*s)->scroll(), 0.0f) << c.what;
        Press(*s, "ShopCloseButton");
    }
}

TEST_F(ShopTest, EveryUpgradeRowSaysWhatItsLevelDoes) {
    // A looting level multiplies a killed zombie's coins: the row shows that multiplier as it is,
    // not as a percentage; a discount level takes its percentage off every weapon's coin price.
    auto s = Start();
    Open(*s, 1);
    Press(*s, "ShopUpgradeTab");
    const json rows = s->Snapshot()["shop"]["rows"];
    const std::vector<GameObject*> shown = s->scene().Find("Content")->children();
    ASSERT_EQ(shown.size(), rows.size());
    ASSERT_EQ(rows.size(), 9u);
    auto text = [](GameObject* row, const std::string& name) {
        return row->FindChild(name)->GetComponent<Text>()->text;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool discount = rows[i]["kind"] == "discount";
        const int level = rows[i]["level"];
        SCOPED_TRACE(fmt::format("{} {}", discount ? "discount" : "looting", level));
        const std::string title = text(shown[i], "Title");
        const std::string description = text(shown[i], "Description");
        EXPECT_EQ(title, fmt::format("{} (lvl. {})", discount ? "Discount" : "Looting", level));
        if (discount) {
            const int off = Upgrades::Instance->discounts[size_t(level - 1)].discountPercentage;
            EXPECT_EQ(description, fmt::format("All weapons {}% off", off));
        } else {
            // The number on the row is the ladder's multiplier, and nothing reads it as a percentage.
            const int times = Upgrades::Instance->lootings[size_t(level - 1)].lootingPercentage;
            ASSERT_GE(times, 2);
            const size_t x = description.find('x');
            ASSERT_NE(x, std::string::npos) << description;
            EXPECT_EQ(std::stoi(description.substr(x + 1)), times) << description;
            EXPECT_EQ(description.find('%'), std::string::npos) << description;
        }
    }
}

TEST_F(ShopTest, BuyingADiscountLevelThroughItsRowRebuildsTheTabAndLowersTheCoinPrices) {
    auto s = Start();
    Coins::Instance->coin = 1e6;
    Open(*s, 1);
    Press(*s, "ShopUpgradeTab");
    const mf::Discount first = Upgrades::Instance->discounts[0];
    EXPECT_EQ(TextOf(*s, "ShopDiscountButton1"), ToKMB(double(first.discountPrice)));
    Press(*s, "ShopDiscountButton1");
    EXPECT_NEAR(Coins::Instance->coin, 1e6 - double(first.discountPrice), 0.01);
    EXPECT_EQ(GameKernel::Instance->session.unitDiscountPercent, float(first.discountPercentage));
    const json j = s->Snapshot();
    EXPECT_EQ(j["upgrades"]["discount"], 1);
    EXPECT_EQ(j["shop"]["rows"][0], (json{{"kind", "discount"},
                                          {"level", 2},
                                          {"state", "for_sale"},
                                          {"price", Upgrades::Instance->discounts[1].discountPrice}}));
    EXPECT_EQ(s->scene().Find("Content")->childCount(), 9u) << "the old rows are gone";
    // An owned level's row has nothing to press.
    EXPECT_EQ(s->scene().Find("ShopDiscountButton1"), nullptr);
    Press(*s, "ShopUnitTab");
    EXPECT_EQ(Row(*s, 1)["price"], double(Price(1) * (float(100 - first.discountPercentage) / 100)));
}

TEST_F(ShopTest, InTheShopLessonOnlyTheVideoButtonWorksAndItsRewardEndsTheLesson) {
    auto s = Start();
    Tutorial* tutorial = Tutorial::Instance.get();
    tutorial->StartRoutine(tutorial->ShopTutorial());
    s->RunSeconds(1);
    ASSERT_EQ(tutorial->Lesson(), "shop");
    Diamonds::Instance->diamond = 100;
    Open(*s, 4);
    ASSERT_EQ(s->Snapshot()["panels"], json::array({"Shop"}));
    // The tutorial's hand is the lesson's shop's own pointer.
    const GameObject* pointer = s->scene().Find("Shop")->FindDescendant("Mouse");
    ASSERT_TRUE(pointer && tutorial->HandVisible());
    EXPECT_EQ(tutorial->Hand().from, WorldToScreen(pointer->position()));
    const double coins = Coins::Instance->coin;
    for (const char* button :
         {"ShopCoinButton1", "ShopDiamondButton3", "ShopUpgradeTab", "ShopCloseButton", "ShopBackground"})
        Press(*s, button);
    json j = s->Snapshot();
    EXPECT_EQ(j["panels"], json::array({"Shop"}));
    EXPECT_EQ(j["shop"]["tab"], "units");
    EXPECT_EQ(Coins::Instance->coin, coins);
    EXPECT_EQ(j["diamonds"], 100);
    EXPECT_EQ(j["units"].size(), 0u);
    EXPECT_FALSE(List(*s)->vertical) << "the list holds still";

    Press(*s, "ShopVideoButton2");
    ASSERT_TRUE(Ads().Video().showing);
    // Closed early: no unit, and the lesson waits for the video to be asked again.
    Press(*s, "VideoCloseButton", 0.3);
    EXPECT_EQ(s->Snapshot()["units"].size(), 0u);
    EXPECT_TRUE(tutorial->Teaches(Guide::Lesson::Shop));
    Press(*s, "ShopVideoButton2");
    ASSERT_TRUE(Ads().Video().showing);
    s->RunSeconds(5.1);
    Press(*s, "VideoCloseButton", 0.3);
    j = s->Snapshot();
    ASSERT_EQ(j["units"].size(), 1u);
    EXPECT_EQ(j["units"][0]["type"], "Second");
    EXPECT_EQ(j["units"][0]["boxed"], true);
    EXPECT_EQ(j["panels"], json::array());
    EXPECT_EQ(j["shop"], nullptr);
    EXPECT_FALSE(tutorial->Teaches(Guide::Lesson::Shop));
    EXPECT_FALSE(tutorial->IsGuiding());
    EXPECT_FALSE(InputGate::Blocked());
    // Given once: a later video pays nothing.
    ASSERT_TRUE(AdMediation::Instance->PlayVideo());
    s->RunSeconds(5.1);
    Press(*s, "VideoCloseButton", 0.3);
    EXPECT_EQ(s->Snapshot()["units"].size(), 1u);
}

// A video unit taken from the shop before the lesson starts the offer's wait; the lesson's shop
// lets nothing but its video be pressed, so it offers the video all the same, or a new player
// would be left in a shop that cannot be closed.
TEST_F(ShopTest, TheShopLessonOffersItsVideoWhileTheShopsVideoOfferIsAway) {
    auto s = Start();
    Tutorial* tutorial = Tutorial::Instance.get();
    tutorial->StartRoutine(tutorial->ShopTutorial());
    s->RunSeconds(1);
    ASSERT_EQ(tutorial->Lesson(), "shop");
    TimeController::Instance->videoIsAvailable = false;
    Open(*s, 4);
    Press(*s, "ShopVideoButton2");
    ASSERT_TRUE(Ads().Video().showing);
    s->RunSeconds(5.1);
    Press(*s, "VideoCloseButton", 0.3);
    const json j = s->Snapshot();
    ASSERT_EQ(j["units"].size(), 1u);
    EXPECT_EQ(j["panels"], json::array());
    EXPECT_FALSE(tutorial->Teaches(Guide::Lesson::Shop));
}

TEST_F(ShopTest, ClosingTheShopLetsADueAdBreakShow) {
    const struct {
        const char* close;
        bool due;
    } cases[] = {{"ShopCloseButton", true}, {"ShopBackground", true}, {"ShopCloseButton", false}};
    for (const auto& c : cases) {
        test::TempFolder saves;
        auto s = StartIn(saves);
        RewardVideoSystem::Instance->videoIsReady = c.due;
        Open(*s, 1);
        Press(*s, c.close, 0.1);
        const json j = s->Snapshot();
        EXPECT_EQ(j["panels"], json::array()) << c.close;
        EXPECT_EQ(j["shop"], nullptr) << c.close;
        EXPECT_FALSE(InputGate::Blocked()) << c.close;
        EXPECT_EQ(Ads().Video().showing, c.due) << c.close << " due " << c.due;
    }
}

TEST_F(ShopTest, ADragOverTheListScrollsTheRowsAndPressesNothing) {
    auto s = Start();
    Open(*s, 35);
    ScrollList* list = List(*s);
    const float end = list->scroll();
    const double coins = Coins::Instance->coin;
    // Finger down the screen: back towards the first rows.
    Drag(*s, {540, 900}, {540, 1500}, 0.5);
    EXPECT_NEAR(list->scroll(), end - 600, 60);
    EXPECT_EQ(Coins::Instance->coin, coins);
    EXPECT_EQ(s->Snapshot()["units"].size(), 0u);
}
