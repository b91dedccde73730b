#include "economy/TimeController.h"

#include "economy/ConnectivityCheck.h"
#include "economy/FortuneWheel.h"
#include "economy/NetworkTime.h"
#include "economy/NotificationScheduler.h"
#include "economy/OfflineEarning.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/SaveMoment.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/GameKernel.h"
#include "state/InputGate.h"
#include "state/OnScreenMessage.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace mf {
namespace {
// A beat is never late by more than a frame; a frame is at most a tenth of a second.
constexpr double BeatSlackSeconds = 1.0;

constexpr double WeekSeconds = 604800.0;
constexpr double FirstOfflineNotificationSeconds = 15.0;
constexpr double DaySeconds = 86400.0;
// Shorter than this by the device's clock, an absence the network could not time goes unsaid.
constexpr double MinAbsenceToTellSeconds = 60.0;
// No copy of the game ran before this: an earlier moment was never written by it.
const DateTime EarliestMoment = DateTime::FromCivil(2020, 1, 1);
// The best membership the shop sells multiplies the earning by this much.
constexpr float HighestMembershipCoefficient = 1.2f;
} // namespace

std::optional<DateTime> TimeController::ReadMoment(SaveReader* read, const char* key, DateTime latest) {
    if (!Services::save) return std::nullopt;
    std::string text;
    if (read) {
        text = read->String(key, "", MomentTextLength);
    } else {
        const auto loaded = Services::save->LoadString(key);
        if (!loaded || (*loaded).size() > MomentTextLength) return std::nullopt;
        text = *loaded;
    }
    if (text.empty()) return std::nullopt;
    const std::optional<DateTime> at = NetworkTime::Parse(text);
    if (!at) {
        if (read) read->Damaged(fmt::format("{}: '{}' is not a time, read as absent", key, text));
        return std::nullopt;
    }
    if (*at < EarliestMoment || *at > latest) {
        if (read)
            read->Damaged(fmt::format("{}: {} lies outside {} to {}, read as absent", key, text,
                                      NetworkTime::DeviceText(EarliestMoment),
                                      NetworkTime::DeviceText(latest)));
        return std::nullopt;
    }
    return at;
}

void TimeController::Awake() {
    Instance.Publish(this);
    // Leaving for the background writes the leaving moment down; coming back measures the absence.
    GameEvents& events = GameKernel::Instance->events;
    events.applicationLeft.Subscribe(this, [this] { StartRoutine(GetTimeOfflineearningOnPause()); });
    events.applicationReturned.Subscribe(this,
                                         [this] { StartRoutine(CheckTimeAndCompareDatesOfflineEarning()); });
    // The game's start measures the absence too; a quit writes the leaving moment first.
    events.gameSceneStarted.Subscribe(this,
                                      [this] { StartRoutine(CheckTimeAndCompareDatesOfflineEarning()); });
    events.quitBegun.Subscribe(this, [this] { StartRoutine(RecordLeavingTime()); });
    // Read at set-up, so the return routine that the scene controller starts at start finds them.
    Load();
}

void TimeController::Start() {
    {
        SaveReader read("the leaving moment");
        const DateTime latest = scene().clock().UtcNow().AddSeconds(DaySeconds);
        if (ReadMoment(&read, SaveKeys::LastTime, latest))
            lastTime = Services::save->LoadString(SaveKeys::LastTime).ValueOr(lastTime);
    }
    videoIsAvailable = true;
    LoadVideoWait();
    LoadSpin();
    if (wheelRewardOwed != WheelReward::None) StartRoutine(PayOwedWheelReward());
    // With the coins in the same save moment, so an offer collected and its coins land together.
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    StartRoutine(StillRunningBeat());
    StartRoutine(CheckTimeForSpin());
}

void TimeController::OnDisable() {
    // The quit: its own save moment holds the coins too.
    if (!stillRunningBase_) SetStillRunning(scene().clock().UtcNow().WholeSecondUp());
    SaveStillRunning(0);
    SaveOffer();
    SaveSpin();
    SaveVideoWait();
}

