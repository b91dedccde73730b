// The merge board played through the real scene, headless: purchases with the buy button,
// taps on boxes, drags between tiles, to the trash and the house, and restarts.
#include "app/Script.h"
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/Box.h"
#include "board/BoxQueue.h"
#include "board/DragDrop.h"
#include "board/EarningRate.h"
#include "board/ReachedLevel.h"
#include "board/Tile.h"
#include "board/TileUnlocker.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "defence/House.h"
#include "defence/HouseWindow.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/SaveKeys.h"
#include "support/GameFixture.h"
#include "support/SavedBoard.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
// Loaded on the first call and kept for the whole run. Expected rates and positions are read from
// here instead of being written into the tests, so a change to the shipped data moves both sides
// of a comparison together.
const GameData& Shipped() {
    static const GameData Data = [] {
        GameDataResult r = LoadGameData(MF_DATA_DIR);
        EXPECT_TRUE(r) << r.error;
        return *r.data;
    }();
    return Data;
}

// Unit types count from one and the table from zero, hence the minus one: "Second" reads units[1].
// An unknown name fails the test and counts as a rate of 0, so the caller can go on.
uint64_t RateOf(const std::string& type) {
    const auto t = ParseUnitType(type);
    EXPECT_TRUE(t) << type;
    return t ? Shipped().units[size_t(int(*t) - 1)].earningPerSecond : 0;
}

// The screen point of a tile, counted from zero, in the form the gestures take. The index is not
// checked, so it has to be one of the shipped board's tiles.
Vec2 TileAt(int i) {
    const ScreenPoint p = Shipped().board.tiles[size_t(i)];
    return {p.x, p.y};
}

// Initialised before main, so the data is loaded before the first test starts. The static inside
// Shipped() makes this work whatever the order of the other globals.
const Vec2 Trash{Shipped().board.trash.x, Shipped().board.trash.y};
const Vec2 HousePoint{210, 640};
const Vec2 Nothing{540, 1620}; // grass between the open rows and the buy button

class BoardTest : public test::GameFixture {
  protected:
    // Reads the log in the fixture's own folder. Tests that run a session in a folder of their own
    // cannot use it.
    std::string Log() const { return test::ReadFile(folder / "mergefront.log"); }

    // The default settle leaves a bought unit time to arrive. A test that wants to see a passing
    // message gives a shorter one.
    static void Press(Session& s, const std::string& button, double settle = 0.7) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Button;
        l.word = button;
        Gesture(s, l, settle);
    }
    // Keyed by tile, so the order of units in the snapshot does not matter. Boxed units are
    // included. Two units on one tile would collapse into one entry, so a test that has to rule
    // that out must count them itself.
    static std::map<int, std::string> Board(const json& j) {
        std::map<int, std::string> out;
        for (const json& u : j["units"])
            out[u["tile"].get<int>()] = u["type"].get<std::string>();
        return out;
    }
};
} // namespace

// The boundary of the price check: 1000 coins against a price of 1000 has to be enough.
TEST_F(BoardTest, BuyingWithExactlyThePriceLeavesNoCoins) {
    StoreBefore([](SaveStore& s) { s.SaveFloat(SaveKeys::Coin, 1000.0f); });
    auto s = Start();
    Press(*s, "CreateButton");
    json j = s->Snapshot();
    EXPECT_EQ(j["coins"], 0);
    // The tile is copied from the snapshot itself, so any tile will do; the type, the open state
    // and the empty window are what is compared.
    EXPECT_EQ(j["units"],
              json::array(
                  {{{"type", "First"}, {"tile", j["units"][0]["tile"]}, {"boxed", false}, {"window", -1}}}));
    // 5 is what the game earns per second with no open unit; each open unit adds its rate to that.
    EXPECT_EQ(j["earning_per_second"], 5 + RateOf("First"));
    EXPECT_EQ(s->scene().Find("CoinText")->GetComponent<Text>()->text, "0");
    // The next one is dearer and cannot be paid: a message, and nothing else changes.
    Press(*s, "CreateButton", 0.2);
    j = s->Snapshot();
    EXPECT_TRUE(j["message_visible"]);
    EXPECT_EQ(j["units"].size(), 1u);
    // 1000 raised once by 15 percent. The refused purchase has not raised it again.
    EXPECT_NEAR(UnitCatalog::Instance->units[0].stats->price, 1150.0f, 0.01f);
}

