/*
 * Runs the game headless through whole sessions and checks what the player would meet: a new or
 * stored start, the tutorial hand-over, panels, messages, the back button, saving and tiles. A
 * test prepares a save folder, builds a Session on it, advances the clock by scripted button
 * presses or direct calls on the shared Instance objects, then compares the JSON snapshot, the
 * scene and the store. Anything meant to be read at the start has to be in the folder before the
 * Session is built. Where a test runs two sessions on one folder, the first is closed before the
 * second starts, so only stored state can pass between them.
 */
#include "app/Script.h"
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/EarningRate.h"
#include "board/ReachedLevel.h"
#include "board/Tile.h"
#include "board/TileFinder.h"
#include "board/TileUnlocker.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "defence/WaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/OnScreenMessage.h"
#include "state/Panel.h"
#include "state/SaveKeys.h"
#include "state/SceneController.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"
#include "tutorial/Tutorial.h"

#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace mf;
using nlohmann::json;

namespace {
// The tutorial's two flags in the snapshot.
json Flags(const Session& s) {
    // Both flags go into one object so that a test can compare the pair in a single expectation.
    const json t = s.Snapshot()["tutorial"];
    return {{"finished", t["finished"]}, {"active", t["active"]}};
}

// GoogleTest builds a new fixture for each test, so no stored state leaks from one test to
// another. Within a test, successive calls of Start use the same folder, and the save and restore
// tests rely on that.
class ShellTest : public ::testing::Test {
  protected:
    // Sessions are locals of the test bodies, so they are destroyed before this folder is.
    test::TempFolder folder;

    // Tests that loop over stored states take these options and then replace saveDir with a folder
    // of their own.
    Options Opts() const {
        Options o;
        o.headless = true;
        o.offline = true;
        o.saveDir = folder.String();
        return o;
    }
    // A returning player unless the test says otherwise (the store's own flag has the last word).
    enum class Player { Returning, New };
    // The adjust function changes the loaded game data for this session, for example to turn
    // saving off. The check is an EXPECT because an ASSERT needs a function returning void; a
    // failed start is therefore reported here and the session is still returned.
    std::unique_ptr<Session> Start(const GameSceneBuilder::Adjust& adjust = {},
                                   Player player = Player::Returning) {
        // Has to come before the Session is built, because the session decides at its start
        // whether to guide the player.
        if (player == Player::Returning) test::ReturningPlayerIn(folder.String());
        auto s = std::make_unique<Session>(Opts(), GameSceneBuilder::Make(adjust));
        EXPECT_TRUE(s->ok()) << s->error();
        return s;
    }
    // The times in the script count from the start of the session, while seconds is how much
    // longer to run. After 0.8 s, a script with "at 0.9" and a run of 0.3 presses at 0.9 and stops
    // at 1.1. A parse error ends this helper but not the calling test.
    static void Play(Session& s, const std::string& script, double seconds) {
        ScriptParse p = ParseScript(script, "test");
        ASSERT_TRUE(p.error.empty()) << p.error;
        s.SetScript(p.lines);
        s.RunSeconds(seconds);
    }
    // Writes straight into the store before a session exists, so call it ahead of Start. The local
    // store handle goes out of scope on return, before the session opens the same folder.
    void StoreBefore(const std::function<void(SaveStore&)>& write) const {
        auto store = SaveStore::Open(folder.String());
        ASSERT_TRUE(store);
        write(*store);
    }
};

// Expected values come from the data files the game itself loads, so retuning the start diamonds,
// tile places or prices does not break the tests that compare with them.
GameData ShippedData() {
    GameDataResult r = LoadGameData(MF_DATA_DIR);
    EXPECT_TRUE(r) << r.error;
    return *r.data;
}
} // namespace

