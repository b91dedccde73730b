#include "scene/GameSceneBuilder.h"

#include "board/BoxProperty.h"
#include "board/BufferUnits.h"
#include "board/DragDrop.h"
#include "board/HitBox.h"
#include "board/Merger.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TileManager.h"
#include "board/TrashScript.h"
#include "board/UnitCloneScript.h"
#include "board/UnitController.h"
#include "board/UnitManager.h"
#include "board/UnitPrice.h"
#include "board/UnitScript.h"
#include "board/UnitSpawner.h"
#include "board/UnlockedItem.h"
#include "economy/BufferPrice.h"
#include "platform/core/GameObject.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "scene/StandIns.h"
#include "state/CheckPlayersDevice.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/NumberFormat.h"
#include "state/Panel.h"
#include "state/PauseGame.h"
#include "state/SceneController.h"
#include "state/ShowMessage.h"
#include "tutorial/TutorialSistem.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace mf {
namespace {
constexpr float kWorldHalfHeight = 9.6f;

bool HasSprite(const std::string& name) {
    return Atlas::Main().Find(name) != nullptr;
}

// Canvas pixels from the centre (y up) for a point of the logical screen (y down).
Vec2 CanvasPoint(float x, float y) {
    return {x - 540.0f, 960.0f - y};
}

// An image that still reads as what it is while its art is missing.
GameObject* MakeImage(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 size, Vec2 pos, Color fallback) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size);
    o->AddComponent<Image>(sprite, HasSprite(sprite) ? Color::White() : fallback);
    o->localPosition = pos;
    return o;
}

Text* MakeLabel(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Vec2 size,
                Vec2 pos, int fontSize, TextAlign align = TextAlign::Center) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size);
    o->localPosition = pos;
    auto* t = o->AddComponent<Text>(text, fontSize, Color::White(), align);
    t->outline = true;
    return t;
}

Button* MakeButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                   const std::string& caption, Vec2 size, Vec2 pos, Color fallback, int fontSize = 0) {
    GameObject* o = MakeImage(s, parent, name, sprite, size, pos, fallback);
    auto* b = o->AddComponent<Button>();
    if (fontSize <= 0) fontSize = std::max(40, int(size.y * 0.32f));
    if (!caption.empty()) MakeLabel(s, o, "Label", caption, size, {0, 0}, fontSize);
    return b;
}

// A feature panel whose own content arrives with its feature: a framed, titled sheet that
// holds the board still while open and closes with its button.
Template PlaceholderPanel(const std::string& name, const std::string& title) {
    return Template{
        name, [name, title](Scene& s, GameObject* parent) {
            GameObject* root = MakeImage(s, parent, name, "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 150));
            root->AddComponent<Panel>()->panelName = name;
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", {900, 1000}, {0, 0}, Color::Rgb(70, 60, 90));
            MakeImage(s, frame, "Header", "panel_header", {900, 150}, {0, 425}, Color::Rgb(120, 90, 160));
            MakeLabel(s, frame, "Title", title, {800, 120}, {0, 425}, 64);
            Ref<GameObject> self = root;
            MakeButton(s, frame, "CloseButton", "close_button", HasSprite("close_button") ? "" : "X",
                       {110, 110}, {400, 440}, Color::Rgb(200, 60, 60))
                ->onClick.AddListener([self, &s] {
                    if (self) s.Destroy(self.get());
                });
            return root;
        }};
}

Template MessageTemplate() {
    return Template{
        "TileMassage", [](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject("TileMassage", parent);
            root->AddComponent<RectTransform>(Vec2{820, 360});
            GameObject* frame = MakeImage(s, root, "Frame", "", {820, 360}, {0, 0}, Color::Rgb(0, 0, 0, 0));
            MakeButton(s, frame, "CloseButton", "close_button", "", {90, 90}, {370, 140},
                       Color::Rgb(200, 60, 60, 0));
            GameObject* picture =
                MakeImage(s, root, "Picture", "", {780, 320}, {0, 0}, Color::Rgb(40, 40, 50));
            picture->GetComponent<Image>()->preserveAspect = true;
            return root;
        }};
}

Template UnlockedItemTemplate() {
    return Template{
        "UnlockedItem", [](Scene& s, GameObject* parent) {
            GameObject* root =
                MakeImage(s, parent, "UnlockedItem", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 150));
            root->AddComponent<Panel>()->panelName = "UnlockedItem";
            auto* item = root->AddComponent<UnlockedItem>();
            item->BackgroundButton = root->AddComponent<Button>();
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", {900, 700}, {0, 0}, Color::Rgb(70, 60, 90));
            MakeLabel(s, frame, "Title", "New weapon!", {800, 120}, {0, 260}, 72);
            item->FirstImage = MakeImage(s, frame, "FirstImage", "", {180, 180}, {-300, 40}, Color::Clear())
                                   ->GetComponent<Image>();
            MakeLabel(s, frame, "Plus", "+", {80, 80}, {-150, 40}, 72);
            item->SecondImage = MakeImage(s, frame, "SecondImage", "", {180, 180}, {0, 40}, Color::Clear())
                                    ->GetComponent<Image>();
            MakeLabel(s, frame, "Equals", "=", {80, 80}, {150, 40}, 72);
            item->NextItem = MakeImage(s, frame, "NextItem", "", {220, 220}, {300, 40}, Color::Clear())
                                 ->GetComponent<Image>();
            item->quitButton = MakeButton(s, frame, "QuitButton", "button_green", "OK", {320, 120}, {0, -240},
                                          Color::Rgb(70, 180, 80));
            return root;
        }};
}