// The discount touches the payment and not the stored price. The first unit costs 1000 less 10
// percent, so 900, and leaves 4100. The price then grows from the full 1000 to 1150, and the
// second unit costs 1150 less 115, so 1035.
TEST_F(BoardTest, PricesGrowFifteenPercentAndTheDiscountComesOffWhatIsPaid) {
    StoreBefore([](SaveStore& s) {
        s.SaveFloat(SaveKeys::Coin, 5000.0f);
        s.SaveFloat(SaveKeys::UnitDiscountPercent, 10.0f);
    });
    auto s = Start();
    EXPECT_EQ(s->scene().Find("PriceLabel")->GetComponent<Text>()->text, "900");
    Press(*s, "CreateButton");
    EXPECT_NEAR(s->Snapshot()["coins"].get<float>(), 4100.0f, 0.01f);
    EXPECT_NEAR(UnitCatalog::Instance->units[0].stats->price, 1150.0f, 0.01f);
    Press(*s, "CreateButton");
    EXPECT_NEAR(s->Snapshot()["coins"].get<float>(), 4100.0f - 1035.0f, 0.01f);
    EXPECT_EQ(s->Snapshot()["units"].size(), 2u);
}

TEST_F(BoardTest, TheBuyButtonsPictureCoinAndPriceSitOnItsFace) {
    auto s = Start();
    GameObject* button = s->scene().Find("CreateButton");
    ASSERT_TRUE(button);
    // button_green is 360 x 140: its face, inside the outline, spans 9..351 across and 9..117
    // down with corners of 41; below it is the lip. The button stretches it over its rectangle.
    const Rect b = button->rectTransform()->ScreenRect();
    // Takes a screen point back to picture pixels and measures how far it lies from the rectangle
    // of corner centres, 50..310 by 50..76. Up to 41 is on the face. The middle of the top edge
    // (180, 9) is exactly 41 from (180, 50) and passes; the square corner (9, 9) is about 58 from
    // (50, 50) and does not.
    auto onFace = [&](float sx, float sy) {
        const float u = (sx - b.x) * 360.0f / b.w, v = (sy - b.y) * 140.0f / b.h;
        const float r = 41, cu = std::clamp(u, 9 + r, 351 - r), cv = std::clamp(v, 9 + r, 117 - r);
        return std::hypot(u - cu, v - cv) <= r + 0.01f;
    };
    for (const char* part : {"PriceLabel", "UnitImage", "CoinIcon"}) {
        GameObject* o = s->scene().Find(part);
        ASSERT_TRUE(o) << part;
        // The parts have to be children of the button, so that they move and hide together with
        // it.
        ASSERT_EQ(o->parent(), button) << part;
        const Rect r = o->rectTransform()->ScreenRect();
        // The face has no dents, so when the four corners of a part lie on it the whole part does.
        for (const auto& [x, y] : {std::pair{r.x, r.y}, std::pair{r.x + r.w, r.y}, std::pair{r.x, r.y + r.h},
                                   std::pair{r.x + r.w, r.y + r.h}})
            EXPECT_TRUE(onFace(x, y)) << part << " corner " << x << ", " << y << " is off the face";
    }
}

// The second tap comes 0.1 s after the first, while the box is still opening. It must not open the
// box again or count the unit's rate twice.
TEST_F(BoardTest, TwoTapsOnABoxRaiseTheEarningOnce) {
    auto s = Start();
    UnitSpawner::Instance->CreateBox(TileNo(3), *UnitCatalog::Instance->units[0].objectToSpawn);
    s->RunSeconds(0.1);
    EXPECT_EQ(s->Snapshot()["units"][0]["boxed"], true);
    // A unit still in its box earns nothing, so this is the bare 5.
    EXPECT_EQ(s->Snapshot()["earning_per_second"], 5);
    Tap(*s, TileAt(3), 0.1);
    Tap(*s, TileAt(3), 0.6);
    json j = s->Snapshot();
    EXPECT_EQ(j["units"], json::array({{{"type", "First"}, {"tile", 3}, {"boxed", false}, {"window", -1}}}));
    EXPECT_EQ(j["earning_per_second"], 5 + RateOf("First"));
    // The box's reservation of the tile ends once the unit stands there in the open.
    EXPECT_FALSE(TileNo(3)->cloneIsOnThisTile);
    EXPECT_FALSE(s->scene().Find("Box"));
    // Its timer finds it open and does nothing more.
    s->RunSeconds(Shipped().box.timeToOpenBox);
    EXPECT_EQ(s->Snapshot()["earning_per_second"], 5 + RateOf("First"));
}

TEST_F(BoardTest, ABoxLeftAloneOpensByItsTimerOnce) {
    auto s = Start();
    UnitSpawner::Instance->CreateBox(TileNo(1), *UnitCatalog::Instance->units[1].objectToSpawn);
    // Just past the timer, when the box has started to open. The second that follows lets the
    // opening finish, and the rate must still have been counted once.
    s->RunSeconds(Shipped().box.timeToOpenBox + 0.1);
    EXPECT_EQ(s->Snapshot()["earning_per_second"], 5 + RateOf("Second")); // counted as it opens
    s->RunSeconds(1.0);
    const json j = s->Snapshot();
    EXPECT_EQ(j["units"], json::array({{{"type", "Second"}, {"tile", 1}, {"boxed", false}, {"window", -1}}}));
    EXPECT_EQ(j["earning_per_second"], 5 + RateOf("Second"));
    EXPECT_FALSE(TileNo(1)->cloneIsOnThisTile);
}

