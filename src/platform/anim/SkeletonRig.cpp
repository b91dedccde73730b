/*
 * Turns rig JSON into a SkeletonRig and makes up standard animations for a rig from its bone names
 * alone. Load reads the text and hands it to Parse, which picks one rig out of the document, has
 * ReadRig convert it and Validate judge it, and only then writes the caller's rig. ReadRig reports
 * trouble by throwing, and Parse turns that into false plus a message. RoleFromName sorts bones
 * into roles by words in their names, and StandardAnimations gives each role its own tracks, built
 * by Wave for cycles and Ramp for hand-set keys.
 */
#include "platform/anim/SkeletonRig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace mf {
namespace {
using nlohmann::json;

// Always returns false, so a check can store its message and leave in one statement. A null error
// drops the message.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool Finite(float v) {
    return std::isfinite(v);
}

// Only a missing key gives the fallback. A key that is there but holds null or text throws, unlike
// in Str, where null counts as missing.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw std::runtime_error(std::string("'") + key + "' must be a number");
    return it->get<float>();
}

// Missing and null both read as empty text, so a bone with "parent": null is a root just like one
// without the key.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) throw std::runtime_error(std::string("'") + key + "' must be a string");
    return it->get<std::string>();
}

// Checks shapes and types but not the sense of the values, which is left to Validate. Throws on a
// mismatch, and at() throws when a required list such as "bones" is absent, so it has to be called
// inside a try.
SkeletonRig ReadRig(const json& r) {
    if (!r.is_object()) throw std::runtime_error("a rig must be an object");
    SkeletonRig rig;
    rig.name = Str(r, "name");
    const json& bones = r.at("bones");
    if (!bones.is_array()) throw std::runtime_error("'bones' must be a list");
    for (const json& b : bones) {
        if (!b.is_object()) throw std::runtime_error("a bone must be an object");
        BoneDef d;
        d.name = Str(b, "name");
        d.parent = Str(b, "parent");
        d.position = {Num(b, "x", 0), Num(b, "y", 0)};
        d.rotation = Num(b, "rotation", 0);
        d.sprite = Str(b, "sprite");
        d.size = {Num(b, "w", 0), Num(b, "h", 0)};
        // The art pipeline writes pivot_x/pivot_y; hand-written rigs use pivotX/pivotY.
        d.pivot = {Num(b, "pivotX", Num(b, "pivot_x", 0.5f)), Num(b, "pivotY", Num(b, "pivot_y", 0.5f))};
        // Read as a float and cut toward zero, so 2.7 becomes 2.
        d.order = int(Num(b, "order", 0));
        d.minAngle = Num(b, "min", d.minAngle);
        d.maxAngle = Num(b, "max", d.maxAngle);
        rig.bones.push_back(std::move(d));
    }
    if (auto it = r.find("animations"); it != r.end()) {
        if (!it->is_array()) throw std::runtime_error("'animations' must be a list");
        for (const json& a : *it) {
            SkeletonAnimation anim;
            anim.name = Str(a, "name");
            // A missing duration means 1, while a written 0 is kept here and refused later by
            // Validate.
            anim.duration = Num(a, "duration", 1);
            for (const json& t : a.at("tracks")) {
                BoneTrack track;
                track.bone = Str(t, "bone");
                for (const json& k : t.at("keys")) {
                    // Time and rotation are required, the offsets optional: [0.5, 10, 3] sets
                    // offset.x to 3 and leaves offset.y at its default.
                    if (!k.is_array() || k.size() < 2 || k.size() > 4)
                        throw std::runtime_error("a key must be [time, rotation, dx, dy]");
                    for (const json& v : k)
                        if (!v.is_number()) throw std::runtime_error("a key must hold numbers only");
                    BoneKey key;
                    key.time = k[0].get<float>();
                    key.rotation = k[1].get<float>();
                    if (k.size() > 2) key.offset.x = k[2].get<float>();
                    if (k.size() > 3) key.offset.y = k[3].get<float>();
                    track.keys.push_back(key);
                }
                anim.tracks.push_back(std::move(track));
            }
            rig.animations.push_back(std::move(anim));
        }
    }
    return rig;
}

// ---- the standard poses ----
using Role = BoneRole;

bool Has(const std::string& lower, const char* word) {
    return lower.find(word) != std::string::npos;
}

// Matches words anywhere in the name, whatever the case: "ForeArm" contains "arm" and becomes Arm.
Role RoleFromName(const std::string& name) {
    std::string n = name;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the unsigned char parameter.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The first match wins, so the order of these tests is part of the rule: "wing_arm" is a Wing,
    // not an Arm.
    if (Has(n, "wing")) return Role::Wing;
    if (Has(n, "tail")) return Role::Tail;
    if (Has(n, "head") || Has(n, "neck")) return Role::Head;
    if (Has(n, "arm") || Has(n, "hand")) return Role::Arm;
    if (Has(n, "leg") || Has(n, "thigh") || Has(n, "shin") || Has(n, "foot")) return Role::Leg;
    if (Has(n, "body") || Has(n, "torso") || Has(n, "spine") || Has(n, "chest") || Has(n, "hip") ||
        Has(n, "pelvis"))
        return Role::Body;
    return Role::Other;
}