// Sizes of what a finger can touch, world units at scale 1.
constexpr float kUnitTouch = 1.5f;
constexpr float kBoxTouch = 1.6f;

Template UnitTemplate(const UnitData& u) {
    const std::string name(UnitTypeName(u.type));
    return Template{
        name, [u, name](Scene& s, GameObject* parent) {
            GameObject* o = s.CreateObject(name, parent);
            o->tag = "Unit";
            o->localScale = {u.scale, u.scale};
            o->AddComponent<SpriteRenderer>(u.sprite, SortingLayers::Id("Units"), 5);
            o->AddComponent<HitBox>(Vec2{kUnitTouch, kUnitTouch}, 2);
            auto* script = o->AddComponent<UnitScript>();
            script->UnitType = u.type;
            script->Scale = {u.scale, u.scale, 1};
            script->PositionOnTile = {u.positionOnTile[0], u.positionOnTile[1], u.positionOnTile[2]};
            // Child 0 marks the foot of the unit; child 1 is the merge glow.
            s.CreateObject("Foot", o)->localPosition = {0, -0.7f};
            GameObject* glow = s.CreateObject("Glow", o);
            glow->AddComponent<SpriteRenderer>("merge_glow", SortingLayers::Id("Units"), 6);
            glow->SetActive(false);
            return o;
        }};
}

// The half-transparent copy a picked-up unit leaves on its tile.
Template PlaceholderTemplate(const UnitData& u) {
    const std::string name(UnitTypeName(u.type));
    return Template{name, [u, name](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject(name + "Clone", parent);
                        o->tag = "UnitClone";
                        o->AddComponent<SpriteRenderer>(u.sprite, SortingLayers::Id("Units"), 4);
                        o->AddComponent<HitBox>(Vec2{kUnitTouch, kUnitTouch}, 1);
                        o->AddComponent<UnitCloneScript>()->type = u.type;
                        return o;
                    }};
}

// A box on a tile: child 0 takes the taps and opens; under it the box and its lid.
Template BoxTemplate(const BoxData& d) {
    return Template{
        "Box", [d](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject("Box", parent);
            GameObject* box = s.CreateObject("BoxProperty", root);
            box->tag = "Box";
            box->AddComponent<HitBox>(Vec2{kBoxTouch, kBoxTouch}, 3);
            auto* property = box->AddComponent<BoxProperty>();
            property->timeToOpenBox = d.timeToOpenBox;
            property->Scale = {d.Scale, d.Scale, 1};
            property->PositionOnTile = {d.PositionOnTile[0], d.PositionOnTile[1], d.PositionOnTile[2]};
            GameObject* body = s.CreateObject("Body", box);
            body->AddComponent<SpriteRenderer>("box_closed", SortingLayers::Id("Units"), 10);
            GameObject* lid = s.CreateObject("Lid", box);
            lid->AddComponent<SpriteRenderer>("box_lid", SortingLayers::Id("Units"), 11);
            lid->localPosition = {0, 0.42f};
            return root;
        }};
}

