#include "economy/MenuClock.h"

#include "economy/ConnectivityCheck.h"
#include "economy/NetworkTime.h"
#include "economy/TimeController.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"

namespace mf {
namespace {
// A beat is never late by more than a frame, as in the game.
constexpr double BeatSlackSeconds = 1.0;
} // namespace

void MenuClock::Awake() {
    Instance.Publish(this);
    if (Services::save) {
        // Where the game left the moment (its quit, its way to the menu, or its last beat); a save
        // from before the moment was kept starts where the last leaving was measured. No network
        // time yet: the device's clock bounds it.
        SaveReader read("the menu's moment");
        const DateTime latest = scene().clock().UtcNow().AddSeconds(86400.0);
        for (const char* key : {SaveKeys::LastTimeStillRunning, SaveKeys::LastTime}) {
            if (std::optional<DateTime> at = TimeController::ReadMoment(&read, key, latest)) {
                base_ = at;
                break;
            }
        }
    }
    baseRealtime_ = scene().time.realtime;
    Scene* s = &scene();
    scene().quitAsked = [s, self = Ref<MenuClock>(this)] {
        if (self)
            self->StartRoutine(self->Leave());
        else
            s->RequestQuit();
    };
}

void MenuClock::Start() {
    // A beat ahead from the first second, so a game killed in the menu is never paid for it.
    Save(double(stillRunningBeatSeconds) + BeatSlackSeconds);
    StartRoutine(Beat());
}

std::optional<DateTime> MenuClock::StillRunning() const {
    if (!base_) return std::nullopt;
    return base_->AddSeconds(scene().time.realtime - baseRealtime_);
}

void MenuClock::Save(double aheadSeconds) const {
    const std::optional<DateTime> now = StillRunning();
    if (!now || !Services::save) return;
    Services::save->SaveString(SaveKeys::LastTimeStillRunning,
                               NetworkTime::DeviceText(now->AddSeconds(aheadSeconds).WholeSecondUp()));
}

Routine MenuClock::Beat() {
    while (true) {
        co_await WaitRealtime(stillRunningBeatSeconds);
        Save(double(stillRunningBeatSeconds) + BeatSlackSeconds);
    }
}

void MenuClock::OnApplicationPause(bool paused) {
    // Away, the moment stands still (no real second of the scene passes): the time in the
    // background is paid by the game's next return, as any absence is.
    if (!paused) return;
    Save(0);
    if (!Services::save) return;
    Services::save->SaveString(SaveKeys::LastTime, NetworkTime::DeviceText(scene().clock().UtcNow()));
}

void MenuClock::OnDisable() {
    // To the game, or the quit: the game's clock goes on from here.
    Save(0);
}

Routine MenuClock::Leave() {
    if (leaving_) co_return;
    leaving_ = true;
    const DateTime leftAt = scene().clock().UtcNow();
    std::string lastTime;
    bool connected = false;
    co_await ConnectivityCheck::CheckConnection(connected);
    if (!connected) {
        LogInfo("No internet connection; the device's UTC time {} marks the leaving",
                NetworkTime::DeviceText(leftAt));
        lastTime = NetworkTime::DeviceText(leftAt);
    } else {
        NetworkTimeResult now;
        co_await NetworkTime::Fetch(now, leftAt);
        lastTime = now.text;
        if (now.fromNetwork) {
            network_ = now.time;
            networkRealtime_ = now.answeredAt;
        }
    }
    if (Services::save) Services::save->SaveString(SaveKeys::LastTime, lastTime);
    co_await NextFrame();
    scene().RequestQuit();
}

void MenuClock::OnApplicationQuit() {
    const DateTime deviceNow = scene().clock().UtcNow();
    // The wheel's day is judged by the network's moment when the leaving read one.
    const DateTime wheelNow =
        network_ ? network_->AddSeconds(scene().time.realtime - networkRealtime_) : deviceNow;
    std::string nextDay =
        Services::save ? Services::save->LoadString(SaveKeys::WheelDayEnd).ValueOr(std::string()) : "";
    // Longer than the game writes: not a day's end, and not read.
    if (nextDay.size() > TimeController::MomentTextLength) nextDay.clear();
    TimeController::ScheduleTheCallsBack(deviceNow, maxOfflineEarningPerSecond,
                                         TimeController::WheelSecondsLeft(nextDay, wheelNow));
}
} // namespace mf
