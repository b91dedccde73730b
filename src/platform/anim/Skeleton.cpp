#include "platform/anim/Skeleton.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace mf {
namespace {
constexpr float PixelsPerUnit = 100; // a sprite pixel is 1/100 of the object's local unit
constexpr Vec2 FallbackSize{20, 20}; // px, for a bone whose sprite nobody knows

// cos and sin of a turn in degrees.
Vec2 Turn(float degrees) {
    const float r = degrees * Pi / 180.0f;
    return {std::cos(r), std::sin(r)};
}

Vec2 Rotate(Vec2 v, Vec2 turn) {
    // The turn carries cos in x and sin in y, so one Turn can serve many vectors: 90 degrees takes
    // (1, 0) to (0, 1).
    return {v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x};
}

// Rotation and offset of one bone at time t, from its track's keys (in time order). The key
// after t is searched from where the last search for this track ended (*hint): time mostly moves
// on a little, so it is found at once.
void SampleTrack(const BoneTrack& track, float t, size_t& hint, float& rotation, Vec2& offset) {
    const auto& k = track.keys;
    if (k.empty()) return;
    if (t <= k.front().time || k.size() == 1) {
        rotation = k.front().rotation;
        offset = k.front().offset;
        return;
    }
    // The first key later than t: the one whose predecessor is not.
    size_t i = std::clamp<size_t>(hint, 1, k.size() - 1);
    // Going back is needed when a loop wraps or time runs backwards. With keys at 0, 0.5 and 1 and
    // t = 0.75, a hint of 1 moves on to 2 and f becomes 0.5.
    while (i > 1 && t < k[i - 1].time)
        --i;
    while (i < k.size() && !(t < k[i].time))
        ++i;
    // This may be one past the last key when t is beyond it; the clamp brings it into range on the
    // next call.
    hint = i;
    if (i < k.size()) {
        const float span = k[i].time - k[i - 1].time;
        const float f = span > 0 ? (t - k[i - 1].time) / span : 1.0f;
        rotation = Lerp(k[i - 1].rotation, k[i].rotation, f);
        offset = Vec2::Lerp(k[i - 1].offset, k[i].offset, f);
        return;
    }
    rotation = k.back().rotation;
    offset = k.back().offset;
}

void SortKeys(SkeletonAnimation& animation) {
    for (BoneTrack& t : animation.tracks)
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
}

int nextRagdollGroup = 0; // each ragdoll's bones share a group of their own

bool IsLimb(BoneRole r) {
    return r == BoneRole::Arm || r == BoneRole::Leg || r == BoneRole::Wing || r == BoneRole::Tail;
}
} // namespace

