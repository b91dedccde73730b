#pragma once
// A 2D figure made of bones: one child object ("Bones") holding a sprite object per bone, drawn
// back to front in rig order. It plays named animations at a speed, tints every part with its
// colour, flashes when hurt, and can fall apart as a ragdoll of Box2D bodies joined by hinges.
//
//   auto* sk = zombie->AddComponent<Skeleton>();
//   sk->Build(rig);                 // bones, plus the standard animations the rig lacks
//   sk->SetAnimation("walk", true);
//   sk->Flash(Color::Rgb(255, 80, 80), 2, 0.08f);
//   sk->ApplyRagdoll();             // every bone falls freely from here on
#include "platform/anim/SkeletonRig.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace mf {
class Rigidbody2D;
class SpriteRenderer;

class Skeleton : public Component {
  public:
    // Makes the bones; a bad rig is refused, logged and reported in *error.
    bool Build(const SkeletonRig& rig, std::string* error = nullptr);
    void AddAnimation(SkeletonAnimation animation); // replaces one of the same name
    bool HasAnimation(const std::string& name) const;
    float AnimationDuration(const std::string& name) const; // 0 for an unknown name

    // Starts the animation from its beginning; an unknown name is logged and keeps the pose.
    void SetAnimation(const std::string& name, bool loop);
    const std::string& animationName() const { return animation_; }
    float animationTime() const { return time_; }
    bool AnimationComplete() const; // a non-looping animation has reached its end
    float timeScale = 1;

    Color color() const { return color_; }
    void SetColor(Color c);
    // Alternates the parts' tint between c and the skeleton's colour, count times, each phase
    // lasting interval seconds of game time.
    void Flash(Color c, int count, float interval);
    bool IsFlashing() const;

    int sortingLayer() const { return sortingLayer_; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSorting(int layer, int order);

    // The bones stand in the pose of the animation's present time whenever they are asked for
    // here or drawn; in between, frames nobody sees leave them where they were (see Update).
    GameObject* Bone(const std::string& name) const;
    const std::vector<GameObject*>& bones() const { // in rig order
        PoseIfStale();
        return boneObjects_;
    }
    GameObject* bonesRoot() const {
        PoseIfStale();
        return root_.get();
    }
    // The sprite's rectangle around the bone's joint, in the bone's local units.
    Rect BoneRect(size_t index) const;

    // Hands the figure to physics: it falls as a few dynamic boxes joined by hinges within the
    // rig's limits; the animation stops. A limb (an arm, a leg, a wing, a tail, from the bone
    // names) is one box from its top bone down, hinged where it meets the trunk; the trunk (the
    // root with the body and head bones) is one box; the bones without a box of their own keep
    // their pose on the box that carries them. Never more than MaxRagdollBodies boxes: past it
    // the lightest limbs stay on their parent's box. The boxes take the object's layer and never
    // meet each other nor the object's own colliders. While the figure's colour is fully
    // transparent its boxes sleep: nobody sees them move (what touches them still wakes them),
    // and they wake when it is shown again.
    void ApplyRagdoll();
    bool isRagdoll() const { return ragdoll_; }
    static constexpr size_t MaxRagdollBodies = 5;
    // The bodies of the ragdoll, one per box (empty before ApplyRagdoll).
    const std::vector<Ref<Rigidbody2D>>& ragdollBodies() const { return ragdollBodies_; }
    // Takes the ragdoll out of physics for good: its bodies are switched off and Box2D steps,
    // pairs and sweeps them no more. The figure stays as the still picture it is now; one still
    // flying goes on as that picture, along the arc and with the spin its trunk had, until a
    // part of it comes down to groundY (world units).
    void SettleRagdoll(float groundY);
    bool ragdollSettled() const { return settled_; }

    // Moves the animation on. Nothing but the bones' sprites reads the walking pose (the figure's
    // own collider is on its object, not on the bones), so the bones are posed only before a
    // drawing or when asked for: headless, a walking figure costs its clock alone. A falling
    // figure's parts without a box of their own follow their boxes at the same moments.
    void Update() override;
    void BeforeDraw() override;

  private:
    struct Part {
        BoneDef def;
        int parent = -1; // index into parts_
        Vec2 size{0, 0}; // px
        Vec2 pivot{0.5f, 0.5f};
    };
    // What posing reads of a part, packed apart from the rig's names and sprites: every frame
    // walks it for every figure.
    struct Rest {
        Vec2 position{0, 0};
        float rotation = 0;
        int parent = -1;
        bool hasChildren = false; // its turn is worked out once for all the bones it carries
    };
    void Pose();
    // Poses the bones if the animation moved on since they were last posed. Const, as asking for
    // the bones is: the pose is what they would have stood in all along.
    void PoseIfStale() const;
    void PoseLater(); // the bones are posed before the next drawing or question
    void Tint();
    void RestIfUnseen();
    void ResolveTracks();

    std::vector<Part> parts_;                    // parents before children
    std::vector<Rest> rest_;                     // in parts_ order
    std::vector<GameObject*> boneObjects_;       // children of root_, in parts_ order
    std::vector<Ref<SpriteRenderer>> renderers_; // each bone's, in parts_ order: tinted every frame
    Ref<GameObject> root_;
    std::vector<Vec2> posePosition_; // scratch, kept to spare allocations each frame
    std::vector<float> poseRotation_;
    std::vector<Vec2> poseTurn_;    // per part with children: cos and sin of its rotation
    std::vector<int> trackPart_;    // per track of the current animation: its part, or -1
    std::vector<size_t> trackHint_; // per track: where the last key search ended
    std::vector<SkeletonAnimation> animations_;
    std::string animation_;
    int animIndex_ = -1;
    bool loop_ = true;
    bool poseStale_ = false;     // the animation (or a ragdoll's boxes) moved on since the last pose
    bool drawNeedAsked_ = false; // the scene calls BeforeDraw before each drawing
    float time_ = 0;
    Color color_ = Color::White();
    Color flashColor_ = Color::White();
    Color tint_ = Color::White(); // what the parts were last tinted, once tinted_
    bool tinted_ = false;
    int flashCount_ = 0;
    float flashInterval_ = 0, flashTime_ = 0;
    int sortingLayer_ = 0, sortingOrder_ = 0;
    void FollowCarriers();
    void Drift(float dt);
    bool Grounded() const; // a part's sprite reaches down to driftGroundY_
    bool ragdoll_ = false;
    std::vector<Ref<Rigidbody2D>> ragdollBodies_; // in parts_ order of the parts with a box
    // Per part: the part whose box carries it (itself for a box of its own), and its pose on that
    // part's bone, in the figure's units and degrees.
    std::vector<int> carrier_;
    std::vector<Vec2> carriedPosition_;
    std::vector<float> carriedRotation_;
    bool settled_ = false;
    bool drifting_ = false;    // settled in flight: the still picture flies on
    Vec2 driftVelocity_{0, 0}; // world units per second
    float driftSpin_ = 0;      // degrees per second
    float driftGroundY_ = 0;
    std::vector<Vec2> settledCorners_; // every sprite's corners in the object's frame, once settled
    bool resting_ = false;             // its bones were put to sleep out of sight
};
} // namespace mf