// Start marks the folder as a returning player's, so the tutorial counts as finished and play
// begins at once, although no coins or tiles are stored yet.
TEST_F(ShellTest, FreshSaveStartsANewGameAndHandsOverToPlay) {
    auto s = Start();
    s->RunSeconds(0.9); // before the first earning tick
    const json j = s->Snapshot();
    EXPECT_EQ(j["coins"], 20000);
    EXPECT_EQ(j["diamonds"], ShippedData().start.diamond);
    EXPECT_EQ(j["tiles_open"], 5);
    EXPECT_EQ(j["reach_level"], 1);
    EXPECT_EQ(j["earning_per_second"], 5);
    EXPECT_EQ(j["buffer"], 100);
    EXPECT_EQ(j["units"], json::array());
    // The extra parentheses are needed: braces do not protect commas from the preprocessor, which
    // would otherwise split the value into several macro arguments.
    EXPECT_EQ(Flags(*s), (json{{"finished", true}, {"active", false}}));
    // An ASSERT, because the loop below indexes thirteen tiles without further checks.
    ASSERT_EQ(j["tiles"].size(), 13u);
    const auto& tiles = TileUnlocker::Instance->tiles;
    // Three ranges are checked in one pass: 0 to 4 are open, 5 is visible with its lock showing,
    // and 6 to 12 are inactive.
    for (int i = 0; i < 13; ++i) {
        const json& t = j["tiles"][size_t(i)];
        EXPECT_EQ(t["open"], i < 5) << i;
        EXPECT_EQ(t["locked"], i == 5) << i;
        EXPECT_EQ(tiles[size_t(i)]->gameObject()->activeSelf(), i <= 5) << i;
        EXPECT_EQ(tiles[size_t(i)]->lock->activeSelf(), i == 5) << i;
    }
    EXPECT_EQ(tiles[5]->gameObject()->tag, "LockTile");
    // The finder holds just the open tiles; the visible locked one is not among them.
    EXPECT_EQ(TileFinder::Instance->tiles.size(), 5u);
    // The data's screen layout comes back as the tiles' centres.
    EXPECT_FLOAT_EQ(j["tiles"][0]["x"].get<float>(), ShippedData().board.tiles[0].x);
    EXPECT_FLOAT_EQ(j["tiles"][0]["y"].get<float>(), ShippedData().board.tiles[0].y);
    // The hand-over ran: first wave timer, buy button, earning, free boxes.
    EXPECT_TRUE(WaveManager::Instance->TimersRunning() == 1 && EarningRate::Instance->startEarning &&
                UnitSpawner::Instance->spawningCubesAreActivated);
    EXPECT_EQ(s->scene().Find("PriceLabel")->GetComponent<Text>()->text, "1K");
    EXPECT_TRUE(s->scene().keepScreenAwake);
    EXPECT_EQ(s->scene().targetFrameRate, 100);
    int ignored = 0;
    PhysicsWorld& physics = PhysicsWorld::Of(s->scene());
    // The inner loop starts at a, so each pair of layers counts once, including a layer with
    // itself. Starting at 0 would count every mixed pair twice.
    for (int a = 0; a < PhysicsWorld::LayerCount; ++a)
        for (int b = a; b < PhysicsWorld::LayerCount; ++b)
            ignored += physics.GetIgnoreLayerCollision(a, b);
    EXPECT_EQ(ignored, 11);
    // The scene's own tune plays from the start.
    ASSERT_NE(Services::audio, nullptr);
    EXPECT_TRUE(Services::audio->IsMusicPlaying());
    EXPECT_EQ(Services::audio->CurrentMusic(), "GameMusic");
    // The device check has revealed the world.
    EXPECT_TRUE(s->scene().Find("World"));
}

// The reveal falls between 0.45 and 0.6 s. Many tests below run to 0.6 s before they press a
// button or look at the world.
TEST_F(ShellTest, TheCoverHidesTheWholeScreenUntilTheDeviceCheckRevealsIt) {
    auto s = Start();
    struct Moment {
        double at;
        bool covered;
    };
    for (const Moment m : {Moment{0.05, true}, Moment{0.3, true}, Moment{0.45, true}, Moment{0.6, false}}) {
        // RunSeconds takes a duration, so the time already run is subtracted: going from 0.05 to
        // 0.3 runs 0.25 s.
        s->RunSeconds(m.at - s->runSeconds());
        // The lookup includes inactive objects because at the last moment the cover must still
        // exist but be hidden.
        GameObject* cover = s->scene().FindIncludingInactive("Cover");
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->activeInHierarchy(), m.covered) << m.at;
        EXPECT_EQ(bool(s->scene().Find("World")), !m.covered) << m.at;
        if (!m.covered) continue;
        // Opaque, the whole screen, on the canvas drawn last: the top bar, the tiles and the buy
        // button under it do not show.
        EXPECT_EQ(cover->GetComponent<Image>()->color.a, 1.0f);
        const Rect r = cover->rectTransform()->ScreenRect();
        // The screen is 1080 by 1920, and each edge may be off by half a pixel to allow for
        // rounding in the layout.
        EXPECT_TRUE(r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= 1079.5f && r.y + r.h >= 1919.5f)
            << m.at << ": " << r.x << ", " << r.y << ", " << r.w << " x " << r.h;
        const int coverOrder = cover->parent()->GetComponent<Canvas>()->sortingOrder;
        for (const GameObject* root : s->scene().roots()) {
            const Canvas* canvas = root->GetComponent<Canvas>();
            // The platform's own sheets (an ad, the store, the banner that progress is not being
            // saved) lie over everything by design.
            const bool platform = root->name == "ServiceOverlay" || root->name == "SaveNotice";
            if (canvas && root != cover->parent() && !platform) {
                // The comparison is strict, so a canvas that shares the cover's order fails too.
                EXPECT_LT(canvas->sortingOrder, coverOrder) << root->name;
            }
        }
    }
}

