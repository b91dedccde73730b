// The panels find their buttons, labels and pictures through what their templates hand them, not
// by where those sit among their siblings: a panel whose art gains a picture in front of every
// group of objects still works as the player uses it.
#include "board/EarningRate.h"
#include "board/ReachedLevel.h"
#include "board/Tile.h"
#include "board/TileUnlocker.h"
#include "defence/HealthBar.h"
#include "defence/House.h"
#include "defence/HouseWindow.h"
#include "defence/RescueCall.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "economy/DoubleSpeed.h"
#include "economy/Experience.h"
#include "economy/FortuneWheel.h"
#include "economy/TimeController.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteBar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "presentation/CameraShake.h"
#include "presentation/CoinBursts.h"
#include "shop/Shop.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/NumberFormat.h"
#include "state/OnScreenMessage.h"
#include "state/SceneController.h"
#include "state/StartCover.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
// An empty picture as the first child of every object that has children, the way new art would
// come in: every child's place among its siblings moves by one.
void Decorate(Scene& s, GameObject* o) {
    const std::vector<GameObject*> children = o->children();
    if (children.empty()) return;
    for (GameObject* c : children)
        Decorate(s, c);
    GameObject* d = s.CreateObject("Decoration", o);
    if (o->rectTransform()) d->AddComponent<RectTransform>(Vec2{0, 0});
    d->SetSiblingIndex(0);
}

// The template's objects, decorated before any of their components sets up; `after` may decorate
// the templates the panel itself holds (the shop's rows).
Template Decorated(const Template& t, const std::function<void(GameObject*)>& after = {}) {
    return Template{t.name, [build = t.build, after](Scene& s, GameObject* parent) {
                        GameObject* root = build(s, parent);
                        Decorate(s, root);
                        if (after) after(root);
                        return root;
                    }};
}

std::string TextIn(const GameObject* o, const std::string& child) {
    const GameObject* c = o ? o->FindChild(child) : nullptr;
    const Text* t = c ? c->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
}

class PanelPartsTest : public test::GameFixture {};

bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
const GameObject* ObjectOf(const GameObject* o) {
    return o;
}
const GameObject* ObjectOf(const Component* c) {
    return c ? c->gameObject() : nullptr;
}