Template HandTemplate() {
    return Template{"Hand", [](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject("Hand", parent);
                        o->AddComponent<SpriteRenderer>("hand", SortingLayers::Id("Front"), 0);
                        return o;
                    }};
}

GameObject* Manager(Scene& s, GameObject* root, const std::string& name) {
    return s.CreateObject(name, root);
}

void CollectPanels(const GameObject* o, nlohmann::json& out) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    if (auto* p = o->GetComponent<Panel>()) out.push_back(p->panelName);
    for (const GameObject* c : o->children())
        CollectPanels(c, out);
}
} // namespace

SceneBuild GameSceneBuilder::Make(Adjust adjust, std::string dataDir) {
    SceneBuild b;
    b.build = [adjust, dataDir](Scene& s, std::string* error) {
        GameDataResult loaded = LoadGameData(dataDir);
        if (!loaded) {
            if (error) *error = loaded.error;
            return false;
        }
        GameData data = std::move(*loaded.data);
        if (adjust) adjust(data);
        return Build(s, data, error);
    };
    b.snapshot = [](const Scene& s) { return Snapshot(s); };
    return b;
}

bool GameSceneBuilder::Build(Scene& s, const GameData& data, std::string* error) {
    if (data.units.size() != size_t(UnitTypeCount) || data.board.tiles.size() < 13) {
        if (error) *error = "game data: the scene needs 35 catalog entries and 13 tiles";
        return false;
    }
    // Shared statics outlive a scene; a new one starts them afresh.
    StandIns::Reset();
    DragDrop::PanelExsist = false;
    DragDrop::ObjectIsMoving = false;
    BufferPrice::EarningPerSecond = BufferPrice::BaseEarningPerSecond;
    BufferPrice::boostCoefficient = 1.0f;
    BufferPrice::CoeficientForEarningPerSecondMembership = 1.0f;
    UnitPrice::DiscountPrecentage = 0.0f;
    StandIns::houseNumber = data.start.houseNumber;
    StandIns::userExperience = data.start.userExperience;
    SortingLayers::SetOrder({"Background", "Tiles", "Units", "Front"});

    // ---- the device check with its cover, over everything until start ----
    GameObject* device = Canvas::Create(s, "CheckPlayersDevice", 100);
    auto* check = device->AddComponent<CheckPlayersDevice>();
    MakeImage(s, device, "Cover", "", {1080, 1920}, {0, 0}, Color::Rgb(20, 18, 28));

    // ---- the world: street above, board below; revealed by the device check, so it holds
    // drawings only, never a manager ----
    GameObject* world = s.CreateObject("World");
    check->turnSceneOn = world;
    GameObject* street = s.CreateObject("Street", world);
    street->AddComponent<SpriteRenderer>("background_street", SortingLayers::Id("Background"), 0)
        ->drawSize = {1080, 960};
    street->localPosition = {0, kWorldHalfHeight / 2};
    GameObject* boardBack = s.CreateObject("BoardBackground", world);
    boardBack->AddComponent<SpriteRenderer>("board_background", SortingLayers::Id("Background"), 0)
        ->drawSize = {1080, 960};
    boardBack->localPosition = {0, -kWorldHalfHeight / 2};
    // The tile container is a root of its own: its manager must set up with the others, and
    // components under the hidden content wait until it is shown.
    GameObject* container = s.CreateObject("TileManagerr");
    container->AddComponent<TileManager>();
    const float tileSize = data.board.tileSize;
    for (size_t i = 0; i < data.board.tiles.size(); ++i) {
        GameObject* t = s.CreateObject("Tile" + std::to_string(i), container);
        t->tag = "Tile";
        t->localPosition = ScreenToWorld({data.board.tiles[i].x, data.board.tiles[i].y});
        t->AddComponent<SpriteRenderer>("tile", SortingLayers::Id("Tiles"), 0)->drawSize = {tileSize,
                                                                                            tileSize};
        t->AddComponent<Tile>();
        t->AddComponent<HitBox>(Vec2{tileSize / 100.0f, tileSize / 100.0f}, 0);
        GameObject* lock = s.CreateObject("Lock", t);
        lock->AddComponent<SpriteRenderer>("tile_locked", SortingLayers::Id("Tiles"), 1)->drawSize = {
            tileSize, tileSize};
        lock->SetActive(false);
        GameObject* bar = s.CreateObject("ShootingBar", t);
        bar->AddComponent<SpriteRenderer>("", SortingLayers::Id("Tiles"), 2);
        bar->localPosition = {0, -tileSize * 0.42f / 100.0f};
        bar->SetActive(false);
        GameObject* back = s.CreateObject("BackMarker", t);
        back->AddComponent<SpriteRenderer>("tile_back", SortingLayers::Id("Tiles"), 1)->drawSize = {tileSize,
                                                                                                    tileSize};
        back->SetActive(false);
        t->SetActive(false); // the controller opens them at start
    }
    GameObject* trash = s.CreateObject("Trash", world);
    trash->tag = "Trash";
    trash->AddComponent<SpriteRenderer>("trash", SortingLayers::Id("Tiles"), 0);
    trash->localPosition = ScreenToWorld({data.board.trash.x, data.board.trash.y});
    trash->AddComponent<HitBox>(Vec2{1.5f, 1.6f}, 1);
    trash->AddComponent<TrashScript>();
    // The house on the left of the street, standing on the pavement; its windows and levels
    // belong to the combat field.
    GameObject* house = s.CreateObject("House", world);
    house->AddComponent<SpriteRenderer>("house_" + std::to_string(std::clamp(data.start.houseNumber, 1, 4)),
                                        SortingLayers::Id("Background"), 1);
    house->localPosition = ScreenToWorld({255, 700});
    // Where a unit is dropped to go into the house: the house's front on the left of the street.
    GameObject* combat = s.CreateObject("Combat", world);
    combat->tag = "Combat";
    combat->localPosition = ScreenToWorld({210, 640});
    combat->AddComponent<HitBox>(Vec2{4.2f, 5.0f}, 0);
    world->SetActive(false);

    // ---- templates ----
    for (const UnitData& u : data.units) {
        s.AddResource("Units", UnitTemplate(u));
        s.AddResource("UnitsClones", PlaceholderTemplate(u));
    }

    // ---- the UI ----
    GameObject* canvas = Canvas::Create(s, "Canvas", 0);
    GameObject* panels = Canvas::Create(s, "PanelCanvas", 10);
    GameObject* top =
        MakeImage(s, canvas, "TopBar", "", {1080, 130}, CanvasPoint(540, 65), Color::Rgb(20, 20, 30, 170));
    GameObject* coinImage =
        MakeImage(s, top, "CoinImage", "coin", {90, 90}, {-460, 0}, Color::Rgb(240, 190, 40));
    Text* coinText = MakeLabel(s, top, "CoinText", "", {300, 90}, {-250, 0}, 60, TextAlign::Left);
    MakeImage(s, top, "DiamondImage", "diamond", {90, 90}, {120, 0}, Color::Rgb(80, 200, 240));
    Text* diamondText = MakeLabel(s, top, "DiamondText", "", {220, 90}, {290, 0}, 60, TextAlign::Left);
    Button* diamondShop = MakeButton(s, top, "DiamondShopButton", "button_green", "+", {90, 90}, {470, 0},
                                     Color::Rgb(70, 180, 80), 64);

    // The openers in a row in the sky under the top bar: the house stands on the left and
    // the zombies walk along the road, so the sky is the one free place of the street.
    struct Opener {
        const char* name;
        const char* caption;
        const char* sprite;
        Color fallback;
        void (SceneController::*open)();
    };
    const Opener openers[] = {
        {"SpinButton", "Spin", "button_orange", Color::Rgb(240, 140, 40), &SceneController::OpenSpin},
        {"TimeWarpButton", "Warp", "button_blue", Color::Rgb(60, 120, 220), &SceneController::TimeWarp},
        {"DoubleSpeedButton", "x2", "button_blue", Color::Rgb(60, 120, 220),
         &SceneController::OpenBoostSistem},
        {"MembershipButton", "VIP", "button_red", Color::Rgb(200, 60, 60), &SceneController::OpenMembership},
    };
    std::vector<std::pair<Button*, void (SceneController::*)()>> wiring;
    for (size_t i = 0; i < std::size(openers); ++i) {
        const Opener& o = openers[i];
        wiring.emplace_back(MakeButton(s, canvas, o.name, o.sprite, o.caption, {140, 110},
                                       CanvasPoint(520 + 150 * float(i), 210), o.fallback),
                            o.open);
    }
    wiring.emplace_back(diamondShop, &SceneController::CreateDiamontShop);
    wiring.emplace_back(MakeButton(s, canvas, "ShopButton", "button_orange", "Shop", {220, 150},
                                   CanvasPoint(150, data.board.createButton.y), Color::Rgb(240, 140, 40)),
                        &SceneController::CreateShop);
    // The buy button: child 0 its price label, child 1 the unit it buys.
    Button* createButton = MakeButton(s, canvas, "CreateButton", "button_green", "", {360, 150},
                                      CanvasPoint(data.board.createButton.x, data.board.createButton.y),
                                      Color::Rgb(70, 180, 80));
    MakeLabel(s, createButton->gameObject(), "PriceLabel", "", {220, 90}, {60, 0}, 56);
    MakeImage(s, createButton->gameObject(), "UnitImage", "", {120, 120}, {-110, 5}, Color::Clear());
    MakeImage(s, createButton->gameObject(), "CoinIcon", "coin_small", {44, 44}, {-40, -40},
              Color::Rgb(240, 190, 40));
    Text* earningText = MakeLabel(s, canvas, "EarningPerSecondField", "", {360, 80}, CanvasPoint(200, 200),
                                  52, TextAlign::Left);
    // Over the panels too: the back key works whatever is open.
    GameObject* notices = Canvas::Create(s, "NoticeCanvas", 20);
    GameObject* pressAgain = MakeImage(s, notices, "PressBackButtonAgainImage", "press_again", {700, 160},
                                       CanvasPoint(540, 1650), Color::Rgb(20, 20, 30, 210));
    if (!HasSprite("press_again"))
        MakeLabel(s, pressAgain, "Label", "Press back again to quit", {680, 140}, {0, 0}, 44);
    pressAgain->SetActive(false);

    // ---- the managers ----
    GameObject* managers = s.CreateObject("Managers");
    auto* sc = Manager(s, managers, "SceneController")->AddComponent<SceneController>();
    sc->SavingEnabled = data.sceneController.SavingEnabled;
    sc->ShowUnlockedItem = data.sceneController.ShowUnlockedItem;
    sc->ShowLevelUpPanel = data.sceneController.ShowLevelUpPanel;
    sc->ShowOfflineEarning = data.sceneController.ShowOfflineEarning;
    sc->PressBackButtonAgainImage = pressAgain;
    sc->PanelParent = panels;
    sc->Membership = PlaceholderPanel("Membership", "Membership");
    sc->Shop = PlaceholderPanel("Shop", "Shop");
    sc->Spin = PlaceholderPanel("Spin", "Wheel of fortune");
    sc->DiamondShop = PlaceholderPanel("DiamondShop", "Diamonds");
    sc->timeWarp = PlaceholderPanel("timeWarp", "Time warp");
    sc->DoubleSpeedTemplate = PlaceholderPanel("DoubleSpeedTemplate", "Double speed");
    sc->OfflineEarnings = PlaceholderPanel("OfflineEarnings", "Welcome back");
    for (auto& [button, open] : wiring) {
        auto fn = open;
        button->onClick.AddListener([fn] {
            if (SceneController::Instance) (SceneController::Instance->*fn)();
        });
    }
    Manager(s, managers, "PauseGame")->AddComponent<PauseGame>();
    auto* message = Manager(s, managers, "ShowMessage")->AddComponent<ShowMessage>();
    message->TileMassage = MessageTemplate();
    message->MessageParent = panels;
    auto* coins = Manager(s, managers, "Coins")->AddComponent<Coins>();
    coins->coinField = coinText;
    coins->imageCoins = coinImage;
    auto* buffer = Manager(s, managers, "BufferPrice")->AddComponent<BufferPrice>();
    buffer->bufferMoney = data.start.bufferMoney;
    buffer->EarningPerSecondField = earningText;
    auto* diamonds = Manager(s, managers, "Diamonds")->AddComponent<Diamonds>();
    diamonds->Diamond = data.start.Diamond;
    diamonds->text = diamondText;
    Manager(s, managers, "TileController")->AddComponent<TileController>()->TileManagerr = container;
    auto* units = Manager(s, managers, "UnitManager")->AddComponent<UnitManager>();
    units->UnlockedItem = UnlockedItemTemplate();
    units->PanelParent = panels;
    for (const UnitData& u : data.units) {
        Unit entry;
        entry.UnitType = u.type;
        entry.ObjectToSpawn = s.LoadResource("Units", std::string(UnitTypeName(u.type)));
        *entry.Stats = UnitStats{u.price, u.earningPerSecond, u.damage, u.rateOfFire};
        entry.Particles = {u.startShootingParticle, u.hitZombieParticle};
        entry.Sprite = u.sprite;
        units->Units.push_back(std::move(entry));
    }
    Manager(s, managers, "UnitController")->AddComponent<UnitController>();
    Manager(s, managers, "UnitPrice")->AddComponent<UnitPrice>();
    Manager(s, managers, "BufferUnits")->AddComponent<BufferUnits>();
    auto* spawner = Manager(s, managers, "UnitSpawner")->AddComponent<UnitSpawner>();
    spawner->MinimumInterval = data.unitSpawner.MinimumInterval;
    spawner->MaximumInterval = data.unitSpawner.MaximumInterval;
    spawner->CreateButton = createButton;
    spawner->BoxSprite = BoxTemplate(data.box);
    Manager(s, managers, "Merger")->AddComponent<Merger>();
    Manager(s, managers, "DragDrop")->AddComponent<DragDrop>()->Hand = HandTemplate();
    auto* tutorial = Manager(s, managers, "TutorialSistem")->AddComponent<TutorialSistem>();
    tutorial->TutorialSistemIsFinished = data.start.TutorialSistemIsFinished;
    tutorial->StartWaveTutorial = data.start.StartWaveTutorial;
    return true;
}

