#include "defence/DefenceSceneBuilder.h"

#include "board/HitBox.h"
#include "board/UnitScript.h"
#include "defence/BombScript.h"
#include "defence/CombatController.h"
#include "defence/CombatTile.h"
#include "defence/FindUnitsForShooting.h"
#include "defence/ShooterAppearance.h"
#include "defence/ShootingProperty.h"
#include "defence/Spawner.h"
#include "defence/TypeUnit.h"
#include "defence/TypeUnitsForShooting.h"
#include "defence/UnitsFieldCombat.h"
#include "defence/WaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "state/SceneController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace mf {
namespace {
constexpr float kWorldHalfHeight = 9.6f;

// The street: its picture, the zombies' parent and where they come from, and the zombie spawner.
void BuildStreet(Scene& s, const SceneRoots& roots) {
    GameObject* street = s.CreateObject("Street", roots.world);
    street->AddComponent<SpriteRenderer>("background_street", SortingLayers::Id("Background"), 0)
        ->drawSize = {1080, 960};
    street->localPosition = {0, kWorldHalfHeight / 2};
    s.CreateObject("Spawner", roots.managers)->AddComponent<Spawner>();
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
                                const DefenceData& defence, const std::vector<UnitData>& units) {
    BuildStreet(s, roots);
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
    // The street.
    j["zombies_live"] = Spawner::Instance ? Spawner::Instance->CountLiveZombies() : 0;
    // The waves.
    const WaveManager* waves = WaveManager::Instance;
    j["wave"] = {{"level", waves ? waves->_currentWaveLevel : 1},
                 {"seconds_left", waves ? int(waves->_time) : 60},
                 {"running", false}};
}
} // namespace mf