void TimeController::LoadVideoWait() {
    // A wait longer than the data's own is clamped to it: the editor may have shortened it.
    SaveReader read("the shop's video offer");
    videoSecondsLeft =
        read.Float(SaveKeys::ShopVideoSecondsLeft, 0.0f, 0.0f, float(std::max(waitSecondsToUnlockVideo, 0)),
                   SaveReader::OutOfRange::Clamp);
    if (videoSecondsLeft <= 0.0f) return;
    videoIsAvailable = false;
    LogInfo("The shop's video offer comes back in {:.0f} s of play", videoSecondsLeft);
    StartRoutine(StartTimeForVideoShop());
}

void TimeController::SaveVideoWait() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveFloat(SaveKeys::ShopVideoSecondsLeft, videoIsAvailable ? 0.0f : videoSecondsLeft);
}

void TimeController::Load() {
    SaveStore* store = Services::save;
    if (!store) return;
    SaveReader read("the offline earnings", "measured from the leaving moment or not paid");
    // Checked against the board's earning once the board is back (the return check).
    offer_ = read.Float(SaveKeys::OfflineEarningOffer, 0.0f, 0.0f, FLT_MAX);
    offerChecked_ = false;
    stillRunningBase_.reset();
    // Read at set-up, before any network time: the device's clock bounds it, the network's later.
    const DateTime latest = scene().clock().UtcNow().AddSeconds(DaySeconds);
    if (auto at = ReadMoment(&read, SaveKeys::LastTimeStillRunning, latest)) SetStillRunning(*at);
    // A save from before the moment was kept: it starts where the last leaving was measured. Its
    // damage is told by the start's own read.
    if (!stillRunningBase_)
        if (auto at = ReadMoment(nullptr, SaveKeys::LastTime, latest)) SetStillRunning(*at);
}

std::optional<DateTime> TimeController::StillRunning() const {
    if (!stillRunningBase_) return std::nullopt;
    return stillRunningBase_->AddSeconds(scene().time.realtime - stillRunningRealtime_);
}

void TimeController::SetStillRunning(DateTime at) {
    stillRunningBase_ = at;
    stillRunningRealtime_ = scene().time.realtime;
}

void TimeController::SetNetworkNow(DateTime at) {
    networkBase_ = at;
    networkRealtime_ = scene().time.realtime;
}

std::optional<DateTime> TimeController::NetworkNow() const {
    if (!networkBase_) return std::nullopt;
    return networkBase_->AddSeconds(scene().time.realtime - networkRealtime_);
}

void TimeController::SaveStillRunning(double aheadSeconds) {
    const std::optional<DateTime> now = StillRunning();
    if (!now || !Services::save) return;
    const DateTime written = now->AddSeconds(aheadSeconds).WholeSecondUp();
    Services::save->SaveString(SaveKeys::LastTimeStillRunning, NetworkTime::DeviceText(written));
}

void TimeController::SaveOffer() {
    if (Services::save) Services::save->SaveFloat(SaveKeys::OfflineEarningOffer, offer_);
}

void TimeController::Save() {
    // While away the moment stands still; while playing it goes ahead of the next beat.
    SaveStillRunning(away_ ? 0.0 : double(stillRunningBeatSeconds) + BeatSlackSeconds);
    SaveOffer();
    SaveSpin();
}

void TimeController::LoadSpin() {
    SaveReader read("the wheel's video spins");
    fortuneWheelVideosWatched = read.Int(SaveKeys::WheelVideoSpinsToday, fortuneWheelVideosWatched, 0, 3,
                                         SaveReader::OutOfRange::Clamp);
    // The day ends at most a day after the wheel's moment it started in.
    const size_t damagedBefore = read.damagedCount();
    if (ReadMoment(&read, SaveKeys::WheelDayEnd, scene().clock().UtcNow().AddSeconds(2 * DaySeconds)))
        nextDay = Services::save->LoadString(SaveKeys::WheelDayEnd).ValueOr(nextDay);
    // A day's end that cannot be read starts a new day: three video spins again.
    else if (read.damagedCount() > damagedBefore)
        fortuneWheelVideosWatched = 0;
    const std::string owed =
        read.String(SaveKeys::WheelRewardOwed, FortuneWheel::RewardName(WheelReward::None), 64);
    const std::optional<WheelReward> reward = FortuneWheel::ParseReward(owed);
    if (!reward)
        LogWarning("The wheel's owed reward '{}' is no reward; nothing is paid for it", owed.substr(0, 64));
    wheelRewardOwed = reward.value_or(WheelReward::None);
}

