#include "platform/anim/Animator.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {
GameObject* FindByPath(GameObject* root, const std::string& path) {
    GameObject* o = root;
    size_t start = 0;
    // For "Panel/Text" the first round takes "Panel" and moves start to 6, the second takes "Text"
    // and ends. An empty path gives the root itself, and a missing child ends the walk with null.
    while (o && start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        o = o->FindChild(part);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return o;
}
} // namespace

AnimatorTransition AnimatorTransition::OnTrigger(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    return t;
}

AnimatorTransition AnimatorTransition::OnBool(std::string from, std::string to, std::string name,
                                              bool value) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.boolName = std::move(name);
    t.boolValue = value;
    return t;
}

AnimatorTransition AnimatorTransition::AtEnd(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.atEnd = true;
    return t;
}

namespace {
// Keys in time order, and no negative length.
void Normalise(AnimationClip& clip) {
    // A clip of length 0 is at its end on the first Update.
    if (clip.length <= 0) clip.length = 0;
    for (auto& t : clip.tracks) {
        auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
        // The key search needs ascending times. A stable sort keeps keys of equal time in the
        // order given, which decides the side of a jump each one is on.
        std::stable_sort(t.floats.begin(), t.floats.end(), byTime);
        std::stable_sort(t.vectors.begin(), t.vectors.end(), byTime);
        std::stable_sort(t.colors.begin(), t.colors.end(), byTime);
    }
}
} // namespace

void Animator::AddState(const std::string& name, AnimationClip clip) {
    if (Find(name) >= 0) {
        LogError("Animator on '{}': state '{}' is there already", gameObject()->name, name);
        return;
    }
    Normalise(clip);
    states_.push_back({name, std::move(clip)});
}

void Animator::AddTransition(AnimatorTransition t) {
    // Both states must have been added before the transition, since names are checked here. This
    // lets TryTransitions use the result of Find without a check.
    if ((t.from != "*" && Find(t.from) < 0) || Find(t.to) < 0) {
        LogError("Animator on '{}': a transition from '{}' to '{}' names an unknown state",
                 gameObject()->name, t.from, t.to);
        return;
    }
    // Without any condition it is taken when the clip ends.
    if (t.trigger.empty() && t.boolName.empty()) t.atEnd = true;
    transitions_.push_back(std::move(t));
}

int Animator::Find(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

void Animator::Enter(int state) {
    current_ = state;
    time_ = 0;
    // Targets are looked up once per entry, so a child created or renamed later is found only when
    // the state is entered again.
    targets_.clear();
    for (const AnimationTrack& t : states_[size_t(state)].clip.tracks) {
        GameObject* target = FindByPath(gameObject(), t.path);
        if (!target)
            LogWarning("Animator on '{}': clip '{}' animates '{}', which is not there", gameObject()->name,
                       states_[size_t(state)].clip.name, t.path);
        // A missing target is stored too, to keep targets_ in step with the clip's tracks; Apply
        // skips a null one.
        targets_.push_back(Ref<GameObject>(target));
    }
}

void Animator::Sample() {
    if (current_ < 0) return;
    const auto& tracks = states_[size_t(current_)].clip.tracks;
    for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i)
        tracks[i].Apply(targets_[i].get(), time_);
}

void Animator::Play(const std::string& state) {
    const int i = Find(state);
    if (i < 0) {
        LogWarning("Animator on '{}' has no state '{}'", gameObject()->name, state);
        return;
    }
    Enter(i);
    Sample();
}

void Animator::SetTrigger(const std::string& name) {
    // A trigger set twice before it is used counts once.
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const std::string& Animator::CurrentState() const {
    static const std::string None;
    return current_ >= 0 ? states_[size_t(current_)].name : None;
}

bool Animator::IsPlaying(const std::string& state) const {
    return current_ >= 0 && CurrentState() == state;
}

void Animator::SetClip(const std::string& state, AnimationClip clip) {
    const int i = Find(state);
    if (i < 0) {
        AddState(state, std::move(clip));
        return;
    }
    Normalise(clip);
    states_[size_t(i)].clip = std::move(clip);
    if (i != current_) return;
    // Enter resets the time, so it is kept aside and put back. The targets must be looked up again
    // because the new clip may have other tracks.
    const float t = time_;
    Enter(current_);
    time_ = t;
    Sample();
}

std::vector<float> Animator::GetClipLengths() const {
    std::vector<float> out;
    out.reserve(states_.size());
    for (const State& s : states_)
        out.push_back(s.clip.length);
    return out;
}

const AnimationClip* Animator::Clip(const std::string& state) const {
    const int i = Find(state);
    // The pointer is into states_: adding a state can leave it dangling.
    return i < 0 ? nullptr : &states_[size_t(i)].clip;
}

bool Animator::TryTransitions(bool reachedEnd) {
    const std::string& from = states_[size_t(current_)].name;
    for (const AnimatorTransition& t : transitions_) {
        // "*" does not match when the target is the current state, or a bool that stays set would
        // restart that state on every Update.
        if (t.from != from && !(t.from == "*" && t.to != from)) continue;
        auto trig = std::find(triggers_.begin(), triggers_.end(), t.trigger);
        if (!t.trigger.empty() && trig == triggers_.end()) continue;
        if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) continue;
        // All the conditions a transition names must hold together, and transitions are tried in
        // the order they were added.
        if (t.atEnd && !reachedEnd) continue;
        // The trigger is used up only here, after the other conditions have passed; otherwise it
        // stays for a later Update.
        if (!t.trigger.empty()) triggers_.erase(trig);
        if (reachedEnd) {
            // A clip that ran to its end lands on its last keys before the next one starts.
            time_ = states_[size_t(current_)].clip.length;
            Sample();
        }
        Enter(Find(t.to));
        return true;
    }
    return false;
}

void Animator::Start() {
    if (current_ < 0 && !states_.empty()) {
        Enter(0);
        Sample();
    }
}

void Animator::Update() {
    // Covers an Update that comes before any state was entered, for instance when the states were
    // added after Start.
    if (current_ < 0) {
        if (states_.empty()) return;
        Enter(0);
    }
    const float dt = useRealtime ? scene().time.unscaledDeltaTime : scene().time.deltaTime;
    time_ += dt * speed;
    const AnimationClip& clip = states_[size_t(current_)].clip;
    const bool reachedEnd = time_ >= clip.length;
    if (!TryTransitions(reachedEnd) && reachedEnd) {
        // Transitions are tried before the wrap, so an end transition leaves a looping clip as
        // well. With length 0.3, a time of 0.35 goes on at 0.05 when looping and stays at 0.3
        // otherwise.
        time_ = clip.loop && clip.length > 0 ? std::fmod(time_, clip.length) : clip.length;
    }
    Sample();
}
} // namespace mf
