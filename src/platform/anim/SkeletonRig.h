#pragma once
// The description of a 2D figure: its bones (joint, parent, sprite, pivot, draw order, ragdoll
// limits) and its animations (keyframe poses per bone). Built by code or read from JSON:
//
//   { "rigs": [ { "name": "zombie",
//       "bones": [ { "name": "body", "parent": "", "x": 0, "y": 60, "rotation": 0,
//                    "sprite": "zombie_body", "w": 50, "h": 70, "pivotX": 0.5, "pivotY": 0.5,
//                    "order": 2, "min": -30, "max": 30 }, ... ],
//       "animations": [ { "name": "walk", "duration": 0.8,
//                         "tracks": [ { "bone": "legL", "keys": [[0, 0, 0, 0], [0.4, 25, 0, 0]] } ] } ] } ] }
//
// A file may also hold one rig object without "rigs". Joint positions are in sprite pixels,
// y up, in the parent bone's frame; keys are [time s, rotation degrees, dx px, dy px], added to
// the rest pose. Only "name" is required of a bone; animations are optional, and the standard
// ones (StandardAnimations) fill in the names a rig does not define.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace mf {
struct BoneDef {
    std::string name;
    std::string parent;  // empty: hangs from the skeleton's origin
    Vec2 position{0, 0}; // the joint, px, in the parent's frame
    float rotation = 0;  // rest rotation, degrees
    std::string sprite;
    Vec2 size{0, 0};        // px; 0: the atlas's size of the sprite
    Vec2 pivot{0.5f, 0.5f}; // the joint on the sprite, 0..1 from its top-left (if the atlas has none)
    int order = 0;          // draw order, back to front
    float minAngle = -40, maxAngle = 40; // ragdoll limits against the parent, degrees
};

struct BoneKey {
    float time = 0;
    float rotation = 0; // degrees added to the rest rotation
    Vec2 offset{0, 0};  // px added to the rest joint position
};

struct BoneTrack {
    std::string bone;
    std::vector<BoneKey> keys; // in time order
};

struct SkeletonAnimation {
    std::string name;
    float duration = 1;
    std::vector<BoneTrack> tracks;
};

// What a bone is to the figure, read from its name: the standard poses move each kind its own
// way, and a ragdoll keeps a limb in one piece.
enum class BoneRole { Other, Body, Head, Arm, Leg, Wing, Tail };

struct SkeletonRig {
    std::string name;
    std::vector<BoneDef> bones;
    std::vector<SkeletonAnimation> animations;

    // Checks names, parents (no unknown ones, no cycles) and numbers; the first fault is named.
    bool Validate(std::string* error) const;

    // Reads the rig of that name (or the only one) from JSON text or a file. On failure `out`
    // is left as it was and the reason is in *error.
    static bool Parse(const std::string& json, const std::string& rigName, SkeletonRig& out,
                      std::string* error);
    static bool Load(const std::string& path, const std::string& rigName, SkeletonRig& out,
                     std::string* error);

    // Procedural "idle", "walk", "attack", "die", "hurt", "flap" and "look" poses, from the bone
    // names' roles (leg, arm, head, body/torso, wing, tail).
    static std::vector<SkeletonAnimation> StandardAnimations(const SkeletonRig& rig);
    static BoneRole RoleOf(const std::string& boneName);
};
} // namespace mf
