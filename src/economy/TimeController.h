#pragma once
// Offline earnings: the board keeps earning while the game is away, up to two hours, timed by the
// network clock so that winding the device clock forward gains nothing. Also the short cooldown of
// the unit shop's video offer, and the notifications scheduled at quit.
//
// Paid once, never twice. Next to "LastTime" (the moment the player left, written at every pause
// and quit) the controller keeps the moment the game is still running at: the network time read
// at the last return, moved on by every real second the game runs in the foreground and standing
// still while it is away. The time away that has not been paid yet is then always the network's
// "now" minus that moment, however the game ended: a pause, a quit, or killed in the foreground
// (it is written a beat ahead while playing, so a game killed between two beats is never paid for
// the seconds it was played). A return moves it on to the network's "now", paid or not, and an
// offer that was made but not collected is kept with it, so it is made again, not measured again.
#include "economy/EconomyData.h"
#include "economy/NetworkTime.h"
#include "platform/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mf {
class SaveReader;
class GameObject;
class OfflineEarning;
class FortuneWheel;
class Text;

class TimeController : public Component {
  public:
    static inline Published<TimeController> Instance{"TimeController"};

    // The moment the player last left (pause or quit), as time text. Saved under "LastTime".
    std::string lastTime;
    // The network time of the last return, as time text. Not saved.
    std::string currentTime;
    // The offline earnings last computed.
    float totalEarning = 0.0f;
    uint64_t maxOfflineEarningPerSecond = 7200;
    int32_t waitSecondsToUnlockVideo = 10;
    // The unit shop may offer a unit for a rewarded video.
    bool videoIsAvailable = false;
    // Game seconds of play before it may again (0 while it may); saved, so a restart keeps it.
    float videoSecondsLeft = 0.0f;
    // How often (real seconds of play) the still-running moment is written down.
    float stillRunningBeatSeconds = 10.0f;

    // ---- the wheel's video spins: three a day, the day ending at the next UTC midnight after the
    // first of them. The day is read from the network clock, so winding the device clock forward
    // gains nothing; the device's UTC time stands in only when the network cannot be had. ----
    // A video spin may be offered. False until the start check has run.
    bool spinIsAvailable = false;
    // Video spins taken since the day began (0 to 3). Saved.
    int32_t fortuneWheelVideosWatched = 0;
    // The wheel's reward drawn and not paid yet; None when nothing is owed. Saved with the spin's
    // payment, and paid at the next start when a kill or a quit came before the reward button.
    WheelReward wheelRewardOwed = WheelReward::None;
    // Seconds left on the countdown to NextDay.
    double time = 0;
    // The moment the video spins come back, as time text; empty while no day runs. Saved.
    std::string nextDay;
    // Where the countdown is written: the open wheel's waiting overlay.
    Ref<Text> textField;
    // The day was started in this run of the game. Not saved.
    bool timeStarted = false;

    // Start: the day is over (the spins come back), still running (locked after three) or none.
    Routine CheckTimeForSpin();
    // The moment the wheel's day is judged by: the network's, moved on by the real seconds since
    // it was read; the device's UTC time while this run has read none.
    DateTime WheelClock() const;
    // The day's end has come: three video spins again, whether the game has run through it or
    // starts after it.
    void DayIsOver();
    void CheckSpinAvailability() { spinIsAvailable = fortuneWheelVideosWatched < 3; }
    // A video spin was taken: the first of this run starts the day.
    void VideoIsViewed();
    Routine StartWheelDay();
    void GetCurrentTime() { StartRoutine(StartWheelDay()); }
    void SetTextFieldForSpin(Text* text);
    Routine ShowTime(double seconds);
    // The countdown as last written ("5:7:9"), empty before one has run.
    const std::string& CountdownText() const { return countdownText_; }
    // Hours, minutes and seconds as plain numbers: 18549 s gives "5:9:9".
    static std::string CountdownFor(double seconds);

    // The calls back a quit leaves, from either scene (the device clock plus so many seconds):
    // the offline earnings at their cap, a week away, and while a day of the wheel runs, its video
    // spins coming back `wheelSecondsLeft` from now.
    static void ScheduleTheCallsBack(DateTime deviceNow, uint64_t capSeconds,
                                     std::optional<double> wheelSecondsLeft);
    // Seconds until the video spins come back by `now`, while a day runs; nothing otherwise.
    static std::optional<double> WheelSecondsLeft(const std::string& nextDay, DateTime now);
    // The longest moment text the game writes, with room to spare.
    static constexpr size_t MomentTextLength = 64;
    // A moment the game wrote as time text under `key`: never before the game could have written
    // one, never after `latest`. Absent or damaged: nothing, the damage noted on `read` when given.
    static std::optional<DateTime> ReadMoment(SaveReader* read, const char* key, DateTime latest);

