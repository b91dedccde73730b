#pragma once
// The shooters' target rule: the live zombie nearest the house, among those already on screen
// (local x below half the screen width in the zombie parent's units, which are logical px).
namespace mf {
class GameObject;

class TargetFinder {
  public:
    static constexpr int ScreenWidth = 1080;
    // Null when no zombie is in reach.
    GameObject* FindZombies() const;
};
} // namespace mf
