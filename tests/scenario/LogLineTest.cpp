// The log is read by the people who keep the game: what a player does shows there as a sentence
// with its values, never as a bare number or a word of another language.
#include "economy/Experience.h"
#include "state/Coins.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace mf {
namespace {
class LogLineTest : public test::GameFixture {};

// Words the old lines were made of: none of them is English.
const char* const OldWords[] = {"Nema",     "Kreira", "Uzimam",  "Maxsim",     "Gotovo", "sistem!",
                                "Interval", "Quarn",  "Loadam",  "Novi level", "Nista",  "Isti tile",
                                "Vracam",   "Vec je", "Ne moze", "Uklanjam",   "Pare ",  "Dijaman"};

TEST_F(LogLineTest, WhatThePlayerDoesIsLoggedAsASentenceWithItsValues) {
    const struct {
        const char* name;
        std::function<void(SaveStore&)> saved;
        std::function<void(Session&)> play;
        const char* line;
    } cases[] = {
        {"a payment beyond the balance", [](SaveStore& store) { store.SaveFloat(SaveKeys::Coin, 500.0f); },
         [](Session&) { Coins::Instance->TrySpend(999999.0); },
         "[info] coins: 999999 cannot be paid from a balance of 500"},
        {"double speed kept from the last run",
         [](SaveStore& store) { store.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, 300); }, [](Session&) {},
         "[info] Double speed restored: 300 s saved, 300 s left"},
        {"a new experience level", [](SaveStore&) {},
         [](Session& s) {
             Experience::instance->Increase(20);
             s.RunSeconds(0.1);
         },
         "[info] Experience level 2 reached; its gift is on the way"},
        {"two units of different levels", [](SaveStore&) {},
         [](Session& s) {
             Put("First", 0);
             Put("Second", 1);
             Drag(s, test::TileCentre(0), test::TileCentre(1));
         },
         "[info] Units First and Second switch tiles"},
        {"a player leaving", [](SaveStore&) {}, [](Session&) {},
         "[info] Notification 3 'Your tower is left without defence!' on channel 'ComeBackAfterSevenDays' is "
         "scheduled for "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder saves;
        StoreIn(saves, c.saved);
        auto s = StartIn(saves);
        c.play(*s);
        s->Quit();
        const std::string log = test::ReadFile(saves / "mergefront.log");
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        for (const char* word : OldWords)
            EXPECT_EQ(log.find(word), std::string::npos) << word << " in\n" << log;
    }
}
} // namespace
} // namespace mf
