// A recording is a script: what the recorder writes, the parser reads back line for line, and
// playing it into an input that is itself recorded writes the very same lines again.
#include "app/Recorder.h"
#include "app/Script.h"
#include "platform/core/Scene.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace mf;
using mf::test::ReadFile;
using mf::test::TempFolder;
using mf::test::WriteFile;

namespace {
constexpr const char* Header = "# recorded by a test\n";

// What a player does, frame by frame: each entry runs on the input (or the recorder, for the trips
// to the background) before that frame.
using Hand = std::function<void(Input&, ScriptRecorder&)>;

std::map<int, std::vector<Hand>> APlayersHand() {
    std::map<int, std::vector<Hand>> at;
    at[0].push_back([](Input& in, ScriptRecorder&) { in.PointerMove({12.5f, 1900.25f}); });
    at[3].push_back([](Input& in, ScriptRecorder&) {
        in.PointerPress({140.0f, 1330.0f});
        // Many moves within one frame: only the last one counts, and only it is written.
        in.PointerMove({150.0f, 1300.0f});
        in.PointerMove({160.333f, 1250.75f});
    });
    at[4].push_back([](Input& in, ScriptRecorder&) {
        in.PointerMove({210.0f, 640.0f});
        // A release and the next press in one frame: the input keeps the press for the next frame,
        // and the replay has to hand them over in this order within the same frame.
        in.PointerRelease({210.0f, 640.0f});
        in.PointerPress({-3.0f, 2000.0f});
        in.PointerRelease({-3.0f, 2000.0f});
    });
    at[7].push_back([](Input& in, ScriptRecorder&) {
        in.KeyPress(Key::M);
        in.KeyPress(Key::Unknown); // a key the game has no name for changes nothing: not written
    });
    at[9].push_back([](Input& in, ScriptRecorder&) {
        in.KeyRelease(Key::M);
        in.KeyPress(Key::Escape);
        in.BackPress();
        in.Wheel(-1.5f);
    });
    at[10].push_back([](Input& in, ScriptRecorder&) { in.KeyRelease(Key::Escape); });
    at[12].push_back([](Input&, ScriptRecorder& r) { r.Background(); });
    at[250].push_back([](Input&, ScriptRecorder& r) { r.Foreground(); });
    at[251].push_back([](Input& in, ScriptRecorder&) {
        in.KeyPress(Key::Back);
        in.KeyPress(Key::Space);
        in.PointerMove({540.0f, 960.0f});
    });
    return at;
}

// Frames of 0.01 s as the session steps them, with `before` called ahead of each; the recorder is
// told the run's seconds after each frame, and ends at `frames`.
void Frames(Scene& scene, ScriptRecorder& recorder, int frames,
            const std::function<void(int, double)>& before) {
    double run = 0;
    recorder.At(run);
    for (int f = 0; f < frames; ++f) {
        before(f, run);
        run += 0.01;
        recorder.At(run);
        scene.input.EndFrame();
    }
    before(frames, run); // where the run stops: the frame that does not run
    recorder.End();
}
} // namespace

TEST(Recorder, TimesAreTheFramesSecondsWithoutRoundingNoise) {
    double sum = 0;
    for (int i = 0; i < 123; ++i)
        sum += 0.01;
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::string>>{
             {0.0, "0"}, {sum, "1.23"}, {0.1 + 0.2, "0.3"}, {12.5, "12.5"}, {600.0, "600"}, {0.0000004, "0"}})
        EXPECT_EQ(ScriptRecorder::TimeText(seconds), text) << seconds;
}

