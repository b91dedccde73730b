#include "economy/TimeWarp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "shop/RewardVideoSystem.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/NumberFormat.h"

namespace mf {
double TimeWarp::CoinsFor(uint64_t earningPerSecond, float hours) {
    return double(float(earningPerSecond * 3600) * hours);
}

void TimeWarp::Start() {
    GameObject* offers = gameObject()->child(1);
    if (!offers) return;
    FirstButton = offers->child(0);
    SecondButton = offers->child(1);
    ThirdButton = offers->child(2);
    const Ref<GameObject>* buttons[] = {&FirstButton, &SecondButton, &ThirdButton};
    for (size_t i = 0; i < 3; ++i) {
        GameObject* offer = buttons[i]->get();
        if (!offer) continue;
        const Offer o = Offers[i];
        const uint64_t seconds = uint64_t(o.hours) * 3600;
        if (GameObject* label = offer->child(2))
            if (auto* t = label->GetComponent<Text>())
                t->text = ToKMB(double(GameKernel::Instance->session.earningPerSecond * seconds));
        if (GameObject* b = offer->child(0))
            if (auto* button = b->GetComponent<Button>())
                button->onClick.AddListener([this, o] { ExtraCoins(o.hours, o.diamonds); });
    }
    GameObject* frame = gameObject()->child(0);
    for (GameObject* b : {frame ? frame->child(0) : nullptr, gameObject()->child(2)})
        if (auto* button = b ? b->GetComponent<Button>() : nullptr)
            button->onClick.AddListener([this] { Close(); });
}

void TimeWarp::ExtraCoins(float hours, int32_t diam) {
    // Too few diamonds: the wallet says so, and the panel stays.
    if (!Diamonds::Instance->CheckDiamonds(diam)) return;
    GetExtraCoins(hours);
    Close();
}

void TimeWarp::GetExtraCoins(float hours) {
    Coins::Instance->Increase(CoinsFor(GameKernel::Instance->session.earningPerSecond, hours));
}

void TimeWarp::Close() {
    // The panel marker clears the open-panel flag as the panel goes.
    if (gameObject()->IsDestroyed()) return;
    scene().Destroy(gameObject());
    // Closing the time warp lets a due ad break show.
    RewardVideoSystem::Instance->StartVideo();
}
} // namespace mf
