/*
 * Carries a zombie from its walk to its end. FixedUpdate moves the body left, while Update watches
 * for the passing line and sets the draw order. A fatal DecreaseHealth goes through EnableRagdoll
 * to DestroyZombie, which pays and schedules the removal, and two routines then fade the figure
 * and take its ragdoll out of physics. A zombie that crosses the line goes to
 * DestroyZombieImmediately and costs coins instead. Both ends take it off the list it shares with
 * the spawner.
 */
#include "defence/Zombie.h"

#include "defence/DamageTexts.h"
#include "defence/HealthBar.h"
#include "defence/RescueCall.h"
#include "defence/WaveManager.h"
#include "defence/ZombieSpawner.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/anim/HurtFlash.h"
#include "platform/anim/Skeleton.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "presentation/CameraShake.h"
#include "presentation/CoinBursts.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/StartCover.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mf {
namespace {
// Spelt out once, so a hit makes no text.
constexpr std::array<const char*, 8> HurtClips{"Zombie Hurt v. 1", "Zombie Hurt v. 2", "Zombie Hurt v. 3",
                                               "Zombie Hurt v. 4", "Zombie Hurt v. 5", "Zombie Hurt v. 6",
                                               "Zombie Hurt v. 7", "Zombie Hurt v. 8"};
constexpr std::array<const char*, 4> DyingClips{"Zombie Dying v. 1", "Zombie Dying v. 2", "Zombie Dying v. 3",
                                                "Zombie Dying v. 4"};

void Play(const char* clip) {
    Services::audio->PlaySFX(clip);
}

} // namespace

void Zombie::Freeze() {
    walk = false;
    if (auto* skeleton = gameObject()->GetComponent<Skeleton>()) skeleton->timeScale = 0.0f;
}

void Zombie::Resume() {
    walk = true;
    if (auto* skeleton = gameObject()->GetComponent<Skeleton>()) skeleton->timeScale = timeScaleAnimation;
}

void Zombie::Awake() {
    checkIPad();
}

// Both paces are a quarter faster on an iPad: a speed of 0.4 becomes 0.5. zombieSpeed is worked
// out afresh from property.speed, but the animation is scaled from its own current value, so a
// second call there would speed the legs up again.
void Zombie::checkIPad() {
    Skeleton* skeleton = gameObject()->GetComponent<Skeleton>();
    const StartCover* device = StartCover::Instance.get();
    if (device && device->thisIsIPad) {
        zombieSpeed = property.speed * 1.25f;
        if (skeleton) {
            timeScaleAnimation = skeleton->timeScale * 1.25f;
            skeleton->timeScale = timeScaleAnimation;
        }
        return;
    }
    zombieSpeed = property.speed;
    timeScaleAnimation = skeleton ? skeleton->timeScale : 1.0f;
}

void Zombie::Start() {
    zombiePositionForDie = -540.0f;
    rigidbody2D = gameObject()->GetComponent<Rigidbody2D>();
    skAnimation = gameObject()->GetComponent<Skeleton>();
    if (!property.zombies) property.zombies = &ZombieSpawner::Instance->liveZombies;
}

void Zombie::FixedUpdate() {
    if (!walk) return;
    Rigidbody2D* body = rigidbody2D.get();
    if (!body) return;
    const float step = scene().time.fixedDeltaTime * zombieSpeed * walkSpeedFactor;
    body->MovePosition(body->position() + Vec2{-1.0f, 0.0f} * step);
}

void Zombie::Update() {
    // A dying zombie stays where it fell: it neither passes nor takes a new draw order (its
    // order 9 keeps the ragdoll in front of the zombies walking past it).
    if (enableRagdollCalled) return;
    GameObject* self = gameObject();
    if (self->localPosition.x <= zombiePositionForDie) {
        DestroyZombieImmediately();
        if (CameraShake* shake = CameraShake::Instance.get()) shake->PlayAnimation();
        Device::Vibrate();
        return;
    }
    SortByHeight(self, objectForSortingLayer, skAnimation.get(), positionY);
}

