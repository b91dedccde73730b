#include "economy/OfflineEarning.h"

#include "ads/AdMediation.h"
#include "economy/TimeController.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/GamePause.h"
#include "state/NumberFormat.h"

namespace mf {
void OfflineEarning::Awake() {
    GamePause::Instance->Pause(this);
}

void OfflineEarning::OnEnable() {
    // Only the panel's own video pays, and only when watched to its end; closed early, the panel
    // stays with its other ways to take the amount.
    videoClosedHandler_ = Services::ads->AddRewardedVideoClosedHandler([this](bool rewarded) {
        if (!videoAsked_) return;
        videoAsked_ = false;
        if (rewarded) GetDoubleEarning();
    });
}

void OfflineEarning::Start() {
    SetAmount(totalEarning);
    if (collectButton) collectButton->onClick.AddListener([this] { Pay(1.0f); });
    if (closeButton) closeButton->onClick.AddListener([this] { Pay(1.0f); });
    if (tripleButton) tripleButton->onClick.AddListener([this] { Pay(3.0f); });
    if (videoButton)
        videoButton->onClick.AddListener([this] {
            if (AdMediation::Instance->PlayVideo()) videoAsked_ = true;
        });
    if (membershipButton)
        membershipButton->onClick.AddListener([this] {
            if (openMembership) openMembership();
            Pay(1.0f);
        });
}

void OfflineEarning::SetAmount(float amount) {
    totalEarning = amount;
    if (amountText) amountText->text = "+ " + ToKMB(double(amount));
}

void OfflineEarning::GetDoubleEarning() {
    // Closed early or watched to the end: the closed event is what pays.
    Pay(2.0f);
}

// The first call wins, so a button press followed by the video event pays once. An offer of 1,000
// with factor 3 credits 3,000.
void OfflineEarning::Pay(float factor) {
    if (paid_) return;
    paid_ = true;
    Coins::Instance->Increase(factor * totalEarning);
    TimeController::Instance->OfferCollected();
    scene().Destroy(gameObject());
}

void OfflineEarning::OnDisable() {
    if (videoClosedHandler_) Services::ads->RemoveRewardedVideoClosedHandler(videoClosedHandler_);
    videoClosedHandler_ = 0;
    // At the scene's end nothing is continued: the offer stays saved for the next start.
    if (!scene().quit() && GamePause::Instance) GamePause::Instance->Continue(this);
}
} // namespace mf