    // Leaving routines: when the application pauses, and at the quit (which waits for it: it
    // ends by setting the scene controller's appQuitting).
    Routine GetTimeOfflineearningOnPause();
    Routine RecordLeavingTime();
    // Return routine: at start and whenever the application comes back.
    Routine CheckTimeAndCompareDatesOfflineEarning();
    // The offline earnings' panel with that amount, or null when it may not open now (a tutorial
    // step, the switch off).
    OfflineEarning* CreatePanelOfflineEarning(float totalEarning);
    // The unit shop handed out its video unit: the offer comes back after WaitSecondsToUnlockVideo
    // seconds, and the shop, if still open, rebuilds its list then.
    // A wait already under way (the rest of one a save kept) goes on from where it is.
    void StartTimeVideoShop(GameObject* shop, std::function<void()> rebuildList);
    Routine StartTimeForVideoShop();
    void LoadVideoWait();
    void SaveVideoWait();

    // What the panel offers and has not paid out yet (0 when nothing is on offer).
    float Offer() const { return offer_; }
    // The panel paid its offer out; saved with the coins at the next save moment.
    void OfferCollected();
    // The network clock's moment the game runs at now, when one is known.
    std::optional<DateTime> StillRunning() const;
    // The open offline-earnings panel, if any.
    OfflineEarning* Panel() const { return panel_.get(); }
    // The open wheel of fortune, if any: the wheel tells the keeper of its day's spins as it
    // opens, and reads as none once it is gone.
    FortuneWheel* Wheel() const { return wheel_.get(); }
    void ShowWheel(FortuneWheel* wheel);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

  private:
    // The shop waiting for its video offer to come back, to rebuild its list then.
    Ref<GameObject> videoShop_;
    std::function<void()> videoRebuild_;
    bool videoWaitRunning_ = false;
    void Load();
    void SetStillRunning(DateTime at);
    void SetNetworkNow(DateTime at);
    std::optional<DateTime> NetworkNow() const;
    // Written ahead by `aheadSeconds` (rounded up to the whole second): the game promises to
    // write it again before that much play has passed.
    void SaveStillRunning(double aheadSeconds);
    void SaveOffer();
    void Save();
    float Earning(double elapsedSeconds) const;
    // Opens the panel with the offer (or updates the open one); false when it may not open now.
    bool ShowOffer(float amount);
    Routine StillRunningBeat();
    // The tutorial or a lesson held the game at a return: the offer opens at the first moment a
    // panel may.
    Routine OfferOnceAPanelMayOpen();
    void OfferWhatIsKept();
    // A return the network clock could not time: the player is told its earnings wait for it.
    void SayTheEarningsWait(std::optional<DateTime> since) const;
    Routine LeavingForTheQuit(DateTime leftAt);
    void LoadSpin();
    void SaveSpin();
    // A reward the wheel owes from a spin that a kill or a quit ended: paid once the game stands.
    Routine PayOwedWheelReward();
    // The network's "now" (the device's UTC time when it cannot be had), with the text it came as.
    Routine WheelNow(NetworkTimeResult& out, bool& fromNetwork);
    DateTime WheelMoment(const NetworkTimeResult& now, bool fromNetwork) const;
    // A day ending more than a day after the trusted `trustedNow` ends at the trusted day's end.
    void DropADayFromTheFuture(DateTime trustedNow);
    void StartCountdown(double seconds);
    // Watches, once the start check has decided, for the day's end while the game runs.
    Routine WatchTheDayEnd();

    std::optional<DateTime> stillRunningBase_;
    double stillRunningRealtime_ = 0;
    // The last network time this run has read, and when: the network's "now" without a request.
    std::optional<DateTime> networkBase_;
    double networkRealtime_ = 0;
    float offer_ = 0.0f;
    // The loaded offer was checked against what the restored board can earn.
    bool offerChecked_ = false;
    Ref<OfflineEarning> panel_;
    Ref<FortuneWheel> wheel_;
    std::string countdownText_;
    int countdown_ = 0;          // the countdown now running: an older one stops at its next second
    bool watching_ = false;      // the day's end is being watched
    bool offerWaits_ = false;    // an offer waits for the tutorial to let a panel open
    bool returnChecked_ = false; // the return check of this start has read the network (or failed to)
    bool networkFailed_ = false; // the last return check had no network time: not asked again for the wheel
    bool away_ = false;          // between a pause and the next return
    int pauses_ = 0;             // a return that saw a pause meanwhile leaves the measuring to the next
};
} // namespace mf
