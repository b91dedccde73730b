#include "platform/audio/AudioManager.h"

#include "platform/Log.h"
#include "platform/audio/PlaylistFile.h"
#include "support/TextFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using mf::AudioManager;
using mf::MusicTransition;
using mf::test::ReadFile;

const std::string AudioDir = MF_ASSET_DIR "/audio";

// Gives an empty folder, clearing leftovers of an earlier process with the same id. The name must
// differ between tests of one process, or one would wipe the other's files; removing the folder at
// the end is left to the caller.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("mf_audio_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<AudioManager>(prefs);
        // The mixer as a sound card would drive it, on the silent driver the suite has.
        audio->PlayOnSilentDriver(true);
        ASSERT_TRUE(audio->Init(true));
        ASSERT_TRUE(audio->Sounds());
        ASSERT_GT(audio->LoadAll(AudioDir), 0);
    }

    // The volume at which a clip sounds on whichever music voice carries it.
    float MusicVolumeOf(const std::string& name) const {
        float sum = 0.0f;
        for (int v = 0; v < AudioManager::MusicVoices; ++v)
            if (audio->MusicVoiceClip(v) == name) sum += audio->MusicVoiceVolume(v);
        return sum;
    }

    // Declared before the manager so that it is destroyed after it: the manager writes its
    // settings into this object.
    mf::MemoryPreferences prefs;
    std::unique_ptr<AudioManager> audio;
};

TEST_F(AudioManagerTest, PlaylistHoldsEveryClipTheGamePlaysWithASaneLength) {
    struct Case {
        std::string name;
        float minSeconds, maxSeconds;
        bool music;
    };
    std::vector<Case> cases = {
        {"Selection", 0.05f, 1.5f, false},
        {"Pop_A", 0.05f, 1.5f, false},
        {"Achievement", 0.3f, 3.0f, false},
        {"Magic Prize", 0.3f, 3.0f, false},
        {"button", 0.03f, 0.5f, false},
        {"Victory", 0.5f, 4.0f, false},
        {"Error", 0.1f, 1.5f, false},
        {"Win Game Coin", 0.1f, 1.5f, false},
        {"Hit1", 0.05f, 1.0f, false},
        {"Hit2", 0.05f, 1.0f, false},
        {"bullet_impact_body_flesh_01", 0.05f, 1.0f, false},
        {"bullet_impact_body_flesh_02", 0.05f, 1.0f, false},
        {"GameMusic", 20.0f, 40.0f, true},
        {"MenuMusic", 20.0f, 40.0f, true},
        {"Spooky", 20.0f, 40.0f, true},
    };
    for (int i = 1; i <= 8; ++i)
        cases.push_back({"Zombie Hurt v. " + std::to_string(i), 0.2f, 1.5f, false});
    for (int i = 1; i <= 4; ++i)
        cases.push_back({"Zombie Dying v. " + std::to_string(i), 0.5f, 3.0f, false});

    std::vector<std::pair<std::string, float>> listed;
    std::string error;
    ASSERT_TRUE(mf::ReadClipLengths(AudioDir, listed, error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mf::AudioClip* clip = audio->Find(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->seconds, c.minSeconds);
        EXPECT_LE(clip->seconds, c.maxSeconds);
        EXPECT_EQ(clip->music, c.music);
        // The index written at build time agrees with the samples actually loaded.
        auto it =
            std::find_if(listed.begin(), listed.end(), [&](const auto& l) { return l.first == c.name; });
        ASSERT_NE(it, listed.end());
        EXPECT_NEAR(it->second, clip->seconds, 0.01f);
    }
    EXPECT_EQ(audio->ClipLengths().size(), listed.size());
}

TEST_F(AudioManagerTest, PlaysAnEffectByName) {
    EXPECT_EQ(audio->EffectsPlaying(), 0);
    EXPECT_TRUE(audio->PlaySFX("Hit1"));
    // A long clip, so that it is surely still sounding when we look.
    EXPECT_TRUE(audio->PlaySFX("MenuMusic"));
    // Asks for one and not two, because the short Hit1 may already have ended.
    EXPECT_GE(audio->EffectsPlaying(), 1);
    EXPECT_FALSE(audio->IsMusicPlaying()); // effects never take the music voices
}

TEST_F(AudioManagerTest, MissingNameWarnsAndPlaysNothing) {
    const fs::path log = FreshDir("missing") / "audio.log";
    mf::SetLogToStderr(false);
    mf::SetLogFile(log.string());
    EXPECT_EQ(audio->Find("Zombie Hurt v. 9"), nullptr);
    EXPECT_FALSE(audio->PlaySFX("Zombie Hurt v. 9"));
    EXPECT_FALSE(audio->PlayMusic("NoSuchMusic", MusicTransition::CrossFade, 2.0f));
    // The count is one past the last valid index, the smallest index that must be refused.
    EXPECT_FALSE(audio->PlaySFXAt(audio->ClipCount()));
    // Closed before the file is read back, so that the logged lines are in it. The log settings
    // belong to the whole process, so stderr output is switched on again for later tests.
    mf::CloseLogFile();
    mf::SetLogToStderr(true);
    EXPECT_EQ(audio->EffectsPlaying(), 0);
    EXPECT_FALSE(audio->IsMusicPlaying());
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("[warning] audio: no clip named 'Zombie Hurt v. 9'"), std::string::npos) << text;
    EXPECT_NE(text.find("no clip named 'NoSuchMusic'"), std::string::npos) << text;
}