TEST_F(BoardTest, MergingTwoFirstsMakesASecondOnTheTargetTile) {
    // Eight open tiles are numbered 0 to 7, which makes tile 7 a legal target.
    StoreBefore([](SaveStore& s) { s.SaveInt(SaveKeys::NumberOfAvailableTiles, 8); });
    auto s = Start();
    Put("First", 2);
    Put("First", 7);
    const uint64_t before = s->Snapshot()["earning_per_second"];
    const float xpBefore = s->Snapshot()["experience"]["points"];
    Drag(*s, TileAt(2), TileAt(7));
    const json j = s->Snapshot();
    EXPECT_EQ(j["units"], json::array({{{"type", "Second"}, {"tile", 7}, {"boxed", false}, {"window", -1}}}));
    EXPECT_EQ(TileNo(2)->unitType, UnitType::None);
    EXPECT_FALSE(TileNo(2)->cloneIsOnThisTile);
    EXPECT_EQ(TileNo(7)->unitType, UnitType::Second);
    // The sum is unsigned, but it cannot dip below zero: before already holds the rates of both
    // Firsts.
    EXPECT_EQ(j["earning_per_second"].get<uint64_t>(), before + RateOf("Second") - 2 * RateOf("First"));
    EXPECT_EQ(j["reach_level"], 2);
    EXPECT_FLOAT_EQ(j["experience"]["points"].get<float>(), xpBefore + 2); // a Second: 2 steps
    EXPECT_FALSE(GameKernel::Instance->session.unitIsMoving);
    // No dragged copy may be left in the scene once the merge is over.
    EXPECT_TRUE(s->scene().FindAllWithTag("UnitClone").empty());
}

// A merge removes two units and makes a third over several frames. A save taken in between must
// not catch the board with one unit missing or with three on it, because a restart would make that
// permanent.
TEST_F(BoardTest, ASaveAtAnyMomentOfAMergeHoldsBothUnitsOrTheMergedOne) {
    auto s = Start();
    Put("First", 0);
    Put("First", 1);
    ScriptLine drag;
    drag.kind = ScriptLine::Kind::Drag;
    drag.at = 1.0;
    drag.from = TileAt(0);
    drag.to = TileAt(1);
    drag.seconds = 0.2;
    s->SetScript({drag});
    // Runs up to the moment the drag begins. The start and the two Puts have to take less than 1 s
    // of game time for this to be a forward step.
    s->RunSeconds(1.0 - s->runSeconds());
    const std::map<int, std::string> both{{0, "First"}, {1, "First"}}, merged{{1, "Second"}};
    // Reads the board from the stored keys and not from the live scene. A missing key gives -1 or
    // "?", which matches neither expected board.
    auto saved = [&] {
        std::map<int, std::string> board;
        const SaveStore& store = s->store();
        const int32_t n = store.LoadInt(SaveKeys::UnitSpawnerUnitsCount).ValueOr(-1);
        for (int32_t i = 0; i < n; ++i)
            board[store.LoadInt(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i)).ValueOr(-1)] =
                store.LoadString(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i)).ValueOr("?");
        // Two entries on one tile would merge in the map and could pass for a good board. With a
        // count of 2 and both entries on tile 1 the map has one entry, so a board that equals
        // neither expected one is returned instead.
        return n == int32_t(board.size()) ? board
                                          : std::map<int, std::string>{{-1, "a count unlike the entries"}};
    };
    // The game goes to the background at every frame of the merge, from the drag to the end.
    bool sawBoth = false, sawMerged = false;
    while (s->runSeconds() < 2.0) {
        const double at = s->runSeconds();
        // Going to the background is what writes the save, so it has to come before saved() reads
        // the store. The game is brought back before its next frame.
        s->SendToBackground();
        const std::map<int, std::string> board = saved();
        s->BringToForeground();
        EXPECT_TRUE(board == both || board == merged)
            << "a save at " << at << " s holds " << board.size() << " units, "
            << (board.empty() ? "" : board.begin()->second);
        sawBoth = sawBoth || board == both;
        sawMerged = sawMerged || board == merged;
        s->Frame();
    }
    // Without this the loop could pass by having seen one of the two states alone, and so have
    // missed the merge itself.
    EXPECT_TRUE(sawBoth && sawMerged);
    EXPECT_EQ(Board(s->Snapshot()), merged);
    // The first session has to be gone before the next one opens the same folder.
    s.reset();
    EXPECT_EQ(Board(Start()->Snapshot()), merged);
}