Routine TimeController::PayOwedWheelReward() {
    // After the first frame: the wallets, the board and the earnings have loaded by then.
    co_await NextFrame();
    const WheelReward owed = std::exchange(wheelRewardOwed, WheelReward::None);
    if (owed == WheelReward::None) co_return;
    LogInfo("The wheel pays {} from a spin the last run did not finish", FortuneWheel::RewardName(owed));
    FortuneWheel::PayReward(owed);
    // The payment and the cleared debt land together: a kill now pays it once, at the next start.
    if (SaveBeat::Instance) SaveBeat::Instance->Beat("wheel");
}

void TimeController::SaveSpin() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveString(SaveKeys::WheelDayEnd, nextDay);
    Services::save->SaveInt(SaveKeys::WheelVideoSpinsToday, fortuneWheelVideosWatched);
    Services::save->SaveString(SaveKeys::WheelRewardOwed, FortuneWheel::RewardName(wheelRewardOwed));
}

Routine TimeController::WheelNow(NetworkTimeResult& out, bool& fromNetwork) {
    fromNetwork = false;
    bool connected = false;
    co_await ConnectivityCheck::CheckConnection(connected);
    if (!connected) {
        LogInfo("No internet connection; the wheel's day is read from the device's UTC time");
        out = NetworkTimeResult{};
        out.time = scene().clock().UtcNow();
        out.text = NetworkTime::DeviceText(out.time);
        co_return;
    }
    co_await NetworkTime::Fetch(out, scene().clock().UtcNow());
    fromNetwork = out.fromNetwork;
}

DateTime TimeController::WheelMoment(const NetworkTimeResult& now, bool fromNetwork) const {
    // The server's moment moved on by the real seconds since it answered; without it the device's.
    return fromNetwork ? now.time.AddSeconds(scene().time.realtime - now.answeredAt)
                       : scene().clock().UtcNow();
}

Routine TimeController::CheckTimeForSpin() {
    // The return check at start asks the network first; the moment it found serves the wheel
    // too, so a start sends one time request, not two racing for the same answer.
    co_await NextFrame();
    co_await WaitUntil([this] { return returnChecked_; });
    NetworkTimeResult now;
    bool fromNetwork = false;
    if (const std::optional<DateTime> known = NetworkNow()) {
        now.time = *known;
        now.text = NetworkTime::DeviceText(*known);
        now.answeredAt = scene().time.realtime;
        fromNetwork = true;
    } else if (networkFailed_) {
        // The return check could not have the network's time this start: asked again, a silent
        // server would hold the start for its time-outs a second time for the same answer.
        LogInfo("No network time this start; the wheel's day is read from the device's UTC time");
        now.time = scene().clock().UtcNow();
        now.text = NetworkTime::DeviceText(now.time);
        now.answeredAt = scene().time.realtime;
    } else {
        co_await WheelNow(now, fromNetwork);
    }
    if (fromNetwork) LogInfo("The network time is {}", now.text);
    if (!NetworkTime::Parse(now.text)) {
        // Not a time we can read: the video spins wait for the next start.
        LogWarning("The time '{}' cannot be read; no video spins this run", now.text.substr(0, 64));
        co_return;
    }
    // The day is judged by the network's moment, not the device's: a device clock wound forward
    // must not bring the spins back early.
    const DateTime t = WheelMoment(now, fromNetwork);
    // From here on the day's end is watched while the game runs, not only at the next start.
    StartRoutine(WatchTheDayEnd());
    if (nextDay.empty()) {
        spinIsAvailable = true;
        co_return;
    }
    LogInfo("The wheel's day: now {}, the day ends at {}", NetworkTime::DeviceText(t), nextDay);
    if (fromNetwork) DropADayFromTheFuture(t);
    const std::optional<DateTime> next = NetworkTime::Parse(nextDay);
    if (!next || t > *next) {
        // The day is over (or its end cannot be read): three video spins again.
        if (!next)
            LogWarning("The wheel's day end '{}' cannot be read; a new day starts", nextDay.substr(0, 64));
        DayIsOver();
    } else if (fortuneWheelVideosWatched > 2) {
        StartCountdown(next->SecondsSince(t));
        spinIsAvailable = false;
    } else {
        spinIsAvailable = true;
    }
}