TEST_F(AudioManagerTest, MusicTransitionsReachTheirVolumes) {
    // dt is the time added since the previous step, not since the start of the fade. The volumes
    // are those expected after it, for MenuMusic and for Spooky.
    struct Step {
        float dt, oldVolume, newVolume;
    };
    struct Case {
        const char* label;
        bool oldPlaying;
        MusicTransition transition;
        float seconds;
        std::vector<Step> steps;
    };
    // A cross-fade moves both tunes together: 1.5 s into 2 s they stand at 0.25 and 0.75. A linear
    // fade uses the first half to take the old tune out and the second to bring the new one in, so
    // at 1 s of 2 both are at 0. With nothing playing there is no first half, and 2 s of 4 give
    // 0.5. The 5 s step shows that volumes stay put once a fade has ended.
    const std::vector<Case> cases = {
        {"swift cuts", true, MusicTransition::Swift, 2.0f, {{0.0f, 0.0f, 1.0f}}},
        {"cross-fade",
         true,
         MusicTransition::CrossFade,
         2.0f,
         {{0.0f, 1.0f, 0.0f},
          {1.0f, 0.5f, 0.5f},
          {0.5f, 0.25f, 0.75f},
          {0.5f, 0.0f, 1.0f},
          {5.0f, 0.0f, 1.0f}}},
        {"linear fade",
         true,
         MusicTransition::LinearFade,
         2.0f,
         {{0.5f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 1.0f}}},
        // The street music starts this way when nothing plays: in over the whole duration.
        {"linear fade from silence",
         false,
         MusicTransition::LinearFade,
         4.0f,
         {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.5f}, {2.0f, 0.0f, 1.0f}}},
        {"zero duration cuts", true, MusicTransition::CrossFade, 0.0f, {{0.0f, 0.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears what the previous case left playing. Otherwise the case from silence would have
        // an old tune to fade out, and Spooky might already be the current tune, which a new
        // request leaves as it is.
        audio->StopMusic();
        if (c.oldPlaying) {
            ASSERT_TRUE(audio->PlayMusic("MenuMusic"));
            EXPECT_FLOAT_EQ(MusicVolumeOf("MenuMusic"), 1.0f);
        }
        ASSERT_TRUE(audio->PlayMusic("Spooky", c.transition, c.seconds));
        for (const Step& s : c.steps) {
            audio->Update(s.dt);
            EXPECT_NEAR(MusicVolumeOf("MenuMusic"), s.oldVolume, 1e-4f);
            EXPECT_NEAR(MusicVolumeOf("Spooky"), s.newVolume, 1e-4f);
            // This holds even halfway through a linear fade, when both volumes are 0. The new tune
            // also counts as the current one from the moment it is asked for, while the old one
            // can still be heard.
            EXPECT_TRUE(audio->IsMusicPlaying());
            EXPECT_EQ(audio->CurrentMusic(), "Spooky");
        }
        // Once a fade is over the old tune has left its voice.
        const int oldVoices =
            (audio->MusicVoiceClip(0) == "MenuMusic") + (audio->MusicVoiceClip(1) == "MenuMusic");
        EXPECT_EQ(oldVoices, 0);
    }
}

TEST_F(AudioManagerTest, AskingForTheTuneThatPlaysKeepsIt) {
    ASSERT_TRUE(audio->PlayMusic("GameMusic", MusicTransition::CrossFade, 2.0f));
    // One second of the two brings the tune to 0.5. A restart by the second request would put it
    // back to 0, which is what the check after it would catch.
    audio->Update(1.0f);
    ASSERT_TRUE(audio->PlayMusic("GameMusic", MusicTransition::CrossFade, 2.0f));
    EXPECT_NEAR(MusicVolumeOf("GameMusic"), 0.5f, 1e-4f); // the fade goes on, nothing restarts
    audio->StopMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->CurrentMusic(), "");
}

TEST_F(AudioManagerTest, SettingsDefaultToFullAndOnAndPersist) {
    EXPECT_TRUE(audio->MusicOn());
    EXPECT_TRUE(audio->EffectsOn());
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->EffectsVolume(), 1.0f);

    audio->SetMusicVolume(0.3f);
    audio->SetEffectsVolume(1.7f); // out of range is clamped
    audio->SetMusicOn(false);
    audio->SetEffectsOn(false);
    EXPECT_FLOAT_EQ(prefs.GetFloat("BGMVol", -1), 0.3f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("SFXVol", -1), 1.0f);
    // The value stored under this key is 1 for music on and 0 for off, the reverse of what the key
    // suggests; the same goes for SFXMute. The fallback of -1 tells a key never written from a
    // stored 0.
    EXPECT_EQ(prefs.GetInt("BGMMute", -1), 0);
    EXPECT_EQ(prefs.GetInt("SFXMute", -1), 0);

    // The first manager is gone before the second is built, so the values the second one reports
    // can only have come from the preferences. They are there straight after construction, with no
    // Init.
    audio.reset();
    AudioManager again(prefs);
    EXPECT_FALSE(again.MusicOn());
    EXPECT_FALSE(again.EffectsOn());
    EXPECT_FLOAT_EQ(again.MusicVolume(), 0.3f);
    again.SetMusicOn(true);
    EXPECT_EQ(prefs.GetInt("BGMMute", -1), 1);
}

