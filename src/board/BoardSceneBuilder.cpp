/*
 * Builds the board's part of the game scene from the values read out of the data files, and
 * reports its state as JSON. Small factory functions return templates whose lambdas make a unit,
 * its copy, a box, the hand or the new-weapon panel later, on demand; tiles, buttons and managers
 * are made at once. Build registers the unit templates as scene resources first, because the
 * catalog filled further down looks them up by type name. It then hands the managers the objects
 * and templates they work with. Snapshot goes the other way and reads the live managers through
 * their Instance pointers.
 */
#include "board/BoardSceneBuilder.h"

#include "board/BoardUnit.h"
#include "board/Box.h"
#include "board/BoxQueue.h"
#include "board/DragDrop.h"
#include "board/HitBox.h"
#include "board/Merger.h"
#include "board/NewLevelPanel.h"
#include "board/ReachedLevel.h"
#include "board/Tile.h"
#include "board/TileFinder.h"
#include "board/TileUnlocker.h"
#include "board/TrashCan.h"
#include "board/UnitCatalog.h"
#include "board/UnitPlaceholder.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteBar.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "state/GameKernel.h"
#include "state/Panel.h"
#include "state/SceneController.h"

#include <nlohmann/json.hpp>

#include <string>

namespace mf {
namespace {
// Half of the 1920 px screen at 100 px to a world unit: 1920 / 2 / 100 = 9.6.
constexpr float WorldHalfHeight = 9.6f;
// Sizes of what a finger can touch, world units at scale 1.
constexpr float UnitTouch = 1.5f;
// Slightly larger than a unit's touch area, 1.6 against 1.5 units a side.
constexpr float BoxTouch = 1.6f;

// The lambda captures the unit's data and name by value, so the template stays usable after the
// vector passed to Build is gone. Each call makes a fresh object. The template's name is the key
// under which the catalog finds it again.
Template UnitTemplate(const UnitData& u) {
    const std::string name(UnitTypeName(u.type));
    return Template{
        name, [u, name](Scene& s, GameObject* parent) {
            GameObject* o = s.CreateObject(name, parent);
            o->tag = "Unit";
            o->localScale = {u.scale, u.scale};
            o->AddComponent<SpriteRenderer>(u.sprite, SortingLayers::Id("Units"), 5);
            o->AddComponent<HitBox>(Vec2{UnitTouch, UnitTouch}, 2);
            auto* script = o->AddComponent<BoardUnit>();
            script->unitType = u.type;
            // The script gets the same resting scale the object was just given; keep the two
            // equal, or the unit starts at another size than the one its script holds.
            script->scale = {u.scale, u.scale, 1};
            script->positionOnTile = {u.positionOnTile[0], u.positionOnTile[1], u.positionOnTile[2]};
            // The foot of the unit, then the merge glow.
            s.CreateObject("Foot", o)->localPosition = {0, -0.7f};
            GameObject* glow = s.CreateObject("Glow", o);
            glow->AddComponent<SpriteRenderer>("merge_glow", SortingLayers::Id("Units"), 6);
            // The glow starts hidden, and the script keeps the pointer through which it can be
            // shown.
            glow->SetActive(false);
            script->glow = glow;
            return o;
        }};
}

// The half-transparent copy a picked-up unit leaves on its tile.
Template PlaceholderTemplate(const UnitData& u) {
    const std::string name(UnitTypeName(u.type));
    // The template bears the plain type name, like the unit's own, so one name finds either of
    // them in its own resource group. Only the object made from it gets the "Clone" suffix.
    return Template{name, [u, name](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject(name + "Clone", parent);
                        o->tag = "UnitClone";
                        o->AddComponent<SpriteRenderer>(u.sprite, SortingLayers::Id("Units"), 4);
                        o->AddComponent<HitBox>(Vec2{UnitTouch, UnitTouch}, 1);
                        o->AddComponent<UnitPlaceholder>()->type = u.type;
                        return o;
                    }};
}

// A box on a tile: the part that takes the taps and opens, and under it the box and its lid.
Template BoxTemplate(const BoxData& d) {
    return Template{
        "Box", [d](Scene& s, GameObject* parent) {
            // The root carries no picture and no touch area, only BoxParts, through which whoever
            // makes a box reaches the Box component on the child. The tag and the hit box sit on
            // that child, so a touch finds the child and not the root.
            GameObject* root = s.CreateObject("Box", parent);
            GameObject* box = s.CreateObject("BoxProperty", root);
            box->tag = "Box";
            box->AddComponent<HitBox>(Vec2{BoxTouch, BoxTouch}, 3);
            auto* property = box->AddComponent<Box>();
            property->timeToOpenBox = d.timeToOpenBox;
            property->scale = {d.scale, d.scale, 1};
            property->positionOnTile = {d.positionOnTile[0], d.positionOnTile[1], d.positionOnTile[2]};
            GameObject* body = s.CreateObject("Body", box);
            property->body = body->AddComponent<SpriteRenderer>("box_closed", SortingLayers::Id("Units"), 10);
            GameObject* lid = s.CreateObject("Lid", box);
            lid->AddComponent<SpriteRenderer>("box_lid", SortingLayers::Id("Units"), 11);
            lid->localPosition = {0, 0.42f};
            property->lid = lid;
            root->AddComponent<BoxParts>()->property = property;
            return root;
        }};
}

// Uses the Front sorting layer, while units and boxes use Units. The template goes to DragDrop.
Template HandTemplate() {
    return Template{"Hand", [](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject("Hand", parent);
                        o->AddComponent<SpriteRenderer>("hand", SortingLayers::Id("Front"), 0);
                        return o;
                    }};
}

// The root is a black full-screen image at alpha 150 of 255, about 59 %, and is itself a button,
// so a press beside the frame reaches backgroundButton. The three pictures start with no sprite
// and a clear colour; NewLevelPanel holds them to fill in. The sum reads from left to right at x
// -300, -150, 0, 150 and 300; the last picture, 220 wide, ends at 410, inside the frame's edge at
// 450.
Template UnlockedItemTemplate() {
    return Template{
        "UnlockedItem", [](Scene& s, GameObject* parent) {
            GameObject* root =
                MakeImage(s, parent, "UnlockedItem", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 150));
            auto* panel = root->AddComponent<Panel>();
            panel->panelName = "UnlockedItem";
            auto* item = root->AddComponent<NewLevelPanel>();
            item->backgroundButton = root->AddComponent<Button>();
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", {900, 700}, {0, 0}, Color::Rgb(70, 60, 90));
            MakeLabel(s, frame, "Title", "New weapon!", {800, 120}, {0, 260}, 72);
            item->firstImage = MakeImage(s, frame, "FirstImage", "", {180, 180}, {-300, 40}, Color::Clear())
                                   ->GetComponent<Image>();
            MakeLabel(s, frame, "Plus", "+", {80, 80}, {-150, 40}, 72);
            item->secondImage = MakeImage(s, frame, "SecondImage", "", {180, 180}, {0, 40}, Color::Clear())
                                    ->GetComponent<Image>();
            MakeLabel(s, frame, "Equals", "=", {80, 80}, {150, 40}, 72);
            item->nextItem = MakeImage(s, frame, "NextItem", "", {220, 220}, {300, 40}, Color::Clear())
                                 ->GetComponent<Image>();
            item->quitButton = MakeButton(s, frame, "QuitButton", "button_green", "OK", {320, 120}, {0, -240},
                                          Color::Rgb(70, 180, 80));
            // Panel's back button and the OK button are one and the same, so both ways of closing
            // run the same listeners.
            panel->backButton = item->quitButton;
            return root;
        }};
}

// Makes one tile with its lock, shooting bar and back marker, all three hidden. Sprite sizes are
// in pixels but positions and hit boxes in world units, hence the divisions by 100: a 160 px tile
// gets a 1.6 unit hit box and its bar 0.64 below the centre.
GameObject* BuildTile(Scene& s, GameObject* container, size_t i, ScreenPoint at, float tileSize) {
    GameObject* t = s.CreateObject("Tile" + std::to_string(i), container);
    t->tag = "Tile";
    t->localPosition = ScreenToWorld({at.x, at.y});
    t->AddComponent<SpriteRenderer>("tile", SortingLayers::Id("Tiles"), 0)->drawSize = {tileSize, tileSize};
    auto* tile = t->AddComponent<Tile>();
    t->AddComponent<HitBox>(Vec2{tileSize / 100.0f, tileSize / 100.0f}, 0);
    GameObject* lock = s.CreateObject("Lock", t);
    lock->AddComponent<SpriteRenderer>("tile_locked", SortingLayers::Id("Tiles"), 1)->drawSize = {tileSize,
                                                                                                  tileSize};
    lock->SetActive(false);
    tile->lock = lock;
    // The fill before its back: the engine's sprite bar takes its first child for the fill.
    GameObject* bar = s.CreateObject("ShootingBar", t);
    tile->shootingBar = bar->AddComponent<SpriteBar>();
    // Matches the fill's 140 px below, so change both together. The back is 150 x 24 against the
    // fill's 140 x 14, which leaves a rim of 5 px all round.
    tile->shootingBar->width = 1.4f;
    bar->localPosition = {0, -tileSize * 0.40f / 100.0f};
    s.CreateObject("Fill", bar)
        ->AddComponent<SpriteRenderer>("placeholder_bar_fill", SortingLayers::Id("Tiles"), 3)
        ->drawSize = {140, 14};
    s.CreateObject("Back", bar)
        ->AddComponent<SpriteRenderer>("placeholder_bar_back", SortingLayers::Id("Tiles"), 2)
        ->drawSize = {150, 24};
    bar->SetActive(false);
    GameObject* back = s.CreateObject("BackMarker", t);
    back->AddComponent<SpriteRenderer>("tile_back", SortingLayers::Id("Tiles"), 1)->drawSize = {tileSize,
                                                                                                tileSize};
    back->SetActive(false);
    tile->backMarker = back;
    t->SetActive(false); // the controller opens them at start
    return t;
}
} // namespace

