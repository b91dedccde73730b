/*
 * Turns keyframe lists into values and writes them into a game object. Apply picks the list that
 * belongs to the track's property, the samplers find the two keys around the time and blend them,
 * and a time outside the keys takes the nearest end key. The search trusts the keys to be in time
 * order and does no sorting. The builder methods append one track each and return the clip, so
 * calls can be chained.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/core/GameObject.h"
#include "platform/core/Graphic.h"

namespace mf {
namespace {
// The keys around t and how far t is between them; keys are in time order.
template <typename Key> const Key* Around(const std::vector<Key>& keys, float t, const Key*& next, float& f) {
    // A null next tells the sampler to use the returned key as it is, without blending.
    next = nullptr;
    f = 0;
    if (keys.empty()) return nullptr;
    if (t <= keys.front().time || keys.size() == 1) return &keys.front();
    // With keys at 0, 1 and 3, t = 2 stops at the last one: span 2, f 0.5. Of two keys at the same
    // time, the later wins from that moment on, which gives a jump.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            next = &keys[i];
            f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return &keys[i - 1];
        }
    }
    return &keys.back();
}

// The samplers read the key without a null check, so the list must not be empty; Apply sees to
// that.
float SampleFloat(const std::vector<FloatKey>& keys, float t) {
    const FloatKey* next;
    float f;
    const FloatKey* k = Around(keys, t, next, f);
    return next ? Lerp(k->value, next->value, f) : k->value;
}

Vec2 SampleVec2(const std::vector<Vec2Key>& keys, float t) {
    const Vec2Key* next;
    float f;
    const Vec2Key* k = Around(keys, t, next, f);
    return next ? Vec2::Lerp(k->value, next->value, f) : k->value;
}

Color SampleColor(const std::vector<ColorKey>& keys, float t) {
    const ColorKey* next;
    float f;
    const ColorKey* k = Around(keys, t, next, f);
    return next ? Color::Lerp(k->value, next->value, f) : k->value;
}
} // namespace

void AnimationTrack::Apply(GameObject* target, float t) const {
    if (!target) return;
    switch (property) {
    case AnimatedProperty::Position:
        if (!vectors.empty()) target->localPosition = SampleVec2(vectors, t);
        break;
    case AnimatedProperty::Scale:
        if (!vectors.empty()) target->localScale = SampleVec2(vectors, t);
        break;
    case AnimatedProperty::Rotation:
        if (!floats.empty()) target->localRotation = SampleFloat(floats, t);
        break;
    case AnimatedProperty::Color:
        // The whole colour is replaced, alpha included, so an Alpha track has to come after a
        // Color track to have its say.
        if (auto* g = target->GetComponent<Graphic>(); g && !colors.empty())
            g->color = SampleColor(colors, t);
        break;
    case AnimatedProperty::Alpha:
        if (auto* g = target->GetComponent<Graphic>(); g && !floats.empty())
            g->color.a = SampleFloat(floats, t);
        break;
    }
}

AnimationClip& AnimationClip::Position(std::vector<Vec2Key> keys, std::string path) {
    tracks.push_back({AnimatedProperty::Position, std::move(path), {}, std::move(keys), {}});
    return *this;
}
AnimationClip& AnimationClip::Scale(std::vector<Vec2Key> keys, std::string path) {
    tracks.push_back({AnimatedProperty::Scale, std::move(path), {}, std::move(keys), {}});
    return *this;
}
AnimationClip& AnimationClip::Rotation(std::vector<FloatKey> keys, std::string path) {
    tracks.push_back({AnimatedProperty::Rotation, std::move(path), std::move(keys), {}, {}});
    return *this;
}
AnimationClip& AnimationClip::Tint(std::vector<ColorKey> keys, std::string path) {
    tracks.push_back({AnimatedProperty::Color, std::move(path), {}, {}, std::move(keys)});
    return *this;
}
AnimationClip& AnimationClip::Alpha(std::vector<FloatKey> keys, std::string path) {
    tracks.push_back({AnimatedProperty::Alpha, std::move(path), std::move(keys), {}, {}});
    return *this;
}
} // namespace mf