void TimeController::DropADayFromTheFuture(DateTime trustedNow) {
    // A day never ends more than a day after the moment it is judged by: one that does was
    // started by a clock that lied ahead, and would keep the spins locked until the lie's date.
    // It becomes the trusted day, ending at the next UTC midnight; the spins taken stay taken.
    if (nextDay.empty()) return;
    const std::optional<DateTime> next = NetworkTime::Parse(nextDay);
    if (!next || !(next->SecondsSince(trustedNow) > DaySeconds)) return;
    const std::string trustedEnd = NetworkTime::DeviceText(trustedNow.Date().AddSeconds(DaySeconds));
    LogWarning("The wheel's day end {} is more than a day after the network's {}; it is dropped and "
               "the day ends at {}",
               nextDay.substr(0, 64), NetworkTime::DeviceText(trustedNow), trustedEnd);
    nextDay = trustedEnd;
    // A countdown to the old end stops; the start check or the open wheel starts the true one.
    if (fortuneWheelVideosWatched > 2 && !countdownText_.empty())
        StartCountdown(NetworkTime::Parse(nextDay)->SecondsSince(trustedNow));
}

DateTime TimeController::WheelClock() const {
    return NetworkNow().value_or(scene().clock().UtcNow());
}

void TimeController::DayIsOver() {
    nextDay.clear();
    fortuneWheelVideosWatched = 0;
    spinIsAvailable = true;
    timeStarted = false;
    // A countdown still running stops; the open wheel puts its video button back.
    ++countdown_;
    if (!countdownText_.empty()) {
        countdownText_ = CountdownFor(0);
        if (Text* t = textField.get()) t->text = countdownText_;
    }
}

Routine TimeController::WatchTheDayEnd() {
    if (watching_) co_return;
    watching_ = true;
    while (true) {
        // Real seconds: the day ends by the clock, whatever the game's speed.
        co_await WaitRealtime(0.25f);
        if (nextDay.empty()) continue;
        const std::optional<DateTime> next = NetworkTime::Parse(nextDay);
        if (next && WheelClock() > *next) {
            LogInfo("The wheel's day is over: three video spins again");
            DayIsOver();
        }
    }
}

void TimeController::VideoIsViewed() {
    if (timeStarted) return;
    StartRoutine(StartWheelDay());
    timeStarted = true;
}

Routine TimeController::StartWheelDay() {
    NetworkTimeResult now;
    bool fromNetwork = false;
    co_await WheelNow(now, fromNetwork);
    co_await NextFrame();
    const DateTime t = WheelMoment(now, fromNetwork);
    if (nextDay.empty()) {
        nextDay = NetworkTime::DeviceText(t.Date().AddSeconds(DaySeconds));
        LogInfo("A video spin at {} starts the wheel's day; its video spins come back at {}",
                NetworkTime::DeviceText(t), nextDay);
    }
    const std::optional<DateTime> next = NetworkTime::Parse(nextDay);
    if (next && !(t > *next)) {
        const double left = next->SecondsSince(t);
        LogInfo("The wheel's video spins come back in {:.0f} s; a reminder is scheduled for then", left);
        StartCountdown(left);
        // The device's clock plus what is left of the day: it fires when the spins come back.
        NotificationScheduler::Instance->ScheduleNotification(
            "Wheel Of Fortune", "Wheel of fortune is available now!",
            scene().clock().UtcNow().AddSeconds(left), SaveKeys::SpinNotification,
            SaveKeys::SpinNotificationNumber);
    } else {
        LogInfo("The wheel's day ended at {}: the video spins are back", nextDay.substr(0, 64));
        nextDay.clear();
    }
}