// The moon's place and size are read from the drawing itself, carried over to screen coordinates,
// and tested against the rectangles of the interface and the houses. Moving the moon in the art is
// therefore enough to make this test notice an overlap.
TEST_F(ShellTest, TheMoonShowsInTheSkyClearOfTheTopBarTheLabelsAndTheHouse) {
    // The street's art draws the moon as one group, placed by its translation; its path stays
    // within the largest number it holds of that point.
    const std::string art =
        test::ReadFile(std::filesystem::path(MF_DATA_DIR) / "art" / "street" / "background_street.svg");
    const size_t moonAt = art.find(R"(id="moon")");
    ASSERT_NE(moonAt, std::string::npos);
    // Searches backwards from the id to the nearest group opening before it. The searched text is
    // 24 characters long, which is the offset used below to reach the first number.
    const size_t group = art.rfind("<g transform=\"translate(", moonAt);
    ASSERT_NE(group, std::string::npos);
    char* end = nullptr;
    const float mx = std::strtof(art.c_str() + group + 24, &end);
    // Continues where the first number ended. strtof skips blanks but not a comma, so the two
    // numbers of the translation must be separated by white space.
    const float my = std::strtof(end, nullptr);
    // The leading space keeps the end of an id attribute from matching, and the 4 steps over the
    // space, the d, the equals sign and the quote.
    const size_t d = art.find(" d=\"", moonAt) + 4, dEnd = art.find('"', d);
    float radius = 0;
    // Takes the largest absolute number in the path. For "M-12.5,8" the M is skipped, -12.5 gives
    // a radius of 12.5, the comma is skipped, and 8 leaves the radius as it is.
    for (const char* c = art.c_str() + d; c < art.c_str() + dEnd;) {
        char* after = nullptr;
        const float n = std::strtof(c, &after);
        if (after == c) {
            ++c; // a command letter, a comma or a space
            continue;
        }
        radius = std::max(radius, std::fabs(n));
        c = after;
    }
    // Guards against a path that yielded no useful numbers: with a radius near 0 the moon would be
    // a point and clear of almost anything.
    ASSERT_GT(radius, 10.0f);

    auto s = Start();
    s->RunSeconds(0.6);
    GameObject* street = s->scene().Find("Street");
    ASSERT_TRUE(street);
    const Vec2 streetCentre = WorldToScreen(street->position());
    // Subtracting 540 and 480 goes from the street's centre to the drawing's top left corner,
    // where the translation starts. With the centre at (540, 700) and a translation of (800, 120),
    // the moon is at (800, 340).
    const Vec2 moon{streetCentre.x - 540 + mx, streetCentre.y - 480 + my};
    // Treats the moon as a square of half side radius and calls it clear once it lies beyond any
    // one side of the box. Touching counts as clear: a moon at x 800 with radius 40 passes a box
    // that ends at 760.
    auto clear = [&](float x, float y, float w, float h) {
        return moon.x + radius <= x || moon.x - radius >= x + w || moon.y + radius <= y ||
               moon.y - radius >= y + h;
    };
    EXPECT_TRUE(moon.y - radius >= 0 && moon.x - radius >= 0 && moon.x + radius <= 1080);
    for (const char* ui : {"TopBar", "SpinButton", "TimeWarpButton", "DoubleSpeedButton", "MembershipButton",
                           "EarningPerSecondField"}) {
        GameObject* o = s->scene().Find(ui);
        ASSERT_TRUE(o) << ui;
        const Rect r = o->rectTransform()->ScreenRect();
        EXPECT_TRUE(clear(r.x, r.y, r.w, r.h))
            << "the moon at " << moon.x << ", " << moon.y << " is under " << ui;
    }
    // Whichever of the four houses stands there.
    GameObject* field = s->scene().FindIncludingInactive("House");
    ASSERT_TRUE(field);
    int houses = 0;
    for (const GameObject* house : field->children()) {
        const auto* art = house->GetComponent<SpriteRenderer>();
        const SpriteInfo* info = art ? Atlas::Main().Find(art->sprite) : nullptr;
        // Children without a known sprite are skipped, so the count after the loop has to prove
        // that the houses really were examined.
        if (!info) continue;
        ++houses;
        const Vec2 at = WorldToScreen(house->position());
        // The pivot is a fraction of the sprite's size, so this finds the top left corner. A
        // sprite 400 wide with pivotX 0.5 standing at x 540 begins at 340.
        EXPECT_TRUE(clear(at.x - info->pivotX * float(info->w), at.y - info->pivotY * float(info->h),
                          float(info->w), float(info->h)))
            << "the moon is behind " << house->name;
    }
    EXPECT_EQ(houses, 4);
}

