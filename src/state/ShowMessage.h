#pragma once
// One short on-screen message at a time (a picture with its wording), for one second. While it
// shows, the board takes no input; a second message meanwhile is dropped, not queued.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <string>

namespace mf {
class ShowMessage : public Component {
  public:
    // Published at start.
    static inline Published<ShowMessage> Instance{"ShowMessage"};

    // Child 0's child 0 is a close button, child 1 the picture.
    Template TileMassage;
    bool MessageIsVisible = false;
    std::string noMoreTiles = "msg_no_more_tiles";
    std::string noMoreSpace = "msg_no_more_space_combat";
    std::string noMoreBoost = "msg_no_more_boost";
    std::string NotEnoguhtDiamonds = "msg_not_enough_diamonds";
    std::string NotEnoguhtCoins = "msg_not_enough_coins";
    std::string newHouse = "msg_new_house";
    Ref<GameObject> MessageParent;

    void NoMoreTiles() { StartRoutine(Message(noMoreTiles)); }
    void NoMoreSpaceCombat() { StartRoutine(Message(noMoreSpace)); }
    void NoMoreBoost() { StartRoutine(Message(noMoreBoost)); }
    void NotEnoughtDiamonds() { StartRoutine(Message(NotEnoguhtDiamonds)); }
    void NotEnoughtCoins() { StartRoutine(Message(NotEnoguhtCoins)); }
    // The house grew and sent its units back to the board.
    void NewHouse() { StartRoutine(Message(newHouse)); }
    void DestroyObject(GameObject* x);

    void Start() override;

  private:
    Routine Message(std::string sprite);
};
} // namespace mf