// The last level has nothing above it to merge into, so two equal units of it are treated like two
// different ones and change places.
TEST_F(BoardTest, UnequalUnitsAndTwoOfTheLastLevelTradePlaces) {
    struct Case {
        const char* dragged;
        const char* target;
    };
    for (const Case c : {Case{"thirtyFifth", "thirtyFifth"}, Case{"Fifth", "Seventh"}}) {
        // Each case brings its own folder and builds its session by hand, with the same Quiet data
        // the fixture's tests use when they adjust it themselves.
        test::TempFolder own;
        Options o;
        o.headless = true;
        o.offline = true; // no test reaches out to the shipped time server
        o.saveDir = own.String();
        test::ReturningPlayerIn(o.saveDir);
        Session s(o, GameSceneBuilder::Make(Quiet));
        ASSERT_TRUE(s.ok()) << s.error();
        s.RunSeconds(0.6);
        Ref<BoardUnit> a = Put(c.dragged, 0);
        Ref<BoardUnit> b = Put(c.target, 3);
        const json before = s.Snapshot();
        Drag(s, TileAt(0), TileAt(3));
        const json j = s.Snapshot();
        // Both units have to be alive after the drag; a merge would have used them up, and the
        // checks below reach into them.
        ASSERT_TRUE(a && b) << c.dragged;
        // The link is checked from both ends, unit to tile and tile to unit. If they disagreed, a
        // later drag or save would see a different board than the player does.
        EXPECT_EQ(a->homeTile.get(), TileNo(3)) << c.dragged;
        EXPECT_EQ(b->homeTile.get(), TileNo(0)) << c.dragged;
        EXPECT_EQ(TileNo(3)->unitOnTile.get(), a.get()) << c.dragged;
        EXPECT_EQ(TileNo(0)->unitOnTile.get(), b.get()) << c.dragged;
        EXPECT_EQ(a->gameObject()->localPosition, Vec2(a->positionOnTile.x, a->positionOnTile.y))
            << c.dragged;
        // A trade makes no new unit, so neither the income nor the highest level reached may move.
        EXPECT_EQ(j["earning_per_second"], before["earning_per_second"]) << c.dragged;
        EXPECT_EQ(j["reach_level"], before["reach_level"]) << c.dragged;
        EXPECT_FALSE(TileNo(0)->cloneIsOnThisTile || TileNo(3)->cloneIsOnThisTile) << c.dragged;
        EXPECT_FALSE(GameKernel::Instance->session.unitIsMoving);
    }
}

TEST_F(BoardTest, ARefusedDropSendsTheUnitBackToItsTile) {
    struct Case {
        const char* name;
        Vec2 to;
        bool message; // every window of the house is taken
    };
    // The cases run one after another in one session with one unit, so each of them depends on the
    // unit being home again after the last. The full house stands at the end, so its message
    // cannot still be showing in a case that expects none.
    const Case cases[] = {
        {"a tile with a box", TileAt(1), false},
        {"its own tile", TileAt(0) + Vec2{25, -20}, false},
        {"nothing", Nothing, false},
        {"the locked tile", TileAt(5), false},
        {"the full house", HousePoint, true},
    };
    auto s = Start([](GameData& d) {
        Quiet(d);
        // Keeps the box closed for the whole test. Were it to open, tile 1 would hold a unit and
        // no longer be the case its name says.
        d.box.timeToOpenBox = 1000;
    });
    UnitSpawner::Instance->CreateBox(TileNo(1), *UnitCatalog::Instance->units[0].objectToSpawn);
    // A window is taken as soon as its unit is set, so pointing it at the window's own object
    // fills the house without placing real units.
    for (const Ref<GameObject>& w : House::Instance->fieldsForUnits)
        w->GetComponent<HouseWindow>()->unit = w.get(); // taken
    Ref<BoardUnit> u = Put("Third", 0);
    const float xpBefore = s->Snapshot()["experience"]["points"];
    for (const Case& c : cases) {
        Drag(*s, TileAt(0), c.to, 0.6);
        // Looked at before the extra 0.8 s, while a message can still be on screen. The position
        // checks wait until the unit has had time to travel back.
        EXPECT_EQ(s->Snapshot()["message_visible"], c.message) << c.name;
        s->RunSeconds(0.8);
        ASSERT_TRUE(u) << c.name;
        EXPECT_EQ(u->homeTile.get(), TileNo(0)) << c.name;
        EXPECT_EQ(u->gameObject()->parent(), TileNo(0)->gameObject()) << c.name;
        EXPECT_EQ(u->gameObject()->localPosition, Vec2(u->positionOnTile.x, u->positionOnTile.y)) << c.name;
        EXPECT_EQ(TileNo(0)->unitOnTile.get(), u.get()) << c.name;
        EXPECT_FALSE(TileNo(0)->cloneIsOnThisTile) << c.name;
        EXPECT_FALSE(TileNo(0)->backMarker->activeSelf()) << c.name; // back marker hidden
        EXPECT_TRUE(s->scene().FindAllWithTag("UnitClone").empty()) << c.name;
        EXPECT_FALSE(DragDrop::Instance->UnitExist()) << c.name;
        EXPECT_FLOAT_EQ(s->Snapshot()["experience"]["points"].get<float>(), xpBefore) << c.name;
        EXPECT_TRUE(TileNo(1)->cloneIsOnThisTile) << c.name; // the box still waits, unopened
        // The boxed First and the Third: a refusal neither loses a unit nor leaves a copy.
        EXPECT_EQ(s->Snapshot()["units"].size(), 2u) << c.name;
    }
}

