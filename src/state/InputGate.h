#pragma once
// Whether the board takes the player's touches (drags, merges, the idle hints). It is shut while
// anything holds it, and every holder holds it by its own token and lets go of its own only: the
// board takes input again when the last holder has let go, so a panel closing, or a message going
// after its second, never opens the board under another panel that is still up.
//
// A panel on the list of open panels that holds the board (every `Panel`, every message) holds
// it while it shows, and lets go however it goes (its buttons, a reward, the scene's end). What
// holds the board without a panel of its own (the pause menu, the narrator's wave beats) takes a
// hold by its own component; a hold goes with its holder, so none outlives its scene.
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class Component;

class InputGate {
  public:
    // True while a panel or a holder holds the board.
    static bool Blocked();
    // Holding twice is one hold.
    static void Hold(Component* holder);
    static void Release(const Component* holder);
    static bool HeldBy(const Component* holder);

    // The holders live in the scene's kernel, so every scene starts with the board open.
    using Holders = std::vector<Ref<Component>>;

  private:
    static Holders& HoldersNow();
    static void Prune();
};
} // namespace mf
