// The house played through the real scene, headless: units dragged onto it fly into free
// windows, shooters throw at the nearest zombie, placeholders bring units back, and the house
// grows with its level.
#include "defence/House.h"
#include "board/DragDrop.h"
#include "board/EarningRate.h"
#include "board/UnitPlaceholder.h"
#include "defence/DroppedBomb.h"
#include "defence/HouseWindow.h"
#include "defence/Projectile.h"
#include "defence/Shooter.h"
#include "defence/TargetFinder.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteBar.h"
#include "platform/ui/Canvas.h"
#include "scene/GameSceneBuilder.h"
#include "scene/MenuSceneBuilder.h"
#include "state/Coins.h"
#include "state/GamePause.h"
#include "state/OnScreenMessage.h"
#include "state/SaveKeys.h"
#include "state/SceneController.h"
#include "support/GameFixture.h"
#include "support/SavedBoard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

using namespace mf;
using nlohmann::json;
using test::TileCentre;

namespace {
const Vec2 HousePoint{210, 640};

class HouseTest : public test::GameFixture {
  protected:
    static HouseWindow* Window(size_t i) {
        return House::Instance->fieldsForUnits[i]->GetComponent<HouseWindow>();
    }
    static int WindowOf(const BoardUnit* u) {
        return u && u->houseWindow ? u->houseWindow->SiblingIndex() : -1;
    }
    // A zombie standing still where the street's zombies walk: x in logical px from the
    // screen's centre, as the street counts them.
    static Zombie* PutZombie(Scene& s, float x, float health = 1e6f) {
        GameObject* street = s.Find("TestStreet");
        if (!street) {
            street = s.CreateObject("TestStreet");
            street->localScale = {0.01f, 0.01f};
            street->localPosition = {0, 1.6f};
        }
        GameObject* o = s.CreateObject("TestZombie", street);
        o->localPosition = {x, 0};
        o->tag = "Zombie";
        o->AddComponent<BoxCollider2D>(Vec2{80, 160});
        auto* z = o->AddComponent<Zombie>();
        z->property.health = health;
        z->property.zombies = &ZombieSpawner::Instance->liveZombies;
        z->walk = false;
        ZombieSpawner::Instance->liveZombies.emplace_back(o);
        return z;
    }
    // The game as the binary starts it, with the menu scene beside it, straight into the game.
    static std::unique_ptr<Session> OpenWithMenu(const test::TempFolder& saves) {
        ReturningPlayer(saves);
        auto s = std::make_unique<Session>(GameOptions(saves), GameSceneBuilder::Make(Quiet),
                                           MenuSceneBuilder::Make());
        EXPECT_TRUE(s->ok()) << s->error();
        s->RunSeconds(0.6);
        return s;
    }
    // Each board unit's tile and window (-1: on the board), from the snapshot.
    static std::map<int, std::pair<std::string, int>> UnitsByTile(const json& j) {
        std::map<int, std::pair<std::string, int>> out;
        for (const json& u : j["units"])
            out[u["tile"].get<int>()] = {u["type"].get<std::string>(), u["window"].get<int>()};
        return out;
    }
    static Collision2D Touch(GameObject* other) {
        Collision2D c;
        c.gameObject = other;
        c.otherTag = other->tag;
        return c;
    }
};
} // namespace