TEST_F(AudioManagerTest, MusicVolumeScalesBothVoices) {
    audio->SetMusicVolume(0.5f);
    ASSERT_TRUE(audio->PlayMusic("MenuMusic"));
    ASSERT_TRUE(audio->PlayMusic("GameMusic", MusicTransition::CrossFade, 2.0f));
    audio->Update(1.0f);
    // Halfway through the fade each tune is at 0.5, and the music volume of 0.5 halves that to
    // 0.25.
    EXPECT_NEAR(MusicVolumeOf("MenuMusic"), 0.25f, 1e-4f);
    EXPECT_NEAR(MusicVolumeOf("GameMusic"), 0.25f, 1e-4f);
}

TEST_F(AudioManagerTest, SwitchingOffSilencesAtOnceAndKeepsTheTune) {
    ASSERT_TRUE(audio->PlayMusic("MenuMusic"));
    audio->SetMusicOn(false);
    // No Update comes between the switch and this check, so the change must not wait for the next
    // frame.
    EXPECT_FLOAT_EQ(MusicVolumeOf("MenuMusic"), 0.0f);
    // Still "playing", so the street does not start its music over and over.
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->SetMusicOn(true);
    EXPECT_FLOAT_EQ(MusicVolumeOf("MenuMusic"), 1.0f);

    // A music clip of at least 20 s is played as an effect here, so it cannot have ended by itself
    // before effects are switched off.
    ASSERT_TRUE(audio->PlaySFX("GameMusic"));
    ASSERT_GE(audio->EffectsPlaying(), 1);
    // Unlike music, which keeps its voice at volume 0, effects are ended outright and new ones are
    // refused until they are switched on again.
    audio->SetEffectsOn(false);
    EXPECT_EQ(audio->EffectsPlaying(), 0);
    EXPECT_FALSE(audio->PlaySFX("Hit1"));
    EXPECT_EQ(audio->EffectsPlaying(), 0);
    audio->SetEffectsOn(true);
    EXPECT_TRUE(audio->PlaySFX("Hit1"));
}

