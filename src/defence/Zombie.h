#pragma once
// A zombie walking in from the right toward the house: hurt by projectiles, it falls as a ragdoll
// at zero health and pays its value in coins; reaching the house it costs the player coins.
//
// The template (built by the street's builder) carries on its root this script, the Skeleton
// (walk animation, renderer and ragdoll in one), a kinematic Rigidbody2D, the BoxCollider2D tagged
// "Zombie" on physics layer 10, a HurtFlash and a RagdollLauncher; under it the bones and the
// HealthBar, which the template hands the script.
#include "defence/ZombieStats.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace mf {
class Collider2D;
class HealthBar;
class Rigidbody2D;
class Skeleton;

class Zombie : public Component {
  public:
    // Physics layers: a walking zombie meets projectiles (8); a dying one is moved to 11, where
    // projectiles, other zombies and other ragdolls pass through it and only the floor holds it.
    static constexpr int LiveLayer = 10;
    static constexpr int DyingLayer = 11;
    static constexpr int DyingSortingOrder = 9;
    // A fallen zombie stops mattering to play this long after its death: its ragdoll leaves
    // physics (it would only go on tumbling under the fade) and it fades as a still picture.
    static constexpr float CorpseSettleSeconds = 0.7f;
    // At most this many fallen zombies tumble as ragdolls at once (about what a bombing fells on
    // the fullest street): a death beyond it settles the oldest early, a still picture that lies
    // or falls on. A bomb in a street packed past that would heap up ragdolls whose every pair
    // of boxes the physics looks at and rejects.
    static constexpr size_t MaxTumblingCorpses = 64;
    static constexpr float KnockOverSpin = 150.0f; // degrees a second, given to the falling trunk

    ZombieStats property;
    // The bar over its head, handed by the template that makes the zombie.
    Ref<HealthBar> healthBar;
    bool walk = true;
    bool thisIsWaveZombie = false;
    // The skeleton is the walking animation, the renderer whose order is set and the ragdoll.
    Ref<Skeleton> skAnimation;
    // True once the zombie has started dying; every entry below is guarded by it.
    bool enableRagdollCalled = false;
    Ref<GameObject> objectForSortingLayer;
    float positionY = 0.0f;
    // The animation speed to restore after a pause.
    float timeScaleAnimation = 1.0f;
    Ref<Rigidbody2D> rigidbody2D;
    // The passing line in the zombie parent's units: the left edge of the screen.
    float zombiePositionForDie = -540.0f;
    float zombieSpeed = 0.0f;
    float walkSpeedFactor = 1.4f;

    // A projectile hit: health off, a floating number, death at zero.
    void DecreaseHealth(float damage, Vec2 hitPosition, Collider2D* touched);
    // Hurt sound and flash.
    void Hit();
    // Starts dying; pays the kill when IncreaseMoney.
    void EnableRagdoll(bool increaseMoney);
    void DestroyZombie(bool increaseMoney);
    // The zombie reached the house.
    void DestroyZombieImmediately();
    Routine StartFade(float t);
    // The effective speed, and the animation speed a pause restores.
    void checkIPad();
    // How fast it really walks toward the house now, world units a second: its speed with the
    // walk factor, nothing while it stands or falls.
    float WalkingSpeed() const { return walk && !enableRagdollCalled ? zombieSpeed * walkSpeedFactor : 0.0f; }
    // What a kill pays now: the spawner's zombie value coefficient times the price.
    float Payout() const;

    // What the street's zombies and the tutorial's share. The draw order by the height on the
    // street: lower is nearer, drawn in front (the reference is the spawner's walk line,
    // "ObjectForSortingLayerZombies", taken once by a zombie under the spawner's street). The fade
    // of a fallen figure from fully seen to gone, delay seconds after its death. The first
    // component of a kind in the scene, hidden objects included.
    static void SortByHeight(GameObject* self, Ref<GameObject>& reference, Skeleton* skeleton,
                             float& positionY);
    static Routine FadeOut(Ref<Skeleton> skeleton, float delay);
    // CorpseSettleSeconds after a death: the ragdoll and the figure's own body and colliders
    // are switched off; a figure still thrown through the air flies on down to groundY (world,
    // the street it walked on).
    static Routine SettleCorpse(Ref<GameObject> corpse, float groundY);
    // The corpse's ragdoll leaves physics now (what SettleCorpse does at its time).
    static void Settle(GameObject* corpse, float groundY);
    // A zombie falling where it stood topples backwards, away from the house: its ragdoll's
    // limbs are stiff below the hinge and would hold it up, bent over, on its legs.
    static void KnockOver(Skeleton& skeleton);
    template <typename T> static T* FindInScene(const Scene& s) {
        for (GameObject* root : s.roots())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }

    // The game is held: the zombie stands, its walk stopped. Resume: it walks on at its own pace.
    void Freeze();
    void Resume();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    void LeaveLiveList();
};
} // namespace mf
