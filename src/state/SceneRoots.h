#pragma once
// The few objects every subsystem's builder hangs its part of the game scene under. The shell's
// builder makes them first; the others only add children.
namespace mf {
class GameObject;

struct SceneRoots {
    // The street and the board's drawings, hidden until the device check reveals them. It holds
    // drawings only, never a manager: components under a hidden object wait until it is shown.
    GameObject* world = nullptr;
    GameObject* canvas = nullptr;   // the main screen's UI
    GameObject* panels = nullptr;   // where panels and messages are made, over the main UI
    GameObject* notices = nullptr;  // over the panels too (the back key works whatever is open)
    GameObject* managers = nullptr; // one child per manager, named after it
};
} // namespace mf