TEST_F(ShellTest, StoredTileCountReadsAtLeastFive) {
    struct Case {
        int stored;
        int open;
        int locked; // -1: none
    };
    // Tile indexes start at 0, so the locked tile's index equals the number of open ones. A stored
    // 3 is raised to 5 and locks index 5, 9 stays as it is, and with 13 open no tile is left to
    // lock.
    for (const Case c : {Case{3, 5, 5}, Case{9, 9, 9}, Case{13, 13, -1}}) {
        // A folder per case, so the count stored for one case cannot reach the next.
        test::TempFolder own;
        {
            // The inner scope releases the store before the session opens the same folder.
            auto store = SaveStore::Open(own.String());
            ASSERT_TRUE(store);
            store->SaveInt(SaveKeys::NumberOfAvailableTiles, c.stored);
        }
        Options o = Opts();
        o.saveDir = own.String();
        test::ReturningPlayerIn(o.saveDir);
        Session s(o, GameSceneBuilder::Make());
        ASSERT_TRUE(s.ok()) << s.error();
        s.RunSeconds(0.1);
        const json j = s.Snapshot();
        EXPECT_EQ(j["tiles_open"], c.open) << c.stored;
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(j["tiles"][size_t(i)]["locked"], i == c.locked) << c.stored << " " << i;
    }
}

// Two kinds of state are told apart here: coins and reached level fall back to their starting
// values, while unit prices and the last time are written even with saving off.
TEST_F(ShellTest, WithSavingOffCoinsAreLostButPricesSavedAtAPauseSurvive) {
    auto savingOff = [](GameData& d) { d.sceneController.savingEnabled = false; };
    {
        auto s = Start(savingOff);
        s->RunSeconds(0.2);
        Coins::Instance->Increase(5000);
        UnitCatalog::Instance->units[2].stats->price = 9999.0f;
        GameKernel::Instance->session.reachLevel = 7;
        // Going to the background is the pause in the test's name. The changes above have to be
        // made before it to have a chance of being stored.
        s->SendToBackground();
        s->BringToForeground();
        s->Quit();
    }
    auto s = Start(savingOff);
    s->RunSeconds(0.2);
    const json j = s->Snapshot();
    EXPECT_EQ(j["coins"], 20000);
    EXPECT_EQ(j["reach_level"], 1);
    EXPECT_FLOAT_EQ(UnitCatalog::Instance->units[2].stats->price, 9999.0f);
    // A unit whose price was not touched still has the shipped one, so the stored prices went back
    // to the right units.
    EXPECT_FLOAT_EQ(UnitCatalog::Instance->units[1].stats->price, ShippedData().units[1].price);
    EXPECT_TRUE(s->store().KeyExists(SaveKeys::LastTime));
}

TEST_F(ShellTest, WithSavingOnThePauseAndTheQuitKeepTheState) {
    {
        auto s = Start();
        s->RunSeconds(0.2);
        Coins::Instance->Increase(5000);
        TileUnlocker::Instance->UnlockTile();
        GameKernel::Instance->session.reachLevel = 7;
        // Quits without going to the background first, so what the second session finds comes from
        // the quit: 20000 + 5000 coins, 5 + 1 tiles with index 6 now locked, and level 7.
        s->Quit();
    }
    auto s = Start();
    s->RunSeconds(0.2);
    const json j = s->Snapshot();
    EXPECT_EQ(j["coins"], 25000);
    EXPECT_EQ(j["tiles_open"], 6);
    EXPECT_EQ(j["tiles"][6]["locked"], true);
    EXPECT_EQ(j["reach_level"], 7);
}

TEST_F(ShellTest, BackOnceAsksForASecondPressAndNothingElse) {
    auto s = Start();
    Play(*s, "at 0.5 back\n", 0.75);
    GameObject* image = s->scene().Find("PressBackButtonAgainImage");
    ASSERT_TRUE(image);
    EXPECT_GT(image->localScale.x, 1.3f);
    // Brings the clock to 2.75 s, which is 2.25 s after the press and so past the two seconds in
    // which a second press would count.
    s->RunSeconds(2.0);
    EXPECT_FALSE(s->scene().Find("PressBackButtonAgainImage"));
    EXPECT_FALSE(SceneController::Instance->backButtonPressed);
    EXPECT_FALSE(s->scene().quitRequested());
    // Neither key may exist, which shows that a single press does not run the saving that goes
    // with quitting.
    EXPECT_FALSE(s->store().KeyExists(SaveKeys::LastTime));
    EXPECT_FALSE(s->store().KeyExists(SaveKeys::SpawnerCountNumberOfZombies));
}