// Turns the height above the walk line into a draw order in hundredths of a unit: 0.25 above gives
// -25, while 0.5 gives -50 and is drawn behind it. The line is looked up until found, then kept in
// the caller's reference.
void Zombie::SortByHeight(GameObject* self, Ref<GameObject>& reference, Skeleton* skeleton,
                          float& positionY) {
    // The line the spawner's street hands over; a zombie under any other parent is not sorted.
    if (!reference)
        if (const ZombieSpawner* spawner = ZombieSpawner::Instance.get();
            spawner && spawner->parentForHealthBar && self->parent() == spawner->parentForHealthBar.get())
            reference = spawner->objectForSortingLayerZombies;
    const GameObject* line = reference.get();
    if (!line || !skeleton) return;
    positionY = self->position().y - line->position().y;
    const int order = -int(std::nearbyint(positionY * 100.0f));
    if (order != skeleton->sortingOrder()) skeleton->SetSorting(skeleton->sortingLayer(), order);
}

// With a pace of 2, a looting step of 3 and a price of 10 this is 60; with no looting bought the
// pace alone counts, giving 20.
float Zombie::Payout() const {
    return ZombieSpawner::Instance->ZombieValueCoefficient() * float(property.price);
}

// Health of exactly 0 is already death. The fatal hit shows the payout in place of the damage, and
// touched may be null.
void Zombie::DecreaseHealth(float damage, Vec2 hitPosition, Collider2D* touched) {
    if (enableRagdollCalled) return;
    property.health -= damage;
    if (property.health > 0.0f) {
        DamageTexts::Instance->FindAvailableTextField(hitPosition, damage, false);
        return;
    }
    DamageTexts::Instance->FindAvailableTextField(hitPosition, Payout(), true);
    if (touched) touched->SetEnabled(false);
    EnableRagdoll(true);
}

void Zombie::Hit() {
    // A dying zombie makes no more hurt sounds, so a Hit that follows the fatal DecreaseHealth
    // only flashes.
    if (!enableRagdollCalled) Play(HurtClips[size_t(scene().random.Range(0, int(HurtClips.size())))]);
    if (auto* flash = gameObject()->GetComponent<HurtFlash>()) flash->Flash();
}

void Zombie::EnableRagdoll(bool increaseMoney) {
    if (enableRagdollCalled) return;
    // Set first: nothing below may start a second death.
    enableRagdollCalled = true;
    GameObject* self = gameObject();
    self->layer = DyingLayer; // before the ragdoll, whose bones take this layer
    Skeleton* skeleton = gameObject()->GetComponent<Skeleton>();
    if (skeleton) {
        skeleton->SetSorting(skeleton->sortingLayer(), DyingSortingOrder);
        skeleton->timeScale = 0.0f;
    }
    walk = false;
    if (skeleton) {
        // KnockOver pushes the bodies the skeleton lists for its ragdoll, so the ragdoll has to be
        // applied first.
        skeleton->ApplyRagdoll();
        KnockOver(*skeleton);
    }
    DestroyZombie(increaseMoney);
    if (increaseMoney)
        if (CoinBursts* coins = CoinBursts::Instance.get()) coins->FindAvailableParticles(self->position());
    // Both routines fit in the 2 s before DestroyZombie's removal: the fade runs from 0.5 s to
    // about 1.4 s, and the corpse settles at 0.7 s.
    StartRoutine(StartFade(0.5f));
    StartRoutine(SettleCorpse(Ref<GameObject>(self), self->position().y));
    ++ZombieSpawner::Instance->stats.kills;
    if (thisIsWaveZombie) WaveManager::Instance->CountWaveKill();
}

void Zombie::DestroyZombie(bool increaseMoney) {
    Play("Win Game Coin");
    Play(DyingClips[size_t(scene().random.Range(0, int(DyingClips.size())))]);
    if (increaseMoney) {
        const float payout = Payout();
        Coins::Instance->Increase(payout);
        ZombieSpawner::Instance->stats.coinsFromKills += double(payout);
    }
    // The body stays for 2 s more, but from here it no longer counts toward the spawner's limit or
    // gets its Freeze and Resume.
    LeaveLiveList();
    GameObject* self = gameObject();
    if (HealthBar* bar = healthBar.get()) scene().Destroy(bar->gameObject());
    scene().Destroy(self, 2.0f);
    GameKernel::Instance->events.zombieKilled.Invoke(self);
}

