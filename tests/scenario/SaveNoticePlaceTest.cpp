// Where the "progress is not being saved" banner shows in the game: nowhere over what a player
// watches or taps, the coin and diamond counters above all.
#include "platform/storage/SaveMoment.h"
#include "platform/storage/SaveNotice.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace mf::test {
namespace {
class SaveNoticePlace : public GameFixture {};

void ActiveButtons(GameObject* o, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy()) return;
    if (o->GetComponent<Button>() && o->GetComponent<RectTransform>()) out.push_back(o);
    for (GameObject* child : o->children())
        ActiveButtons(child, out);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
} // namespace

TEST_F(SaveNoticePlace, TheBannerHidesNoCounterAndNoButton) {
    auto s = Start();
    // Another program holds the store: the next save moment fails.
    auto other = SaveStore::Open(folder.String());
    ASSERT_TRUE(other && other->BeginSaveMoment());
    {
        SaveMoment moment(s->store());
        s->store().SaveFloat("Coin", 1.0f);
        EXPECT_FALSE(moment.Commit());
    }
    s->RunSeconds(0.1);
    GameObject* banner = s->scene().Find("SaveNoticeBanner");
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    const Rect shown = banner->GetComponent<RectTransform>()->ScreenRect();
    for (const char* counter : {"CoinText", "DiamondText"}) {
        GameObject* o = s->scene().Find(counter);
        ASSERT_TRUE(o) << counter;
        EXPECT_FALSE(Overlap(shown, o->GetComponent<RectTransform>()->ScreenRect())) << counter;
    }
    std::vector<GameObject*> buttons;
    for (GameObject* root : s->scene().roots())
        ActiveButtons(root, buttons);
    for (GameObject* b : buttons)
        EXPECT_FALSE(Overlap(shown, b->GetComponent<RectTransform>()->ScreenRect())) << b->name;
    EXPECT_GT(buttons.size(), 3u);
    other->RollbackSaveMoment();
}
} // namespace mf::test