TEST_F(HouseTest, UnitsReleasedInQuickSuccessionTakeTwoWindowsAndAFullHouseSendsTheThirdBack) {
    auto s = Start();
    Ref<BoardUnit> a = Put("First", 0), b = Put("First", 1), c = Put("Second", 2);
    // The second is let go while the first still flies to its window.
    ScriptParse p =
        ParseScript("at 0.01 drag 140 1330 210 640 0.3\nat 0.36 drag 340 1330 210 640 0.3\n", "t");
    for (ScriptLine& l : p.lines)
        l.at += s->runSeconds();
    s->SetScript(p.lines);
    s->RunSeconds(2.0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(WindowOf(a.get()), -1);
    EXPECT_NE(WindowOf(b.get()), -1);
    EXPECT_NE(WindowOf(a.get()), WindowOf(b.get()));
    const json j = s->Snapshot();
    for (const json& w : j["house"]["windows"]) {
        EXPECT_EQ(w["unit"], "First");
        EXPECT_EQ(w["shooter"], true);
    }
    EXPECT_TRUE(TileNo(0)->cloneIsOnThisTile && TileNo(1)->cloneIsOnThisTile); // placeholders hold them
    EXPECT_EQ(a->gameObject()->tag, "Untagged");

    Drag(*s, TileCentre(2), HousePoint);
    EXPECT_EQ(s->Snapshot()["message_visible"], true);
    s->RunSeconds(1.0);
    EXPECT_EQ(WindowOf(c.get()), -1);
    EXPECT_EQ(c->gameObject()->localPosition, Vec2(c->positionOnTile.x, c->positionOnTile.y));
    EXPECT_FALSE(TileNo(2)->cloneIsOnThisTile);
}

TEST_F(HouseTest, TheOnlyFreeUnlockedWindowIsAlwaysChosen) {
    struct Case {
        std::set<size_t> taken, locked;
        size_t expected;
    };
    const Case cases[] = {{{0, 1}, {}, 2}, {{0}, {2}, 1}, {{}, {0, 1}, 2}, {{1, 2}, {}, 0}};
    for (uint64_t seed : {1u, 2u, 3u}) {
        for (const Case& c : cases) {
            test::TempFolder own;
            StoreIn(own, [](SaveStore& st) { st.SaveInt(SaveKeys::HouseNumber, 2); });
            auto s = StartIn(own, Quiet, seed);
            ASSERT_EQ(House::Instance->fieldsForUnits.size(), 3u);
            for (size_t i : c.taken)
                Window(i)->unit = Window(i)->gameObject();
            for (size_t i : c.locked)
                Window(i)->lock = true;
            Ref<BoardUnit> u = Put("First", 0);
            Drag(*s, TileCentre(0), HousePoint, 1.5);
            EXPECT_EQ(WindowOf(u.get()), int(c.expected)) << "seed " << seed << " expected " << c.expected;
        }
    }
}

TEST_F(HouseTest, TappingThePlaceholderBringsTheUnitBackAndFreesItsWindow) {
    for (double tapAfter : {1.5, 0.2}) { // in its window; still flying in (the recall waits)
        test::TempFolder own;
        auto s = StartIn(own);
        Ref<BoardUnit> u = Put("First", 0);
        Drag(*s, TileCentre(0), HousePoint, tapAfter);
        Tap(*s, TileCentre(0), 2.0);
        ASSERT_TRUE(u) << tapAfter;
        EXPECT_EQ(WindowOf(u.get()), -1) << tapAfter;
        EXPECT_EQ(u->gameObject()->tag, "Unit") << tapAfter;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_FALSE(Window(i)->unit) << tapAfter;
            EXPECT_FALSE(Window(i)->unitForShooting) << tapAfter;
            EXPECT_TRUE(Window(i)->emptyPicture->activeSelf()) << tapAfter; // the empty window
        }
        EXPECT_FALSE(TileNo(0)->shootingBar->gameObject()->activeSelf()) << tapAfter; // the bar
        EXPECT_FALSE(TileNo(0)->backMarker->activeSelf()) << tapAfter;                // the back marker
        EXPECT_FALSE(TileNo(0)->cloneIsOnThisTile) << tapAfter;
        EXPECT_TRUE(s->scene().FindAllWithTag("UnitClone").empty()) << tapAfter;
        EXPECT_NEAR(u->gameObject()->localScale.x, u->scale.x, 1e-4) << tapAfter;
        // It is a board unit again: it can be dragged to another tile.
        Drag(*s, TileCentre(0), TileCentre(3));
        EXPECT_EQ(u->homeTile.get(), TileNo(3)) << tapAfter;
    }
}