TEST_F(ShellTest, BackTwiceWithinTwoSecondsSavesAndQuits) {
    struct Case {
        const char* script;
        bool quits;
    };
    // The gaps lie on either side of the limit: 2.3 - 0.5 = 1.8 s quits, while 2.7 - 0.5 = 2.2 s
    // does not.
    for (const Case c :
         {Case{"at 0.5 back\nat 2.3 back\n", true}, Case{"at 0.5 back\nat 2.7 back\n", false}}) {
        test::TempFolder own;
        Options o = Opts();
        o.saveDir = own.String();
        test::ReturningPlayerIn(o.saveDir);
        Session s(o, GameSceneBuilder::Make());
        ASSERT_TRUE(s.ok()) << s.error();
        Play(s, c.script, 3.5);
        EXPECT_EQ(s.scene().quitRequested(), c.quits) << c.script;
        // Compared with c.quits rather than just expected true, so the late press must also leave
        // both keys unwritten.
        EXPECT_EQ(s.store().KeyExists(SaveKeys::LastTime), c.quits) << c.script;
        EXPECT_EQ(s.store().KeyExists(SaveKeys::SpawnerCountNumberOfZombies), c.quits) << c.script;
    }
}

// The presses start at 0.6 s, once the cover is gone, so it is the tutorial that refuses them. The
// input gate must be open afterwards too: a refused panel may not leave a hold behind.
TEST_F(ShellTest, PanelOpenersRefuseWhileTheTutorialIsActive) {
    auto s = Start({}, Player::New);
    Play(*s,
         "at 0.6 button ShopButton\nat 0.7 button SpinButton\nat 0.8 button DiamondShopButton\n"
         "at 0.9 button MembershipButton\nat 1.0 button TimeWarpButton\nat 1.1 button DoubleSpeedButton\n",
         1.3);
    const json j = s->Snapshot();
    EXPECT_EQ(Flags(*s), (json{{"finished", false}, {"active", true}}));
    EXPECT_EQ(j["panels"], json::array());
    EXPECT_FALSE(InputGate::Blocked());
    EXPECT_EQ(WaveManager::Instance->TimersRunning(), 0);
}

TEST_F(ShellTest, APanelOpensHoldsTheBoardAndClosesWithItsButton) {
    auto s = Start();
    Play(*s, "at 0.6 button SpinButton\n", 0.8);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"Spin"}));
    EXPECT_TRUE(InputGate::Blocked());
    Play(*s, "at 0.9 button SpinCloseButton\n", 0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
    EXPECT_FALSE(InputGate::Blocked());
}

// Two panels hold the board together, and closing one may release just its own hold. Both closing
// orders are tried, since a hold tied to the top panel alone would pass one of them.
TEST_F(ShellTest, TheBoardStaysHeldUntilItsLastPanelCloses) {
    struct Case {
        const char* name;
        const char* first;  // the panel closed first
        const char* second; // the one left open meanwhile
    };
    const Case cases[] = {
        {"the top one first", "DiamondShop", "Spin"},
        {"the one below first", "Spin", "DiamondShop"},
    };
    for (const Case& c : cases) {
        auto s = Start();
        s->RunSeconds(0.6);
        SceneController::Instance->OpenSpin();
        SceneController::Instance->CreateDiamondShop();
        // The snapshot lists panels in the order they were opened, which is the same for both
        // cases.
        ASSERT_EQ(s->Snapshot()["panels"], json::array({"Spin", "DiamondShop"})) << c.name;
        s->scene().Find(c.first)->GetComponent<Panel>()->Close();
        s->RunSeconds(0.2);
        EXPECT_EQ(s->Snapshot()["panels"], json::array({c.second})) << c.name;
        EXPECT_TRUE(InputGate::Blocked()) << c.name << ": " << c.second << " is still open";
        s->scene().Find(c.second)->GetComponent<Panel>()->Close();
        s->RunSeconds(0.2);
        EXPECT_FALSE(InputGate::Blocked()) << c.name;
    }
}

TEST_F(ShellTest, AMessageOverAnOpenPanelLeavesTheBoardHeld) {
    auto s = Start();
    Play(*s, "at 0.6 button ShopButton\n", 0.8);
    OnScreenMessage::Instance->NotEnoughCoins();
    // Longer than the one second a message stays, so its end has certainly passed while the shop
    // is still open.
    s->RunSeconds(1.2);
    EXPECT_FALSE(s->Snapshot()["message_visible"]);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"Shop"}));
    EXPECT_TRUE(InputGate::Blocked()) << "the message's end let the board go under the shop";
    // What waits for the open panel to close still waits: a new level's announcement.
    UnitCatalog::Instance->GetNextUnit(UnitType::First);
    s->RunSeconds(0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"Shop"}));
    // The clock stands at 0.8 + 1.2 + 0.3 = 2.3 s here, so the press at 2.4 is still ahead.
    Play(*s, "at 2.4 button ShopCloseButton\n", 0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"UnlockedItem"}));
}

