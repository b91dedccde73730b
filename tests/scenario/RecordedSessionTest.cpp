// A game played by hand and recorded plays again from its recording alone, in a fresh copy of the
// save, to the same snapshot: the bought units, the merge, the fight that went on meanwhile and the
// time spent in the background all come back frame for frame.
#include "app/Recorder.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using namespace mf;
using namespace mf::test;

namespace {
class RecordedSession : public GameFixture {
  protected:
    // A returning player's game with everything live (the spawner, the zombies, the waves), on a
    // clock that starts at a known second.
    static std::unique_ptr<Session> Begin(const TempFolder& saves) {
        StoreIn(saves, [](SaveStore& s) {
            s.SaveBool("TutorialIsFinished", true);
            s.SaveBool("StartWaveTutorial", false);
        });
        Options o = GameOptions(saves, 11);
        o.now = "2026-12-24T10:00:00Z";
        auto s = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData&) {}));
        EXPECT_TRUE(s->ok()) << s->error();
        return s;
    }
};
} // namespace

TEST_F(RecordedSession, AGamePlayedByHandReplaysFromItsRecordingToTheSameSnapshot) {
    const auto path = folder / "recording.txt";
    nlohmann::json played;
    {
        auto s = Begin(folder);
        std::string error;
        s->Record(ScriptRecorder::Open(path.string(), "# by hand\n", error));
        ASSERT_TRUE(s->recorder()) << error;
        s->RunSeconds(0.6);
        GameObject* buy = s->scene().Find("CreateButton");
        ASSERT_TRUE(buy);
        const Rect b = buy->rectTransform()->ScreenRect();
        for (int i = 0; i < 3; ++i)
            Tap(*s, {b.x + b.w / 2, b.y + b.h / 2}, 0.25);
        Drag(*s, TileCentre(0), TileCentre(1), 0.5);
        s->SendToBackground();
        s->RunSeconds(40);
        s->BringToForeground();
        Drag(*s, TileCentre(2), TileCentre(5), 0.5);
        s->RunSeconds(6);
        played = s->Snapshot();
        s->Quit();
    }
    const ScriptParse recording = ParseScript(ReadFile(path), "recording.txt");
    ASSERT_TRUE(recording.error.empty()) << recording.error;

    TempFolder copy;
    auto r = Begin(copy);
    r->SetScript(recording.lines);
    for (int frame = 0; frame < 100000 && !r->scriptEnded(); ++frame)
        r->Frame(0.01);
    ASSERT_TRUE(r->scriptEnded()) << "the recording's end line never came up";
    const nlohmann::json replayed = r->Snapshot();
    EXPECT_GT(played["units"].size(), 0u) << played.dump();
    EXPECT_EQ(played, replayed) << "what differs: " << nlohmann::json::diff(played, replayed).dump(1);
}