bool Skeleton::Build(const SkeletonRig& rig, std::string* error) {
    std::string why;
    if (!rig.Validate(&why)) {
        LogError("Skeleton on '{}': rig '{}' refused: {}", gameObject()->name, rig.name, why);
        if (error) *error = why;
        return false;
    }
    if (GameObject* old = root_.get()) scene().Destroy(old);
    parts_.clear();
    rest_.clear();
    boneObjects_.clear();
    renderers_.clear();
    ragdollBodies_.clear();
    carrier_.clear();
    tinted_ = false;
    ragdoll_ = false;
    resting_ = false;
    settled_ = drifting_ = false;
    driftVelocity_ = {0, 0};
    driftSpin_ = 0;

    // Parents before children, so one pass poses the whole figure.
    std::map<std::string, int> index;
    std::vector<bool> placed(rig.bones.size(), false);
    while (parts_.size() < rig.bones.size()) {
        for (size_t i = 0; i < rig.bones.size(); ++i) {
            const BoneDef& b = rig.bones[i];
            if (placed[i] || (!b.parent.empty() && !index.count(b.parent))) continue;
            Part p;
            p.def = b;
            p.parent = b.parent.empty() ? -1 : index[b.parent];
            const SpriteInfo* info = b.sprite.empty() ? nullptr : Atlas::Main().Find(b.sprite);
            p.size = b.size.x > 0 && b.size.y > 0 ? b.size
                     : info                       ? Vec2{float(info->w), float(info->h)}
                                                  : FallbackSize;
            p.pivot = info ? Vec2{info->pivotX, info->pivotY} : b.pivot;
            index[b.name] = int(parts_.size());
            parts_.push_back(std::move(p));
            placed[i] = true;
        }
    }
    rest_.clear();
    for (const Part& p : parts_)
        rest_.push_back({p.def.position, p.def.rotation, p.parent, false});
    for (const Part& p : parts_)
        if (p.parent >= 0) rest_[size_t(p.parent)].hasChildren = true;

    GameObject* root = scene().CreateObject("Bones", gameObject());
    root_ = Ref<GameObject>(root);
    // Bones are siblings, in draw order: one sorting order draws the figure back to front.
    std::vector<size_t> drawOrder(parts_.size());
    for (size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = i;
    std::stable_sort(drawOrder.begin(), drawOrder.end(),
                     [this](size_t a, size_t b) { return parts_[a].def.order < parts_[b].def.order; });
    boneObjects_.assign(parts_.size(), nullptr);
    renderers_.assign(parts_.size(), nullptr);
    for (size_t i : drawOrder) {
        const Part& p = parts_[i];
        GameObject* bone = scene().CreateObject(p.def.name, root);
        auto* sr = bone->AddComponent<SpriteRenderer>(p.def.sprite, sortingLayer_, sortingOrder_);
        if (p.def.size.x > 0 && p.def.size.y > 0) sr->drawSize = p.def.size;
        boneObjects_[i] = bone;
        renderers_[i] = sr;
    }

    for (SkeletonAnimation& a : SkeletonRig::StandardAnimations(rig))
        if (!HasAnimation(a.name)) {
            SortKeys(a);
            animations_.push_back(std::move(a));
        }
    for (const SkeletonAnimation& a : rig.animations)
        AddAnimation(a);
    time_ = 0;
    ResolveTracks();
    Pose();
    Tint();
    return true;
}

void Skeleton::AddAnimation(SkeletonAnimation animation) {
    SortKeys(animation);
    for (size_t i = 0; i < animations_.size(); ++i) {
        if (animations_[i].name == animation.name) {
            // Replaced in its slot rather than erased and appended, so animIndex_ and the other
            // indices keep their meaning.
            animations_[i] = std::move(animation);
            return;
        }
    }
    animations_.push_back(std::move(animation));
}

bool Skeleton::HasAnimation(const std::string& name) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const auto& a) { return a.name == name; });
}

float Skeleton::AnimationDuration(const std::string& name) const {
    for (const SkeletonAnimation& a : animations_)
        if (a.name == name) return a.duration;
    // An unknown name gives the same 0 as an animation without length; HasAnimation tells them
    // apart.
    return 0;
}

void Skeleton::SetAnimation(const std::string& name, bool loop) {
    for (size_t i = 0; i < animations_.size(); ++i) {
        if (animations_[i].name != name) continue;
        animIndex_ = int(i);
        animation_ = name;
        loop_ = loop;
        // Choosing the animation that is already playing starts it again from the beginning.
        time_ = 0;
        ResolveTracks();
        Pose();
        return;
    }
    LogWarning("Skeleton on '{}' has no animation '{}'", gameObject()->name, name);
}

bool Skeleton::AnimationComplete() const {
    // Update holds a non-looping animation at its duration, so this stays true until another
    // start. A looping one is never complete.
    return animIndex_ >= 0 && !loop_ && time_ >= animations_[size_t(animIndex_)].duration;
}

void Skeleton::SetColor(Color c) {
    color_ = c;
    Tint();
    RestIfUnseen();
}

void Skeleton::RestIfUnseen() {
    if (settled_) return; // out of physics already
    const bool unseen = ragdoll_ && color_.a <= 0;
    if (unseen == resting_) return;
    resting_ = unseen;
    for (const Ref<Rigidbody2D>& ref : ragdollBodies_)
        if (Rigidbody2D* rb = ref.get()) unseen ? rb->Sleep() : rb->WakeUp();
}

void Skeleton::Flash(Color c, int count, float interval) {
    flashColor_ = c;
    // A count or interval of zero or less ends up as zero, which IsFlashing reads as no flash;
    // this also stops one under way.
    flashCount_ = std::max(count, 0);
    flashInterval_ = std::max(interval, 0.0f);
    flashTime_ = 0;
    Tint();
}

