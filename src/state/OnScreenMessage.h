#pragma once
// One short on-screen message at a time (a picture with its wording), for one second. While it
// shows, it holds the board's input gate (its own hold: its end never lets the board go under a
// panel that is still open); a second message meanwhile is dropped, not queued.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <string>

namespace mf {
class Button;
class Image;

// What a message is made of, handed on it by the template that makes it: the frame with its
// close button, and the picture of the wording.
struct MessageParts : Component {
    Ref<Image> frame;
    Ref<Button> close;
    Ref<Image> picture;
};

class OnScreenMessage : public Component {
  public:
    // Published at start.
    static inline Published<OnScreenMessage> Instance{"OnScreenMessage"};

    // Each copy carries its MessageParts.
    Template messageTemplate;
    bool messageIsVisible = false;
    std::string noMoreTiles = "msg_no_more_tiles";
    std::string noMoreSpace = "msg_no_more_space_combat";
    std::string noMoreBoost = "msg_no_more_boost";
    std::string notEnoughDiamonds = "msg_not_enough_diamonds";
    std::string notEnoughCoins = "msg_not_enough_coins";
    // A return the network clock could not time: its offline earnings wait for the network.
    std::string offlineEarningsLater = "msg_offline_earnings_later";
    std::string newHouse = "msg_new_house";
    Ref<GameObject> messageParent;

    void NoMoreTiles() { StartRoutine(Message(noMoreTiles)); }
    void NoMoreSpaceCombat() { StartRoutine(Message(noMoreSpace)); }
    void NoMoreBoost() { StartRoutine(Message(noMoreBoost)); }
    void NotEnoughDiamonds() { StartRoutine(Message(notEnoughDiamonds)); }
    void NotEnoughCoins() { StartRoutine(Message(notEnoughCoins)); }
    // Said over the play without holding it: the board takes input, a refusal still shows.
    void OfflineEarningsLater() { StartRoutine(Notice(offlineEarningsLater)); }
    // The house grew and sent its units back to the board.
    void NewHouse() { StartRoutine(Message(newHouse)); }
    void DestroyObject(GameObject* x);

    void Start() override;

    // How long a notice stays, and where: over the street, clear of the board.
    float noticeSeconds = 2.5f;
    float noticeHeight = 300.0f;

  private:
    Routine Message(std::string sprite);
    // A message that holds nothing: no hold of the board, no slot of the one-at-a-time messages,
    // and taps go through it to the game (its close button aside).
    Routine Notice(std::string sprite);
};
} // namespace mf
