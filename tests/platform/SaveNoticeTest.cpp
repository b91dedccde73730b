// The banner that tells the player their progress is not being kept: up while the save store's
// saves fail, down again once a save lands, and never in the way of a tap.
#include "platform/storage/SaveNotice.h"
#include "platform/core/Scene.h"
#include "platform/storage/SaveMoment.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "support/SceneFrames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>

using namespace mf;
using mf::test::TempFolder;

namespace {
bool BannerUp(const Scene& scene) {
    GameObject* text = scene.Find("SaveNoticeText");
    return text && text->GetComponent<Text>()->text == SaveNotice::Message;
}

// The game's save moment, as the pause broadcast runs it.
bool SaveMomentLands(SaveStore& store) {
    SaveMoment moment(store);
    store.SaveFloat("Coin", 19000.0f);
    return moment.Commit();
}
} // namespace

TEST(SaveNotice, ShowsWhileSavesFailAndNeverTakesATap) {
    struct Case {
        const char* name;
        // Makes the folder's store refuse writes; gives back what lets them through again.
        std::function<std::function<void()>(const TempFolder&)> block;
        bool recoversInPlace; // the open store saves again once unblocked
    };
    const std::vector<Case> cases = {
        {"another program holds the store",
         [](const TempFolder& folder) -> std::function<void()> {
             auto other = std::shared_ptr<SaveStore>(SaveStore::Open(folder.String()));
             EXPECT_TRUE(other && other->BeginSaveMoment());
             return [other] { other->CommitSaveMoment(); };
         },
         true},
        {"the file can only be read",
         [](const TempFolder& folder) -> std::function<void()> {
             const std::string file = (folder / SaveStore::FileName).string();
             ::chmod(file.c_str(), 0444);
             return [file] { ::chmod(file.c_str(), 0644); };
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "the file can only be read" && ::geteuid() == 0) {
            std::cout << "not run as root, who writes to read-only files: " << c.name << "\n";
            continue;
        }
        TempFolder folder;
        SaveStore::Open(folder.String()).reset(); // a save from an earlier run
        const std::function<void()> unblock = c.block(folder);
        auto store = SaveStore::Open(folder.String());
        ASSERT_TRUE(store);

        Scene scene;
        GameObject* canvas = Canvas::Create(scene, "Canvas", 0);
        // Under the banner's place, low on the screen.
        GameObject* top = scene.CreateObject("LowButton", canvas);
        top->AddComponent<RectTransform>(Vec2{1080, 700}, Vec2{0.5f, 0.0f});
        top->AddComponent<Image>();
        int taps = 0;
        top->AddComponent<Button>()->onClick.AddListener([&] { ++taps; });
        scene.AddSystem(std::make_unique<UIEventSystem>());
        SaveNotice::Create(scene, *store);
        scene.Begin();

        EXPECT_FALSE(SaveMomentLands(*store));
        test::RunFrames(scene, 2);
        EXPECT_TRUE(BannerUp(scene));
        EXPECT_GE(store->failedSaves(), 1);
        // A tap on the banner reaches the game's button under it.
        scene.input.PointerPress({540, 1635});
        test::RunFrames(scene, 1);
        scene.input.PointerRelease({540, 1635});
        test::RunFrames(scene, 2);
        EXPECT_EQ(taps, 1);

        unblock();
        if (!c.recoversInPlace) continue;
        EXPECT_TRUE(SaveMomentLands(*store));
        test::RunFrames(scene, 2);
        EXPECT_FALSE(BannerUp(scene)) << "saves land again";
        EXPECT_EQ(taps, 1);
    }
}