bool Skeleton::IsFlashing() const {
    // Each flash is one interval in the flash colour and one in the normal colour: 2 flashes of
    // 0.06 s last 0.24 s.
    return flashCount_ > 0 && flashInterval_ > 0 && flashTime_ < 2.0f * float(flashCount_) * flashInterval_;
}

void Skeleton::SetSorting(int layer, int order) {
    sortingLayer_ = layer;
    sortingOrder_ = order;
    for (const Ref<SpriteRenderer>& ref : renderers_)
        if (SpriteRenderer* sr = ref.get()) {
            sr->sortingLayer = layer;
            sr->orderInLayer = order;
        }
}

GameObject* Skeleton::Bone(const std::string& name) const {
    PoseIfStale();
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].def.name == name) return boneObjects_[i];
    return nullptr;
}

Rect Skeleton::BoneRect(size_t i) const {
    if (i >= parts_.size()) return {};
    const Part& p = parts_[i];
    // Pivots count from the sprite's top-left with y down; bones are y up.
    const float left = -p.pivot.x * p.size.x, bottom = -(1 - p.pivot.y) * p.size.y;
    return {left / PixelsPerUnit, bottom / PixelsPerUnit, p.size.x / PixelsPerUnit, p.size.y / PixelsPerUnit};
}

void Skeleton::ResolveTracks() {
    trackPart_.clear();
    trackHint_.clear();
    if (animIndex_ < 0) return;
    for (const BoneTrack& t : animations_[size_t(animIndex_)].tracks) {
        int found = -1;
        for (size_t i = 0; i < parts_.size() && found < 0; ++i)
            if (parts_[i].def.name == t.bone) found = int(i);
        // A track for a bone this figure lacks is stored as -1 and skipped by Pose, which keeps
        // the list in step with the tracks.
        trackPart_.push_back(found);
        trackHint_.push_back(1);
    }
}

void Skeleton::PoseLater() {
    poseStale_ = true;
    if (drawNeedAsked_) return;
    scene().DrawNeeds(this);
    drawNeedAsked_ = true;
}

void Skeleton::PoseIfStale() const {
    if (!poseStale_) return;
    auto* self = const_cast<Skeleton*>(this);
    if (ragdoll_) {
        self->poseStale_ = false;
        if (!settled_) self->FollowCarriers();
        return;
    }
    self->Pose();
}

void Skeleton::BeforeDraw() {
    PoseIfStale();
}

void Skeleton::Pose() {
    poseStale_ = false;
    if (ragdoll_ || !root_) return;
    auto& pos = posePosition_;
    auto& rot = poseRotation_;
    pos.assign(parts_.size(), Vec2{0, 0}); // offsets from the animation first
    rot.assign(parts_.size(), 0.0f);
    poseTurn_.resize(parts_.size());
    if (animIndex_ >= 0) {
        const auto& tracks = animations_[size_t(animIndex_)].tracks;
        for (size_t t = 0; t < tracks.size() && t < trackPart_.size(); ++t)
            if (trackPart_[t] >= 0)
                SampleTrack(tracks[t], time_, trackHint_[t], rot[size_t(trackPart_[t])],
                            pos[size_t(trackPart_[t])]);
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Rest& p = rest_[i];
        const Vec2 local = p.position + pos[i];
        const float r = p.rotation + rot[i];
        if (p.parent < 0) {
            pos[i] = local;
            rot[i] = r;
        } else {
            pos[i] = pos[size_t(p.parent)] + Rotate(local, poseTurn_[size_t(p.parent)]);
            rot[i] = rot[size_t(p.parent)] + r;
        }
        // Parents come first: the bones it carries find its turn ready.
        if (p.hasChildren) poseTurn_[i] = Turn(rot[i]);
        GameObject* bone = boneObjects_[i];
        bone->localPosition = pos[i] / PixelsPerUnit;
        bone->localRotation = rot[i];
    }
}

void Skeleton::Tint() {
    Color c = color_;
    if (IsFlashing() && int(flashTime_ / flashInterval_) % 2 == 0)
        c = {flashColor_.r, flashColor_.g, flashColor_.b, color_.a * flashColor_.a};
    // Mostly the tint of the last frame: the parts keep it (nothing else tints a bone).
    if (tinted_ && c == tint_) return;
    tint_ = c;
    tinted_ = true;
    for (const Ref<SpriteRenderer>& ref : renderers_)
        if (SpriteRenderer* sr = ref.get()) sr->color = c;
}

