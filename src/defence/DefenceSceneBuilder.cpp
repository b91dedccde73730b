#include "defence/DefenceSceneBuilder.h"

#include "board/HitBox.h"
#include "board/UnitScript.h"
#include "defence/BombScript.h"
#include "defence/CombatController.h"
#include "defence/CombatTile.h"
#include "defence/FindUnitsForShooting.h"
#include "defence/HealthBar.h"
#include "defence/SOS_Call.h"
#include "defence/ShooterAppearance.h"
#include "defence/ShootingProperty.h"
#include "defence/ShowDamageText.h"
#include "defence/Spawner.h"
#include "defence/TypeUnit.h"
#include "defence/TypeUnitsForShooting.h"
#include "defence/UnitsFieldCombat.h"
#include "defence/WaveManager.h"
#include "defence/ZombieScript.h"
#include "platform/Log.h"
#include "platform/anim/HurtFlash.h"
#include "platform/anim/RagdollLauncher.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "state/SceneController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace mf {
namespace {
constexpr float kWorldHalfHeight = 9.6f;

// The street's ground line, world units: the road a little below the kerb, where zombies walk.
constexpr float kWalkLineY = 1.7f;
// The floor the ragdolls and the projectiles land on lies just under the lowest feet (wave
// zombies walk up to 0.1 below the line).
constexpr float kFloorTop = kWalkLineY - 0.12f;
// The zombies come in from beyond the right edge of the screen (their parent's x 540).
constexpr float kSpawnX = 620.0f;
constexpr int kDamageTexts = 24;
constexpr int kHealthBarWidth = 100, kHealthBarHeight = 18;

// What a zombie of this rig takes up in its own units, at the first pose of its walk.
Rect Outline(const Skeleton& sk) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (size_t i = 0; i < sk.bones().size(); ++i) {
        const Rect r = sk.BoneRect(i);
        if (r.w <= 0 || r.h <= 0) continue;
        const GameObject* bone = sk.bones()[i];
        const float a = bone->localRotation * kPi / 180.0f, c = std::cos(a), sn = std::sin(a);
        for (Vec2 p :
             {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
            const Vec2 q = bone->localPosition + Vec2{p.x * c - p.y * sn, p.x * sn + p.y * c};
            x0 = any ? std::min(x0, q.x) : q.x;
            x1 = any ? std::max(x1, q.x) : q.x;
            y0 = any ? std::min(y0, q.y) : q.y;
            y1 = any ? std::max(y1, q.y) : q.y;
            any = true;
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{-0.4f, 0, 0.8f, 2.6f};
}

// One zombie of the "Zombies" folder. The root carries the script, the skeleton (walk, renderer
// and ragdoll), a kinematic body and the "Zombie" collider; child 0 holds the bones, child 1 is
// the health bar, a small canvas of its own so its fill can be cut like the UI's.
Template ZombieTemplateFor(const ZombieTemplateData& z, const std::shared_ptr<const SkeletonRig>& rig,
                           float scale) {
    return Template{
        z.name, [z, rig, scale](Scene& s, GameObject* parent) {
            GameObject* root = s.CreateObject(z.name, parent);
            root->tag = "Zombie";
            root->layer = DefenceSceneBuilder::ZombieLayer;
            root->localScale = {scale, scale};
            auto* script = root->AddComponent<ZombieScript>();
            script->property.Price = z.Price;
            script->property.Health = z.Health;
            script->property.Speed = z.Speed;
            auto* sk = root->AddComponent<Skeleton>();
            if (rig) sk->Build(*rig);
            sk->SetSorting(SortingLayers::Id("Zombies"), 0);
            sk->SetAnimation("walk", true);
            // The legs keep pace with the feet: the walk cycle was drawn for 0.45.
            sk->timeScale = std::clamp(z.Speed / 0.45f, 0.6f, 1.6f);
            root->AddComponent<Rigidbody2D>(BodyType::Kinematic);
            // The body without the arms that swing out: what a projectile should hit.
            const Rect outline = Outline(*sk);
            const float w = std::min(outline.w * 0.6f, 0.9f);
            root->AddComponent<BoxCollider2D>(Vec2{w, outline.y + outline.h},
                                              Vec2{0.0f, (outline.y + outline.h) / 2.0f});
            root->AddComponent<HurtFlash>();
            auto* launcher = root->AddComponent<RagdollLauncher>();
            launcher->launchVelocity = {3.0f, 7.0f};
            launcher->spin = 240.0f;

            GameObject* bar = s.CreateObject("HealthBar", root);
            bar->localPosition = {0.0f, outline.y + outline.h + 0.18f};
            bar->localScale = {0.01f / scale, 0.01f / scale}; // a canvas pixel is a screen pixel
            bar->AddComponent<RectTransform>(Vec2{float(kHealthBarWidth), float(kHealthBarHeight)});
            bar->AddComponent<Canvas>()->sortingOrder = -1; // under the main screen's UI
            bar->AddComponent<HealthBar>();
            GameObject* back =
                MakeImage(s, bar, "Bar", "health_back", {float(kHealthBarWidth), float(kHealthBarHeight)},
                          {0, 0}, Color::Rgb(30, 20, 34));
            back->GetComponent<Image>()->raycastTarget = false;
            GameObject* fill = MakeImage(s, back, "Fill", "health_fill",
                                         {float(kHealthBarWidth - 8), float(kHealthBarHeight - 8)}, {0, 0},
                                         Color::Rgb(220, 60, 50));
            fill->GetComponent<Image>()->raycastTarget = false;
            back->SetActive(false);
            return root;
        }};
}

// The zombies' rigs from the built art, read once for all the templates.
std::vector<std::shared_ptr<const SkeletonRig>> LoadRigs(const std::vector<ZombieTemplateData>& templates) {
    const std::string path = AssetDir() + "/atlas/rig.json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::shared_ptr<const SkeletonRig>> rigs;
    for (const ZombieTemplateData& z : templates) {
        auto rig = std::make_shared<SkeletonRig>();
        std::string error;
        if (!in || !SkeletonRig::Parse(text.str(), z.name, *rig, &error)) {
            LogError("zombie '{}' has no rig in {}: {}", z.name, path,
                     in ? error : "the file cannot be read");
            rig.reset();
        }
        rigs.push_back(std::move(rig));
    }
    return rigs;
}

// The street: its picture, the zombies' parent, where they come from and what they fall on, the
// zombie templates, the floating texts, and the zombie spawner.
void BuildStreet(Scene& s, const SceneRoots& roots, const ZombieData& data) {
    GameObject* street = s.CreateObject("Street", roots.world);
    street->AddComponent<SpriteRenderer>("background_street", SortingLayers::Id("Background"), 0)
        ->drawSize = {1080, 960};
    street->localPosition = {0, kWorldHalfHeight / 2};

    // Scaled 0.01 round the world's origin: its local units are logical pixels from the centre
    // of the screen, so x -540 is the screen's left edge (the house line) and 540 its right.
    GameObject* zombies = s.CreateObject("ParentForHealthBar", roots.world);
    zombies->localScale = {0.01f, 0.01f};
    GameObject* spawnPoint = s.CreateObject("ObjectForGettingPosition", zombies);
    spawnPoint->localPosition = {kSpawnX, kWalkLineY * 100.0f};
    // Child 1: the zombies' draw order counts from the walk line.
    s.CreateObject("ObjectForSortingLayerZombies", zombies)->localPosition = {0.0f, kWalkLineY * 100.0f};

    GameObject* floor = s.CreateObject("Floor", roots.world);
    floor->tag = "Floor";
    floor->layer = DefenceSceneBuilder::FloorLayer;
    floor->localPosition = {0.0f, kFloorTop - 0.25f};
    floor->AddComponent<BoxCollider2D>(Vec2{14.0f, 0.5f});

    const auto rigs = LoadRigs(data.templates);
    for (size_t i = 0; i < data.templates.size(); ++i)
        s.AddResource("Zombies", ZombieTemplateFor(data.templates[i], rigs[i], data.scale));

    // The floating numbers are world texts over everything; their manager holds them.
    GameObject* texts = s.CreateObject("ShowDamageText", roots.managers);
    texts->AddComponent<ShowDamageText>();
    for (int i = 0; i < kDamageTexts; ++i) {
        GameObject* t = s.CreateObject("DamageText", texts);
        auto* label = t->AddComponent<Text>("", 46);
        label->outline = true;
        t->SetActive(false);
    }

    auto* spawner = s.CreateObject("Spawner", roots.managers)->AddComponent<Spawner>();
    spawner->VremeSpawnovanja = data.VremeSpawnovanja;
    spawner->VremeSpawnovanjaBrojZombija = data.VremeSpawnovanjaBrojZombija;
    spawner->MinOffset = data.MinOffset;
    spawner->TemplateValues = data.templates;
    spawner->ObjectForGettingPosition = spawnPoint;
    spawner->ParentForHealthBar = zombies;
    s.CreateObject("SOS_Call", roots.managers)->AddComponent<SOS_Call>();
}

// Emitters that effects play copies of: a muzzle flash and a hit splash in three sizes.
ParticleSystem* Emitter(Scene& s, GameObject* root, const std::string& name, bool muzzle, float size) {
    GameObject* o = s.CreateObject(name, root);
    auto* ps = o->AddComponent<ParticleSystem>();
    ParticleSettings& p = ps->settings;
    p.duration = 0.3f;
    p.sprite = muzzle ? "particle_spark" : "particle_dot";
    p.rate = 0;
    p.bursts = {{0, muzzle ? 5 : 9}};
    p.lifetimeMin = muzzle ? 0.12f : 0.3f;
    p.lifetimeMax = muzzle ? 0.22f : 0.5f;
    p.speedMin = muzzle ? 2.0f : 1.2f;
    p.speedMax = muzzle ? 4.0f : 2.8f;
    p.direction = 0;
    p.spread = muzzle ? 40.0f : 360.0f;
    p.gravity = muzzle ? 0.0f : 0.4f;
    p.startSize = 0.45f * size;
    p.endSize = 0.1f * size;
    p.startColor = muzzle ? Color::Rgb(255, 236, 150) : Color::Rgb(150, 210, 90);
    p.endColor = muzzle ? Color::Rgb(255, 140, 40, 0) : Color::Rgb(90, 140, 40, 0);
    p.sortingLayer = SortingLayers::Id("Front");
    p.maxParticles = 12;
    return ps;
}

const ShooterData& FamilyOf(const DefenceData& d, int level) {
    for (const ShooterData& f : d.shooters)
        if (level >= f.firstLevel && level <= f.lastLevel) return f;
    return d.shooters.back();
}

// A shooter in a window: the unit's weapon, drawn over the window, growing into view.
Template ShooterTemplate(const UnitData& u, const ShooterData& family) {
    const std::string name(UnitTypeName(u.type));
    return Template{name, [u, name, family](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject(name + "Shooter", parent);
                        o->AddComponent<SpriteRenderer>(u.sprite, SortingLayers::Id("Units"), 30);
                        auto* shooter = o->AddComponent<TypeUnit>();
                        shooter->Type = u.type;
                        shooter->Speed = family.Speed;
                        o->AddComponent<ShooterAppearance>();
                        return o;
                    }};
}

Template ProjectileTemplate(const UnitData& u, const ShooterData& family, float gravityScale) {
    const std::string name(UnitTypeName(u.type));
    return Template{name, [u, name, family, gravityScale](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject(name + "Projectile", parent);
                        o->layer = ShootingProperty::FlyingLayer;
                        o->AddComponent<SpriteRenderer>(family.projectile, SortingLayers::Id("Background"),
                                                        5);
                        o->AddComponent<TypeUnitsForShooting>()->type = u.type;
                        auto* body = o->AddComponent<Rigidbody2D>(BodyType::Dynamic);
                        body->SetGravityScale(gravityScale);
                        body->SetContinuous(true);
                        o->AddComponent<CircleCollider2D>(0.14f);
                        auto* shot = o->AddComponent<ShootingProperty>();
                        shot->RandomRotation = family.RandomRotation;
                        shot->RandomRotationForce = family.RandomRotationForce;
                        shot->RotationInMovementDirection = family.RotationInMovementDirection;
                        shot->TimeToDestroy = family.TimeToDestroy;
                        return o;
                    }};
}

// The house with its windows, the shooters and their projectiles, and the combat field.
void BuildHouse(Scene& s, const SceneRoots& roots, const StartValues& start, const DefenceData& d,
                const std::vector<UnitData>& units) {
    // A root of its own, so the combat field sets up with the other managers; the device
    // check's cover hides it until the scene is revealed.
    GameObject* field = s.CreateObject("UnitsFieldCombat");
    field->localPosition = ScreenToWorld({d.house.x, d.house.y});
    auto* combat = field->AddComponent<UnitsFieldCombat>();
    combat->_houseNumber = start.houseNumber;
    for (size_t level = 0; level < d.houses.size(); ++level) {
        const HouseData& h = d.houses[level];
        combat->Houses.push_back(h.sprite);
        GameObject* house = s.CreateObject(h.sprite, field);
        house->AddComponent<SpriteRenderer>(h.sprite, SortingLayers::Id("Background"), 1);
        GameObject* windows = s.CreateObject("Windows", house);
        for (size_t w = 0; w < h.windows.size(); ++w) {
            GameObject* window = s.CreateObject("Window" + std::to_string(w), windows);
            window->tag = "Window";
            window->localPosition = {h.windows[w].x / 100.0f, h.windows[w].y / 100.0f};
            window->AddComponent<CombatTile>();
            s.CreateObject("Frame", window)
                ->AddComponent<SpriteRenderer>("window_frame", SortingLayers::Id("Background"), 2);
        }
        house->SetActive(false); // the combat field shows its level's house
    }
    combat->LockWindow =
        Template{"LockWindow", [](Scene& sc, GameObject* parent) {
                     GameObject* o = sc.CreateObject("LockWindow", parent);
                     o->AddComponent<SpriteRenderer>("lock_window", SortingLayers::Id("Background"), 3);
                     return o;
                 }};
    // The white flash over everything while the house changes.
    GameObject* flash = Canvas::Create(s, "FlashWhite", 40);
    GameObject* holder = s.CreateObject("Flash", flash);
    holder->AddComponent<RectTransform>(Vec2{1080, 1920});
    MakeImage(s, holder, "White", "", {1080, 1920}, {0, 0}, Color::Rgb(255, 255, 255, 0));
    MakeImage(s, holder, "Picture", "", {1080, 1920}, {0, 0}, Color::Rgb(255, 255, 255, 0));
    flash->SetActive(false);
    combat->FlashWhite = flash;

    // Where a unit is dropped to go into the house: the house's front on the left of the street.
    GameObject* drop = s.CreateObject("Combat", roots.world);
    drop->tag = "Combat";
    drop->localPosition = ScreenToWorld({210, 640});
    drop->AddComponent<HitBox>(Vec2{4.2f, 5.0f}, 0);

    // The effects the shooters and their projectiles play copies of.
    GameObject* effects = s.CreateObject("Effects");
    // Named as the catalog names them: a shooter finds its level's pair by these names.
    const std::pair<const char*, float> sizes[] = {{"Small", 0.8f}, {"Medium", 1.1f}, {"Large", 1.5f}};
    for (const auto& [size, scale] : sizes) {
        Emitter(s, effects, std::string("Muzzle") + size, true, scale);
        Emitter(s, effects, std::string("Hit") + size, false, scale);
    }
    for (const UnitData& u : units) {
        const ShooterData& family = FamilyOf(d, int(u.type));
        s.AddResource("UnitsCombat", ShooterTemplate(u, family));
        s.AddResource("UnitsForShooting", ProjectileTemplate(u, family, d.projectileGravityScale));
    }
    s.CreateObject("CombatController", roots.managers)->AddComponent<CombatController>();
    s.CreateObject("FindUnitsForShooting", roots.managers)->AddComponent<FindUnitsForShooting>();

    // The developer's bomb: it falls on the street and blows up what stands within its radius.
    GameObject* explosion = s.CreateObject("Explosion", effects);
    auto* boom = explosion->AddComponent<ParticleSystem>();
    boom->settings.duration = 0.6f;
    boom->settings.sprite = "particle_spark";
    boom->settings.rate = 0;
    boom->settings.bursts = {{0, 24}};
    boom->settings.lifetimeMin = 0.3f;
    boom->settings.lifetimeMax = 0.7f;
    boom->settings.speedMin = 2.0f;
    boom->settings.speedMax = 6.0f;
    boom->settings.spread = 360.0f;
    boom->settings.startSize = 1.6f;
    boom->settings.endSize = 0.3f;
    boom->settings.startColor = Color::Rgb(255, 220, 120);
    boom->settings.endColor = Color::Rgb(200, 60, 20, 0);
    boom->settings.sortingLayer = SortingLayers::Id("Front");
    boom->settings.maxParticles = 30;
    Ref<ParticleSystem> boomRef = boom;
    const float radius = d.bombRadius;
    // The scene controller drops it (a developer key); it is made before this builder runs.
    for (GameObject* m : roots.managers->children())
        if (auto* controller = m->GetComponent<SceneController>())
            controller->bomb =
                Template{"Bomb", [boomRef, radius](Scene& sc2, GameObject* parent) {
                             GameObject* o = sc2.CreateObject("Bomb", parent);
                             o->layer = BombScript::Layer;
                             o->AddComponent<SpriteRenderer>("bomb", SortingLayers::Id("Units"), 40);
                             o->AddComponent<Rigidbody2D>(BodyType::Kinematic);
                             o->AddComponent<CircleCollider2D>(0.3f);
                             auto* bomb = o->AddComponent<BombScript>();
                             bomb->ParticleExplosion = boomRef;
                             bomb->radius = radius;
                             return o;
                         }};
}
} // namespace

void DefenceSceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start,
                                const DefenceData& defence, const std::vector<UnitData>& units,
                                const ZombieData& zombies) {
    BuildStreet(s, roots, zombies);
    BuildHouse(s, roots, start, defence, units);
    s.CreateObject("WaveManager", roots.managers)->AddComponent<WaveManager>();
}

void DefenceSceneBuilder::Snapshot(const Scene& s, nlohmann::json& j) {
    // The house.
    const UnitsFieldCombat* field = UnitsFieldCombat::Instance;
    j["house_level"] = field ? field->_houseNumber : 1;
    nlohmann::json windows = nlohmann::json::array();
    if (field) {
        for (size_t i = 0; i < field->FieldsForUnits.size(); ++i) {
            const GameObject* w = field->FieldsForUnits[i].get();
            const auto* tile = w ? w->GetComponent<CombatTile>() : nullptr;
            const UnitScript* unit = tile && tile->Unit ? tile->Unit->GetComponent<UnitScript>() : nullptr;
            windows.push_back({{"index", i},
                               {"unit", unit ? nlohmann::json(std::string(UnitTypeName(unit->UnitType)))
                                             : nlohmann::json(nullptr)},
                               {"shooter", tile && tile->UnitForShooting}});
        }
    }
    const GameObject* drop = s.Find("Combat");
    const Vec2 at = drop ? WorldToScreen(drop->position()) : Vec2{210, 640};
    j["house"] = {{"level", field ? field->_houseNumber : 1}, {"x", at.x}, {"y", at.y}, {"windows", windows}};
    // The street: every zombie under the zombies' parent, the dying ones too, and any live one
    // that walks elsewhere.
    const Spawner* spawner = Spawner::Instance;
    nlohmann::json zombies = nlohmann::json::array();
    std::vector<const GameObject*> listed;
    auto add = [&](const GameObject* z, const GameObject* parent) {
        const ZombieScript* script = z ? z->GetComponent<ZombieScript>() : nullptr;
        if (!script || std::find(listed.begin(), listed.end(), z) != listed.end()) return;
        listed.push_back(z);
        const float x = z->parent() == parent || !parent ? z->localPosition.x
                                                         : parent->InverseTransformPoint(z->position()).x;
        zombies.push_back({{"kind", z->name},
                           {"x", x},
                           {"health", script->property.Health},
                           {"wave", script->thisIsWaveZombie},
                           {"dying", script->EnableRagdollCalled}});
    };
    if (spawner) {
        const GameObject* parent = spawner->ParentForHealthBar.get();
        if (parent)
            for (const GameObject* z : parent->children())
                if (!z->IsDestroyed()) add(z, parent);
        for (const Ref<GameObject>& z : spawner->ZombiesAlredyExist)
            add(z.get(), parent);
    }
    j["zombies"] = zombies;
    j["zombies_live"] = spawner ? spawner->CountLiveZombies() : 0;
    const FightStats stats = spawner ? spawner->stats : FightStats{};
    j["stats"] = {{"shots", stats.shots},
                  {"hits", stats.hits},
                  {"kills", stats.kills},
                  {"passes", stats.passes},
                  {"coins_from_kills", stats.coins_from_kills}};
    // The waves.
    const WaveManager* waves = WaveManager::Instance;
    j["wave"] = {{"level", waves ? waves->_currentWaveLevel : 1},
                 {"seconds_left", waves ? int(waves->_time) : 60},
                 {"running", false}};
}
} // namespace mf