TEST_F(BoardTest, AUnitMovesToAFreeTileAndTheTrashThrowsOneAway) {
    auto s = Start();
    Put("Fourth", 0);
    Put("Second", 2);
    Drag(*s, TileAt(0), TileAt(4));
    EXPECT_EQ(Board(s->Snapshot()), (std::map<int, std::string>{{2, "Second"}, {4, "Fourth"}}));
    EXPECT_EQ(TileNo(0)->unitType, UnitType::None);
    // A move reserves the target while the unit is on its way. Both tiles have to be free of that
    // afterwards, or later boxes and drops would be turned away.
    EXPECT_FALSE(TileNo(0)->cloneIsOnThisTile || TileNo(4)->cloneIsOnThisTile);
    Drag(*s, TileAt(2), Trash);
    const json j = s->Snapshot();
    EXPECT_EQ(Board(j), (std::map<int, std::string>{{4, "Fourth"}}));
    // The thrown unit's rate leaves the income together with the unit.
    EXPECT_EQ(j["earning_per_second"], 5 + RateOf("Fourth"));
    EXPECT_EQ(j["coins"], 20000); // nothing refunded
    EXPECT_EQ(TileNo(2)->unitType, UnitType::None);
    EXPECT_FALSE(TileNo(2)->cloneIsOnThisTile);
}

TEST_F(BoardTest, AUnitOnItsWayIntoTheTrashCannotBePickedUpAgain) {
    auto s = Start();
    Put("Fourth", 0);
    ScriptLine toTrash;
    toTrash.kind = ScriptLine::Kind::Drag;
    toTrash.at = s->runSeconds() + 0.01;
    toTrash.from = TileAt(0);
    toTrash.to = Trash;
    toTrash.seconds = 0.3;
    ScriptLine grab = toTrash; // a second finger on the trash while the unit shrinks there
    // The first drag lasts 0.3 s, so the second finger comes down 0.08 s after the drop. It is a
    // copy of the first line, so it is also a drag of 0.3 s, and the 1.2 s run below covers both.
    grab.at = toTrash.at + 0.38;
    grab.from = Trash;
    grab.to = TileAt(3);
    s->SetScript({toTrash, grab});
    s->RunSeconds(1.2);
    EXPECT_EQ(s->Snapshot()["units"], json::array());
    EXPECT_EQ(s->Snapshot()["earning_per_second"], 5);
    EXPECT_FALSE(DragDrop::Instance->UnitExist());
    EXPECT_TRUE(s->scene().FindAllWithTag("UnitClone").empty());
    // Tile 3 is checked as well, since the second drag ended there and must not have reserved it.
    EXPECT_FALSE(TileNo(0)->cloneIsOnThisTile || TileNo(3)->cloneIsOnThisTile);
}

TEST_F(BoardTest, ATapOnTheLockedTileOffersTheMembership) {
    auto s = Start();
    Tap(*s, TileAt(5), 0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"Membership"}));
}

// A save writes its count and that many entries, and leaves older entries beyond the count where
// they are. Loading has to go by the count, or units thrown away earlier would come back.
TEST_F(BoardTest, ABoardOfFourSavedAfterOneOfSixLeavesEntriesFourAndFiveUnread) {
    {
        auto s = Start();
        for (int i = 0; i < 5; ++i)
            Put("Third", i);
        // Tile 5 refuses a unit while it is locked. After UnlockTile the same tile takes the
        // Sixth, which makes six units.
        EXPECT_FALSE(UnitSpawner::Instance->SpawnExistingItem(UnitType::Fifth, 5)); // the locked tile
        TileUnlocker::Instance->UnlockTile();
        Put("Sixth", 5);
        // Forces a save of the full board, so that entries 4 and 5 exist before the board shrinks.
        s->SendToBackground();
        s->BringToForeground();
        EXPECT_EQ(s->store().LoadInt(SaveKeys::UnitSpawnerUnitsCount).ValueOr(0), 6);
        Drag(*s, TileAt(1), Trash);
        Drag(*s, TileAt(3), Trash);
        s->Quit();
    }
    auto store = SaveStore::Open(folder.String());
    EXPECT_EQ(store->LoadInt(SaveKeys::UnitSpawnerUnitsCount).ValueOr(0), 4);
    for (int i : {4, 5})
        EXPECT_TRUE(store->KeyExists(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i))) << i;
    // Closes the test's own handle on the store before a new session opens the same file.
    store.reset();
    auto s = Start();
    EXPECT_EQ(Board(s->Snapshot()),
              (std::map<int, std::string>{{0, "Third"}, {2, "Third"}, {4, "Third"}, {5, "Sixth"}}));
}

