/*
 * Plays a rewarded video on the local ads service from Show to Close and checks what the closed
 * handlers are told. Time passes only through Update, so the tests choose the frame lengths and
 * nothing waits. The last test covers the handler list itself, which may change while the event is
 * going through it.
 */
#include "platform/services/LocalAds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The 5 seconds are the countdown that the numbers below are measured against: 2.0 + 2.9 stops
// short of it, 2.0 + 3.0 just reaches it.
mf::LocalAds StartedAds() {
    mf::LocalAds ads(mf::LocalAdsSettings{5.0f, true});
    ads.Init("1a2b3c4d");
    return ads;
}
} // namespace

TEST(Ads, RewardOnlyWhenTheCountdownRanOut) {
    const struct {
        std::vector<float> frames;
        bool paused;
        bool rewarded;
    } cases[] = {
        {{}, false, false},     {{2.0f, 2.9f}, false, false}, {{2.0f, 3.0f}, false, true},
        {{10.0f}, false, true}, {{10.0f}, true, false}, // the application is away: the video waits
    };
    for (const auto& c : cases) {
        mf::LocalAds ads = StartedAds();
        std::vector<bool> closed;
        ads.AddRewardedVideoClosedHandler([&](bool rewarded) { closed.push_back(rewarded); });
        ASSERT_TRUE(ads.ShowRewardedVideo("shop"));
        EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "one video at a time";
        // Set after the video is showing and before its frames, so that in the paused case even a
        // 10 s frame leaves the countdown where it was.
        ads.SetPaused(c.paused);
        for (float dt : c.frames)
            ads.Update(dt);
        EXPECT_EQ(ads.Video().canClose, c.rewarded);
        ads.Close();
        // Comparing the whole list also proves that the event came exactly once.
        EXPECT_EQ(closed, std::vector<bool>{c.rewarded});
        EXPECT_FALSE(ads.Video().showing);
    }
}

TEST(Ads, VideoStateCountsDown) {
    mf::LocalAds ads = StartedAds();
    ads.ShowRewardedVideo("wheel");
    ads.Update(1.5f);
    EXPECT_TRUE(ads.Video().showing);
    EXPECT_EQ(ads.Video().placement, "wheel");
    EXPECT_FLOAT_EQ(ads.Video().secondsLeft, 3.5f);
    EXPECT_FALSE(ads.Video().canClose);
}

TEST(Ads, NoVideoMeansNoEvent) {
    mf::LocalAds badKey;
    badKey.Init("not-a-key");
    mf::LocalAds unavailable = StartedAds();
    unavailable.SetAvailable(false);
    for (mf::LocalAds* ads : {&badKey, &unavailable}) {
        int events = 0;
        ads->AddRewardedVideoClosedHandler([&](bool) { ++events; });
        EXPECT_FALSE(ads->IsRewardedVideoAvailable());
        EXPECT_FALSE(ads->ShowRewardedVideo());
        // With nothing showing, Close has to stay silent rather than report an unrewarded video.
        ads->Close();
        EXPECT_EQ(events, 0);
    }
}

TEST(Ads, HandlersMayBeRemovedWhileTheEventRuns) {
    mf::LocalAds ads = StartedAds();
    std::vector<char> calls;
    // Declared ahead of the handlers because these capture the ids by reference; both are filled
    // in before the first event runs.
    mf::Ads::HandlerId self = 0, victim = 0;
    self = ads.AddRewardedVideoClosedHandler([&](bool) {
        calls.push_back('a');
        ads.RemoveRewardedVideoClosedHandler(self);
    });
    ads.AddRewardedVideoClosedHandler([&](bool) {
        calls.push_back('b');
        ads.RemoveRewardedVideoClosedHandler(victim);
        ads.AddRewardedVideoClosedHandler([&](bool) { calls.push_back('d'); });
    });
    victim = ads.AddRewardedVideoClosedHandler([&](bool) { calls.push_back('c'); });

    ads.ShowRewardedVideo();
    ads.Close();
    // 'c' was removed before its turn, and 'd', added during the event, has to wait for the next
    // one.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    calls.clear();
    ads.ShowRewardedVideo();
    ads.Close();
    // 'b' adds another 'd' here too, but that one waits again, so a single 'd' runs.
    EXPECT_EQ(calls, (std::vector<char>{'b', 'd'}));
}