TEST_F(HouseTest, TheNextHouseBringsEveryUnitBackAndStopsAtTheFourth) {
    StoreBefore([](SaveStore& st) { st.SaveInt(SaveKeys::HouseNumber, 3); });
    auto s = Start();
    EXPECT_EQ(s->Snapshot()["house"]["windows"].size(), 4u);
    Ref<BoardUnit> u = Put("Third", 0);
    Drag(*s, TileCentre(0), HousePoint, 1.5);
    ASSERT_NE(WindowOf(u.get()), -1);
    House::Instance->NextHouse();
    s->RunSeconds(1.5);
    const json j = s->Snapshot();
    EXPECT_EQ(j["house"]["level"], 4);
    EXPECT_EQ(j["house_level"], 4);
    ASSERT_EQ(j["house"]["windows"].size(), 6u);
    for (const json& w : j["house"]["windows"])
        EXPECT_TRUE(w["unit"].is_null() && !w["shooter"].get<bool>());
    EXPECT_EQ(WindowOf(u.get()), -1);
    EXPECT_EQ(u->gameObject()->tag, "Unit");
    EXPECT_FALSE(s->scene().FindIncludingInactive("FlashWhite")->activeSelf());
    House::Instance->NextHouse();
    s->RunSeconds(1.0);
    EXPECT_EQ(s->Snapshot()["house"]["level"], 4);
    s->SendToBackground();
    EXPECT_EQ(s->store().LoadInt(SaveKeys::HouseNumber).ValueOr(0), 4);
    s.reset();
    auto again = Start();
    EXPECT_EQ(again->Snapshot()["house"]["level"], 4);
    EXPECT_EQ(again->Snapshot()["units"][0]["window"], -1); // back on its tile after a restart
}

TEST_F(HouseTest, TheTargetIsTheNearestZombieAlreadyOnScreen) {
    struct Case {
        std::vector<float> xs;
        int expected; // index into xs, -1: no target
    };
    const Case cases[] = {{{200, -100}, 1}, {{600}, -1},       {{540}, -1},
                          {{539, 600}, 0},  {{-100, -100}, 0}, {{}, -1}};
    auto s = Start();
    for (const Case& c : cases) {
        ZombieSpawner::Instance->liveZombies.clear();
        std::vector<GameObject*> made;
        for (float x : c.xs)
            made.push_back(PutZombie(s->scene(), x)->gameObject());
        GameObject* target = TargetFinder().FindZombies();
        EXPECT_EQ(target, c.expected < 0 ? nullptr : made[size_t(c.expected)]) << c.xs.size();
        for (GameObject* o : made)
            s->scene().Destroy(o);
        s->RunSeconds(0.01);
    }
}

TEST_F(HouseTest, AShooterThrowsSeventyPercentOfItsDamageAtItsRateDoubledByTheBoost) {
    auto s = Start([](GameData& d) {
        Quiet(d);
        d.units[0].rateOfFire = 2;
        d.units[0].damage = 100;
    });
    Zombie* z = PutZombie(s->scene(), 150);
    Put("First", 0);
    Drag(*s, TileCentre(0), HousePoint, 1.6);
    ASSERT_TRUE(Window(0)->unitForShooting || Window(1)->unitForShooting);
    FightStats& stats = ZombieSpawner::Instance->stats;
    auto shotsIn = [&](double seconds) {
        const int64_t before = stats.shots;
        s->RunSeconds(seconds);
        return stats.shots - before;
    };
    shotsIn(0.5);
    EXPECT_NEAR(double(shotsIn(7.0)), 20.0, 1.0); // every 0.35 s
    EarningRate::Instance->DoubleEarning();
    shotsIn(0.5);
    EXPECT_NEAR(double(shotsIn(7.0)), 40.0, 1.0); // every 0.175 s
    EarningRate::Instance->NormalEarning();
    // Every throw that landed took 70 off.
    s->RunSeconds(1.5);
    EXPECT_GT(stats.hits, 30);
    EXPECT_FLOAT_EQ(1e6f - z->property.health, float(stats.hits) * 70.0f);

    // A second start while it runs does not double the rate.
    Shooter* shooter =
        Window(0)->unitForShooting ? Window(0)->unitForShooting.get() : Window(1)->unitForShooting.get();
    shooter->StartShooting();
    shooter->StartShooting();
    shotsIn(0.5);
    EXPECT_NEAR(double(shotsIn(7.0)), 20.0, 1.0);

    // Paused: nothing is thrown; on continue the first throw comes after one full interval.
    GamePause::Instance->Pause();
    EXPECT_EQ(shotsIn(2.0), 0);
    GamePause::Instance->Continue();
    EXPECT_EQ(shotsIn(0.3), 0);
    EXPECT_EQ(shotsIn(0.1), 1);
}

