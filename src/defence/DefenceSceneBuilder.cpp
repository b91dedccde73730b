#include "defence/DefenceSceneBuilder.h"

#include "board/BoardUnit.h"
#include "board/HitBox.h"
#include "defence/DamageTexts.h"
#include "defence/DroppedBomb.h"
#include "defence/HealthBar.h"
#include "defence/House.h"
#include "defence/HouseWindow.h"
#include "defence/Projectile.h"
#include "defence/ProjectileLevel.h"
#include "defence/ProjectileTemplates.h"
#include "defence/RescueCall.h"
#include "defence/Shooter.h"
#include "defence/ShooterAppearance.h"
#include "defence/ShooterFactory.h"
#include "defence/TutorialZombie.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/Log.h"
#include "platform/anim/Animator.h"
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
#include "platform/ui/Widgets.h"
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
constexpr float WorldHalfHeight = 9.6f;

// The street's ground line, world units: the road a little below the kerb, where zombies walk.
constexpr float WalkLineY = 1.7f;
// The floor the ragdolls and the projectiles land on lies just under the lowest feet (wave
// zombies walk up to 0.1 below the line).
constexpr float FloorTop = WalkLineY - 0.12f;
// The zombies come in from beyond the right edge of the screen (their parent's x 540).
constexpr float SpawnX = 620.0f;
constexpr int DamageTextCount = 24;
constexpr int HealthBarWidth = 100, HealthBarHeight = 18;