TEST_F(ShellTest, OneMessageAtATimeForOneSecond) {
    auto s = Start();
    s->RunSeconds(0.6);
    OnScreenMessage::Instance->NotEnoughCoins();
    s->RunSeconds(0.2);
    OnScreenMessage::Instance->NoMoreTiles(); // dropped
    EXPECT_TRUE(s->Snapshot()["message_visible"]);
    EXPECT_TRUE(InputGate::Blocked());
    ASSERT_TRUE(s->scene().Find("Message"));
    // The picture is still the first message's, which shows that the second neither replaced it
    // nor restarted it.
    EXPECT_EQ(s->scene().Find("Picture")->GetComponent<Image>()->sprite, "msg_not_enough_coins");
    // Now 1.2 s after the first message: it has gone, and the dropped one does not follow it.
    s->RunSeconds(1.0);
    EXPECT_FALSE(s->Snapshot()["message_visible"]);
    EXPECT_FALSE(InputGate::Blocked());
    EXPECT_FALSE(s->scene().Find("Message"));
}

TEST_F(ShellTest, EveryMessageShowsItsWordingInTheArtsOwnColours) {
    struct Case {
        void (OnScreenMessage::*show)();
        const char* sprite;
    };
    const Case cases[] = {
        {&OnScreenMessage::NoMoreTiles, "msg_no_more_tiles"},
        {&OnScreenMessage::NoMoreSpaceCombat, "msg_no_more_space_combat"},
        {&OnScreenMessage::NoMoreBoost, "msg_no_more_boost"},
        {&OnScreenMessage::NotEnoughDiamonds, "msg_not_enough_diamonds"},
        {&OnScreenMessage::NotEnoughCoins, "msg_not_enough_coins"},
        {&OnScreenMessage::OfflineEarningsLater, "msg_offline_earnings_later"},
    };
    auto s = Start();
    s->RunSeconds(0.6);
    for (const Case& c : cases) {
        (OnScreenMessage::Instance.get()->*c.show)();
        s->RunSeconds(0.1);
        GameObject* picture = s->scene().Find("Picture");
        ASSERT_TRUE(picture) << c.sprite;
        const Image* image = picture->GetComponent<Image>();
        EXPECT_EQ(image->sprite, c.sprite);
        // An image can carry a sprite name that the atlas does not have, so the art itself is
        // checked separately.
        EXPECT_TRUE(HasSprite(c.sprite)) << c.sprite;
        // Untinted: the template's stand-in colour would darken the art to grey on black.
        EXPECT_EQ(image->color, Color::White()) << c.sprite;
        // With the 0.1 s above this makes 1.1 s, so the message has ended before the next one is
        // asked for. Otherwise the next would be dropped.
        s->RunSeconds(1.0);
        EXPECT_FALSE(s->Snapshot()["message_visible"]) << c.sprite;
    }
}

TEST_F(ShellTest, ANewLevelIsAnnouncedAfterTheOpenPanelCloses) {
    auto s = Start();
    Play(*s, "at 0.6 button ShopButton\n", 0.8);
    // More than a lookup: it returns the unit of the second level and, because that level is new,
    // also raises the reached level and queues the announcement.
    const Unit* next = UnitCatalog::Instance->GetNextUnit(UnitType::First);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->unitType, UnitType::Second);
    EXPECT_EQ(GameKernel::Instance->session.reachLevel, 2);
    s->RunSeconds(0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"Shop"}));
    Play(*s, "at 1.2 button ShopCloseButton\n", 0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"UnlockedItem"}));
    EXPECT_TRUE(InputGate::Blocked());
    // The announcement holds the battle and the economy until it is closed.
    EXPECT_TRUE(GamePause::Instance->pause);
    EXPECT_FALSE(EarningRate::Instance->startEarning);
    Play(*s, "at 1.5 button QuitButton\n", 0.3);
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
    EXPECT_FALSE(GamePause::Instance->pause);
    EXPECT_TRUE(EarningRate::Instance->startEarning);
    EXPECT_FALSE(InputGate::Blocked());
    // A level already reached is no news.
    EXPECT_EQ(UnitCatalog::Instance->GetNextUnit(UnitType::First)->unitType, UnitType::Second);
    // The last level has no successor, so callers must be ready for a null result.
    EXPECT_EQ(UnitCatalog::Instance->GetNextUnit(UnitType::ThirtyFifth), nullptr);
    const std::string all = test::ReadFile(folder / "analytics.jsonl");
    EXPECT_NE(all.find("fb_mobile_level_achieved"), std::string::npos);
}