TEST_F(HouseTest, AProjectileHurtsOnceAndNotAfterLanding) {
    auto s = Start();
    const Template* t = s->scene().LoadResource("UnitsForShooting", "First");
    ASSERT_TRUE(t);
    Zombie* first = PutZombie(s->scene(), 100, 500);
    Zombie* second = PutZombie(s->scene(), 120, 500);
    GameObject* floor = s->scene().CreateObject("TestFloor");
    floor->tag = "Floor";

    GameObject* p = s->scene().Instantiate(*t, Vec2{0, 3});
    auto* shot = p->GetComponent<Projectile>();
    shot->damage = 70;
    shot->OnCollisionEnter2D(Touch(first->gameObject()));
    shot->OnCollisionEnter2D(Touch(second->gameObject()));
    EXPECT_FLOAT_EQ(first->property.health, 430);
    EXPECT_FLOAT_EQ(second->property.health, 500);
    EXPECT_EQ(p->layer, Projectile::SpentLayer);

    GameObject* q = s->scene().Instantiate(*t, Vec2{0, 3});
    auto* landed = q->GetComponent<Projectile>();
    landed->damage = 70;
    landed->OnCollisionEnter2D(Touch(floor));
    landed->OnCollisionEnter2D(Touch(second->gameObject()));
    EXPECT_FLOAT_EQ(second->property.health, 500);
    EXPECT_EQ(q->layer, Projectile::SpentLayer);

    // Gone TimeToDestroy after the first contact, faded from half of it.
    Ref<GameObject> pr = p;
    s->RunSeconds(1.9);
    EXPECT_TRUE(pr);
    s->RunSeconds(0.2);
    EXPECT_FALSE(pr);
}

TEST_F(HouseTest, ABombKillsWithinItsRadiusAcrossAndPaysNothing) {
    auto s = Start();
    GameObject* floor = s->scene().CreateObject("TestFloor");
    floor->tag = "Floor";
    // World x 8, 10, 12 and 12.5 (the test street is centred on the screen, 100 px a unit).
    std::vector<Ref<Zombie>> zombies;
    for (float x : {800.0f, 1000.0f, 1200.0f, 1250.0f})
        zombies.emplace_back(PutZombie(s->scene(), x, 50));
    const double coins = Coins::Instance->coin;
    GameObject* bomb = s->scene().Instantiate(SceneController::Instance->bomb, Vec2{10, 3});
    Ref<GameObject> ref = bomb;
    bomb->GetComponent<DroppedBomb>()->OnCollisionEnter2D(Touch(floor));
    for (size_t i = 0; i < zombies.size(); ++i)
        EXPECT_EQ(zombies[i]->enableRagdollCalled, i < 3) << i;
    EXPECT_EQ(ZombieSpawner::Instance->liveZombies.size(), 1u);
    s->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Coins::Instance->coin, coins);
    EXPECT_FALSE(ref);

    // Nobody near: it still goes off and is gone.
    GameObject* lone = s->scene().Instantiate(SceneController::Instance->bomb, Vec2{-3, 3});
    Ref<GameObject> loneRef = lone;
    lone->GetComponent<DroppedBomb>()->OnCollisionEnter2D(Touch(floor));
    s->RunSeconds(0.1);
    EXPECT_FALSE(loneRef);
}