// One cycle of a sine wave sampled into keys: rotation amplitude, offset amplitude, phase.
BoneTrack Wave(const std::string& bone, float duration, float rot, Vec2 off, float phase,
               bool rectify = false) {
    // Eight steps make nine keys. The last one falls on duration and repeats the first key's
    // value, so a loop closes without a jump. With a duration of 0.8 the keys are 0.1 apart.
    constexpr int Steps = 8;
    BoneTrack t{bone, {}};
    for (int i = 0; i <= Steps; ++i) {
        const float f = float(i) / Steps;
        float s = std::sin(2 * Pi * f + phase);
        // Rectifying affects the offset only; the rotation still swings both ways. With rot 2, off
        // {0, 3} and phase 0, three quarters through the sine is -1, giving rotation -2 but dy +3.
        const float so = rectify ? std::fabs(s) : s;
        t.keys.push_back({f * duration, rot * s, off * so});
    }
    return t;
}

BoneTrack Ramp(const std::string& bone, std::vector<BoneKey> keys) {
    return BoneTrack{bone, std::move(keys)};
}
} // namespace

// Stops at the first problem and writes error only then. A rig without bones or animations passes.
bool SkeletonRig::Validate(std::string* error) const {
    // Points into bones, which stays unchanged while the map lives.
    std::map<std::string, const BoneDef*> byName;
    for (const BoneDef& b : bones) {
        if (b.name.empty()) return Fail(error, "a bone has no name");
        if (!byName.emplace(b.name, &b).second) return Fail(error, "bone '" + b.name + "' is named twice");
        // NaN passes a "less than 0" test, so the sizes need the Finite checks as well.
        if (!Finite(b.position.x) || !Finite(b.position.y) || !Finite(b.rotation) || b.size.x < 0 ||
            b.size.y < 0 || !Finite(b.size.x) || !Finite(b.size.y))
            return Fail(error, "bone '" + b.name + "' has a bad position, rotation or size");
    }
    // A second pass, as all names must be gathered first: a bone may be listed ahead of its
    // parent.
    for (const BoneDef& b : bones) {
        if (!b.parent.empty() && !byName.count(b.parent))
            return Fail(error, "bone '" + b.name + "' hangs from unknown bone '" + b.parent + "'");
        // Walking up must end at a root within as many steps as there are bones.
        const BoneDef* p = &b;
        for (size_t steps = 0; p && !p->parent.empty(); ++steps) {
            // Two bones hanging from each other are walked A, B, A, B and refused when steps
            // reaches 3, past the bone count of 2.
            if (steps > bones.size()) return Fail(error, "bone '" + b.name + "' is its own ancestor");
            p = byName[p->parent];
        }
    }
    for (const SkeletonAnimation& a : animations) {
        // Written as !(duration > 0) so that NaN is refused too; Finite then catches infinity.
        if (a.name.empty() || !(a.duration > 0) || !Finite(a.duration))
            return Fail(error, "animation '" + a.name + "' needs a name and a duration above 0");
        for (const BoneTrack& t : a.tracks)
            if (!byName.count(t.bone))
                return Fail(error, "animation '" + a.name + "' moves unknown bone '" + t.bone + "'");
    }
    return true;
}

// Takes three layouts: an object of rigs under "zombies", a list under "rigs", or a single bare
// rig. On failure out keeps what it held.
bool SkeletonRig::Parse(const std::string& text, const std::string& rigName, SkeletonRig& out,
                        std::string* error) {
    // The last argument turns off exceptions, so malformed text comes back as a discarded value.
    // This call stands outside the try below.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Fail(error, "the rig file is not JSON");
    SkeletonRig found;
    try {
        if (doc.is_object() && doc.contains("zombies")) {
            // The art pipeline's rig file: one rig per zombie, keyed by its name.
            const json& zombies = doc["zombies"];
            if (!zombies.is_object()) return Fail(error, "'zombies' must be an object");
            auto it = zombies.find(rigName);
            // A name is required here even if the object holds a single rig, unlike in the "rigs"
            // layout.
            if (rigName.empty() || it == zombies.end()) return Fail(error, "no rig named '" + rigName + "'");
            found = ReadRig(*it);
            // The key decides the name, overriding any "name" inside the rig.
            found.name = rigName;
        } else if (doc.is_object() && doc.contains("rigs")) {
            const json& rigs = doc["rigs"];
            if (!rigs.is_array()) return Fail(error, "'rigs' must be a list");
            bool any = false;
            for (const json& r : rigs) {
                // With a name given, other entries are passed over and the first match is taken.
                // Without one, the list must hold exactly one rig.
                if (!rigName.empty() && (!r.is_object() || Str(r, "name") != rigName)) continue;
                if (rigName.empty() && rigs.size() != 1)
                    return Fail(error, "the file holds several rigs; name one");
                found = ReadRig(r);
                any = true;
                break;
            }
            if (!any) return Fail(error, "no rig named '" + rigName + "'");
        } else {
            found = ReadRig(doc);
            if (!rigName.empty() && found.name != rigName)
                return Fail(error, "no rig named '" + rigName + "'");
        }
    } catch (const std::exception& e) {
        // Catches both ReadRig's own errors and those of the JSON library, such as a missing
        // "tracks".
        return Fail(error, std::string("bad rig: ") + e.what());
    }
    if (!found.Validate(error)) return false;
    out = std::move(found);
    return true;
}