// Order matters here: the tile container exists before TileUnlocker is pointed at it, the
// resources before the catalog loads them, and the buy button before the spawner takes it. The
// vectors' order counts too, since it becomes the tile order and the level order.
void BoardSceneBuilder::Build(Scene& s, const SceneRoots& roots, const std::vector<UnitData>& units,
                              const BoardLayout& board, const BoxData& boxData,
                              const UnitSpawnerTimings& timings) {
    GameObject* boardBack = s.CreateObject("BoardBackground", roots.world);
    boardBack->AddComponent<SpriteRenderer>("board_background", SortingLayers::Id("Background"), 0)
        ->drawSize = {1080, 960};
    // The picture is 960 px high, 9.6 units, so centred at -4.8 it covers the lower half of the
    // screen, from -9.6 up to 0.
    boardBack->localPosition = {0, -WorldHalfHeight / 2};
    // The tile container is a root of its own: its manager must set up with the others, and
    // components under the hidden world wait until it is shown.
    GameObject* container = s.CreateObject("TileGrid");
    container->AddComponent<TileFinder>();
    // Creation order becomes child order, and the layout's first five tiles are the ones that open
    // first, so the points must not be sorted or regrouped.
    for (size_t i = 0; i < board.tiles.size(); ++i)
        BuildTile(s, container, i, board.tiles[i], board.tileSize);
    GameObject* trash = s.CreateObject("Trash", roots.world);
    trash->tag = "Trash";
    trash->AddComponent<SpriteRenderer>("trash", SortingLayers::Id("Tiles"), 0);
    trash->localPosition = ScreenToWorld({board.trash.x, board.trash.y});
    trash->AddComponent<HitBox>(Vec2{1.5f, 1.6f}, 1);
    trash->AddComponent<TrashCan>();

    // Both groups are keyed by the type's name, so each catalog entry needs a type of its own.
    for (const UnitData& u : units) {
        s.AddResource("Units", UnitTemplate(u));
        s.AddResource("UnitsClones", PlaceholderTemplate(u));
    }

    // Shares the buy button's height on the screen; 220 px wide and centred at 150, it starts 40
    // px from the left edge. The listener looks up SceneController::Instance when pressed, so the
    // controller need not exist yet while the scene is built.
    MakeButton(s, roots.canvas, "ShopButton", "button_orange", "Shop", {220, 150},
               CanvasPoint(150, board.createButton.y), Color::Rgb(240, 140, 40))
        ->onClick.AddListener([] { SceneController::Instance->PressOpener(&SceneController::CreateShop); });
    // The buy button: its price label, the unit it buys, and the coin before the price. All three sit on the
    // button's face: the art's face is its upper 120 of 140 px with rounded corners (the rest is the lip
    // under it), so the row is centred 8 px above the middle, and the unit picture, whose level badge is its
    // top-left corner, keeps clear of the face's rounded corner.
    Button* createButton =
        MakeButton(s, roots.canvas, "CreateButton", "button_green", "", {360, 150},
                   CanvasPoint(board.createButton.x, board.createButton.y), Color::Rgb(70, 180, 80));
    // Keeps the label and the picture within reach of code that holds only the button. Both start
    // empty, as price and unit are not known here.
    auto* createParts = createButton->gameObject()->AddComponent<UnitBuyButtonParts>();
    createParts->price = MakeLabel(s, createButton->gameObject(), "PriceLabel", "", {160, 80}, {80, 8}, 52);
    createParts->picture =
        MakeImage(s, createButton->gameObject(), "UnitImage", "", {96, 96}, {-102, 8}, Color::Clear())
            ->GetComponent<Image>();
    // The row is tight: the unit picture spans -150 to -54, the coin -48 to 0 and the label 0 to
    // 160, within a button reaching from -180 to 180. Widening one part means moving the others.
    MakeImage(s, createButton->gameObject(), "CoinIcon", "coin_small", {48, 48}, {-24, 8},
              Color::Rgb(240, 190, 40));

    GameObject* managers = roots.managers;
    s.CreateObject("TileUnlocker", managers)->AddComponent<TileUnlocker>()->tilesRoot = container;
    auto* catalog = s.CreateObject("UnitManager", managers)->AddComponent<UnitCatalog>();
    catalog->newLevelPanel = UnlockedItemTemplate();
    catalog->panelParent = roots.panels;
    // Entries keep the order of the data, because index i stands for level i + 1: units[0] is
    // level 1 and the last of 35 is level 35. Skipping an entry would shift every level after it.
    for (const UnitData& u : units) {
        // The stats are written through a pointer, so a newly made Unit must already have a stats
        // object to write into.
        Unit entry;
        entry.unitType = u.type;
        entry.objectToSpawn = s.LoadResource("Units", std::string(UnitTypeName(u.type)));
        *entry.stats = UnitStats{u.price, u.earningPerSecond, u.damage, u.rateOfFire};
        entry.particles = {u.startShootingParticle, u.hitZombieParticle};
        entry.sprite = u.sprite;
        catalog->units.push_back(std::move(entry));
    }
    s.CreateObject("UnitController", managers)->AddComponent<ReachedLevel>();
    s.CreateObject("UnitPrice", managers)->AddComponent<UnitPrice>();
    s.CreateObject("BoxQueue", managers)->AddComponent<BoxQueue>();
    auto* spawner = s.CreateObject("UnitSpawner", managers)->AddComponent<UnitSpawner>();
    spawner->minimumInterval = timings.minimumInterval;
    spawner->maximumInterval = timings.maximumInterval;
    spawner->createButton = createButton;
    // Despite its name, boxSprite takes the whole box template, not a picture.
    spawner->boxSprite = BoxTemplate(boxData);
    s.CreateObject("Merger", managers)->AddComponent<Merger>();
    s.CreateObject("DragDrop", managers)->AddComponent<DragDrop>()->handTemplate = HandTemplate();
}