TEST_F(HouseTest, UnitsInTheHouseAreBackInTheirWindowsAndFireAfterAQuitOrTheMainMenu) {
    for (const bool viaMenu : {false, true}) {
        const char* how = viaMenu ? "main menu and play" : "quit and start again";
        test::TempFolder own;
        StoreIn(own, [](SaveStore& st) { st.SaveInt(SaveKeys::HouseNumber, 2); });
        auto s = OpenWithMenu(own);
        Put("First", 0);
        Put("Second", 1);
        Put("Third", 2);
        Drag(*s, TileCentre(0), HousePoint, 1.5);
        Drag(*s, TileCentre(2), HousePoint, 1.5);
        const auto before = UnitsByTile(s->Snapshot());
        ASSERT_NE(before.at(0).second, -1);
        ASSERT_NE(before.at(2).second, -1);
        ASSERT_EQ(before.at(1).second, -1);
        if (viaMenu) {
            Press(*s, "MenuButton");
            Press(*s, "MainMenuButton", 1.5);
            ASSERT_EQ(s->Snapshot()["scene"], "menu");
            Press(*s, "PlayButton", 1.5);
            ASSERT_EQ(s->Snapshot()["scene"], "game");
        } else {
            s.reset();
            s = OpenWithMenu(own);
        }
        const json j = s->Snapshot();
        EXPECT_EQ(UnitsByTile(j), before) << how;
        // Exactly as the drop left them: the window taken with its shooter, the placeholder on the
        // tile with its bar and back marker, the unit itself out of reach.
        for (int tile : {0, 2}) {
            const size_t window = size_t(before.at(tile).second);
            EXPECT_EQ(j["house"]["windows"][window]["unit"], before.at(tile).first) << how;
            EXPECT_EQ(j["house"]["windows"][window]["shooter"], true) << how;
            EXPECT_FALSE(Window(window)->emptyPicture->activeSelf()) << how; // the empty window
            EXPECT_TRUE(TileNo(tile)->cloneIsOnThisTile) << how;
            EXPECT_TRUE(TileNo(tile)->shootingBar->gameObject()->activeSelf()) << how; // the bar
            EXPECT_TRUE(TileNo(tile)->backMarker->activeSelf()) << how;                // the back marker
            EXPECT_EQ(TileNo(tile)->unitOnTile->gameObject()->tag, "Untagged") << how;
        }
        EXPECT_EQ(s->scene().FindAllWithTag("UnitClone").size(), 2u) << how;
        // They fire at once.
        Zombie* z = PutZombie(s->scene(), 150);
        FightStats& stats = ZombieSpawner::Instance->stats;
        const int64_t shots = stats.shots;
        s->RunSeconds(2.0);
        EXPECT_GE(stats.shots - shots, 2) << how;
        EXPECT_LT(z->property.health, 1e6f) << how;
        // And a tap on a placeholder brings its unit back as ever.
        Tap(*s, TileCentre(0), 1.0);
        EXPECT_EQ(UnitsByTile(s->Snapshot()).at(0).second, -1) << how;
        EXPECT_FALSE(Window(size_t(before.at(0).second))->unit) << how;
        EXPECT_EQ(TileNo(0)->unitOnTile->gameObject()->tag, "Unit") << how;
    }
}

TEST_F(HouseTest, ASavedWindowThatIsNotThereLeavesItsUnitOnItsTileWithALogLine) {
    // The first house has windows 0 and 1.
    StoreBefore([](SaveStore& st) {
        test::SaveBoard(st, {{"First", 0, true, 1},
                             {"Second", 1, true, 1}, // the same window again
                             {"Third", 2, true, 5},  // not a window of this house
                             {"Fourth", 3, true, 0},
                             {"Fifth", 4, false, 0}});
        st.DeleteKey(SaveKeys::IndexedKey(SaveKeys::UnitWindowIndex, 3)); // no index
    });
    auto s = Start();
    EXPECT_EQ(UnitsByTile(s->Snapshot()), (std::map<int, std::pair<std::string, int>>{{0, {"First", 1}},
                                                                                      {1, {"Second", -1}},
                                                                                      {2, {"Third", -1}},
                                                                                      {3, {"Fourth", -1}},
                                                                                      {4, {"Fifth", -1}}}));
    for (int tile : {1, 2, 3, 4}) {
        EXPECT_FALSE(TileNo(tile)->cloneIsOnThisTile) << tile;
        EXPECT_EQ(TileNo(tile)->unitOnTile->gameObject()->tag, "Unit") << tile;
    }
    EXPECT_FALSE(Window(0)->unit);
    const std::string log = test::ReadFile(folder / "mergefront.log");
    EXPECT_NE(log.find("board unit 1: window 1 is not a free window of house 1"), std::string::npos);
    EXPECT_NE(log.find("board unit 2: window 5 is not a free window of house 1"), std::string::npos);
    EXPECT_NE(log.find("board unit 3: no window index"), std::string::npos);
    EXPECT_EQ(log.find("board unit 4"), std::string::npos);
}

