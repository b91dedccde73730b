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
#include "platform/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mf {
class GameObject;
class OfflineEarning;

class TimeController : public Component {
  public:
    static inline Published<TimeController> Instance{"TimeController"};

    // The moment the player last left (pause or quit), as time text. Saved under "LastTime".
    std::string LastTime;
    // The network time of the last return, as time text. Not saved.
    std::string CurrentTime;
    // The offline earnings last computed.
    float totalEarning = 0.0f;
    uint64_t MaxOfflineEarningPerSecond = 7200;
    int32_t WaitSecondsToUnlockVideo = 10;
    // The unit shop may offer a unit for a rewarded video.
    bool VideoIsAvailable = false;
    // How often (real seconds of play) the still-running moment is written down.
    float StillRunningBeatSeconds = 10.0f;

    // Leaving routines: when the application pauses, and at the quit (which waits for it: it
    // ends by setting the scene controller's appQuitting).
    Routine GetTimeOfflineearningOnPause();
    Routine GetTimeeOfflineEarning();
    // Return routine: at start and whenever the application comes back.
    Routine CheckTimeAndCompareDatesOfflineEarning();
    // The unit shop handed out its video unit: the offer comes back after WaitSecondsToUnlockVideo
    // seconds, and the shop, if still open, rebuilds its list then.
    void StartTimeVideoShop(GameObject* shop, std::function<void()> rebuildList);
    Routine StartTimeForVideoShop(Ref<GameObject> Shop, std::function<void()> rebuildList);

    // What the panel offers and has not paid out yet (0 when nothing is on offer).
    float Offer() const { return offer_; }
    // The panel paid its offer out; saved with the coins at the next save moment.
    void OfferCollected();
    // The network clock's moment the game runs at now, when one is known.
    std::optional<DateTime> StillRunning() const;
    // The open offline-earnings panel, if any.
    OfflineEarning* Panel() const { return panel_.get(); }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

  private:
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
    Routine LeavingForTheQuit(DateTime leftAt);

    std::optional<DateTime> stillRunningBase_;
    double stillRunningRealtime_ = 0;
    // The last network time this run has read, and when: the network's "now" without a request.
    std::optional<DateTime> networkBase_;
    double networkRealtime_ = 0;
    float offer_ = 0.0f;
    Ref<OfflineEarning> panel_;
    bool away_ = false; // between a pause and the next return
    int pauses_ = 0;    // a return that saw a pause meanwhile leaves the measuring to the next
};
} // namespace mf
