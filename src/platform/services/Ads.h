#pragma once
// The ad mediation service as the game sees it. A real SDK goes behind this interface; LocalAds
// is the stand-in whose rewarded video is a full-screen overlay with a countdown.
//
// Every reward is given from the rewarded-video-closed event, which comes on the main thread
// whether or not the video was watched to the end; the handler is told which, and the game pays
// only for a video watched to its end.
#include <functional>
#include <string>

namespace mf {
class Ads {
  public:
    using ClosedHandler = std::function<void(bool rewarded)>;
    using HandlerId = int;
    // The placement of the ad breaks between plays: a video with no reward, shown as an
    // advertisement rather than as a rewarded video.
    static constexpr const char* AdBreakPlacement = "AdBreak";

    virtual ~Ads() = default;

    // The application key is a build setting handed in by the caller, never written in the code.
    virtual void Init(const std::string& appKey) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    // The application went to the background (true) or came back (false).
    virtual void SetPaused(bool paused) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // False (and logged) when no video is available; no closed event follows then.
    virtual bool ShowRewardedVideo(const std::string& placement = "") = 0;

    // Handlers run in the order they were added. One that is removed while the event runs (by
    // itself or by another handler) is safe: it is not called after its removal. One added while
    // the event runs waits for the next event.
    virtual HandlerId AddRewardedVideoClosedHandler(ClosedHandler handler) = 0;
    // Unknown or already removed ids are ignored.
    virtual void RemoveRewardedVideoClosedHandler(HandlerId id) = 0;
};
} // namespace mf
