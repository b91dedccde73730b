#pragma once
// The offline-earnings panel: "+ amount" and five ways to take it. Collect and close pay it once,
// the video pays it twice when the panel's own rewarded video, watched to its end, closes while
// the panel is still open, triple pays three times (the template decides whether that button
// shows), and the membership button opens the membership offer and pays it once. The game is
// paused while the panel is open.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>

namespace mf {
class Button;
class Text;

class OfflineEarning : public Component {
  public:
    float totalEarning = 0.0f;
    // Set by the scene controller: opens the membership offer.
    std::function<void()> openMembership;

    Ref<Text> amountText;
    Ref<Button> collectButton;
    Ref<Button> closeButton;
    Ref<Button> videoButton;
    Ref<Button> tripleButton;
    Ref<Button> membershipButton;

    // The amount on offer; the text follows at once.
    void SetAmount(float amount);
    // Pays twice; its own video, watched to its end, calls it.
    void GetDoubleEarning();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Pays factor x the amount, once, and closes the panel.
    void Pay(float factor);
    int videoClosedHandler_ = 0;
    bool videoAsked_ = false; // the panel's video button asked for the video now showing
    bool paid_ = false;
};
} // namespace mf