void Skeleton::Update() {
    const float dt = scene().time.deltaTime;
    if (IsFlashing()) flashTime_ += dt;
    // The bones without a box of their own are seen only: they follow their boxes when drawn.
    if (ragdoll_ && !settled_) PoseLater();
    if (drifting_) Drift(dt);
    if (animIndex_ >= 0 && !ragdoll_) {
        const float duration = animations_[size_t(animIndex_)].duration;
        time_ += dt * timeScale;
        if (time_ >= duration) time_ = loop_ && duration > 0 ? std::fmod(time_, duration) : duration;
        if (time_ < 0) time_ = 0;
        PoseLater();
    }
    Tint();
}

void Skeleton::ApplyRagdoll() {
    if (ragdoll_ || parts_.empty()) return;
    PoseIfStale(); // the boxes are cut around the figure as it stands now
    ragdoll_ = true;
    const int group = ++nextRagdollGroup;
    GameObject* self = gameObject();
    // The figure starts with the motion its own body had.
    Vec2 velocity{0, 0};
    if (auto* own = self->GetComponent<Rigidbody2D>()) velocity = own->velocity();
    for (auto& c : self->components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get())) col->collisionGroup = group;

    // Which parts carry a box: the roots and the top bone of each limb; the others ride on their
    // parent's box (parents come first, so theirs is known).
    const size_t n = parts_.size();
    std::vector<BoneRole> role(n);
    for (size_t i = 0; i < n; ++i)
        role[i] = SkeletonRig::RoleOf(parts_[i].def.name);
    carrier_.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const int p = parts_[i].parent;
        const bool own = p < 0 || (IsLimb(role[i]) && role[i] != role[size_t(p)]);
        carrier_[i] = own ? int(i) : carrier_[size_t(p)];
    }
    auto boxes = [&] {
        size_t count = 0;
        for (size_t i = 0; i < n; ++i)
            count += carrier_[i] == int(i);
        return count;
    };
    // Too many boxes: the lightest limb rides on its parent's box, until few enough are left.
    while (boxes() > MaxRagdollBodies) {
        int lightest = -1;
        float least = 0;
        for (size_t c = 0; c < n; ++c) {
            if (carrier_[c] != int(c) || parts_[c].parent < 0) continue;
            float area = 0;
            for (size_t j = 0; j < n; ++j)
                if (carrier_[j] == int(c)) area += BoneRect(j).w * BoneRect(j).h;
            if (lightest < 0 || area < least) lightest = int(c), least = area;
        }
        if (lightest < 0) break; // roots only: each keeps its box
        const int to = carrier_[size_t(parts_[size_t(lightest)].parent)];
        for (int& c : carrier_)
            if (c == lightest) c = to;
    }

    // Each part's pose on its carrier's bone, as the figure stands now; and each box: what its
    // parts' sprites cover, in the carrier's frame.
    carriedPosition_.assign(n, Vec2{0, 0});
    carriedRotation_.assign(n, 0.0f);
    std::vector<Rect> box(n);
    std::vector<float> area(n, 0.0f);
    std::vector<bool> anyPart(n, false);
    for (size_t j = 0; j < n; ++j) {
        const size_t c = size_t(carrier_[j]);
        const GameObject* carrierBone = boneObjects_[c];
        const Vec2 back = Turn(-carrierBone->localRotation);
        carriedPosition_[j] = Rotate(boneObjects_[j]->localPosition - carrierBone->localPosition, back);
        carriedRotation_[j] = boneObjects_[j]->localRotation - carrierBone->localRotation;
        const Rect r = BoneRect(j);
        area[c] += r.w * r.h;
        const Vec2 turn = Turn(carriedRotation_[j]);
        for (Vec2 corner :
             {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
            const Vec2 q = carriedPosition_[j] + Rotate(corner, turn);
            Rect& b = box[c];
            if (!anyPart[c]) {
                b = {q.x, q.y, 0, 0};
                anyPart[c] = true;
                continue;
            }
            const float x1 = std::max(b.x + b.w, q.x), y1 = std::max(b.y + b.h, q.y);
            b.x = std::min(b.x, q.x);
            b.y = std::min(b.y, q.y);
            b.w = x1 - b.x;
            b.h = y1 - b.y;
        }
    }

    std::vector<Rigidbody2D*> bodies(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        if (carrier_[i] != int(i)) continue;
        GameObject* bone = boneObjects_[i];
        bone->layer = self->layer;
        const Rect& r = box[i];
        auto* col = bone->AddComponent<BoxCollider2D>(Vec2{r.w, r.h}, r.Center());
        col->collisionGroup = group;
        col->friction = 0.8f;
        auto* rb = bone->AddComponent<Rigidbody2D>();
        const Vec2 s = bone->lossyScale();
        rb->SetMass(std::max(std::fabs(area[i] * s.x * s.y), 0.01f));
        rb->SetLinearDrag(0.1f);
        rb->SetAngularDrag(1.0f);
        rb->SetVelocity(velocity);
        bodies[i] = rb;
        ragdollBodies_.emplace_back(rb);
    }
    for (size_t i = 0; i < n; ++i) {
        const Part& p = parts_[i];
        if (p.parent < 0 || carrier_[i] != int(i)) continue;
        auto* hinge = boneObjects_[i]->AddComponent<HingeJoint2D>();
        hinge->connectedBody = Ref<Rigidbody2D>(bodies[size_t(carrier_[size_t(p.parent)])]);
        hinge->useLimits = true;
        hinge->lowerAngle = p.def.minAngle;
        hinge->upperAngle = p.def.maxAngle;
    }
    RestIfUnseen();
}