TEST_F(BoardTest, ADamagedBoardEntryIsLeftOutWithALogLineAndTheRestRestored) {
    StoreBefore([](SaveStore& s) {
        // Unit 3 loses its tile index and unit 4 its type once the board is written.
        test::SaveBoard(s, {{"First", 0},
                            {"Bogus", 1},
                            {"Second", 2},
                            {"Third", 3},
                            {"", 4},
                            {"Fourth", 3},
                            {"Fifth", 3},    // a second unit on one tile
                            {"Fifth", 11}}); // a tile not open
        // The keys are removed after SaveBoard has written the full set, so just one half of each
        // of these two entries is missing.
        s.DeleteKey(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, 3));
        s.DeleteKey(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, 4));
    });
    auto s = Start();
    const json j = s->Snapshot();
    // A skipped entry does not claim its tile. Entry 3 has no tile index, so tile 3 is still free
    // when entry 5 brings its Fourth, and entry 6 then finds it taken.
    EXPECT_EQ(Board(j), (std::map<int, std::string>{{0, "First"}, {2, "Second"}, {3, "Fourth"}}));
    EXPECT_EQ(j["earning_per_second"], 5 + RateOf("First") + RateOf("Second") + RateOf("Fourth"));
    const std::string log = Log();
    // The number in each line is the entry's place in the save and not a tile: entry 6 is refused
    // for tile 3.
    EXPECT_NE(log.find("board unit 1: no such unit type 'Bogus'"), std::string::npos);
    EXPECT_NE(log.find("board unit 3: no tile index"), std::string::npos);
    EXPECT_NE(log.find("board unit 4: no such unit type ''"), std::string::npos);
    EXPECT_NE(log.find("board unit 6: tile 3 is not a free open tile"), std::string::npos);
    EXPECT_NE(log.find("board unit 7: tile 11 is not a free open tile"), std::string::npos);
}

// Boxes themselves are not restored. A unit that was waiting in one stands open on its tile after
// the restart, and from then on it earns.
TEST_F(BoardTest, ARestartRestoresTheBoardWithBoxedUnitsOutOfTheirBoxes) {
    std::map<int, std::string> before;
    {
        auto s = Start();
        Press(*s, "CreateButton");
        Press(*s, "CreateButton");
        UnitSpawner::Instance->SpawnExtraItems(1, UnitCatalog::Instance->units[3].objectToSpawn);
        const json j = s->Snapshot();
        // An ASSERT, because the next line reaches for the third unit and needs it to be there.
        ASSERT_EQ(j["units"].size(), 3u);
        EXPECT_EQ(j["units"][2]["boxed"], true);
        before = Board(j);
    }
    auto s = Start();
    const json j = s->Snapshot();
    EXPECT_EQ(Board(j), before);
    // Counts the formerly boxed unit too, since after the restart it is open like the others.
    uint64_t rates = 5;
    for (const json& u : j["units"]) {
        EXPECT_EQ(u["boxed"], false);
        rates += RateOf(u["type"]);
    }
    EXPECT_EQ(j["earning_per_second"], rates);
    EXPECT_TRUE(s->scene().FindAllWithTag("Box").empty());
    for (const auto& [tile, type] : before)
        EXPECT_EQ(TileNo(tile)->unitType, *ParseUnitType(type));
}

TEST_F(BoardTest, TheEarningTicksOncePerSecondAndAQuickPauseAndContinueDoesNotDoubleIt) {
    struct Case {
        const char* name;
        bool continueAgain;
        // The buffer starts at 100. Two ticks of 5 make 110 and four make 120.
        uint64_t bufferAt49;
    };
    // Ticks at 1, 2, 3 and 4 s pay 5 each. A pause at 1.3 s still pays the tick already waiting
    // (2 s), then nothing; continuing at once goes on with the same run.
    for (const Case c :
         {Case{"paused", false, 100 + 5 * 2}, Case{"paused and continued twice", true, 100 + 5 * 4}}) {
        test::TempFolder own;
        Options o;
        o.headless = true;
        o.offline = true; // no test reaches out to the shipped time server
        o.saveDir = own.String();
        test::ReturningPlayerIn(o.saveDir);
        Session s(o, GameSceneBuilder::Make(Quiet));
        ASSERT_TRUE(s.ok());
        s.RunSeconds(1.3);
        GamePause::Instance->Pause();
        if (c.continueAgain) {
            // No time passes between these calls, so the waiting tick of the first run is still
            // pending when the game continues. Starting a second run beside it would pay each
            // second twice.
            GamePause::Instance->Continue();
            GamePause::Instance->Pause();
            GamePause::Instance->Continue();
        }
        // 1.3 s and 3.6 s make 4.9 s, just short of a fifth tick.
        s.RunSeconds(3.6);
        EXPECT_EQ(s.Snapshot()["buffer"], c.bufferAt49) << c.name;
        // The flag compares as a number: one run after continuing, none after a pause that lasts.
        EXPECT_EQ(EarningRate::Instance->EarningRuns(), c.continueAgain) << c.name;
    }
}

