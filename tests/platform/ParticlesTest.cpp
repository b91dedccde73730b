/*
 * Runs particle systems inside a real scene, stepping simulated time and then inspecting counts
 * and objects. The first test follows pooled copies of a prototype emitter from being played,
 * through going idle and being reused, to being destroyed with it. The second follows one looping
 * emitter through steady emission, motion and fading, stopping and hiding.
 */
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

#include "support/SceneFrames.h"

#include <gtest/gtest.h>

using namespace mf;
using mf::test::RunSeconds;

namespace {
// With rate 0 the burst at time 0 is the only source: 8 particles, each living 0.5 seconds, so a
// copy is finished soon after that.
ParticleSettings HitBurst() {
    ParticleSettings p;
    p.duration = 0.2f;
    p.rate = 0;
    p.bursts = {{0, 8}};
    p.lifetimeMin = p.lifetimeMax = 0.5f;
    p.sprite = "spark";
    return p;
}
} // namespace

TEST(Particles, CopyPlaysWhereAskedAndReturnsToThePoolWhenDone) {
    Scene s;
    auto* proto = s.CreateObject("HitParticle")->AddComponent<ParticleSystem>();
    proto->settings = HitBurst();
    s.Begin();

    ParticleSystem* copy = proto->PlayCopyAt({2, 3}, 45);
    EXPECT_EQ(copy->gameObject()->position(), (Vec2{2, 3}));
    EXPECT_FLOAT_EQ(copy->gameObject()->rotation(), 45);
    RunSeconds(s, 0.05f);
    EXPECT_EQ(copy->particleCount(), 8);
    EXPECT_EQ(proto->IdleCopyCount(), 0u);
    // Asked again while the first is busy: a second copy.
    ParticleSystem* second = proto->PlayCopyAt({-1, 0}, 0);
    EXPECT_NE(second, copy);

    // The copies have now run for 0.75 and 0.7 seconds, both past the 0.5-second lifetime.
    RunSeconds(s, 0.7f);
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_EQ(proto->IdleCopyCount(), 2u);
    // A warm pool makes nothing new.
    const size_t objects = s.ObjectCount();
    EXPECT_EQ(proto->PlayCopyAt({5, 5}, 0), copy);
    RunSeconds(s, 0.05f);
    EXPECT_EQ(copy->particleCount(), 8);
    EXPECT_EQ(s.ObjectCount(), objects);
    EXPECT_EQ(proto->CopyCount(), 2u);

    // Copies go with their emitter.
    Ref<ParticleSystem> ref(copy);
    // The Ref shows whether the copy still exists without touching the raw pointer, which may
    // dangle by then.
    s.Destroy(proto->gameObject());
    RunSeconds(s, 0.01f);
    EXPECT_FALSE(ref);
}

TEST(Particles, EmitterRateLifetimeGravityAndFades) {
    Scene s;
    auto* obj = s.CreateObject("fountain");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ParticleSettings& p = ps->settings;
    p.duration = 1;
    p.looping = true;
    p.rate = 40;
    p.lifetimeMin = p.lifetimeMax = 0.5f;
    p.speedMin = p.speedMax = 2;
    p.spread = 0; // straight up
    p.gravity = 1;
    p.startSize = 1;
    p.endSize = 0;
    p.startColor = Color::White();
    p.endColor = Color::Clear();
    p.maxParticles = 100;
    s.Begin();
    ps->Play();
    RunSeconds(s, 2);
    EXPECT_NEAR(ps->particleCount(), 20, 2); // 40 a second, each living half a second
    // About 80 particles are emitted in 2 seconds, so this bound holds only if finished particles'
    // objects are reused.
    EXPECT_LE(ps->pooledObjects(), 22u);

    // The oldest particle went up, came down again under gravity, and has shrunk and faded.
    const GameObject* oldest = nullptr;
    // All particles follow the same path and drop below their starting height after about 0.41
    // seconds, so the lowest active one is the oldest.
    for (const GameObject* o : obj->child(0)->children())
        if (o->activeSelf() && (!oldest || o->localPosition.y < oldest->localPosition.y)) oldest = o;
    ASSERT_NE(oldest, nullptr);
    // At age 0.49 the height is 0.98 - 1.18, about -0.2. Births are 0.025 seconds apart, so the
    // true age varies slightly, hence the tolerance.
    EXPECT_NEAR(oldest->localPosition.y, 2 * 0.49f - 0.5f * 9.81f * 0.49f * 0.49f, 0.06f);
    EXPECT_LT(oldest->localScale.x, 0.1f);
    EXPECT_LT(oldest->GetComponent<SpriteRenderer>()->color.a, 0.1f);

    ps->Stop();
    // 0.6 seconds outlasts the 0.5-second lifetime of a particle born just before the stop.
    RunSeconds(s, 0.6f); // the living ones finish, no new ones come
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    RunSeconds(s, 0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    // The count is read with no frame run in between, so hiding must clear the particles at once.
    obj->SetActive(false); // hidden: cleared
    EXPECT_EQ(ps->particleCount(), 0);
    for (const GameObject* o : obj->child(0)->children())
        EXPECT_FALSE(o->activeSelf());
}