TEST_F(ShellTest, AMalformedDataFileStopsTheStartNamingFileAndField) {
    test::TempFolder data;
    // Both files are copied, which leaves the altered field as the one thing wrong with the
    // folder.
    for (const char* f : {"units.json", "game.json"})
        std::filesystem::copy_file(std::filesystem::path(MF_DATA_DIR) / f, data / f);
    std::string game = test::ReadFile(data / "game.json");
    // Replaces the 15 characters of the field and its number with text, so the file stays valid
    // JSON and just the type is wrong. The search text must match game.json exactly: if it is not
    // found, replace throws out_of_range.
    game.replace(game.find("\"tileSize\": 190"), 15, "\"tileSize\": \"big\"");
    test::WriteFile(data / "game.json", game);
    // Built directly because Start expects the session to be in order.
    Session s(Opts(), GameSceneBuilder::Make({}, data.String()));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find("game.json"), std::string::npos) << s.error();
    EXPECT_NE(s.error().find("tileSize"), std::string::npos) << s.error();
}

TEST_F(ShellTest, TheEndOfTheOpeningTutorialHandsOverOnceAndIsRemembered) {
    {
        auto s = Start({}, Player::New);
        s->RunSeconds(0.2);
        ASSERT_TRUE(Tutorial::Instance->IsGuiding());
        EXPECT_FALSE(EarningRate::Instance->startEarning);
        // Paused on purpose, so that the check after the hand-over can show that it resumes the
        // game.
        GamePause::Instance->Pause();
        Tutorial::Instance->ContinueAfterTutorial();
        EXPECT_FALSE(GamePause::Instance->pause); // a paused game is continued first
        EXPECT_TRUE(WaveManager::Instance->TimersRunning() == 1 && EarningRate::Instance->startEarning &&
                    UnitSpawner::Instance->spawningCubesAreActivated);
        EXPECT_EQ(Flags(*s), (json{{"finished", true}, {"active", false}}));
        // Going to the background is what stores the finished flag here, as this session is not
        // quit.
        s->SendToBackground();
    }
    // A returning player goes straight to play, and the completion is not reported again.
    auto s = Start({}, Player::New);
    // This session was also started as a new player's, so the finished flag can only have come
    // from the store.
    s->RunSeconds(0.2);
    EXPECT_EQ(Flags(*s), (json{{"finished", true}, {"active", false}}));
    EXPECT_TRUE(EarningRate::Instance->startEarning);
    // Both sessions write to the same analytics file, so a count of 1 covers the two of them.
    EXPECT_EQ(test::CountOf(test::ReadFile(folder / "analytics.jsonl"), "fb_mobile_tutorial_completion"), 1);
}

TEST_F(ShellTest, AnUnfinishedTutorialInTheStoreHoldsTheFreeBoxesAndTheEarningUntilTheHandOver) {
    StoreBefore([](SaveStore& s) { s.SaveBool(SaveKeys::TutorialIsFinished, false); });
    auto s = Start(); // a returning player's folder, but the store has the last word
    // Long enough for earnings and free boxes to have shown up if either were running; the coins
    // stay at exactly 20000.
    s->RunSeconds(30);
    const json j = s->Snapshot();
    EXPECT_EQ(Flags(*s), (json{{"finished", false}, {"active", true}}));
    EXPECT_EQ(j["units"], json::array());
    EXPECT_EQ(j["coins"], 20000);
    EXPECT_FALSE(UnitSpawner::Instance->spawningCubesAreActivated);
    EXPECT_FALSE(EarningRate::Instance->startEarning);
    // The hand-over starts both, and the buy button buys the normal way.
    Tutorial::Instance->ContinueAfterTutorial();
    EXPECT_TRUE(UnitSpawner::Instance->spawningCubesAreActivated);
    Play(*s, "at 30.1 button CreateButton\n", 0.5);
    EXPECT_EQ(s->Snapshot()["units"].size(), 1u);
}

// The counterpart of the remembered tutorial above: the same steps with saving off leave no flag
// in the store, so the second session guides the player again.
TEST_F(ShellTest, WithSavingOffTheTutorialStartsAgain) {
    auto savingOff = [](GameData& d) { d.sceneController.savingEnabled = false; };
    {
        auto s = Start(savingOff, Player::New);
        s->RunSeconds(0.2);
        Tutorial::Instance->ContinueAfterTutorial();
        s->SendToBackground();
    }
    auto s = Start(savingOff, Player::New);
    s->RunSeconds(0.2);
    EXPECT_EQ(Flags(*s), (json{{"finished", false}, {"active", true}}));
    EXPECT_FALSE(s->store().KeyExists(SaveKeys::TutorialIsFinished));
}