TEST_F(BoardTest, AfterTwentyIdleSecondsAHandPointsAtTwoEqualUnits) {
    auto s = Start();
    Put("Second", 0);
    Put("Third", 1);
    s->RunSeconds(21);
    // A Second and a Third cannot merge, so even after the idle time no hand may appear.
    EXPECT_FALSE(s->scene().Find("Hand")); // nothing to merge
    Put("Third", 4);
    s->RunSeconds(20);
    GameObject* hand = s->scene().Find("Hand");
    ASSERT_TRUE(hand);
    // It slides from the first unit's tile towards its partner's.
    EXPECT_LT(std::abs(hand->position().y - TileNo(1)->gameObject()->position().y), 0.01f);
    // A tap on empty grass is enough to count as activity and take the hand away.
    Tap(*s, Nothing);
    EXPECT_FALSE(s->scene().Find("Hand"));
}

// The hint has to follow the same rule as the merge itself: two equal units of the last level look
// like a pair, but dropping one on the other merely swaps them.
TEST_F(BoardTest, TheHandPointsOnlyAtAPairThatMerges) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> units;
        int from, to; // the hinted tiles; -1: no hand
    };
    const Case cases[] = {
        {"two of the last level only trade places", {{"thirtyFifth", 0}, {"thirtyFifth", 3}}, -1, -1},
        {"the pair that merges, not the last level's",
         {{"thirtyFifth", 0}, {"thirtyFifth", 1}, {"thirtyFourth", 2}, {"thirtyFourth", 4}},
         2,
         4},
    };
    for (const Case& c : cases) {
        test::TempFolder own;
        Options o;
        o.headless = true;
        o.offline = true; // no test reaches out to the shipped time server
        o.saveDir = own.String();
        test::ReturningPlayerIn(o.saveDir);
        Session s(o, GameSceneBuilder::Make(Quiet));
        ASSERT_TRUE(s.ok()) << s.error();
        s.RunSeconds(0.6);
        for (const auto& [type, tile] : c.units)
            ASSERT_TRUE(Put(type, tile)) << c.name;
        s.RunSeconds(21);
        GameObject* hand = s.scene().Find("Hand");
        // Checked both ways: a missing hand fails the second case and an unwanted one the first.
        // The case without a hand ends at the next line, before its tile numbers of -1 are used.
        ASSERT_EQ(hand != nullptr, c.from >= 0) << c.name;
        if (!hand) continue;
        // Between the two hinted tiles, on their row.
        const Vec2 a = TileNo(c.from)->gameObject()->position(), b = TileNo(c.to)->gameObject()->position();
        // The hand slides between the tiles, so its place at this moment is not fixed; a range
        // with a little room for rounding is tested instead.
        EXPECT_GE(hand->position().x, std::min(a.x, b.x) - 0.01f) << c.name;
        EXPECT_LE(hand->position().x, std::max(a.x, b.x) + 0.01f) << c.name;
        EXPECT_LT(std::abs(hand->position().y - a.y), 0.01f) << c.name;
    }
}