TEST_F(AudioManagerTest, EmptyingThePlaylistLetsTheTuneGoOnAndOneClipLoadsBack) {
    ASSERT_TRUE(audio->PlayMusic("MenuMusic"));
    audio->Empty();
    EXPECT_EQ(audio->ClipCount(), 0u);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_FLOAT_EQ(MusicVolumeOf("MenuMusic"), 1.0f);
    EXPECT_FALSE(audio->PlaySFX("Hit1"));

    const mf::AudioClip* hit = audio->LoadOne(AudioDir, "Hit1");
    ASSERT_NE(hit, nullptr);
    const mf::AudioClip* again = audio->LoadOne(AudioDir, "Hit1");
    EXPECT_EQ(again, audio->Find("Hit1")); // replaced, not doubled
    EXPECT_EQ(audio->ClipCount(), 1u);
    EXPECT_TRUE(audio->PlaySFXAt(0));
    EXPECT_EQ(audio->LoadOne(AudioDir, "Hit3"), nullptr);
}

// The game scene loads the playlist the session loaded already, and its tune once more: the clips
// held are kept (the same samples, not decoded again), the playing tune's too after an Empty.
TEST_F(AudioManagerTest, LoadingAClipHeldFromTheSameFileKeepsIt) {
    const mf::AudioClip* hit = audio->Find("Hit1");
    ASSERT_NE(hit, nullptr);
    ASSERT_GT(audio->LoadAll(AudioDir), 0);
    EXPECT_EQ(audio->Find("Hit1"), hit);
    ASSERT_TRUE(audio->PlayMusic("GameMusic"));
    const mf::AudioClip* tune = audio->Find("GameMusic");
    audio->Empty();
    EXPECT_EQ(audio->LoadOne(AudioDir, "GameMusic"), tune);
    EXPECT_FLOAT_EQ(MusicVolumeOf("GameMusic"), 1.0f);
    // Another folder's file of the same name is another clip.
    const fs::path dir = FreshDir("other");
    fs::copy_file(fs::path(AudioDir) / "playlist.json", dir / "playlist.json");
    for (const auto& entry : fs::directory_iterator(AudioDir))
        if (entry.path().filename() != "playlist.json")
            fs::copy_file(entry.path(), dir / entry.path().filename());
    const mf::AudioClip* copy = audio->LoadOne(dir.string(), "GameMusic");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tune);
    fs::remove_all(dir);
}

// A file that is no audio, or audio damaged half way, costs only itself: the effect says once
// that it cannot be loaded and plays nothing, the others play, and the damaged tune streams on.
TEST_F(AudioManagerTest, DamagedClipsCostOnlyThemselves) {
    const fs::path dir = FreshDir("damaged");
    for (const auto& entry : fs::directory_iterator(AudioDir))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    std::ofstream(dir / "hit1.ogg", std::ios::binary | std::ios::trunc) << "OggS but nothing else of one";
    {
        std::fstream tune(dir / "gamemusic.ogg", std::ios::binary | std::ios::in | std::ios::out);
        tune.seekp(std::streamoff(fs::file_size(dir / "gamemusic.ogg") / 2));
        tune << std::string(4096, '\x5a');
    }
    const fs::path log = dir / "audio.log";
    mf::SetLogToStderr(false);
    mf::SetLogFile(log.string());
    AudioManager other(prefs);
    other.PlayOnSilentDriver(true);
    ASSERT_TRUE(other.Init(true));
    ASSERT_EQ(other.LoadAll(dir.string()), int(audio->ClipCount()));
    EXPECT_FALSE(other.PlaySFX("Hit1"));
    EXPECT_FALSE(other.PlaySFX("Hit1"));
    EXPECT_TRUE(other.PlaySFX("Hit2"));
    EXPECT_TRUE(other.PlayMusic("GameMusic"));
    EXPECT_TRUE(other.MusicVoiceStreams(0));
    EXPECT_TRUE(other.PlayMusic("Spooky", MusicTransition::CrossFade, 1.0f));
    other.Update(1.0f);
    EXPECT_EQ(other.CurrentMusic(), "Spooky");
    mf::CloseLogFile();
    mf::SetLogToStderr(true);
    const std::string text = ReadFile(log);
    const std::string said = "clip 'Hit1' cannot be loaded from";
    const size_t first = text.find(said);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(said, first + 1), std::string::npos) << "said once, not at every play:\n" << text;
    fs::remove_all(dir);
}