TEST(Recorder, WhatItWritesParsesBackAndReplaysToTheSameLines) {
    TempFolder folder;
    const int frames = 300;
    const auto hand = APlayersHand();
    std::string error;
    auto first = ScriptRecorder::Open((folder / "first.txt").string(), Header, error);
    ASSERT_TRUE(first) << error;
    Scene played;
    played.input.SetListener(first.get());
    Frames(played, *first, frames, [&](int f, double) {
        if (auto it = hand.find(f); it != hand.end())
            for (const Hand& h : it->second)
                h(played.input, *first);
    });
    played.input.SetListener(nullptr);
    ASSERT_FALSE(first->failed());
    const std::string text = ReadFile(folder / "first.txt");
    ASSERT_TRUE(text.starts_with(Header)) << text;

    const ScriptParse parsed = ParseScript(text, "first.txt");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error << "\n" << text;
    using K = ScriptLine::Kind;
    struct Expected {
        K kind;
        double at;
        Vec2 point;
        std::string word;
    };
    const std::vector<Expected> expected = {
        {K::Move, 0, {12.5f, 1900.25f}, ""},
        {K::Press, 0.03, {140, 1330}, ""},
        {K::Move, 0.03, {160.333f, 1250.75f}, ""},
        {K::Move, 0.04, {210, 640}, ""},
        {K::Release, 0.04, {210, 640}, ""},
        {K::Press, 0.04, {-3, 2000}, ""},
        {K::Release, 0.04, {-3, 2000}, ""},
        {K::KeyDown, 0.07, {}, "m"},
        {K::KeyUp, 0.09, {}, "m"},
        {K::KeyDown, 0.09, {}, "escape"},
        {K::Back, 0.09, {}, ""},
        {K::Wheel, 0.09, {}, ""},
        {K::KeyUp, 0.1, {}, "escape"},
        {K::Background, 0.12, {}, ""},
        {K::Foreground, 2.5, {}, ""},
        {K::KeyDown, 2.51, {}, "back"},
        {K::KeyDown, 2.51, {}, "space"},
        {K::Move, 2.51, {540, 960}, ""},
        {K::End, 3, {}, ""},
    };
    ASSERT_EQ(parsed.lines.size(), expected.size()) << text;
    for (size_t i = 0; i < expected.size(); ++i) {
        const ScriptLine& l = parsed.lines[i];
        const Expected& e = expected[i];
        EXPECT_EQ(l.kind, e.kind) << "line " << l.lineNumber << " of\n" << text;
        EXPECT_NEAR(l.at, e.at, 1e-9) << "line " << l.lineNumber;
        if (e.kind == K::Press || e.kind == K::Move || e.kind == K::Release) {
            // Exactly the float that came in: a replay's drag ends on the same tile.
            EXPECT_EQ(l.from.x, e.point.x) << "line " << l.lineNumber;
            EXPECT_EQ(l.from.y, e.point.y) << "line " << l.lineNumber;
        }
        if (!e.word.empty()) {
            EXPECT_EQ(l.word, e.word) << "line " << l.lineNumber;
        }
    }
    EXPECT_EQ(parsed.lines[11].notches, -1.5f);

    // Played back into an input of its own, recorded again: the same file.
    auto second = ScriptRecorder::Open((folder / "second.txt").string(), Header, error);
    ASSERT_TRUE(second) << error;
    Scene replayed;
    replayed.input.SetListener(second.get());
    ScriptPlayer player(parsed.lines);
    ASSERT_EQ(player.EndTime(), std::optional<double>(parsed.lines.back().at));
    Frames(replayed, *second, frames, [&](int, double run) {
        player.Before(replayed, run, [&](bool background) {
            if (background)
                second->Background();
            else
                second->Foreground();
        });
    });
    replayed.input.SetListener(nullptr);
    EXPECT_TRUE(player.Ended());
    EXPECT_EQ(ReadFile(folder / "second.txt"), text);
}

TEST(Recorder, AFileThatCannotBeWrittenIsNamed) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(ScriptRecorder::Open((folder / "no" / "such" / "folder.txt").string(), Header, error));
    EXPECT_NE(error.find("no/such/folder.txt"), std::string::npos) << error;
}

TEST(Recorder, TheSaveFolderIsKeptWithoutItsLockAndLog) {
    TempFolder folder;
    const auto saves = folder / "saves", kept = folder / "rec.txt.save";
    std::filesystem::create_directories(saves / "sub");
    for (const char* name : {"save.db", "prefs.db", "purchases.db", "mergefront.lock", "mergefront.log"})
        WriteFile(saves / name, std::string("bytes of ") + name);
    std::filesystem::create_directories(kept);
    WriteFile(kept / "save.db", "an older copy");
    std::string error;
    ASSERT_TRUE(CopySaveFolder(saves.string(), kept.string(), error)) << error;
    for (const char* name : {"save.db", "prefs.db", "purchases.db"})
        EXPECT_EQ(ReadFile(kept / name), std::string("bytes of ") + name);
    for (const char* name : {"mergefront.lock", "mergefront.log", "sub"})
        EXPECT_FALSE(std::filesystem::exists(kept / name)) << name;
    EXPECT_EQ(RecordedSaveFolder("a/rec.txt"), "a/rec.txt.save");

    // A new player's folder is not there yet: the copy is an empty folder, as the game would find it.
    ASSERT_TRUE(CopySaveFolder((folder / "none").string(), (folder / "empty").string(), error)) << error;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "empty"));
    EXPECT_FALSE(CopySaveFolder(saves.string(), saves.string(), error));
    EXPECT_NE(error.find("save folder itself"), std::string::npos) << error;
}
