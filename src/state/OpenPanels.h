#pragma once
// The panels open over the game, the topmost last: the one list every feature puts its panel on
// as it shows, whatever folder it lives in. The back key asks the topmost panel, which answers as
// its own close control does, or not at all when it has none (the call for help) or when that
// control does nothing now (a spinning wheel, a panel the tutorial holds open). Only with no
// panel open is the back key the play's: press again to quit.
//
// An entry goes by itself once its object is destroyed or hidden, so a panel closed by any way
// (its buttons, a reward, the scene's end) never stays on the list. A panel that holds the board
// (see InputGate.h) holds it for as long as it is on the list. The list is the scene's own (held by
// its kernel); a scene without a kernel (a test's) shares one list of its own.
#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace mf {
class GameObject;

class OpenPanels {
  public:
    // What the back key does over a panel; empty: nothing.
    using Back = std::function<void()>;

    // The panel shows: it goes on top (again, if it was already open). holdsBoard: the board
    // takes no input while it is open.
    static void Open(GameObject* panel, std::string name, Back back, bool holdsBoard = false);
    // The panel has gone without its object going (a store screen the game does not draw).
    static void Close(const GameObject* panel);
    static bool IsOpen(const GameObject* panel);
    static bool Any();
    // A panel that holds the board is open.
    static bool AnyHoldingBoard();
    // The open panels' names, the topmost last.
    static std::vector<std::string> Names();
    // The back key: the topmost panel answers. False when no panel is open.
    static bool PressBack();

    struct Entry {
        Ref<GameObject> panel;
        std::string name;
        Back back;
        bool holdsBoard = false;
    };
    // The list lives in the scene's kernel, so every scene starts with none open.
    using List = std::vector<Entry>;

  private:
    static List& Entries();
    static void Prune();
};
} // namespace mf