void TimeController::SetTextFieldForSpin(Text* text) {
    textField = text;
    // A countdown that has run shows at once, so a panel opened after it ended still reads 0:0:0.
    if (text && !countdownText_.empty()) text->text = countdownText_;
}

std::string TimeController::CountdownFor(double seconds) {
    const int64_t s = std::max<int64_t>(0, int64_t(std::ceil(seconds)));
    return fmt::format("{}:{}:{}", s / 3600, s % 3600 / 60, s % 60);
}

void TimeController::StartCountdown(double seconds) {
    StartRoutine(ShowTime(seconds));
}

Routine TimeController::ShowTime(double seconds) {
    // One countdown at a time: a newer one takes over from this.
    const int mine = ++countdown_;
    // Counted down to a moment, not by the seconds the game has run: after a trip to the
    // background it shows what is left of the day, as the day's end is judged.
    const DateTime end = WheelClock().AddSeconds(std::max(0.0, seconds));
    time = std::ceil(std::max(0.0, seconds));
    while (time > 0 && mine == countdown_) {
        countdownText_ = CountdownFor(time);
        if (Text* t = textField.get()) t->text = countdownText_;
        co_await Wait(1.0f);
        time = std::ceil(std::max(0.0, end.SecondsSince(WheelClock())) - 1e-6);
    }
    if (mine != countdown_) co_return;
    // It ends on 0:0:0 and stops; the day's watch brings the spins back.
    countdownText_ = CountdownFor(0);
    if (Text* t = textField.get()) t->text = countdownText_;
}

Routine TimeController::StillRunningBeat() {
    while (true) {
        co_await WaitRealtime(stillRunningBeatSeconds);
        if (!away_) SaveStillRunning(double(stillRunningBeatSeconds) + BeatSlackSeconds);
    }
}

void TimeController::OfferCollected() {
    // Not written here: the coins are saved at the next save moment, and this with them.
    offer_ = 0.0f;
}

float TimeController::Earning(double elapsedSeconds) const {
    float total;
    if (elapsedSeconds > double(maxOfflineEarningPerSecond))
        total = float(GameKernel::Instance->session.earningPerSecond * maxOfflineEarningPerSecond);
    else
        total = float(elapsedSeconds) * float(GameKernel::Instance->session.earningPerSecond);
    // The boost does not enter; the membership does.
    return total * GameKernel::Instance->session.membershipEarningFactor;
}

bool TimeController::ShowOffer(float amount) {
    if (OfflineEarning* open = panel_.get()) {
        open->SetAmount(amount);
        return true;
    }
    OfflineEarning* panel = CreatePanelOfflineEarning(amount);
    panel_ = panel;
    return panel != nullptr;
}

OfflineEarning* TimeController::CreatePanelOfflineEarning(float totalEarning) {
    GameObject* panel = SceneController::Instance->OpenOfflineEarnings();
    auto* offline = panel ? panel->GetComponent<OfflineEarning>() : nullptr;
    if (!offline) {
        if (panel) scene().Destroy(panel);
        return nullptr;
    }
    offline->totalEarning = totalEarning;
    // The offer opens once the offline-earnings panel has gone, so the board stays held while it is open.
    offline->openMembership = [this] {
        StartRoutine(SceneController::ShowThePanelAfterClosingThePrevious(
            [] { SceneController::Instance->OpenMembership(); }));
    };
    return offline;
}