// Needs a GameKernel instance. The tile unlocker and the spawner may be missing, which gives 0
// open tiles and empty lists.
void BoardSceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    using nlohmann::json;
    j["tiles_open"] = TileUnlocker::Instance ? TileUnlocker::Instance->availableTiles : 0;
    j["reach_level"] = GameKernel::Instance->session.reachLevel;
    // Started as an array so that a board without units is written as [] and not as null.
    json units = json::array();
    if (UnitSpawner::Instance) {
        for (const auto& ref : UnitSpawner::Instance->unitsExist) {
            const BoardUnit* u = ref.get();
            // The spawner's list can still hold units that are gone or already destroyed; these
            // are left out.
            if (!u || u->gameObject()->IsDestroyed()) continue;
            const GameObject* window = u->houseWindow.get();
            // An index of -1 means the unit has no home tile or no house window. A unit counts as
            // boxed for as long as its unitSpawnerScript is unset.
            units.push_back({{"type", std::string(UnitTypeName(u->unitType))},
                             {"tile", u->homeTile ? u->homeTile->GetTileIndex() : -1},
                             {"boxed", !u->unitSpawnerScript},
                             {"window", window ? window->SiblingIndex() : -1}});
        }
    }
    json tiles = json::array();
    if (TileUnlocker::Instance) {
        for (const auto& ref : TileUnlocker::Instance->tiles) {
            const Tile* t = ref.get();
            if (!t) continue;
            const GameObject* o = t->gameObject();
            // Turns the tile's place back into logical screen pixels, the unit of the board layout
            // and of script lines, so x and y can be used directly in a tap or drag.
            const Vec2 c = WorldToScreen(o->position());
            // A tile counts as locked only while it is active and tagged "LockTile". BuildTile
            // tags it "Tile" and leaves it inactive, so a newly built tile is reported as not
            // locked.
            tiles.push_back({{"index", t->GetTileIndex()},
                             {"open", t->isVisible},
                             {"locked", o->activeSelf() && o->tag == "LockTile"},
                             {"x", c.x},
                             {"y", c.y}});
        }
    }
    j["units"] = units;
    j["tiles"] = tiles;
}
} // namespace mf
