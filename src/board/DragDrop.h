#pragma once
// The board's input gates, shared game-wide. The drag-and-drop manager that reads the pointer
// lives here too once it is written; until then only its two flags exist, so panels and
// messages can already hold the board still.
namespace mf {
class DragDrop {
  public:
    // True while any panel or on-screen message is open: the board takes no input.
    static inline bool PanelExsist = false;
    // True while a dropped unit moves or a merge runs: input waits.
    static inline bool ObjectIsMoving = false;
};
} // namespace mf