Routine TimeController::GetTimeOfflineearningOnPause() {
    // All of it before the first wait, inside the pause's own save moment: the game does not run
    // while it is away, so an answer to a request sent now would be read only after the return
    // and would date the return, not the leaving. The leaving moment is the network time last
    // read moved on by the seconds since; before this run has read one, the device's UTC time.
    ++pauses_;
    away_ = true;
    const DateTime deviceNow = scene().clock().UtcNow();
    if (!stillRunningBase_) SetStillRunning(deviceNow.WholeSecondUp());
    SaveStillRunning(0);
    const std::optional<DateTime> networkNow = NetworkNow();
    if (!networkNow) LogInfo("No network time yet; the device's UTC time marks the leaving");
    lastTime = NetworkTime::DeviceText(networkNow.value_or(deviceNow));
    if (Services::save) Services::save->SaveString(SaveKeys::LastTime, lastTime);
    co_return;
}

Routine TimeController::RecordLeavingTime() {
    const DateTime leftAt = scene().clock().UtcNow();
    if (!stillRunningBase_) SetStillRunning(leftAt.WholeSecondUp());
    SaveStillRunning(0);
    co_await LeavingForTheQuit(leftAt);
    co_await NextFrame();
    SceneController::Instance->appQuitting = true;
}

Routine TimeController::LeavingForTheQuit(DateTime leftAt) {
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
        if (now.fromNetwork) SetNetworkNow(now.time);
    }
    if (Services::save) Services::save->SaveString(SaveKeys::LastTime, lastTime);
}

