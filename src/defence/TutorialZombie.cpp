/*
 * Walks a zombie left in fixed steps, takes hits and carries out its death. DecreaseHealth hands
 * over to EnableRagdoll once health is used up, and that starts separate routines for removal and
 * payment, the fade and the corpse's settling. The flag enableRagdollCalled, set once and not
 * cleared here, shuts out later hits, sorting and a second death.
 */
#include "defence/TutorialZombie.h"

#include "defence/DamageTexts.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/anim/HurtFlash.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "presentation/CoinBursts.h"
#include "state/Coins.h"
#include "state/GameKernel.h"

#include <vector>

namespace mf {

void TutorialZombie::Start() {
    skAnimation = gameObject()->GetComponent<Skeleton>();
    body_ = gameObject()->GetComponent<Rigidbody2D>();
    // The pace the template was made with: no tablet factor.
    if (Skeleton* skeleton = skAnimation.get()) timeScaleAnimation = skeleton->timeScale;
    // A list set beforehand is kept. Only the pointer is stored: Start does not add the zombie to
    // the list, though DestroyZombie erases it from there.
    if (!property.zombies) property.zombies = &ZombieSpawner::Instance->liveZombies;
}

void TutorialZombie::FixedUpdate() {
    // Gates the movement alone: a stopped zombie still takes damage and keeps its draw order up to
    // date.
    if (!walk) return;
    // Speed as the template says, without the street's walk factor.
    const Vec2 step = Vec2{-1.0f, 0.0f} * (scene().time.fixedDeltaTime * property.speed);
    if (Rigidbody2D* body = body_.get())
        body->MovePosition(body->position() + step);
    else
        gameObject()->SetPosition(gameObject()->position() + step);
}

void TutorialZombie::Update() {
    // The draw order only: this zombie has no passing line, so it never reaches the house.
    if (enableRagdollCalled) return;
    Zombie::SortByHeight(gameObject(), objectForSortingLayer, skAnimation.get(), positionY);
}

void TutorialZombie::DecreaseHealth(float damage, Vec2 hitPosition, Collider2D* touched) {
    if (enableRagdollCalled) return;
    property.health -= damage;
    // Exactly zero is death: 10 health less a hit of 10 falls through to the price text and the
    // ragdoll.
    if (property.health > 0.0f) {
        DamageTexts::Instance->FindAvailableTextField(hitPosition, damage, false);
        return;
    }
    // Its own price, whatever the zombie value coefficient.
    DamageTexts::Instance->FindAvailableTextField(hitPosition, float(property.price), true);
    if (touched) touched->SetEnabled(false);
    EnableRagdoll();
}

void TutorialZombie::Hit() {
    if (auto* flash = gameObject()->GetComponent<HurtFlash>()) flash->Flash();
}

void TutorialZombie::EnableRagdoll() {
    // A second run would start DestroyZombie again and pay the price twice.
    if (enableRagdollCalled) return;
    enableRagdollCalled = true;
    GameObject* self = gameObject();
    self->layer = Zombie::DyingLayer;
    Skeleton* skeleton = skAnimation.get();
    if (skeleton) {
        skeleton->SetSorting(skeleton->sortingLayer(), Zombie::DyingSortingOrder);
        skeleton->timeScale = 0.0f;
    }
    // Without this FixedUpdate would go on pushing the corpse left until it is destroyed.
    walk = false;
    if (skeleton) {
        skeleton->ApplyRagdoll();
        Zombie::KnockOver(*skeleton);
    }
    StartRoutine(DestroyZombie());
    if (CoinBursts* coins = CoinBursts::Instance.get()) coins->FindAvailableParticles(self->position());
    StartRoutine(StartFade(0.5f));
    StartRoutine(Zombie::SettleCorpse(Ref<GameObject>(self), self->position().y));
}

Routine TutorialZombie::DestroyZombie() {
    // Leaves the list before the wait below, so code that picks targets from it does not choose a
    // corpse during those two seconds.
    if (std::vector<Ref<GameObject>>* list = property.zombies) {
        GameObject* self = gameObject();
        std::erase_if(*list, [self](const Ref<GameObject>& z) { return z.get() == self; });
    }
    Coins::Instance->Increase(double(property.price));
    GameKernel::Instance->events.zombieKilled.Invoke(gameObject());
    // The payment and the kill event come before this wait, while the object still exists for the
    // listeners. Two seconds also outlast the 0.5 passed to StartFade.
    co_await Wait(2.0f);
    // The health bar is a child: it goes with the zombie.
    scene().Destroy(gameObject());
}

Routine TutorialZombie::StartFade(float time) {
    return Zombie::FadeOut(skAnimation, time);
}
} // namespace mf