nlohmann::json GameSceneBuilder::Snapshot(const Scene& s) {
    using nlohmann::json;
    json j;
    j["coins"] = Coins::Instance ? Coins::Instance->_coin : 0.0f;
    j["diamonds"] = Diamonds::Instance ? Diamonds::Instance->Diamond : 0;
    j["tiles_open"] = TileController::Instance ? TileController::Instance->AvailableTiles : 0;
    j["reach_level"] = UnitController::ReachLevel;
    j["earning_per_second"] = BufferPrice::EarningPerSecond;
    j["buffer"] = BufferPrice::Instance ? BufferPrice::Instance->bufferMoney : 0;
    j["boost_coefficient"] = BufferPrice::boostCoefficient;
    json units = json::array();
    if (UnitSpawner::Instance) {
        for (const auto& ref : UnitSpawner::Instance->UnitsExist) {
            const UnitScript* u = ref.get();
            if (!u || u->gameObject()->IsDestroyed()) continue;
            const GameObject* window = u->IamOnCombatTile.get();
            units.push_back({{"type", std::string(UnitTypeName(u->UnitType))},
                             {"tile", u->Tile ? u->Tile->GetTileIndex() : -1},
                             {"boxed", !u->UnitSpawnerScript},
                             {"window", window ? window->SiblingIndex() : -1}});
        }
    }
    json tiles = json::array();
    if (TileController::Instance) {
        for (const auto& ref : TileController::Instance->Tiles) {
            const Tile* t = ref.get();
            if (!t) continue;
            const GameObject* o = t->gameObject();
            const Vec2 c = WorldToScreen(o->position());
            tiles.push_back({{"index", t->GetTileIndex()},
                             {"open", t->Visible},
                             {"locked", o->activeSelf() && o->tag == "LockTile"},
                             {"x", c.x},
                             {"y", c.y}});
        }
    }
    j["units"] = units;
    j["house_level"] = StandIns::houseNumber;
    j["zombies_live"] = 0;
    j["wave"] = {{"level", 1}, {"seconds_left", 60}, {"running", false}};
    j["experience"] = {{"level", 1}, {"points", StandIns::userExperience}};
    const TutorialSistem* tut = TutorialSistem::Instance;
    j["tutorial"] = {{"finished", tut && tut->TutorialSistemIsFinished},
                     {"active", tut && tut->TutorialSistemIsActive}};
    j["tiles"] = tiles;
    json panels = json::array();
    for (const GameObject* root : s.roots())
        CollectPanels(root, panels);
    j["panels"] = panels;
    j["message_visible"] = ShowMessage::Instance && ShowMessage::Instance->MessageIsVisible;
    return j;
}
} // namespace mf