void Skeleton::FollowCarriers() {
    for (size_t j = 0; j < carrier_.size(); ++j) {
        const size_t c = size_t(carrier_[j]);
        if (c == j) continue;
        const GameObject* carrierBone = boneObjects_[c];
        GameObject* bone = boneObjects_[j];
        bone->localPosition =
            carrierBone->localPosition + Rotate(carriedPosition_[j], Turn(carrierBone->localRotation));
        bone->localRotation = carrierBone->localRotation + carriedRotation_[j];
    }
}

void Skeleton::SettleRagdoll(float groundY) {
    if (!ragdoll_ || settled_) return;
    FollowCarriers();
    settled_ = true;
    // The trunk's motion (the first box is the root's), read before its body goes.
    Rigidbody2D* trunk = ragdollBodies_.empty() ? nullptr : ragdollBodies_.front().get();
    if (trunk && !resting_) {
        driftVelocity_ = trunk->velocity();
        driftSpin_ = trunk->angularVelocity();
    }
    // Resting, crawling or touching down, it lies where it is; only a figure still thrown
    // through the air flies on, so that a bomb's victims do not hang in the sky.
    driftGroundY_ = groundY;
    // The picture is rigid from here on: its sprites' corners are kept in the object's own frame,
    // so that asking whether it has come down costs a turn of each, not walks up the tree.
    settledCorners_.clear();
    const GameObject* self = gameObject();
    for (size_t i = 0; i < boneObjects_.size(); ++i) {
        const Rect r = BoneRect(i);
        for (Vec2 corner :
             {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}})
            settledCorners_.push_back(self->InverseTransformPoint(boneObjects_[i]->TransformPoint(corner)));
    }
    drifting_ = driftVelocity_.Length() > 0.5f && !(driftVelocity_.y <= 0 && Grounded());
    for (const Ref<Rigidbody2D>& ref : ragdollBodies_)
        if (Rigidbody2D* rb = ref.get()) rb->SetEnabled(false);
}

void Skeleton::Drift(float dt) {
    GameObject* self = gameObject();
    driftVelocity_ += PhysicsWorld::Of(scene()).gravity() * dt;
    // The picture turns about its trunk's joint and moves on with it.
    const Vec2 pivot = boneObjects_.front()->position();
    const float turn = driftSpin_ * dt;
    self->SetPosition(pivot + Rotate(self->position() - pivot, Turn(turn)) + driftVelocity_ * dt);
    self->SetRotation(self->rotation() + turn);
    if (driftVelocity_.y < 0 && Grounded()) drifting_ = false; // it has come down: it lies there
}

bool Skeleton::Grounded() const {
    const GameObject::WorldPose pose = gameObject()->worldPose();
    const Vec2 turn = Turn(pose.rotation);
    for (Vec2 corner : settledCorners_)
        if (pose.position.y + Rotate(corner.Scaled(pose.scale), turn).y <= driftGroundY_) return true;
    return false;
}
} // namespace mf
