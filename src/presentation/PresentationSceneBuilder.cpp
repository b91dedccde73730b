#include "presentation/PresentationSceneBuilder.h"

#include "platform/Log.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Paths.h"
#include "presentation/LesinarSkripta.h"
#include "presentation/ParticleScriptBackground.h"
#include "presentation/ParticleSystemCoins.h"
#include "presentation/SceneOptions.h"
#include "presentation/ShakeScriprt.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {
constexpr int kWarmCoinBursts = 5; // kills rarely come quicker than this many a second

// The camera: a root of its own, so it shakes from the first frame and takes nothing with it
// but the picture.
void BuildCamera(Scene& s) {
    GameObject* camera = s.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    auto* animator = camera->AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip("Idle", 1.0f, true));
    AnimationClip shake("Shake", 0.36f, false);
    shake.Position({{0.00f, {0.00f, 0.00f}},
                    {0.04f, {0.14f, -0.08f}},
                    {0.09f, {-0.12f, 0.07f}},
                    {0.14f, {0.09f, 0.10f}},
                    {0.19f, {-0.07f, -0.06f}},
                    {0.25f, {0.04f, 0.03f}},
                    {0.30f, {-0.02f, 0.01f}},
                    {0.36f, {0.00f, 0.00f}}});
    animator->AddState("Shake", shake);
    animator->AddTransition(AnimatorTransition::AtEnd("Shake", "Idle"));
    camera->AddComponent<ShakeScriprt>();
}

Template CoinBurst() {
    return Template{"CoinBurst", [](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject("CoinBurst", parent);
                        ParticleSettings& p = o->AddComponent<ParticleSystem>()->settings;
                        p.duration = 1.0f;
                        p.rate = 0;
                        p.bursts = {{0, 14}};
                        p.lifetimeMin = 0.5f;
                        p.lifetimeMax = 0.9f;
                        p.speedMin = 2.5f;
                        p.speedMax = 4.5f;
                        p.direction = 90;
                        p.spread = 140;
                        p.gravity = 0.9f;
                        p.startSize = 0.75f;
                        p.endSize = 0.45f;
                        p.endColor = Color::White().WithAlpha(0.3f);
                        p.sprite = "coin_small";
                        p.sortingLayer = SortingLayers::Id("Front");
                        p.orderInLayer = 5;
                        p.maxParticles = 20;
                        return o;
                    }};
}

void BuildCoinBursts(Scene& s, const SceneRoots& roots) {
    GameObject* pool = s.CreateObject("ParticleSystemCoins", roots.world);
    auto* coins = pool->AddComponent<ParticleSystemCoins>();
    coins->objectToSpawn = CoinBurst();
    for (int i = 0; i < kWarmCoinBursts; ++i)
        coins->objectToSpawn.build(s, pool)->SetActive(false);
}

ParticleSettings Ambient(const char* sprite, Color start, Color end, int count, float radius) {
    ParticleSettings p;
    p.duration = 1.0f;
    p.rate = 0;
    p.bursts = {{0, count}};
    p.radius = radius;
    p.sprite = sprite;
    p.startColor = start;
    p.endColor = end;
    p.sortingLayer = SortingLayers::Id("Background");
    p.maxParticles = count;
    return p;
}

void BuildBackgroundParticles(Scene& s, const SceneRoots& roots) {
    GameObject* root = s.CreateObject("ParticleScriptBackground", roots.world);
    root->AddComponent<ParticleScriptBackground>();
    // Fireflies in the lamp's light.
    GameObject* fireflies = s.CreateObject("Fireflies", root);
    fireflies->localPosition = ScreenToWorld({800, 480});
    ParticleSettings& f = fireflies->AddComponent<ParticleSystem>()->settings;
    f = Ambient("particle_dot", Color::Rgb(255, 236, 140), Color::Rgb(255, 200, 90, 0), 8, 0.9f);
    f.lifetimeMin = 2.5f;
    f.lifetimeMax = 3.5f;
    f.speedMin = 0.1f;
    f.speedMax = 0.3f;
    f.spread = 360;
    f.startSize = 0.4f;
    f.endSize = 0.15f;
    f.orderInLayer = 5;
    // Dust blown along the road.
    GameObject* dust = s.CreateObject("Dust", root);
    dust->localPosition = ScreenToWorld({700, 880});
    ParticleSettings& d = dust->AddComponent<ParticleSystem>()->settings;
    d = Ambient("particle_dot", Color::Rgb(190, 170, 200, 150), Color::Rgb(190, 170, 200, 0), 10, 1.6f);
    d.lifetimeMin = 1.5f;
    d.lifetimeMax = 2.5f;
    d.speedMin = 0.2f;
    d.speedMax = 0.5f;
    d.direction = 180;
    d.spread = 40;
    d.startSize = 0.5f;
    d.endSize = 0.8f;
    d.orderInLayer = 6;
    // A twinkle among the stars.
    GameObject* stars = s.CreateObject("Twinkle", root);
    stars->localPosition = ScreenToWorld({540, 170});
    ParticleSettings& t = stars->AddComponent<ParticleSystem>()->settings;
    t = Ambient("particle_spark", Color::White(), Color::White().WithAlpha(0), 3, 2.8f);
    t.lifetimeMin = 0.8f;
    t.lifetimeMax = 1.2f;
    t.speedMin = t.speedMax = 0;
    t.startSize = 0.5f;
    t.endSize = 0.05f;
    t.orderInLayer = 2;
}

// The vulture on the top of the telegraph pole at the right end of the street, over the zombies
// as they come in.
void BuildBird(Scene& s, const SceneRoots& roots) {
    const std::string path = AssetDir() + "/atlas/vulture.json";
    SkeletonRig rig;
    std::string error;
    if (!SkeletonRig::Load(path, "vulture", rig, &error)) {
        LogError("no vulture over the street: {}", error);
        return;
    }
    GameObject* bird = s.CreateObject("Lesinar", roots.world);
    bird->localPosition = ScreenToWorld({1000, 431});
    bird->localScale = {0.9f, 0.9f};
    auto* sk = bird->AddComponent<Skeleton>();
    sk->Build(rig);
    sk->SetSorting(SortingLayers::Id("Background"), 4);
    sk->SetAnimation("idle", true);
    bird->AddComponent<LesinarSkripta>()->AnimationsName = {"idle", "flap", "look"};
}
} // namespace

void PresentationSceneBuilder::Build(Scene& s, const SceneRoots& roots) {
    s.CreateObject("SceneOptions", roots.managers)->AddComponent<SceneOptions>()->sceneMusic = "GameMusic";
    BuildCamera(s);
    BuildCoinBursts(s, roots);
    BuildBackgroundParticles(s, roots);
    BuildBird(s, roots);
}

void PresentationSceneBuilder::Snapshot(const Scene&, nlohmann::json&) {}
} // namespace mf
