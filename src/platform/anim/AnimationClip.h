#pragma once
// A clip for the Animator: keyframe tracks on position, scale, rotation, colour and alpha of the
// animator's object or of a child found by path ("Panel/Text"), interpolated linearly.
//
//   AnimationClip pop{"Pop", 0.3f, false};
//   pop.Scale({{0, {0, 0}}, {0.3f, {1, 1}}}).Alpha({{0, 0}, {0.2f, 1}});
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace mf {
class GameObject;

struct FloatKey {
    float time;
    float value;
};
struct Vec2Key {
    float time;
    Vec2 value;
};
struct ColorKey {
    float time;
    Color value;
};

enum class AnimatedProperty { Position, Scale, Rotation, Color, Alpha };

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Position;
    std::string path;             // child names joined by '/', empty for the animator's object
    std::vector<FloatKey> floats; // Rotation (degrees), Alpha
    std::vector<Vec2Key> vectors; // Position (local), Scale (local)
    std::vector<ColorKey> colors; // Color

    // Writes the value at time t (clamped to the keys) into the object.
    void Apply(GameObject* target, float t) const;
};

struct AnimationClip {
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop)
        : name(std::move(name)), length(length), loop(loop) {}
    std::string name;
    float length = 1; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    AnimationClip& Position(std::vector<Vec2Key> keys, std::string path = "");
    AnimationClip& Scale(std::vector<Vec2Key> keys, std::string path = "");
    AnimationClip& Rotation(std::vector<FloatKey> keys, std::string path = "");
    AnimationClip& Tint(std::vector<ColorKey> keys, std::string path = "");
    AnimationClip& Alpha(std::vector<FloatKey> keys, std::string path = "");
};
} // namespace mf