TEST_F(PanelPartsTest, EveryPanelStillWorksWhenItsArtGainsAPictureBeforeEachGroup) {
    struct Case {
        const char* name;
        // Decorates the panel's template in the running game.
        std::function<void(Session&)> decorate;
        // Opens the panel and plays it as a player would, checking what shows and what it pays.
        std::function<void(Session&)> play;
    };
    const Case cases[] = {
        {"the unit shop",
         [](Session&) {
             Template& shop = SceneController::Instance->shop;
             shop = Decorated(shop, [](GameObject* root) {
                 Shop* panel = root->GetComponent<Shop>();
                 panel->field = Decorated(panel->field);
                 panel->fieldUpgrade = Decorated(panel->fieldUpgrade);
             });
         },
         [](Session& s) {
             GameKernel::Instance->session.reachLevel = 5;
             Press(s, "ShopButton");
             ASSERT_TRUE(PanelOpen(s, "Shop"));
             GameObject* coin = s.scene().Find("ShopCoinButton1");
             ASSERT_NE(coin, nullptr);
             EXPECT_EQ(TextIn(coin, "Price"), ToKMB(double(s.Snapshot()["shop"]["rows"][0]["price"])));
             EXPECT_NE(s.scene().Find("ShopVideoButton2"), nullptr);
             EXPECT_NE(s.scene().Find("ShopDiamondButton4"), nullptr);
             const size_t units = s.Snapshot()["units"].size();
             Press(s, "ShopCoinButton1", 0.3);
             EXPECT_EQ(s.Snapshot()["units"].size(), units + 1) << "the purchase's box";
             Press(s, "ShopUpgradeTab");
             EXPECT_EQ(s.Snapshot()["shop"]["tab"], "upgrades");
             GameObject* buy = s.scene().Find("ShopDiscountButton1");
             ASSERT_NE(buy, nullptr);
             EXPECT_EQ(TextIn(buy->parent(), "Title"), "Discount (lvl. 1)");
             Press(s, "ShopCloseButton");
             EXPECT_FALSE(PanelOpen(s, "Shop"));
         }},
        {"the wheel of fortune",
         [](Session&) {
             Template& spin = SceneController::Instance->spin;
             spin = Decorated(spin);
         },
         [](Session& s) {
             Press(s, "SpinButton");
             const FortuneWheel* wheel = TimeController::Instance->Wheel();
             ASSERT_NE(wheel, nullptr);
             // The coin amounts are written on their own slots.
             for (const char* slot : {"Slot1", "Slot3", "Slot6"})
                 EXPECT_NE(TextIn(s.scene().Find(slot), "Amount"), "") << slot;
             EXPECT_EQ(TextIn(s.scene().Find("Slot1"), "Amount"), FortuneWheel::ToKMB(wheel->moneyL));
             EXPECT_EQ(TextIn(s.scene().Find("SpinVideoButton"), "Count"), "3/3");
             Press(s, "SpinCloseButton2");
             EXPECT_EQ(TimeController::Instance->Wheel(), nullptr);
         }},
        {"the time warp",
         [](Session&) {
             Template& warp = SceneController::Instance->timeWarp;
             warp = Decorated(warp);
         },
         [](Session& s) {
             GameKernel::Instance->session.earningPerSecond = 10;
             Press(s, "TimeWarpButton");
             ASSERT_TRUE(PanelOpen(s, "timeWarp"));
             EXPECT_EQ(TextIn(s.scene().Find("Offer1"), "Coins"), ToKMB(double(10 * 4 * 3600)));
             Diamonds::Instance->diamond = 100;
             Press(s, "TimeWarpFirstButton");
             EXPECT_EQ(s.Snapshot()["diamonds"], 100 - 45);
             EXPECT_FALSE(PanelOpen(s, "timeWarp")) << "a purchase closes it";
         }},
        {"the double speed",
         [](Session&) {
             Template& boost = SceneController::Instance->doubleSpeedTemplate;
             boost = Decorated(boost);
         },
         [](Session& s) {
             Diamonds::Instance->diamond = 10;
             Press(s, "DoubleSpeedButton");
             ASSERT_TRUE(PanelOpen(s, "DoubleSpeedTemplate"));
             Press(s, "BoostDiamondsButton");
             EXPECT_EQ(DoubleSpeed::Instance->time, 150);
             EXPECT_EQ(DoubleSpeed::Instance->sliderField.size(), 1u) << "one field lit";
             EXPECT_EQ(TextIn(s.scene().Find("SliderBar"), "TimeText"), "00:02:30");
             Press(s, "BoostOkButton");
             EXPECT_FALSE(PanelOpen(s, "DoubleSpeedTemplate"));
         }},
        {"a message",
         [](Session&) {
             Template& message = OnScreenMessage::Instance->messageTemplate;
             message = Decorated(message);
         },
         [](Session& s) {
             OnScreenMessage::Instance->NoMoreTiles();
             s.RunSeconds(0.1);
             GameObject* message = s.scene().Find("Message");
             ASSERT_NE(message, nullptr);
             EXPECT_EQ(message->FindChild("Picture")->GetComponent<Image>()->sprite, "msg_no_more_tiles");
             Press(s, "CloseButton");
             EXPECT_EQ(s.scene().Find("Message"), nullptr) << "its cross closes it";
         }},
        {"the level-up panel",
         [](Session&) {
             Template& panel = Experience::instance->experiencePanel;
             panel = Decorated(panel);
         },
         [](Session& s) {
             Experience& xp = *Experience::instance;
             xp.Increase(9); // to level 2
             s.RunSeconds(1.2);
             GameObject* frame = s.scene().Find("ExperiencePanel");
             ASSERT_NE(frame, nullptr);
             EXPECT_EQ(TextIn(frame->FindChild("Frame"), "LevelText"), "2");
             // Each gift of the level shows on a card of its kind.
             size_t shown = 0;
             for (const char* group : {"TileGifts", "HouseGifts", "DiamondGifts", "MoneyGifts"})
                 for (GameObject* card : s.scene().Find(group)->children())
                     if (card->name != "Decoration" && card->activeSelf()) ++shown;
             EXPECT_EQ(shown, xp.GiftsFor(2).size());
             Press(s, "ExperienceOkButton");
             EXPECT_EQ(s.scene().Find("ExperiencePanel"), nullptr);
             EXPECT_EQ(xp.GiftsPending(), 0) << "its gifts handed out";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder saves;
        auto s = StartIn(saves);
        c.decorate(*s);
        c.play(*s);
    }
}

// What the builders hand the managers is all there, and each piece is one of the objects it
// stands for: a piece left out would silently do nothing.
TEST_F(PanelPartsTest, EveryPieceTheBuildersHandIsSetAndBelongsToItsOwner) {
    auto s = Start();
    struct Piece {
        std::string what;
        const GameObject* piece;
        const GameObject* owner;
    };
    std::vector<Piece> pieces;
    auto add = [&pieces](std::string what, const auto& ref, const GameObject* owner) {
        pieces.push_back({std::move(what), ObjectOf(ref.get()), owner});
    };
    for (const Ref<Tile>& ref : TileUnlocker::Instance->tiles) {
        const Tile* t = ref.get();
        ASSERT_NE(t, nullptr);
        const std::string name = t->gameObject()->name;
        add(name + " lock", t->lock, t->gameObject());
        add(name + " shooting bar", t->shootingBar, t->gameObject());
        add(name + " back marker", t->backMarker, t->gameObject());
    }
    const House& field = *House::Instance;
    ASSERT_EQ(field.houseLevels.size(), size_t(House::HighestHouse));
    for (const HouseLevel& level : field.houseLevels) {
        ASSERT_TRUE(level.house);
        add(level.house->name + " windows", level.windows, level.house.get());
        ASSERT_FALSE(level.window.empty());
        for (const Ref<GameObject>& w : level.window) {
            add(level.house->name + " window", w, level.windows.get());
            const auto* tile = w ? w->GetComponent<HouseWindow>() : nullptr;
            ASSERT_NE(tile, nullptr);
            add(level.house->name + " empty window", tile->emptyPicture, w.get());
        }
    }
    add("house flash", field.flash.white, field.flashWhite.get());
    add("house flash picture", field.flash.picture, field.flashWhite.get());
    const RescueCall& sos = *RescueCall::Instance;
    add("call ribbon", sos.parts.ribbon, sos.sosObject.get());
    add("call banner", sos.parts.banner, sos.sosObject.get());
    add("call panel", sos.parts.panel, sos.sosObject.get());
    add("call countdown", sos.parts.seconds, sos.parts.panel.get());
    add("call help", sos.parts.help, sos.parts.panel.get());
    const WaveManager& waves = *WaveManager::Instance;
    for (const auto& [what, text] :
         {std::pair{"minutes", &waves.widget.minutes}, std::pair{"seconds", &waves.widget.seconds},
          std::pair{"wave level", &waves.widget.waveLevel}, std::pair{"killed", &waves.widget.killed},
          std::pair{"wave size", &waves.widget.waveSize}})
        add(std::string("wave timer ") + what, *text, waves.waveTimeObject.get());
    const StartCover& device = *StartCover::Instance;
    add("device cover", device.cover, device.gameObject());
    // A street zombie carries its own bar, and walks against the street's line.
    const ZombieSpawner& spawner = *ZombieSpawner::Instance;
    ASSERT_FALSE(spawner.allZombies.empty());
    GameObject* zombie = ZombieSpawner::Instance->SpawnZombie(spawner.allZombies[0], Vector3{4, 0, 0}, 0);
    ASSERT_NE(zombie, nullptr);
    add("zombie health bar", zombie->GetComponent<Zombie>()->healthBar, zombie);
    add("street walk line", spawner.objectForSortingLayerZombies, spawner.parentForHealthBar.get());
    s->RunSeconds(0.05);
    EXPECT_EQ(zombie->GetComponent<Zombie>()->objectForSortingLayer.get(),
              spawner.objectForSortingLayerZombies.get());
    for (const Piece& p : pieces) {
        ASSERT_NE(p.owner, nullptr) << p.what;
        ASSERT_NE(p.piece, nullptr) << p.what << " is not handed";
        EXPECT_TRUE(Under(p.piece, p.owner)) << p.what << " lies outside " << p.owner->name;
    }
    // The kills' coin bursts and the camera's shake are the scene's own, not a zombie's to keep.
    EXPECT_NE(CoinBursts::Instance.get(), nullptr);
    EXPECT_NE(CameraShake::Instance.get(), nullptr);
}

// The game's code above the engine finds no object by its place among its siblings and keeps no
// scene object in a class static: both come from the builders. The engine's own widgets read
// their own children, and the tutorial's are its own to hand.
// A scene's objects come from its builders, and what a scene shares lives in its kernel: no game
// file walks children by index or keeps scene state in a class static (the managers' published
// slots and constants aside).
TEST(GameSources, NoGameFileFindsAnObjectByItsPlaceOrSharesStateInAClassStatic) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(MF_SOURCE_DIR) / "src";
    std::vector<std::string> found;
    size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const fs::path rel = fs::relative(e.path(), src);
        const std::string folder = rel.begin()->string();
        if (!e.is_regular_file() || folder == "platform") continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const bool sharedStatic = line.find("static inline") != std::string::npos &&
                                      line.find("Published<") == std::string::npos &&
                                      line.find("constexpr") == std::string::npos;
            if (line.find("child(") != std::string::npos || sharedStatic)
                found.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    EXPECT_GT(files, 100u);
    std::ostringstream list;
    for (const std::string& f : found)
        list << f << "\n";
    EXPECT_TRUE(found.empty()) << list.str();
}
} // namespace