Routine TimeController::CheckTimeAndCompareDatesOfflineEarning() {
    // However this check ends, the wheel's start check may read the network's moment it found.
    struct Done {
        bool& flag;
        ~Done() { flag = true; }
    } done{returnChecked_};
    const int pausesAtReturn = pauses_;
    const double backAt = scene().time.realtime;
    // Away, the moment stood still: it is where this absence began.
    const std::optional<DateTime> from = StillRunning();
    away_ = false;
    // Every start has run (the units are back on the board, and with them the earning rate).
    co_await NextFrame();
    auto sentAwayAgain = [this, pausesAtReturn] { return pauses_ != pausesAtReturn; };

    // Read again, quietly: the start has already told of a damaged one.
    if (ReadMoment(nullptr, SaveKeys::LastTime, scene().clock().UtcNow().AddSeconds(DaySeconds)))
        lastTime = Services::save->LoadString(SaveKeys::LastTime).ValueOr(lastTime);
    if (!offerChecked_) {
        offerChecked_ = true;
        // No offer is worth more than the longest absence paid at the best rate this board has.
        const double most = double(maxOfflineEarningPerSecond) *
                            double(GameKernel::Instance->session.earningPerSecond) *
                            double(std::max(HighestMembershipCoefficient,
                                            GameKernel::Instance->session.membershipEarningFactor));
        if (double(offer_) > most) {
            SaveReader read("the offline earnings");
            read.Damaged(fmt::format("{}: {} is above the {} the board can earn, read as absent",
                                     SaveKeys::OfflineEarningOffer, offer_, most));
            offer_ = 0.0f;
        }
    }
    std::optional<DateTime> start = from;
    if (!start && !lastTime.empty()) {
        start = NetworkTime::Parse(lastTime);
        if (!start)
            LogWarning("The saved leaving moment '{}' cannot be read; nothing is paid",
                       lastTime.substr(0, 64));
    }

    bool connected = false;
    co_await ConnectivityCheck::CheckConnection(connected);
    if (sentAwayAgain()) co_return;
    if (!connected) {
        // Nothing is paid now; the moment stays where it was, so a return with a connection pays
        // this absence too. An offer not yet collected needs no network.
        LogInfo("No internet connection; the time away is paid at a return with a connection");
        networkFailed_ = true;
        OfferWhatIsKept();
        SayTheEarningsWait(start);
        co_return;
    }
    NetworkTimeResult now;
    co_await NetworkTime::Fetch(now, scene().clock().UtcNow());
    if (sentAwayAgain()) co_return;
    currentTime = now.text;
    if (!now.fromNetwork) {
        // The device's clock stood in: the one clock a player can wind. Measured from it, winding
        // it forward would pay, so this return counts as one without a connection.
        LogInfo("No network time; nothing is paid from the device clock");
        networkFailed_ = true;
        OfferWhatIsKept();
        SayTheEarningsWait(start);
        co_return;
    }

    // The server's moment lies between the asking and the answer. Measured conservatively both
    // ways: the return no later than it can have been, the running moment no earlier.
    const double realNow = scene().time.realtime;
    const DateTime returnedAt = now.time.AddSeconds(-(now.answeredAt - backAt));
    const DateTime runningNow = now.time.AddSeconds(1.0 + (realNow - now.askedAt));
    SetNetworkNow(now.time.AddSeconds(realNow - now.answeredAt));
    networkFailed_ = false;
    // The moment is written a beat ahead, so a game killed and started again within a beat finds
    // it a little after the return: kept, those seconds are never paid. Further ahead than a beat
    // it can only come from a clock that lied ahead; kept, it would swallow every honest absence
    // until the lie's date. Dropped, the absence counts from the trusted moment on.
    const std::optional<DateTime> running = StillRunning();
    if (start && start->SecondsSince(returnedAt) > double(stillRunningBeatSeconds) + BeatSlackSeconds + 1.0) {
        LogWarning("The stored moment {} is after the network's {}; it is dropped and the time away "
                   "counts from now on",
                   NetworkTime::DeviceText(*start), NetworkTime::DeviceText(returnedAt));
        start.reset();
        SetStillRunning(runningNow);
    } else {
        SetStillRunning(running && *running > runningNow ? *running : runningNow);
    }
    DropADayFromTheFuture(*NetworkNow());

    float added = 0.0f;
    if (start) {
        const double elapsed = returnedAt.SecondsSince(*start);
        if (elapsed > 0.0) added = Earning(elapsed);
        LogInfo("Back after {:.0f} s away", std::max(0.0, elapsed));
    }
    totalEarning = added;
    bool offered = false;
    bool kept = false;
    if (added > 0.0f || offer_ > 0.0f) {
        offered = ShowOffer(offer_ + added);
        // The tutorial or a lesson holds the game: the moment moves on all the same, so the
        // amount is kept with the offer and offered once a panel may open. Switched off, the
        // panel never opens: the new amount goes with the moment, an older offer waits.
        kept = !offered && GameKernel::Guiding().IsGuiding();
        if (offered || kept) offer_ += added;
        if (kept) StartRoutine(OfferOnceAPanelMayOpen());
    }
    // The moment and the offer land together: a game killed now neither loses the offer nor
    // measures this absence again.
    if (Services::save) {
        SaveMoment moment(*Services::save);
        SaveStillRunning(double(stillRunningBeatSeconds) + BeatSlackSeconds);
        SaveOffer();
        moment.Commit();
    }
    // Said once it has landed, so the log never tells of an offer that a kill took back.
    if ((offered || kept) && added > 0.0f)
        LogInfo("Offline earnings: + {:.0f} for this absence at {}/sec x {}, on offer {:.0f}{}", added,
                GameKernel::Instance->session.earningPerSecond,
                GameKernel::Instance->session.membershipEarningFactor, offer_,
                kept ? " once the tutorial lets a panel open" : "");
}

void TimeController::OfferWhatIsKept() {
    // A return the network cannot time still makes an older offer, or keeps it for when the
    // tutorial lets a panel open.
    if (offer_ > 0.0f && !ShowOffer(offer_) && GameKernel::Guiding().IsGuiding())
        StartRoutine(OfferOnceAPanelMayOpen());
}

Routine TimeController::OfferOnceAPanelMayOpen() {
    if (offerWaits_) co_return;
    offerWaits_ = true;
    co_await WaitUntil([] {
        return !GameKernel::Guiding().IsGuiding() && !InputGate::Blocked() &&
               !SceneController::PauseMenuIsOpen();
    });
    offerWaits_ = false;
    if (offer_ > 0.0f && !panel_) ShowOffer(offer_);
}