bool SkeletonRig::Load(const std::string& path, const std::string& rigName, SkeletonRig& out,
                       std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + path);
    // An empty file leaves this text empty, and Parse refuses it as not JSON.
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), rigName, out, error)) {
        // Parse has set the message whenever it returns false, so the path can be put in front of
        // it.
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}

BoneRole SkeletonRig::RoleOf(const std::string& boneName) {
    return RoleFromName(boneName);
}

// Returns all seven animations for any rig; those that no bone's role feeds have no tracks, such
// as flap on a rig without wings or tail.
std::vector<SkeletonAnimation> SkeletonRig::StandardAnimations(const SkeletonRig& rig) {
    // Waves scale with these durations, but the Ramp keys below carry literal times whose last
    // equals the duration, for example 0.6 for attack. Change both together.
    SkeletonAnimation idle{"idle", 1.6f, {}}, walk{"walk", 0.8f, {}}, attack{"attack", 0.6f, {}},
        die{"die", 0.9f, {}}, hurt{"hurt", 0.3f, {}}, flap{"flap", 0.5f, {}}, look{"look", 2.0f, {}};
    // Count bones in rig order, not sides read from names, so reordering the bones changes which
    // ones swing together.
    int legs = 0, arms = 0, wings = 0;
    for (const BoneDef& b : rig.bones) {
        const std::string& n = b.name;
        switch (RoleFromName(n)) {
        case Role::Body:
            idle.tracks.push_back(Wave(n, idle.duration, 1.5f, {0, 2}, 0));
            walk.tracks.push_back(Wave(n, walk.duration * 0.5f, 2, {0, 3}, 0, true));
            attack.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.25f, -12, {-4, 0}}, {0.6f, 0, {}}}));
            die.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.3f, 25, {2, -5}}, {0.9f, 85, {10, -30}}}));
            hurt.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.08f, 8, {4, 0}}, {0.3f, 0, {}}}));
            break;
        case Role::Head:
            // The phase keeps the head out of step with the body. The cycle therefore starts at 3
            // * sin(1), about 2.5 degrees, rather than at 0.
            idle.tracks.push_back(Wave(n, idle.duration, 3, {}, 1.0f));
            walk.tracks.push_back(Wave(n, walk.duration, 4, {}, 0.5f));
            attack.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.25f, -10, {}}, {0.6f, 0, {}}}));
            die.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.5f, 25, {}}, {0.9f, 35, {}}}));
            hurt.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.08f, 15, {}}, {0.3f, 0, {}}}));
            look.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.5f, 15, {}}, {1.2f, -15, {}}, {2.0f, 0, {}}}));
            break;
        case Role::Arm: {
            // The first arm gets -1, the second 1, and so on. The value serves as idle's phase in
            // radians and as the direction of the fall in die.
            const float side = (arms++ % 2) ? 1.0f : -1.0f;
            idle.tracks.push_back(Wave(n, idle.duration, 4, {}, side));
            // The first arm starts at Pi and the first leg at 0, so they swing against each other.
            walk.tracks.push_back(Wave(n, walk.duration, 20, {}, side > 0 ? 0 : Pi));
            // Leaves side out, so all arms strike together.
            attack.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.2f, 40, {}}, {0.35f, -70, {}}, {0.6f, 0, {}}}));
            die.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.9f, 60 * side, {}}}));
            break;
        }
        case Role::Leg: {
            const float phase = (legs++ % 2) ? Pi : 0;
            walk.tracks.push_back(Wave(n, walk.duration, 25, {}, phase));
            // The phase doubles as the mark of every second leg: the first ends at -20 degrees,
            // the second at 30.
            die.tracks.push_back(Ramp(n, {{0, 0, {}}, {0.9f, phase > 0 ? 30.0f : -20.0f, {}}}));
            break;
        }
        case Role::Wing: {
            // Neighbouring wings get opposite phases: a quarter into flap the first is at 35
            // degrees and the second at -35.
            const float phase = (wings++ % 2) ? Pi : 0;
            idle.tracks.push_back(Wave(n, idle.duration, 3, {}, phase));
            flap.tracks.push_back(Wave(n, flap.duration, 35, {}, phase));
            break;
        }
        case Role::Tail:
            idle.tracks.push_back(Wave(n, idle.duration, 6, {}, 0));
            walk.tracks.push_back(Wave(n, walk.duration, 8, {}, 0));
            flap.tracks.push_back(Wave(n, flap.duration, 10, {}, 0));
            break;
        case Role::Other:
            break;
        }
    }
    return {idle, walk, attack, die, hurt, flap, look};
}
} // namespace mf