// Plays 150 random steps on the shipped data and, once the board has come to rest after each,
// works out the income anew from the open units. A rate added twice or never taken off shows at
// the step that caused it.
TEST_F(BoardTest, ALongRandomSessionKeepsTheEarningEqualToTheOpenedUnits) {
    StoreBefore([](SaveStore& s) {
        s.SaveFloat(SaveKeys::Coin, 2.0e6f);
        s.SaveInt(SaveKeys::NumberOfAvailableTiles, 9);
    });
    auto s = Start([](GameData&) {}, 20261223);
    // A reference to the scene's own generator, so the test and the game draw from one sequence.
    // The run repeats for a given seed, but one draw more or less on either side changes what
    // follows.
    Random& dice = s->scene().random;
    // Read once. Tiles opened later by a level-up are not aimed at.
    const int open = TileUnlocker::Instance->availableTiles;
    // True while an opened box is still in the scene, the short time in which the unit and its
    // income may not agree yet.
    auto boxOpening = [&] {
        for (GameObject* o : s->scene().FindAllWithTag("Box"))
            if (auto* b = o->GetComponent<Box>(); b && b->opened) return true;
        return false;
    };
    int merges = 0, trashed = 0;
    for (int step = 0; step < 150; ++step) {
        const json now = s->Snapshot();
        if (!now["panels"].empty()) {
            // The new-level announcement, or a level-up's gifts.
            Press(*s, s->scene().Find("ExperienceOkButton") ? "ExperienceOkButton" : "QuitButton", 0.3);
        } else {
            // 0 to 2 buys, 3 taps a tile, 4 throws away, and anything higher drags from tile to
            // tile. The source tile may be empty, and then the step does nothing.
            const int action = dice.Range(0, 10);
            const int from = dice.Range(0, open);
            if (action < 3) {
                Press(*s, "CreateButton", 0.4);
            } else if (action < 4) {
                Tap(*s, TileAt(from), 0.4);
            } else if (action < 5) {
                const size_t before = now["units"].size();
                Drag(*s, TileAt(from), Trash, 0.7);
                // Adds one when fewer units are left. A box that arrives during the same step can
                // hide the loss, so this counts at least what it claims and never more.
                trashed += s->Snapshot()["units"].size() < before;
            } else {
                const size_t before = now["units"].size();
                Drag(*s, TileAt(from), TileAt(dice.Range(0, open)), 0.7);
                // Between tiles, a merge is what lowers the number of units; moves, trades and
                // refused drops leave it as it was.
                merges += s->Snapshot()["units"].size() < before;
            }
        }
        // The checks below hold for a board at rest, so wait out an opening box or a unit still
        // moving.
        while (boxOpening() || GameKernel::Instance->session.unitIsMoving)
            s->RunSeconds(0.05);
        const json j = s->Snapshot();
        uint64_t expected = 5;
        std::map<int, int> perTile;
        for (const json& u : j["units"]) {
            // Boxed units are on the board but earn nothing until they open.
            if (!u["boxed"]) expected += RateOf(u["type"]);
            ++perTile[u["tile"].get<int>()];
        }
        ASSERT_EQ(j["earning_per_second"].get<uint64_t>(), expected) << "step " << step;
        for (const auto& [tile, n] : perTile) {
            ASSERT_EQ(n, 1) << "two units on tile " << tile << " at step " << step;
            ASSERT_NE(TileNo(tile)->unitType, UnitType::None) << "step " << step;
        }
        ASSERT_TRUE(s->scene().FindAllWithTag("UnitClone").empty()) << "step " << step;
    }
    // Shows that the run really merged and threw away units. Without these, a session in which
    // each drag was refused would pass.
    EXPECT_GT(merges, 5);
    EXPECT_GT(trashed, 2);
}

// The tile is freed by the trash and claimed by the waiting box almost at once. What is left of
// the thrown unit's clean-up must not remove the reservation the box has just made.
TEST_F(BoardTest, ABoxThatLandsWhereAUnitWasThrownAwayStaysReserved) {
    auto s = Start();
    // Five units fill the open tiles 0 to 4; tile 5 is locked, so the queued box has nowhere to go
    // yet.
    for (int i = 0; i < 5; ++i)
        Put("First", i);
    // A box waits for room, as the free boxes do on a full board.
    GameObject* holder = s->scene().FindIncludingInactive("BoxQueue");
    // The null check keeps a missing object from crashing the test, and the ASSERT below then
    // reports it.
    BoxQueue* queue = holder ? holder->GetComponent<BoxQueue>() : nullptr;
    ASSERT_NE(queue, nullptr);
    queue->units.push_back(UnitCatalog::Instance->units[2].objectToSpawn);
    Drag(*s, TileAt(1), Trash, 0.1);
    s->RunSeconds(0.5);
    EXPECT_EQ(TileNo(1)->unitType, UnitType::Third);
    EXPECT_TRUE(TileNo(1)->cloneIsOnThisTile); // still closed: reserved
    Drag(*s, TileAt(0), TileAt(1));            // a drop on the box's tile comes back
    // The First is back on its own tile, and the Third in the box has not been merged with or
    // replaced.
    EXPECT_EQ(Board(s->Snapshot())[0], "First");
    EXPECT_EQ(TileNo(1)->unitType, UnitType::Third);
}

TEST_F(BoardTest, TheBufferEmptiesRatherThanWrapping) {
    auto s = Start();
    EarningRate::Instance->bufferMoney = 20'000'000;
    // One more than the buffer holds. The amount is unsigned, so a plain subtraction would turn
    // the missing 1 into an enormous sum; the result has to stop at 0.
    EarningRate::Instance->DecreseBuffer(20'000'001);
    EXPECT_EQ(EarningRate::Instance->bufferMoney, 0u);
}