// A manager that goes leaves its samples to the next one of the process (the tests start a game
// after a game): the next takes them for the files as they were, and decodes a file that changed
// in between afresh.
TEST_F(AudioManagerTest, SamplesLeftBehindAreTakenOnlyFromTheSameFile) {
    const fs::path dir = FreshDir("left");
    for (const auto& entry : fs::directory_iterator(AudioDir))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    const auto played = [](AudioManager& a) {
        std::map<std::string, float> out;
        for (const char* name : {"Hit1", "Hit2", "GameMusic"}) {
            EXPECT_TRUE(a.PlaySFX(name));
            out[name] = a.Find(name)->seconds;
        }
        return out;
    };
    std::map<std::string, float> before;
    {
        AudioManager first(prefs);
        first.PlayOnSilentDriver(true);
        ASSERT_TRUE(first.Init(true));
        ASSERT_GT(first.LoadAll(dir.string()), 0);
        ASSERT_TRUE(first.PlayMusic("Spooky"));
        before = played(first);
    }
    // The hit is now the game's tune, a file of another size and length.
    fs::copy_file(dir / "gamemusic.ogg", dir / "hit1.ogg", fs::copy_options::overwrite_existing);
    AudioManager next(prefs);
    next.PlayOnSilentDriver(true);
    ASSERT_TRUE(next.Init(true));
    ASSERT_GT(next.LoadAll(dir.string()), 0);
    std::map<std::string, float> after = played(next);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_FLOAT_EQ(after["Hit1"], before["GameMusic"]);
    after["Hit1"] = before["Hit1"];
    EXPECT_EQ(after, before);
    EXPECT_TRUE(next.PlayMusic("Spooky"));
    fs::remove_all(dir);
}

// Nothing is decoded before it plays: an effect at its first play, once; a tune never, whether
// it plays, fades into the next or is switched off, for it streams from its file.
TEST_F(AudioManagerTest, AnEffectDecodesAtItsFirstPlayAndATuneStreams) {
    EXPECT_EQ(audio->DecodedBytes(), 0u);
    for (size_t i = 0; i < audio->ClipCount(); ++i)
        EXPECT_FALSE(audio->ClipAt(i)->Decoded()) << audio->ClipAt(i)->name;

    ASSERT_TRUE(audio->PlaySFX("Hit1"));
    EXPECT_TRUE(audio->Find("Hit1")->Decoded());
    const size_t hit = audio->DecodedBytes();
    // 44.1 kHz stereo 16-bit samples for the clip's length.
    EXPECT_NEAR(double(hit), audio->Find("Hit1")->seconds * 44100.0 * 4.0, 8.0);
    EXPECT_FALSE(audio->Find("Hit2")->Decoded());
    ASSERT_TRUE(audio->PlaySFX("Hit1"));
    EXPECT_EQ(audio->DecodedBytes(), hit) << "decoded once";

    ASSERT_TRUE(audio->PlayMusic("MenuMusic"));
    EXPECT_TRUE(audio->MusicVoiceStreams(0));
    ASSERT_TRUE(audio->PlayMusic("Spooky", MusicTransition::CrossFade, 2.0f));
    audio->Update(1.0f);
    EXPECT_TRUE(audio->MusicVoiceStreams(0));
    EXPECT_TRUE(audio->MusicVoiceStreams(1));
    audio->SetMusicOn(false);
    audio->Update(1.5f);
    EXPECT_EQ(int(audio->MusicVoiceStreams(0)) + int(audio->MusicVoiceStreams(1)), 1)
        << "the old tune went at the end of the fade; the new one is paused, not gone";
    audio->SetMusicOn(true);
    EXPECT_EQ(audio->DecodedBytes(), hit);
    EXPECT_FALSE(audio->Find("MenuMusic")->Decoded());
    EXPECT_FALSE(audio->Find("Spooky")->Decoded());
    audio->StopMusic();
    EXPECT_FALSE(audio->MusicVoiceStreams(0));
    EXPECT_FALSE(audio->MusicVoiceStreams(1));
}

