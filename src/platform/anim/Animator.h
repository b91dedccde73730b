#pragma once
// A small state machine of clips: named states, each playing one AnimationClip, and
// transitions taken when a trigger fires, a bool has a value, or the clip reaches its end.
// It advances with game time in Update; disabling the component pauses it where it is.
//
//   auto* a = obj->AddComponent<Animator>();
//   a->AddState("Hidden", hiddenClip);
//   a->AddState("Show", showClip);
//   a->AddTransition(AnimatorTransition::OnTrigger("Hidden", "Show", "Open"));
//   a->AddTransition(AnimatorTransition::AtEnd("Show", "Hidden"));
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

#include <map>
#include <string>
#include <vector>

namespace mf {
struct AnimatorTransition {
    std::string from; // a state name, or "*" for any state
    std::string to;
    std::string trigger;   // fires on this trigger (consumed when taken)
    std::string boolName;  // and/or when this bool ...
    bool boolValue = true; // ... has this value
    bool atEnd = false;    // and/or once the clip has played to its end (exit time)

    static AnimatorTransition OnTrigger(std::string from, std::string to, std::string trigger);
    static AnimatorTransition OnBool(std::string from, std::string to, std::string name, bool value);
    static AnimatorTransition AtEnd(std::string from, std::string to);
};

class Animator : public Component {
  public:
    // States play in the order they are added; the first is the default state.
    void AddState(const std::string& name, AnimationClip clip);
    void AddTransition(AnimatorTransition t);
    // Gives the state another clip (a move whose ends are known only where it is shown); a state
    // playing now goes on from the same time in the new clip. An unknown name is added.
    void SetClip(const std::string& state, AnimationClip clip);

    // Plays the state from its start; an unknown name is logged and changes nothing.
    void Play(const std::string& state);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    const std::string& CurrentState() const;
    bool IsPlaying(const std::string& state) const;
    float StateTime() const { return time_; }
    // Every state's clip length, in the order the states were added.
    std::vector<float> GetClipLengths() const;
    const AnimationClip* Clip(const std::string& state) const;

    float speed = 1;
    bool useRealtime = false; // runs on real time, for menus shown while the game is slowed

    void Start() override;
    void Update() override;

  private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    int Find(const std::string& name) const;
    void Enter(int state);
    void Sample();
    bool TryTransitions(bool reachedEnd);

    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, bool> bools_;
    std::vector<std::string> triggers_;
    std::vector<Ref<GameObject>> targets_; // per track of the current clip
    int current_ = -1;
    float time_ = 0;
};
} // namespace mf