TEST_F(HouseTest, TheNextHouseSaysWhyItsWindowsAreEmptyAndPointsFromAUnitThatCameBack) {
    for (const bool unitsInHouse : {true, false}) {
        test::TempFolder own;
        auto s = StartIn(own);
        Put("First", 0);
        Put("Second", 1);
        if (unitsInHouse) {
            Drag(*s, TileCentre(0), HousePoint, 1.5);
            Drag(*s, TileCentre(1), HousePoint, 1.5);
        }
        House::Instance->NextHouse();
        auto newHouseMessages = [&] {
            int n = 0;
            for (GameObject* m : OnScreenMessage::Instance->messageParent->children())
                if (GameObject* picture = m->FindChild("Picture"))
                    if (auto* image = picture->GetComponent<Image>())
                        n += image->sprite == OnScreenMessage::Instance->newHouse;
            return n;
        };
        // The flash comes first; the message when the new house shows with its windows free.
        s->RunSeconds(0.5);
        EXPECT_EQ(newHouseMessages(), 0) << unitsInHouse;
        s->RunSeconds(0.6);
        EXPECT_EQ(newHouseMessages(), unitsInHouse ? 1 : 0) << unitsInHouse;
        // The hand waits for the message to go.
        double waited = 0;
        while (!DragDrop::Instance->handShown && waited < 2.0) {
            EXPECT_FALSE(DragDrop::Instance->handShown && OnScreenMessage::Instance->messageIsVisible);
            s->Frame();
            waited += 0.01;
        }
        if (!unitsInHouse) {
            EXPECT_FALSE(DragDrop::Instance->handShown) << "nothing came back: nothing to tell";
            EXPECT_EQ(newHouseMessages(), 0);
            continue;
        }
        EXPECT_FALSE(OnScreenMessage::Instance->messageIsVisible);
        EXPECT_NEAR(waited, 0.8, 0.1);
        // The hand goes from a unit that came back to the new house's window, round after round.
        ASSERT_TRUE(DragDrop::Instance->handShown);
        GameObject* hand = DragDrop::Instance->handShown.get();
        const Vec2 window = House::Instance->fieldsForUnits[0]->position();
        const Vec2 from = hand->position();
        const float way = (window - from).Length();
        EXPECT_TRUE((from - TileNo(0)->gameObject()->position()).Length() < 0.05f * way ||
                    (from - TileNo(1)->gameObject()->position()).Length() < 0.05f * way);
        s->RunSeconds(1.0);
        EXPECT_LT((hand->position() - window).Length(), 0.01f);
        s->RunSeconds(0.52);
        EXPECT_LT((hand->position() - from).Length(), 0.1f * way) << "the next round starts at the unit";
        s->RunSeconds(3.5);
        EXPECT_FALSE(DragDrop::Instance->handShown) << "a few rounds, then gone";
        EXPECT_EQ(newHouseMessages(), 0) << "once per upgrade";
        // Units can go into the new house at once.
        Drag(*s, TileCentre(0), HousePoint, 1.5);
        EXPECT_NE(UnitsByTile(s->Snapshot()).at(0).second, -1);
    }
}

TEST_F(HouseTest, AThrowAtAWalkingZombieComesDownWhereTheZombieIsWhenItArrives) {
    auto s = Start([](GameData& d) {
        Quiet(d);
        d.units[0].rateOfFire = 3;
    });
    Put("First", 0);
    Drag(*s, TileCentre(0), HousePoint, 1.5);
    ZombieSpawner& sp = *ZombieSpawner::Instance;
    FightStats& stats = sp.stats;
    const Vec2 gravity = PhysicsWorld::Of(s->scene()).gravity();
    struct Throw {
        Vec2 from, velocity;
        float fall; // the body's gravity scale
        double at, flight;
    };
    std::vector<Ref<GameObject>> seen; // a gone projectile's place may be taken by a new one
    for (const char* name : {"zombie_01", "zombie_08"}) {
        GameObject* o = sp.SpawnZombie(*sp.FindZombieByName(name), sp.GetRandomPosition(), 0.0f);
        o->localPosition.x = 500.0f;
        auto* z = o->GetComponent<Zombie>();
        z->property.health = 1e12f;
        const int64_t shots0 = stats.shots, hits0 = stats.hits;
        std::vector<Throw> throws;
        std::vector<std::pair<double, Vec2>> walk; // where the zombie is, frame by frame
        // From where it comes on screen to short of the house.
        while (o->localPosition.x > -250.0f) {
            s->Frame();
            walk.emplace_back(s->runSeconds(), o->position());
            for (GameObject* root : s->scene().roots())
                if (root->GetComponent<Projectile>() &&
                    std::find(seen.begin(), seen.end(), Ref<GameObject>(root)) == seen.end()) {
                    seen.emplace_back(root);
                    const Shooter* shooter = Window(0)->unitForShooting ? Window(0)->unitForShooting.get()
                                                                        : Window(1)->unitForShooting.get();
                    const auto* body = root->GetComponent<Rigidbody2D>();
                    throws.push_back({root->position(), body->velocity(), body->gravityScale(),
                                      s->runSeconds(), shooter->speed});
                }
        }
        // No more throws at it; it walks on while the last ones fly.
        auto& targets = sp.liveZombies;
        targets.erase(std::remove(targets.begin(), targets.end(), Ref<GameObject>(o)), targets.end());
        for (int i = 0; i < 150; ++i) {
            s->Frame();
            walk.emplace_back(s->runSeconds(), o->position());
            for (GameObject* root : s->scene().roots())
                if (root->GetComponent<Projectile>()) seen.emplace_back(root);
        }
        ASSERT_GT(throws.size(), 20u) << name;
        EXPECT_EQ(stats.hits - hits0, stats.shots - shots0) << name << ": every throw hits";
        // Each throw, left to fly on its arc (falling at the body's gravity), comes down on the
        // point it was aimed at, 0.6 above the zombie's feet, just as the zombie gets there.
        for (const Throw& t : throws) {
            const float f = float(t.flight);
            const Vec2 down = t.from + t.velocity * f + Vec2{0.0f, 0.5f * gravity.y * t.fall * f * f};
            const auto then = std::lower_bound(walk.begin(), walk.end(), t.at + t.flight - 1e-6,
                                               [](const auto& w, double at) { return w.first < at; });
            ASSERT_NE(then, walk.end());
            EXPECT_NEAR(down.x, then->second.x, 0.03f) << name << " thrown at " << t.at;
        }
        s->scene().Destroy(o);
        s->RunSeconds(0.1);
    }
}