// Tries a playlist cut off in the middle, a folder that does not exist, and an entry whose file is
// absent. LoadAll returns 0 for each, and the clips loaded before must still be there after all
// three.
TEST_F(AudioManagerTest, BadPlaylistKeepsTheOneLoaded) {
    const std::size_t before = audio->ClipCount();
    const fs::path dir = FreshDir("bad");
    std::ofstream(dir / "playlist.json") << "{\"clips\": [ {\"name\": \"X\"";
    mf::SetLogToStderr(false);
    EXPECT_EQ(audio->LoadAll(dir.string()), 0);
    EXPECT_EQ(audio->LoadAll((dir / "absent").string()), 0);
    // Listed but not there: nothing loads, so nothing is replaced.
    std::ofstream(dir / "playlist.json", std::ios::trunc)
        << R"({"clips":[{"name":"X","file":"x.wav","seconds":1,"music":false}]})";
    EXPECT_EQ(audio->LoadAll(dir.string()), 0);
    mf::SetLogToStderr(true);
    EXPECT_EQ(audio->ClipCount(), before);
    EXPECT_NE(audio->Find("Hit1"), nullptr);
}

TEST(PlaylistFile, RejectsMalformedEntriesNamingThem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The expected text is the part of the error that points to the fault, with entries counted
    // from 0: in the case with two clips the second lacks its length, hence clips[1].seconds. A
    // file given as a path leading out of the folder is refused like a missing field.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"tracks":[]})", "\"clips\" list"},
        {R"({"clips":[{"file":"a.wav","seconds":1}]})", "clips[0].name"},
        {R"({"clips":[{"name":"A","file":"../../etc/passwd","seconds":1}]})", "clips[0].file"},
        {R"({"clips":[{"name":"A","file":"a.wav","seconds":1},{"name":"B","file":"b.wav"}]})",
         "clips[1].seconds"},
        {R"({"clips":[{"name":"A","file":"a.wav","seconds":1,"music":"yes"}]})", "clips[0].music"},
    };
    const fs::path dir = FreshDir("playlistfile");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir / "playlist.json", std::ios::trunc) << c.text;
        // Starts with one entry, so that both clearing the list and adding to it before failing
        // would change its size.
        std::vector<mf::PlaylistEntry> entries(1);
        std::string error;
        EXPECT_FALSE(mf::ReadPlaylistFile(dir.string(), entries, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(entries.size(), 1u); // untouched
    }
}

// A headless run opens no device (nor the mixer), and a window on a machine without sound plays on
// the silent driver: nothing there is ever heard, so nothing is decoded or streamed, and the
// bookkeeping answers as it would with sound.
TEST(AudioOnTheSilentDriver, DecodesNothingAndKeepsTheBookkeeping) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "a window without a sound card");
        mf::MemoryPreferences prefs;
        AudioManager audio(prefs);
        EXPECT_EQ(audio.Init(headless), !headless);
        EXPECT_EQ(audio.HasDevice(), !headless);
        EXPECT_FALSE(audio.Sounds());
        ASSERT_GT(audio.LoadAll(AudioDir), 0);
        for (const char* name : {"Hit1", "Zombie Dying v. 2", "MenuMusic"})
            EXPECT_TRUE(audio.PlaySFX(name)) << name;
        EXPECT_EQ(audio.EffectsStarted(), 3);
        ASSERT_TRUE(audio.PlayMusic("MenuMusic"));
        ASSERT_TRUE(audio.PlayMusic("Spooky", MusicTransition::CrossFade, 2.0f));
        audio.Update(1.0f);
        EXPECT_NEAR(audio.MusicVoiceVolume(0) + audio.MusicVoiceVolume(1), 1.0f, 1e-4f);
        EXPECT_EQ(audio.CurrentMusic(), "Spooky");
        EXPECT_FALSE(audio.MusicVoiceStreams(0));
        EXPECT_FALSE(audio.MusicVoiceStreams(1));
        EXPECT_EQ(audio.DecodedBytes(), 0u);
        for (size_t i = 0; i < audio.ClipCount(); ++i)
            EXPECT_FALSE(audio.ClipAt(i)->Decoded()) << audio.ClipAt(i)->name;
        // The lengths are the playlist's own.
        std::vector<std::pair<std::string, float>> listed;
        std::string error;
        ASSERT_TRUE(mf::ReadClipLengths(AudioDir, listed, error)) << error;
        EXPECT_EQ(audio.ClipLengths(), listed);
    }
}

// What a sound card would play, as SDL's disk driver writes it to a file (16-bit stereo at
// 44.1 kHz, as the manager asks for): a window's sound as a player hears it.
class HeardAudio : public ::testing::Test {
  protected:
    static constexpr size_t BytesPerSecond = size_t{44100} * 4;