// What a zombie of this rig takes up in its own units, at the first pose of its walk.
Rect Outline(const Skeleton& sk) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (size_t i = 0; i < sk.bones().size(); ++i) {
        const Rect r = sk.BoneRect(i);
        if (r.w <= 0 || r.h <= 0) continue;
        const GameObject* bone = sk.bones()[i];
        const float a = bone->localRotation * Pi / 180.0f, c = std::cos(a), sn = std::sin(a);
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
// and ragdoll), a kinematic body and the "Zombie" collider; under it the bones and the health bar,
// a small canvas of its own so its fill can be cut like the UI's.
// The tutorial's zombie is the same figure with the tutorial's script, its colliders tagged
// "ZombieTutorial" and its own name.
Template ZombieTemplateFor(const ZombieTemplateData& z, const std::shared_ptr<const SkeletonRig>& rig,
                           float scale, bool tutorial = false) {
    const std::string name = tutorial ? "FirstZombie" : z.name;
    return Template{name, [z, rig, scale, tutorial, name](Scene& s, GameObject* parent) {
                        GameObject* root = s.CreateObject(name, parent);
                        root->tag = tutorial ? "ZombieTutorial" : "Zombie";
                        root->layer = DefenceSceneBuilder::ZombieLayer;
                        root->localScale = {scale, scale};
                        ZombieStats& property = tutorial ? root->AddComponent<TutorialZombie>()->property
                                                         : root->AddComponent<Zombie>()->property;
                        property.price = z.price;
                        property.health = z.health;
                        property.speed = z.speed;
                        auto* sk = root->AddComponent<Skeleton>();
                        if (rig) sk->Build(*rig);
                        sk->SetSorting(SortingLayers::Id("Zombies"), 0);
                        sk->SetAnimation("walk", true);
                        // The legs keep pace with the feet: the walk cycle was drawn for 0.45.
                        sk->timeScale = std::clamp(z.speed / 0.45f, 0.6f, 1.6f);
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
                        bar->AddComponent<RectTransform>(Vec2{float(HealthBarWidth), float(HealthBarHeight)});
                        bar->AddComponent<Canvas>()->sortingOrder = -1; // under the main screen's UI
                        auto* health = bar->AddComponent<HealthBar>();
                        if (auto* zombie = root->GetComponent<Zombie>()) zombie->healthBar = health;
                        GameObject* back = MakeImage(s, bar, "Bar", "health_back",
                                                     {float(HealthBarWidth), float(HealthBarHeight)}, {0, 0},
                                                     Color::Rgb(30, 20, 34));
                        health->bar = back;
                        back->GetComponent<Image>()->raycastTarget = false;
                        GameObject* fill = MakeImage(s, back, "Fill", "health_fill",
                                                     {float(HealthBarWidth - 8), float(HealthBarHeight - 8)},
                                                     {0, 0}, Color::Rgb(220, 60, 50));
                        fill->GetComponent<Image>()->raycastTarget = false;
                        health->fill = fill->GetComponent<Image>();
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
    street->localPosition = {0, WorldHalfHeight / 2};

    // Scaled 0.01 round the world's origin: its local units are logical pixels from the centre
    // of the screen, so x -540 is the screen's left edge (the house line) and 540 its right.
    GameObject* zombies = s.CreateObject("ParentForHealthBar", roots.world);
    zombies->localScale = {0.01f, 0.01f};
    GameObject* spawnPoint = s.CreateObject("ObjectForGettingPosition", zombies);
    spawnPoint->localPosition = {SpawnX, WalkLineY * 100.0f};
    // The zombies' draw order counts from the walk line.
    GameObject* walkLine = s.CreateObject("ObjectForSortingLayerZombies", zombies);
    walkLine->localPosition = {0.0f, WalkLineY * 100.0f};

    GameObject* floor = s.CreateObject("Floor", roots.world);
    floor->tag = "Floor";
    floor->layer = DefenceSceneBuilder::FloorLayer;
    floor->localPosition = {0.0f, FloorTop - 0.25f};
    // Wider than the screen: a bomb dropped over the zombies still walking in lands too.
    floor->AddComponent<BoxCollider2D>(Vec2{26.0f, 0.5f});

    const auto rigs = LoadRigs(data.templates);
    for (size_t i = 0; i < data.templates.size(); ++i) {
        s.AddResource("Zombies", ZombieTemplateFor(data.templates[i], rigs[i], data.scale));
        // The tutorial's zombie wears the rig of the template it names; the tutorial takes it
        // from its own folder.
        if (data.templates[i].name == data.firstZombie.name)
            s.AddResource("Tutorial", ZombieTemplateFor(data.firstZombie, rigs[i], data.scale, true));
    }

    // The floating numbers are world texts over everything; their manager holds them.
    GameObject* texts = s.CreateObject("ShowDamageText", roots.managers);
    texts->AddComponent<DamageTexts>();
    for (int i = 0; i < DamageTextCount; ++i) {
        GameObject* t = s.CreateObject("DamageText", texts);
        auto* label = t->AddComponent<Text>("", 46);
        label->outline = true;
        t->SetActive(false);
    }

    auto* spawner = s.CreateObject("Spawner", roots.managers)->AddComponent<ZombieSpawner>();
    spawner->spawnInterval = data.spawnInterval;
    spawner->spawnIntervalByLiveZombies = data.spawnIntervalByLiveZombies;
    spawner->minOffset = data.minOffset;
    spawner->templateValues = data.templates;
    spawner->objectForGettingPosition = spawnPoint;
    spawner->parentForHealthBar = zombies;
    spawner->objectForSortingLayerZombies = walkLine;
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
                        auto* shooter = o->AddComponent<Shooter>();
                        shooter->type = u.type;
                        shooter->speed = family.speed;
                        o->AddComponent<ShooterAppearance>();
                        return o;
                    }};
}

Template ProjectileTemplate(const UnitData& u, const ShooterData& family, float gravityScale) {
    const std::string name(UnitTypeName(u.type));
    return Template{name, [u, name, family, gravityScale](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject(name + "Projectile", parent);
                        o->layer = Projectile::FlyingLayer;
                        o->AddComponent<SpriteRenderer>(family.projectile, SortingLayers::Id("Background"),
                                                        5);
                        o->AddComponent<ProjectileLevel>()->type = u.type;
                        auto* body = o->AddComponent<Rigidbody2D>(BodyType::Dynamic);
                        body->SetGravityScale(gravityScale); // swept only if the throw asks (Shooter)
                        o->AddComponent<CircleCollider2D>(Projectile::Radius);
                        auto* shot = o->AddComponent<Projectile>();
                        shot->randomRotation = family.randomRotation;
                        shot->randomRotationForce = family.randomRotationForce;
                        shot->rotationInMovementDirection = family.rotationInMovementDirection;
                        shot->timeToDestroy = family.timeToDestroy;
                        return o;
                    }};
}

// The blast a bomb leaves where it lands: a few fireballs swelling and fading.
ParticleSystem* Explosion(Scene& s, GameObject* effects) {
    if (GameObject* made = effects->FindChild("Explosion")) return made->GetComponent<ParticleSystem>();
    GameObject* explosion = s.CreateObject("Explosion", effects);
    auto* boom = explosion->AddComponent<ParticleSystem>();
    ParticleSettings& p = boom->settings;
    p.duration = 0.6f;
    p.sprite = "explosion";
    p.rate = 0;
    p.bursts = {{0, 4}};
    p.lifetimeMin = 0.35f;
    p.lifetimeMax = 0.6f;
    p.speedMin = 0.4f;
    p.speedMax = 1.4f;
    p.direction = 90;
    p.spread = 140.0f;
    p.radius = 0.3f;
    p.startSize = 0.45f;
    p.endSize = 1.3f;
    p.startColor = Color::Rgb(255, 255, 255);
    p.endColor = Color::Rgb(255, 170, 90, 0);
    p.sortingLayer = SortingLayers::Id("Front");
    p.maxParticles = 8;
    return boom;
}

// A bomb: it hangs still (kinematic) until it is let go, falls through everything but the floor
// and blows up on it.
Template BombTemplate(Scene& s, GameObject* effects, float radius) {
    Ref<ParticleSystem> boom = Explosion(s, effects);
    return Template{"Bomb", [boom, radius](Scene& sc, GameObject* parent) {
                        GameObject* o = sc.CreateObject("Bomb", parent);
                        o->layer = DroppedBomb::Layer;
                        o->AddComponent<SpriteRenderer>("bomb", SortingLayers::Id("Front"), 15);
                        o->AddComponent<Rigidbody2D>(BodyType::Kinematic);
                        o->AddComponent<CircleCollider2D>(0.3f);
                        auto* script = o->AddComponent<DroppedBomb>();
                        script->particleExplosion = boom;
                        script->radius = radius;
                        return o;
                    }};
}

// The house with its windows, the shooters and their projectiles, and the combat field.
void BuildHouse(Scene& s, const SceneRoots& roots, const StartValues& start, const DefenceData& d,
                const std::vector<UnitData>& units) {
    // A root of its own, so the combat field sets up with the other managers; the device
    // check's cover hides it until the scene is revealed.
    GameObject* field = s.CreateObject("House");
    field->localPosition = ScreenToWorld({d.house.x, d.house.y});
    auto* combat = field->AddComponent<House>();
    combat->houseNumber = start.houseNumber;
    for (size_t level = 0; level < d.houses.size(); ++level) {
        const HouseData& h = d.houses[level];
        combat->houses.push_back(h.sprite);
        GameObject* house = s.CreateObject(h.sprite, field);
        house->AddComponent<SpriteRenderer>(h.sprite, SortingLayers::Id("Background"), 1);
        GameObject* windows = s.CreateObject("Windows", house);
        HouseLevel parts{house, windows, {}};
        for (size_t w = 0; w < h.windows.size(); ++w) {
            GameObject* window = s.CreateObject("Window" + std::to_string(w), windows);
            window->tag = "Window";
            window->localPosition = {h.windows[w].x / 100.0f, h.windows[w].y / 100.0f};
            auto* tile = window->AddComponent<HouseWindow>();
            GameObject* frame = s.CreateObject("Frame", window);
            frame->AddComponent<SpriteRenderer>("window_frame", SortingLayers::Id("Background"), 2);
            tile->emptyPicture = frame;
            parts.window.emplace_back(window);
        }
        combat->houseLevels.push_back(std::move(parts));
        house->SetActive(false); // the combat field shows its level's house
    }
    combat->lockWindow =
        Template{"LockWindow", [](Scene& sc, GameObject* parent) {
                     GameObject* o = sc.CreateObject("LockWindow", parent);
                     o->AddComponent<SpriteRenderer>("lock_window", SortingLayers::Id("Background"), 3);
                     return o;
                 }};
    // The white flash over everything while the house changes.
    GameObject* flash = Canvas::Create(s, "FlashWhite", 40);
    GameObject* holder = s.CreateObject("Flash", flash);
    holder->AddComponent<RectTransform>(Vec2{1080, 1920});
    combat->flash.white =
        MakeImage(s, holder, "White", "", {1080, 1920}, {0, 0}, Color::Rgb(255, 255, 255, 0));
    combat->flash.picture =
        MakeImage(s, holder, "Picture", "", {1080, 1920}, {0, 0}, Color::Rgb(255, 255, 255, 0));
    flash->SetActive(false);
    combat->flashWhite = flash;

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
    s.CreateObject("CombatController", roots.managers)->AddComponent<ShooterFactory>();
    s.CreateObject("FindUnitsForShooting", roots.managers)->AddComponent<ProjectileTemplates>();

    // The developer's bomb: it falls on the street and blows up what stands within its radius.
    const Template bomb = BombTemplate(s, effects, d.bombRadius);
    // The scene controller drops it (a developer key); it is made before this builder runs.
    for (GameObject* m : roots.managers->children())
        if (auto* controller = m->GetComponent<SceneController>()) controller->bomb = bomb;
}
// ---- the waves and the call for help ----

// The widget's flip: it turns edge-on, the face changes while it cannot be seen, and it turns
// back (the wave manager swaps the face at half the clip).
AnimationClip WaveTimeAnimation() {
    AnimationClip flip{"WaveTimeAnimation", 0.5f, false};
    flip.Scale({{0.0f, {1.0f, 1.0f}}, {0.25f, {0.0f, 1.05f}}, {0.5f, {1.0f, 1.0f}}});
    return flip;
}

// The timer widget: the face, and the five texts the wave manager writes (minutes, seconds, wave
// level, killed, wave size). A button, so a player or a script can press it.
GameObject* BuildWaveWidget(Scene& s, GameObject* canvas, WaveManager& waves) {
    GameObject* widget = MakeImage(s, canvas, "WaveTimeObject", "wave_timer", {340, 160},
                                   CanvasPoint(745, 350), Color::Rgb(60, 40, 90));
    widget->AddComponent<Button>();
    widget->AddComponent<Animator>()->AddState("WaveTimeAnimation", WaveTimeAnimation());
    WaveWidgetParts& parts = waves.widget;
    parts.minutes = MakeLabel(s, widget, "Minutes", "", {90, 70}, {0, -15}, 58);
    parts.seconds = MakeLabel(s, widget, "Seconds", "", {90, 70}, {100, -15}, 58);
    parts.waveLevel = MakeLabel(s, widget, "WaveLevel", "", {90, 46}, {88, 49}, 40, TextAlign::Left);
    parts.killed = MakeLabel(s, widget, "Killed", "0", {90, 70}, {0, -15}, 58);
    parts.killed->gameObject()->SetActive(false);
    parts.waveSize = MakeLabel(s, widget, "WaveSize", "0", {90, 70}, {100, -15}, 58);
    parts.waveSize->gameObject()->SetActive(false);
    for (GameObject* c : widget->children())
        if (auto* t = c->GetComponent<Text>()) t->raycastTarget = false;
    waves.waveTimeObject = widget;
    waves.waveTimeSprite = "wave_timer";
    waves.countZombiesSprite = "wave_count";
    return widget;
}

// One wave level: a root whose children are the parts, in release order, each hidden until it
// walks; a part's children are its zombies, copies of the street's templates flagged as wave
// zombies and scaled as the wave manager scales them when they walk.
Template WaveTemplate(int level, const WaveTemplateData& wave, float zombieScale) {
    return Template{"Wave" + std::to_string(level), [level, wave, zombieScale](Scene& s, GameObject* parent) {
                        GameObject* root = s.CreateObject("Wave" + std::to_string(level), parent);
                        for (size_t p = 0; p < wave.parts.size(); ++p) {
                            GameObject* part = s.CreateObject("Part" + std::to_string(p), root);
                            part->SetActive(false);
                            for (const WaveGroupData& g : wave.parts[p].groups) {
                                const Template* t = s.LoadResource("Zombies", g.zombie);
                                for (int32_t k = 0; t && t->build && k < g.count; ++k) {
                                    GameObject* z = t->build(s, part);
                                    if (!z) continue;
                                    z->name = g.zombie;
                                    z->localScale = {zombieScale, zombieScale};
                                    z->localPosition = {g.x + g.spacing * float(k), 0.0f};
                                    if (auto* script = z->GetComponent<Zombie>())
                                        script->thisIsWaveZombie = true;
                                }
                            }
                        }
                        return root;
                    }};
}

// The banner's words pop in and stay; the wave manager's banners wait out this clip.
AnimationClip SOSCallText() {
    AnimationClip clip{"SOSCallText", 2.5f, false};
    clip.Scale({{0.0f, {0.4f, 0.4f}},
                {0.2f, {1.15f, 1.15f}},
                {0.35f, {1.0f, 1.0f}},
                {1.2f, {1.06f, 1.06f}},
                {2.0f, {1.0f, 1.0f}}})
        .Alpha({{0.0f, 0.0f}, {0.15f, 1.0f}});
    return clip;
}

AnimationClip SosCallPanel() {
    AnimationClip clip{"SosCall-Panel", 0.35f, false};
    clip.Scale({{0.0f, {0.3f, 0.3f}}, {0.22f, {1.08f, 1.08f}}, {0.35f, {1.0f, 1.0f}}});
    return clip;
}

// The SOS panel over the street: the ribbon (with the helicopter's silhouette that sweeps behind
// the words), the banner text and the call panel with its countdown and help button.
void BuildSOSPanel(Scene& s, GameObject* canvas, RescueCall& sos) {
    GameObject* root = s.CreateObject("SOSObject", canvas);
    root->AddComponent<RectTransform>(Vec2{1080, 1920});
    GameObject* holder = s.CreateObject("SOS", root);
    holder->AddComponent<RectTransform>(Vec2{1080, 1920});

    GameObject* ribbon = MakeImage(s, holder, "Banner", "sos_banner", {1080, 150}, CanvasPoint(540, 470),
                                   Color::Rgb(150, 30, 40, 220));
    ribbon->GetComponent<Image>()->raycastTarget = false;
    GameObject* silhouette = MakeImage(s, ribbon, "HelicopterBackground", "helicopter_silhouette", {600, 262},
                                       {950, 40}, Color::Rgb(30, 18, 48));
    silhouette->GetComponent<Image>()->raycastTarget = false;
    silhouette->SetActive(false);
    ribbon->SetActive(false);

    Text* banner = MakeLabel(s, holder, "SOSCallText", "", {1060, 120}, CanvasPoint(540, 470), 50);
    banner->raycastTarget = false;
    banner->gameObject()->AddComponent<Animator>()->AddState("SOSCallText", SOSCallText());

    GameObject* panel = MakeImage(s, holder, "SosCallPanel", "sos_panel", {680, 340}, CanvasPoint(540, 470),
                                  Color::Rgb(120, 30, 40));
    panel->GetComponent<Image>()->raycastTarget = false;
    panel->AddComponent<Animator>()->AddState("SosCall-Panel", SosCallPanel());
    GameObject* countdown = s.CreateObject("Countdown", panel);
    countdown->AddComponent<RectTransform>(Vec2{190, 190});
    countdown->localPosition = {-170, -20};
    Text* seconds = MakeLabel(s, countdown, "Seconds", "10", {190, 150}, {0, 0}, 110);
    seconds->raycastTarget = false;
    Button* help = MakeButton(s, panel, "HelpButton", "button_green", "", {300, 130}, {140, -20},
                              Color::Rgb(70, 180, 80));
    MakeLabel(s, help->gameObject(), "Label", "HELP", {200, 60}, {-30, 22}, 54)->raycastTarget = false;
    MakeLabel(s, help->gameObject(), "Price", std::to_string(RescueCall::HelpPrice), {70, 56}, {-2, -28}, 46)
        ->raycastTarget = false;
    MakeImage(s, help->gameObject(), "Diamond", "diamond_small", {50, 50}, {56, -28},
              Color::Rgb(80, 200, 240))
        ->GetComponent<Image>()
        ->raycastTarget = false;
    panel->SetActive(false);
    root->SetActive(false);

    sos.sosObject = root;
    sos.helicopterBackground = silhouette;
    sos.parts = {ribbon, banner, panel, seconds, help};
}

// The rotor's blur: the blades seen edge-on, widening and narrowing.
void Whirl(AnimationClip& clip, float length, const std::string& path, float period) {
    std::vector<Vec2Key> keys;
    for (float t = 0.0f; t < length + 1e-4f; t += period / 2.0f)
        keys.push_back(
            {t, (int(std::lround(t / (period / 2.0f))) % 2 == 0) ? Vec2{1.0f, 1.0f} : Vec2{0.3f, 1.0f}});
    clip.Scale(std::move(keys), path);
}

void Blink(AnimationClip& clip, float length, const std::string& path, float period, float phase) {
    std::vector<FloatKey> keys;
    for (float t = 0.0f; t < length + 1e-4f; t += period / 2.0f)
        keys.push_back({t, (int(std::lround((t + phase) / (period / 2.0f))) % 2 == 0) ? 1.0f : 0.15f});
    clip.Alpha(std::move(keys), path);
}

// The rescue helicopter: it flies in from the right, nose first, lets its bombs go one after the
// other and climbs away to the left; its bombs hang in a bay of their own.
Template HelicopterTemplate(const HelicopterData& h, const Template& bomb) {
    return Template{
        "Helicopter", [h, bomb](Scene& s, GameObject* parent) {
            constexpr float Scale = 0.8f;
            const int front = SortingLayers::Id("Front");
            GameObject* root = s.CreateObject("Helicopter", parent);
            root->localScale = {Scale, Scale};
            auto* body = s.CreateObject("Body", root)->AddComponent<SpriteRenderer>("helicopter", front, 20);
            body->flipX = true; // the picture faces right; it flies left
            GameObject* rotor = s.CreateObject("Rotor", root);
            rotor->localPosition = {-0.7f, 1.02f};
            rotor->AddComponent<SpriteRenderer>("helicopter_rotor", front, 21);
            GameObject* tail = s.CreateObject("TailRotor", root);
            tail->localPosition = {2.02f, 0.22f};
            tail->localScale = {0.25f, 1.0f};
            tail->SetRotation(90.0f);
            tail->AddComponent<SpriteRenderer>("helicopter_rotor", front, 21);
            GameObject* shadow = s.CreateObject("Shadow", root);
            shadow->localPosition = {0.0f, -4.4f};
            shadow->localScale = {7.0f, 1.3f};
            shadow->AddComponent<SpriteRenderer>("particle_dot", SortingLayers::Id("Background"), 0)->color =
                Color::Rgb(20, 10, 30, 90);
            for (const auto& [name, at] : {std::pair{"BeaconTail", Vec2{2.0f, 0.55f}},
                                           std::pair{"BeaconBelly", Vec2{-0.2f, -0.75f}}}) {
                GameObject* light = s.CreateObject(name, root);
                light->localPosition = at;
                light->localScale = {0.35f, 0.35f};
                light->AddComponent<SpriteRenderer>("particle_spark", front, 22)->color =
                    Color::Rgb(255, 70, 60);
            }
            GameObject* bay = s.CreateObject("Bombs", root);
            for (const HelicopterData::Bomb& b : h.bombs)
                if (GameObject* o = bomb.build(s, bay)) o->localPosition = {b.x / Scale, b.y / Scale};
            root->AddComponent<HelicopterParts>()->bombBay = bay;

            const float length = h.bombing.back().time;
            AnimationClip hover{"Hover", 0.24f, true};
            Whirl(hover, 0.24f, "Rotor", 0.12f);
            AnimationClip bombing{"Bombing", length, false};
            std::vector<Vec2Key> path;
            for (const FlightKey& k : h.bombing)
                path.push_back({k.time, {k.x, k.y}});
            bombing.Position(std::move(path));
            // Nose down on the run, nose up as it climbs away.
            bombing.Rotation({{0.0f, 4.0f}, {0.25f, 10.0f}, {length * 0.6f, 8.0f}, {length, -6.0f}});
            Whirl(bombing, length, "Rotor", 0.12f);
            Blink(bombing, length, "BeaconTail", 0.5f, 0.0f);
            Blink(bombing, length, "BeaconBelly", 0.5f, 0.25f);
            auto* animator = root->AddComponent<Animator>();
            animator->AddState("Hover", std::move(hover));
            animator->AddState("Bombing", std::move(bombing));
            return root;
        }};
}

void BuildWaves(Scene& s, const SceneRoots& roots, const WaveData& data, const HelicopterData& helicopter,
                const ZombieData& zombies, float bombRadius) {
    auto* waves = s.CreateObject("WaveManager", roots.managers)->AddComponent<WaveManager>();
    waves->secondsToNextWave = data.timeToNextWave;
    waves->timeCoefficient = data.timeCoefficient;
    // The waves walk where the street's zombies walk: the same parent, in logical pixels. Its
    // rectangle's height / 10 is a walking zombie's scale there (its world scale over the
    // parent's 0.01).
    GameObject* street = nullptr;
    for (GameObject* m : roots.managers->children())
        if (auto* sp = m->GetComponent<ZombieSpawner>()) street = sp->parentForHealthBar.get();
    const float zombieScale = zombies.scale / 0.01f;
    if (street) street->AddComponent<RectTransform>(Vec2{1080.0f, zombieScale * 10.0f});
    waves->parentCanvas = street;
    for (size_t i = 0; i < data.waves.size(); ++i)
        waves->waves.push_back(WaveTemplate(int(i) + 1, data.waves[i], zombieScale));
    BuildWaveWidget(s, roots.canvas, *waves);

    auto* sos = s.CreateObject("RescueCall", roots.managers)->AddComponent<RescueCall>();
    BuildSOSPanel(s, roots.canvas, *sos);
    GameObject* effects = s.FindIncludingInactive("Effects");
    if (!effects) effects = s.CreateObject("Effects");
    const Template bomb = BombTemplate(s, effects, bombRadius);
    if (!helicopter.bombs.empty() && helicopter.bombing.size() >= 2)
        sos->helicopterTemplate = HelicopterTemplate(helicopter, bomb);
}
} // namespace

void DefenceSceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start,
                                const DefenceData& defence, const std::vector<UnitData>& units,
                                const ZombieData& zombies, const WaveData& waves,
                                const HelicopterData& helicopter) {
    BuildStreet(s, roots, zombies);
    BuildHouse(s, roots, start, defence, units);
    BuildWaves(s, roots, waves, helicopter, zombies, defence.bombRadius);
}

void DefenceSceneBuilder::Snapshot(const Scene& s, nlohmann::json& j) {
    // The house.
    const House* field = House::Instance.get();
    j["house_level"] = field ? field->houseNumber : 1;
    nlohmann::json windows = nlohmann::json::array();
    if (field) {
        for (size_t i = 0; i < field->fieldsForUnits.size(); ++i) {
            const GameObject* w = field->fieldsForUnits[i].get();
            const auto* tile = w ? w->GetComponent<HouseWindow>() : nullptr;
            const BoardUnit* unit = tile && tile->unit ? tile->unit->GetComponent<BoardUnit>() : nullptr;
            windows.push_back({{"index", i},
                               {"unit", unit ? nlohmann::json(std::string(UnitTypeName(unit->unitType)))
                                             : nlohmann::json(nullptr)},
                               {"shooter", tile && tile->unitForShooting}});
        }
    }
    const GameObject* drop = s.Find("Combat");
    const Vec2 at = drop ? WorldToScreen(drop->position()) : Vec2{210, 640};
    j["house"] = {{"level", field ? field->houseNumber : 1}, {"x", at.x}, {"y", at.y}, {"windows", windows}};
    // The street: every zombie under the zombies' parent, the dying ones too, and any live one
    // that walks elsewhere.
    const ZombieSpawner* spawner = ZombieSpawner::Instance.get();
    nlohmann::json zombies = nlohmann::json::array();
    std::vector<const GameObject*> listed;
    auto add = [&](const GameObject* z, const GameObject* parent) {
        const Zombie* script = z ? z->GetComponent<Zombie>() : nullptr;
        // The tutorial's zombie is listed too, as "FirstZombie", never of a wave.
        const TutorialZombie* tutorial = z && !script ? z->GetComponent<TutorialZombie>() : nullptr;
        if ((!script && !tutorial) || std::find(listed.begin(), listed.end(), z) != listed.end()) return;
        listed.push_back(z);
        const float x = z->parent() == parent || !parent ? z->localPosition.x
                                                         : parent->InverseTransformPoint(z->position()).x;
        zombies.push_back({{"kind", z->name},
                           {"x", x},
                           {"health", script ? script->property.health : tutorial->property.health},
                           {"wave", script && script->thisIsWaveZombie},
                           {"dying", script ? script->enableRagdollCalled : tutorial->enableRagdollCalled}});
    };
    if (spawner) {
        const GameObject* parent = spawner->parentForHealthBar.get();
        if (parent)
            for (const GameObject* z : parent->children())
                if (!z->IsDestroyed()) add(z, parent);
        for (const Ref<GameObject>& z : spawner->liveZombies)
            add(z.get(), parent);
    }
    j["zombies"] = zombies;
    j["zombies_live"] = spawner ? spawner->CountLiveZombies() : 0;
    const FightStats stats = spawner ? spawner->stats : FightStats{};
    j["stats"] = {{"shots", stats.shots},
                  {"hits", stats.hits},
                  {"kills", stats.kills},
                  {"passes", stats.passes},
                  {"coins_from_kills", stats.coinsFromKills},
                  {"waves_won", stats.wavesWon},
                  {"waves_lost", stats.wavesLost},
                  {"loss_streak", stats.lossStreak},
                  {"longest_loss_streak", stats.longestLossStreak},
                  {"sos_calls", stats.sosCalls},
                  {"bombings", stats.bombings}};
    // The waves: seconds_left is what the timer shows (and what a save keeps).
    const WaveManager* waves = WaveManager::Instance.get();
    j["wave"] = {{"level", waves ? waves->currentWaveLevel : 1},
                 {"seconds_left", waves ? waves->countdownSeconds : 0},
                 {"running", waves && waves->WaveIsRunning()},
                 {"size", waves ? waves->zombieCount : 0},
                 {"killed", waves ? waves->killedZombieInWave : 0},
                 {"parts_left", waves ? int(waves->waveParts.size()) : 0},
                 {"lost", waves && waves->lostCurrentWave}};
    // The call for help: active from its banner to the end of its bombing.
    const RescueCall* sos = RescueCall::Instance.get();
    j["sos"] = {{"active", sos && !sos->rescuePanelAvailable},
                {"seconds_left", sos ? sos->SecondsLeft() : 0},
                {"helicopter", sos && sos->helicopterShown},
                {"bombs_left", sos ? sos->BombsLeft() : 0}};
}
} // namespace mf