// The house's throws are never fast enough to pass through a zombie within a physics step, so
// none is swept by continuous collision; a throw that is (a flight time far shorter than any
// unit's) is, and still hits the zombie rather than flying through it.
TEST_F(HouseTest, OnlyAThrowFastEnoughToPassThroughAZombieIsSwept) {
    auto s = Start([](GameData& d) {
        Quiet(d);
        d.units[0].rateOfFire = 3;
    });
    Put("First", 0);
    Drag(*s, TileCentre(0), HousePoint, 1.5);
    Shooter* shooter =
        Window(0)->unitForShooting ? Window(0)->unitForShooting.get() : Window(1)->unitForShooting.get();
    ASSERT_TRUE(shooter);
    const float ownFlight = shooter->speed;
    ZombieSpawner& sp = *ZombieSpawner::Instance;
    GameObject* o = sp.SpawnZombie(*sp.FindZombieByName("zombie_01"), sp.GetRandomPosition(), 0.0f);
    o->localPosition.x = 300.0f;
    auto* z = o->GetComponent<Zombie>();
    z->walk = false;
    z->property.health = 1e12f;
    struct Case {
        const char* what;
        float flight; // seconds from the window to the zombie
        bool swept;
    };
    for (const Case& c : {Case{"the unit's own throw", ownFlight, false},
                          Case{"the quickest unit's", 0.6f, false}, Case{"a throw of 0.05 s", 0.05f, true}}) {
        shooter->speed = c.flight;
        FightStats& stats = sp.stats;
        // Counted from a moment nothing flies to the moment the last throw has landed.
        GamePause::Instance->Pause();
        s->RunSeconds(1.5);
        GamePause::Instance->Continue();
        const int64_t shots0 = stats.shots, hits0 = stats.hits;
        int seen = 0, swept = 0;
        std::vector<Ref<GameObject>> counted;
        for (int i = 0; i < 200; ++i) {
            s->Frame();
            for (GameObject* root : s->scene().roots())
                if (auto* body =
                        root->GetComponent<Projectile>() ? root->GetComponent<Rigidbody2D>() : nullptr;
                    body && root->layer == Projectile::FlyingLayer &&
                    std::find(counted.begin(), counted.end(), Ref<GameObject>(root)) == counted.end()) {
                    counted.emplace_back(root);
                    ++seen;
                    swept += body->continuous();
                }
        }
        GamePause::Instance->Pause();
        s->RunSeconds(1.5);
        GamePause::Instance->Continue();
        const int64_t shots = stats.shots - shots0;
        ASSERT_GT(seen, 3) << c.what;
        EXPECT_EQ(swept, c.swept ? seen : 0) << c.what;
        if (c.swept) {
            EXPECT_EQ(stats.hits - hits0, shots) << c.what << ": every throw hits, none passes through";
        }
    }
}