    void SetUp() override {
        dir = FreshDir("heard");
        file = dir / "heard.raw";
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // A buffer (23 ms of sound) every 5 ms: the device plays faster than real time, so the
        // test listens for less long.
        setenv("SDL_DISKAUDIODELAY", "5", 1);
        // The suite's headless runs pin the silent driver; a window takes the one it finds.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    }
    void TearDown() override {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        fs::remove_all(dir);
    }

    // The loudness (root mean square of the samples) of the next `seconds` the device plays.
    double Listen(double seconds) {
        const size_t from = Size() + BytesPerSecond / 20; // past what the mixer had queued
        const size_t to = from + size_t(seconds * double(BytesPerSecond));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Size() < to && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string bytes = ReadFile(file).substr(0, to);
        EXPECT_GE(bytes.size(), to) << "the device stopped playing";
        double sum = 0;
        size_t n = 0;
        for (size_t i = from & ~size_t(1); i + 1 < bytes.size(); i += 2, ++n) {
            int16_t v;
            std::memcpy(&v, bytes.data() + i, 2);
            sum += double(v) * double(v);
        }
        return n ? std::sqrt(sum / double(n)) : 0.0;
    }
    size_t Size() const {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        return ec ? 0 : size_t(size);
    }

    fs::path dir, file;
    mf::MemoryPreferences prefs;
};

// The tunes stream from their files to the device, the effects play over them, and the music and
// effects switches silence what they switch, at once; a muted start stays silent.
TEST_F(HeardAudio, TunesStreamAndEffectsPlayAsTheSwitchesSay) {
    constexpr double Audible = 300.0; // a tune at full volume measures some 4000
    {
        AudioManager audio(prefs);
        ASSERT_TRUE(audio.Init(false));
        ASSERT_TRUE(audio.Sounds());
        ASSERT_GT(audio.LoadAll(AudioDir), 0);
        EXPECT_LT(Listen(0.05), 1.0) << "silence before anything plays";
        ASSERT_TRUE(audio.PlayMusic("MenuMusic"));
        EXPECT_GT(Listen(0.05), Audible) << "the tune is heard";
        EXPECT_EQ(audio.DecodedBytes(), 0u) << "streamed, never decoded whole";
        audio.SetMusicOn(false);
        EXPECT_LT(Listen(0.05), 1.0) << "music off is silent at once";
        ASSERT_TRUE(audio.PlaySFX("Zombie Dying v. 1"));
        EXPECT_GT(Listen(0.05), Audible) << "an effect plays with the music off";
        audio.SetEffectsOn(false);
        EXPECT_LT(Listen(0.05), 1.0) << "effects off silences the effect that played";
        audio.SetMusicOn(true);
        EXPECT_GT(Listen(0.05), Audible) << "the tune comes back";
    }
    // A start with both switched off is silent until the music is switched on.
    prefs.SetInt(AudioManager::MusicOnKey, 0);
    prefs.SetInt(AudioManager::EffectsOnKey, 0);
    AudioManager muted(prefs);
    ASSERT_TRUE(muted.Init(false));
    ASSERT_GT(muted.LoadAll(AudioDir), 0);
    ASSERT_TRUE(muted.PlayMusic("GameMusic"));
    EXPECT_FALSE(muted.PlaySFX("Hit1"));
    EXPECT_LT(Listen(0.05), 1.0) << "a muted start is silent";
    muted.SetMusicOn(true);
    EXPECT_GT(Listen(0.05), Audible);
}

TEST(AudioManagerWithoutDevice, KeepsTheBookkeeping) {
    mf::MemoryPreferences prefs;
    AudioManager audio(prefs);
    ASSERT_GT(audio.LoadAll(AudioDir), 0);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(audio.PlaySFX("Pop_A"));
    EXPECT_TRUE(audio.PlayMusic("Spooky", MusicTransition::LinearFade, 4.0f));
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.Update(2.0f);
    EXPECT_NEAR(audio.MusicVoiceVolume(0), 0.5f, 1e-4f);
    const auto lengths = audio.ClipLengths();
    ASSERT_FALSE(lengths.empty());
    EXPECT_GT(lengths.front().second, 0.0f);
}
} // namespace