void Zombie::DestroyZombieImmediately() {
    LeaveLiveList();
    GameObject* self = gameObject();
    scene().Destroy(self);
    // The plain price counts here, without the spawner's coefficient: a price of 10 costs 25
    // coins.
    const float loss = float(property.price) * 2.5f;
    DamageTexts::Instance->FindAvailableTextField(self->position() + Vec2{1.0f, 1.0f}, loss, false);
    Coins::Instance->Decrease(loss);
    Play("Error");
    ++ZombieSpawner::Instance->stats.passes;
    RescueCall::Instance->ShowSOSpanel(thisIsWaveZombie);
    GameKernel::Instance->events.zombiePassed.Invoke(self);
}

Routine Zombie::StartFade(float t) {
    return FadeOut(gameObject()->GetComponent<Skeleton>(), t);
}

Routine Zombie::FadeOut(Ref<Skeleton> skeleton, float delay) {
    co_await Wait(delay);
    // Eleven steps of 0.08 s from fully seen to gone, 0.1 less alpha each, counted in single
    // precision (so the last lands a hair off 0, which is held at 0).
    float alpha = 1.0f;
    for (int i = 0; i < 11; ++i) {
        co_await Wait(0.08f);
        // The figure may have been destroyed during the wait, so the reference is checked again at
        // each step.
        if (Skeleton* figure = skeleton.get())
            figure->SetColor(Color::White().WithAlpha(std::max(alpha, 0.0f)));
        alpha -= 0.1f;
    }
}

void Zombie::KnockOver(Skeleton& skeleton) {
    // The whole figure turns backwards about its feet, so it is down on the street before its
    // corpse settles (a figure settled half-fallen would stay leaning in the air).
    const Vec2 feet = skeleton.gameObject()->position();
    const float w = KnockOverSpin * Pi / 180.0f;
    for (const Ref<Rigidbody2D>& ref : skeleton.ragdollBodies())
        if (Rigidbody2D* box = ref.get()) {
            // The velocity of a clockwise turn about the feet: 150 degrees is about 2.62 radians,
            // so a box 1 unit straight above them gets (2.62, 0), to the right. It is added to the
            // velocity the box has, while the spin replaces the old one.
            const Vec2 r = box->position() - feet;
            box->SetVelocity(box->velocity() + Vec2{w * r.y, -w * r.x});
            box->SetAngularVelocity(-KnockOverSpin);
        }
}

Routine Zombie::SettleCorpse(Ref<GameObject> corpse, float groundY) {
    if (ZombieSpawner* spawner = ZombieSpawner::Instance.get()) {
        auto& tumbling = spawner->tumblingCorpses;
        // Corpses already destroyed go first, so they neither fill the limit nor pass for the
        // oldest.
        std::erase_if(tumbling, [](const auto& c) { return !c.first; });
        while (tumbling.size() >= MaxTumblingCorpses) {
            // Copied, because pop_front destroys the entry, and popped before Settle, which
            // searches the same list.
            const auto [oldest, itsGround] = tumbling.front();
            tumbling.pop_front();
            Settle(oldest.get(), itsGround);
        }
        tumbling.emplace_back(corpse, groundY);
    }
    co_await Wait(CorpseSettleSeconds);
    // A corpse settled early comes through here again, so Settle has to bear a second call; one
    // already destroyed gives null and is skipped.
    Settle(corpse.get(), groundY);
}

void Zombie::Settle(GameObject* corpse, float groundY) {
    if (!corpse) return;
    if (ZombieSpawner* spawner = ZombieSpawner::Instance.get())
        std::erase_if(spawner->tumblingCorpses, [corpse](const auto& c) { return c.first.get() == corpse; });
    if (auto* skeleton = corpse->GetComponent<Skeleton>()) skeleton->SettleRagdoll(groundY);
    // The skeleton stays enabled, so the fade still has a figure to draw.
    for (auto& c : corpse->components())
        if (dynamic_cast<Rigidbody2D*>(c.get()) || dynamic_cast<Collider2D*>(c.get())) c->SetEnabled(false);
}

void Zombie::LeaveLiveList() {
    std::vector<Ref<GameObject>>* list = property.zombies;
    if (!list) return;
    GameObject* self = gameObject();
    // Erasing shifts the entries, so this must not be called from within a loop over the same
    // list. For a zombie no longer on it nothing changes.
    std::erase_if(*list, [self](const Ref<GameObject>& z) { return z.get() == self; });
}
} // namespace mf