void TimeController::SayTheEarningsWait(std::optional<DateTime> since) const {
    // Over the play only, not over the panel of an older offer nor a tutorial step's words. The
    // device's clock cannot time an absence to pay it, but it can tell one worth a word from a
    // trip to the main menu and back.
    if (!since || panel_ || GameKernel::Guiding().IsGuiding()) return;
    if (scene().clock().UtcNow().SecondsSince(*since) < MinAbsenceToTellSeconds) return;
    if (OnScreenMessage* message = OnScreenMessage::Instance.get()) message->OfflineEarningsLater();
}

void TimeController::StartTimeVideoShop(GameObject* shop, std::function<void()> rebuildList) {
    // The last shop that asked is rebuilt when the offer comes back.
    if (shop) {
        videoShop_ = Ref<GameObject>(shop);
        videoRebuild_ = std::move(rebuildList);
    }
    // One wait at a time: a second one would count the same seconds twice.
    if (!videoWaitRunning_) StartRoutine(StartTimeForVideoShop());
}

Routine TimeController::StartTimeForVideoShop() {
    videoWaitRunning_ = true;
    // Counted down a second at a time, so every save holds what is left of it.
    if (videoSecondsLeft <= 0.0f) videoSecondsLeft = float(waitSecondsToUnlockVideo);
    while (videoSecondsLeft > 0.0f) {
        const float step = std::min(1.0f, videoSecondsLeft);
        co_await Wait(step);
        videoSecondsLeft = std::max(0.0f, videoSecondsLeft - step);
    }
    videoWaitRunning_ = false;
    videoIsAvailable = true;
    if (videoShop_ && videoRebuild_) videoRebuild_();
    videoShop_ = Ref<GameObject>();
    videoRebuild_ = {};
}

void TimeController::OnApplicationQuit() {
    // Every start cancels the wheel's call back too: while its day runs, the quit leaves it again.
    ScheduleTheCallsBack(scene().clock().UtcNow(), maxOfflineEarningPerSecond,
                         WheelSecondsLeft(nextDay, WheelClock()));
}

std::optional<double> TimeController::WheelSecondsLeft(const std::string& nextDay, DateTime now) {
    if (nextDay.empty()) return std::nullopt;
    const std::optional<DateTime> next = NetworkTime::Parse(nextDay);
    if (!next || !(*next > now)) return std::nullopt;
    return next->SecondsSince(now);
}

void TimeController::ScheduleTheCallsBack(DateTime deviceNow, uint64_t capSeconds,
                                          std::optional<double> wheelSecondsLeft) {
    LogInfo("Scheduling the reminders to come back");
    NotificationScheduler* center = NotificationScheduler::Instance.get();
    if (!center) return;
    // The device clock plus so many seconds; the service keeps the instant in UTC.
    const std::string title = "Offline Earning";
    const std::string text = "You reach the maximum of earning, come back and grab your coins!";
    center->ScheduleNotification(title, text, deviceNow.AddSeconds(FirstOfflineNotificationSeconds),
                                 SaveKeys::OfflineEarningNotification,
                                 SaveKeys::OfflineEarningNotificationNumber);
    // The same id: the cap replaces the first.
    center->ScheduleNotification(title, text, deviceNow.AddSeconds(double(capSeconds)),
                                 SaveKeys::OfflineEarningNotification,
                                 SaveKeys::OfflineEarningNotificationNumber);
    center->ScheduleNotification("Your tower is left without defence!",
                                 "Come back to fight beside your mates!", deviceNow.AddSeconds(WeekSeconds),
                                 SaveKeys::ComeBackAfterSevenDays, SaveKeys::ComeBackAfterSevenDaysNumber);
    if (wheelSecondsLeft)
        center->ScheduleNotification("Wheel Of Fortune", "Wheel of fortune is available now!",
                                     deviceNow.AddSeconds(*wheelSecondsLeft), SaveKeys::SpinNotification,
                                     SaveKeys::SpinNotificationNumber);
}
void TimeController::ShowWheel(FortuneWheel* wheel) {
    wheel_ = wheel;
}
} // namespace mf
