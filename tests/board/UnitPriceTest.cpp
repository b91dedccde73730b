/*
 * Checks the discount and the growth of a unit's price, first as plain arithmetic and then through
 * the short forms, which take the percent from the running session. Those need a GameKernel in a
 * scene that has begun.
 */
#include "board/UnitPrice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "state/GameKernel.h"

#include <gtest/gtest.h>

#include <cmath>

using mf::UnitPrice;

TEST(UnitPrice, DiscountAppliesToThePaidPriceAndGrowthToTheCatalogPrice) {
    float price = 1000.0f;
    EXPECT_FLOAT_EQ(UnitPrice::CostOf(price, 10.0f), 900.0f);
    // Growth changes the variable in place and ignores the discount: 1000 becomes 1150, of which
    // 90% is 1035.
    UnitPrice::IncreasePriceOfItem(price);
    EXPECT_FLOAT_EQ(price, 1150.0f);
    EXPECT_FLOAT_EQ(UnitPrice::CostOf(price, 10.0f), 1035.0f);
}

TEST(UnitPrice, DiscountFactor) {
    struct Case {
        float discount;
        float factor;
    };
    for (const Case& c : {Case{0, 1.0f}, Case{10, 0.9f}, Case{25, 0.75f}, Case{100, 0.0f}}) {
        EXPECT_FLOAT_EQ(UnitPrice::GetPercentage(c.discount), c.factor) << c.discount;
    }
}

TEST(UnitPrice, GrowthCompoundsPerPurchase) {
    float price = 1000.0f;
    for (int i = 0; i < 10; ++i)
        price = UnitPrice::PriceAfterPurchase(price);
    // Ten float multiplications each round, so the sum is held to a tolerance instead of exact
    // equality.
    EXPECT_NEAR(price, 1000.0 * std::pow(1.15, 10), 0.01);
}

TEST(UnitPrice, SharedDiscountFeedsTheShortForms) {
    mf::Scene s;
    s.CreateObject("GameKernel")->AddComponent<mf::GameKernel>();
    s.Begin();
    mf::GameKernel::Instance->session.unitDiscountPercent = 20.0f;
    EXPECT_FLOAT_EQ(UnitPrice::GetPercentage(), 0.8f);
    EXPECT_FLOAT_EQ(UnitPrice::CostOf(2000.0f), 1600.0f);
}

TEST(UnitPrice, EachSceneStartsWithoutADiscount) {
    for (int round = 0; round < 2; ++round) {
        mf::Scene s;
        s.CreateObject("GameKernel")->AddComponent<mf::GameKernel>();
        s.Begin();
        // A discount of 50 surviving from round 0 would give 1000 here in round 1.
        EXPECT_FLOAT_EQ(UnitPrice::CostOf(2000.0f), 2000.0f) << "round " << round;
        mf::GameKernel::Instance->session.unitDiscountPercent = 50.0f;
    }
}
