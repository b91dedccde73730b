// A headless game opens no sound device, for nothing of it may be heard: its sound is bookkeeping
// only, so a fight's hits, deaths and tunes decode nothing and hold no samples, however long it
// plays (a headless start used to decode every clip, 25 MiB, before its first frame).
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "scene/GameData.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

using namespace mf;
using namespace mf::test;

namespace {
class HeadlessSoundTest : public GameFixture {};

TEST_F(HeadlessSoundTest, AFightDecodesNoSound) {
    // The street's zombies come at once and keep coming, into the house's fire.
    auto s = Start([](GameData& d) {
        Quiet(d);
        d.zombies.spawnInterval = Curve({{0, 0.5f}});
    });
    AudioManager& audio = *Services::audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_FALSE(audio.Sounds());
    EXPECT_GT(audio.ClipCount(), 20u);
    const int before = audio.EffectsStarted();
    s->RunSeconds(20.0);
    EXPECT_GT(audio.EffectsStarted(), before) << "the fight played its sounds";
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.DecodedBytes(), 0u);
    EXPECT_FALSE(audio.MusicVoiceStreams(0));
    EXPECT_FALSE(audio.MusicVoiceStreams(1));
}
} // namespace