TEST_F(ShellTest, UnlockingOpensTheLockedTileAndStopsAtThirteen) {
    StoreBefore([](SaveStore& s) { s.SaveInt(SaveKeys::NumberOfAvailableTiles, 12); });
    auto s = Start();
    s->RunSeconds(0.1);
    EXPECT_EQ(s->Snapshot()["tiles"][12]["locked"], true);
    TileUnlocker::Instance->UnlockTile();
    // The second call must change nothing: the count stays at 13 and no tile becomes locked.
    TileUnlocker::Instance->UnlockTile(); // nothing more to open
    const json j = s->Snapshot();
    EXPECT_EQ(j["tiles_open"], 13);
    for (const json& t : j["tiles"]) {
        EXPECT_EQ(t["open"], true);
        EXPECT_EQ(t["locked"], false);
    }
    EXPECT_EQ(TileFinder::Instance->tiles.size(), 13u);
    // Opening a tile also changes its tag, which is "LockTile" while it is locked.
    EXPECT_EQ(TileUnlocker::Instance->tiles[12]->gameObject()->tag, "Tile");
}

TEST_F(ShellTest, FreeTilesAreOpenOnesWithoutAUnit) {
    auto s = Start();
    s->RunSeconds(0.1);
    TileFinder& board = *TileFinder::Instance;
    // One draw could miss a wrongly included tile by luck. With six candidates instead of five,
    // fifty draws would all miss it about once in nine thousand runs.
    for (int draw = 0; draw < 50; ++draw) {
        Tile* t = board.GetRandomTile();
        ASSERT_TRUE(t);
        EXPECT_LT(t->GetTileIndex(), 5); // never the locked tile
    }
    for (auto& t : board.tiles)
        t->unitType = UnitType::First;
    EXPECT_EQ(board.GetRandomTile(), nullptr);
    EXPECT_EQ(board.GetTileForTutorial(), board.tiles[4].get()); // the fifth, occupied or not
    // Leaves exactly one free tile, so the random draw has a single possible result and can be
    // compared directly.
    board.ResetTile(board.tiles[0].get());
    EXPECT_EQ(board.GetRandomTile(), board.tiles[0].get());
    EXPECT_EQ(board.GetTileForTutorial(), board.tiles[0].get());
}

TEST_F(ShellTest, TheCatalogHasATemplatePerLevelAndAUnitShowsOnItsTile) {
    auto s = Start();
    s->RunSeconds(0.6);
    const auto& units = UnitCatalog::Instance->units;
    ASSERT_EQ(units.size(), 35u);
    ASSERT_EQ(s->scene().LoadAll("UnitsClones").size(), 35u);
    for (size_t i = 0; i < units.size(); ++i) {
        // Levels start at 1 and the list at 0, so the entry at i is level i + 1. GetIndexFromList
        // answers with the level number, which leaves 0 free to mean no unit.
        EXPECT_EQ(int(units[i].unitType), int(i) + 1);
        ASSERT_TRUE(units[i].objectToSpawn);
        EXPECT_EQ(units[i].objectToSpawn->name, UnitTypeName(units[i].unitType));
        EXPECT_EQ(UnitCatalog::Instance->GetIndexFromList(units[i].unitType), int(i) + 1);
    }
    EXPECT_EQ(UnitCatalog::Instance->GetIndexFromList(UnitType::None), 0);
    EXPECT_EQ(UnitCatalog::Instance->GetParticleWhenHitZombie(UnitType::None), nullptr);

    Tile* tile = TileUnlocker::Instance->GetTileWithIndex(2);
    // Places a unit by hand in the order its parts depend on: make the object, give it stats, set
    // its tile, then add it to unitsExist so that the snapshot lists it. SetTile also writes the
    // unit's type into the tile.
    GameObject* o = s->scene().Instantiate(*units[0].objectToSpawn, tile->gameObject()->position());
    auto* unit = o->GetComponent<BoardUnit>();
    ASSERT_TRUE(unit);
    unit->unitStats = units[0].stats;
    unit->SetTile(tile);
    UnitSpawner::Instance->unitsExist.emplace_back(unit);
    EXPECT_EQ(tile->unitType, UnitType::First);
    const json j = s->Snapshot();
    EXPECT_EQ(j["units"], json::array({{{"type", "First"}, {"tile", 2}, {"boxed", true}, {"window", -1}}}));
    // The tile keeps its own record of the type, so it is cleared separately from destroying the
    // unit.
    tile->ResetUnitType();
    EXPECT_EQ(tile->unitType, UnitType::None);
    s->scene().Destroy(o);
    // A short run lets the destruction take effect. The test does not remove its entry from
    // unitsExist, yet the snapshot must no longer list the unit.
    s->RunSeconds(0.05);
    EXPECT_EQ(s->Snapshot()["units"], json::array());
}
