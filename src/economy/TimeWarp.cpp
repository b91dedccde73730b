#include "economy/TimeWarp.h"

#include "ads/RewardVideoSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/NumberFormat.h"

namespace mf {
// With 10 coins per second and 4 hours, 10 * 3600 = 36000, times 4 gives 144000. The product
// passes through float, so large amounts are rounded to 24 significant bits.
double TimeWarp::CoinsFor(uint64_t earningPerSecond, float hours) {
    return double(float(earningPerSecond * 3600) * hours);
}

void TimeWarp::Start() {
    firstButton = parts.offers[0];
    secondButton = parts.offers[1];
    thirdButton = parts.offers[2];
    for (size_t i = 0; i < 3; ++i) {
        if (!parts.offers[i]) continue;
        const Offer o = Offers[i];
        const uint64_t seconds = uint64_t(o.hours) * 3600;
        if (Text* t = parts.coins[i].get())
            t->text = ToKMB(double(GameKernel::Instance->session.earningPerSecond * seconds));
        if (Button* button = parts.buy[i].get())
            button->onClick.AddListener([this, o] { ExtraCoins(o.hours, o.diamonds); });
    }
    for (const Ref<Button>& button : {parts.closeCross, parts.later})
        if (button) button->onClick.AddListener([this] { Close(); });
}

void TimeWarp::ExtraCoins(float hours, int32_t diam) {
    // Too few diamonds: the wallet says so, and the panel stays.
    if (!Diamonds::Instance->TrySpend(diam)) return;
    GetExtraCoins(hours);
    Close();
}

void TimeWarp::GetExtraCoins(float hours) {
    Coins::Instance->Increase(CoinsFor(GameKernel::Instance->session.earningPerSecond, hours));
}

// A panel already marked destroyed returns at once, so a second close neither destroys it again
// nor calls StartVideo twice.
void TimeWarp::Close() {
    // The panel marker clears the open-panel flag as the panel goes.
    if (gameObject()->IsDestroyed()) return;
    scene().Destroy(gameObject());
    // Closing the time warp lets a due ad break show.
    RewardVideoSystem::Instance->StartVideo();
}
} // namespace mf
