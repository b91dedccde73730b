#pragma once
// The services of a run that has none: what Services holds before a session fills it and after it
// empties it, so game code calls a service without asking whether there is one. Each answers as
// a service that is there but can do nothing: no video is ever available, no event goes anywhere,
// no notification is scheduled, the store never opens, no setting is kept, no sound plays, every
// request fails at once. The save store has no such stand-in: a purchase with nowhere to be saved
// must stay pending, so Services::save stays empty and the game asks for it.
#include "platform/audio/AudioManager.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Notifications.h"
#include "platform/services/Purchasing.h"
#include "platform/storage/Preferences.h"

#include <memory>

namespace mf {
class NoAds final : public Ads {
  public:
    void Init(const std::string&) override {}
    void ValidateIntegration() override {}
    void SetAdaptersDebug(bool) override {}
    void SetPaused(bool) override {}
    void LoadInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    bool ShowRewardedVideo(const std::string&) override { return false; }
    // An id of its own for each handler, as a real service gives; the handlers are never run.
    HandlerId AddRewardedVideoClosedHandler(ClosedHandler) override { return ++lastId_; }
    void RemoveRewardedVideoClosedHandler(HandlerId) override {}

  private:
    HandlerId lastId_ = 0;
};

// Never ready: its callbacks never run.
class NoAnalytics final : public Analytics {
  public:
    bool IsInitialized() const override { return false; }
    void Initialize(std::function<void()>, std::function<void(bool)>) override {}
    void LogEvent(const std::string&, const std::optional<Params>&) override {}
};

class NoNotifications final : public Notifications {
  public:
    bool RegisterChannel(const NotificationChannel&) override { return false; }
    bool Schedule(int, const std::string&, const std::string&, const std::string&, DateTime) override {
        return false;
    }
    void CancelAll() override {}
    std::vector<ScheduledNotification> List() override { return {}; }
    std::vector<NotificationChannel> Channels() override { return {}; }
};

// The store is unavailable: Initialize answers OnInitializeFailed(PurchasingUnavailable), so no
// purchase is ever started and no transaction is ever delivered.
class NoPurchasing final : public Purchasing {
  public:
    void Initialize(const std::vector<ProductDefinition>& products, PurchaseListener& listener) override;
    void DetachListener() override {}
    bool IsInitialized() const override { return false; }
    std::optional<Product> FindProduct(const std::string&) const override { return std::nullopt; }
    void InitiatePurchase(const std::string&) override {}
    std::string LocalizedPriceString(const std::string&) const override { return ""; }
    void ConfirmPendingPurchase(const std::string&) override {}
    // An empty ledger in memory, made when first asked for; nothing recorded in it lasts.
    PurchaseLedger& Ledger() override;
    std::string PlatformName() const override { return ""; }
    void RestoreTransactions(const std::function<void(bool)>& done) override;

  private:
    std::unique_ptr<PurchaseLedger> ledger_;
};

// Every key is absent; what is set is forgotten.
class NoPreferences final : public Preferences {
  public:
    bool HasKey(const std::string&) const override { return false; }
    int GetInt(const std::string&, int fallback) const override { return fallback; }
    float GetFloat(const std::string&, float fallback) const override { return fallback; }
    std::string GetString(const std::string&, const std::string& fallback) const override { return fallback; }
    void SetInt(const std::string&, int) override {}
    void SetFloat(const std::string&, float) override {}
    void SetString(const std::string&, const std::string&) override {}
    void DeleteKey(const std::string&) override {}
};

// No device and no playlist: loading reads no file, nothing plays, and nothing is logged for the
// clips it does not have. Its settings read as the defaults (both on) and are kept in play only.
class SilentAudio final : public AudioManager {
  public:
    SilentAudio();
    bool Init(bool) override { return false; }
    int LoadAll(const std::string&) override { return 0; }
    const AudioClip* LoadOne(const std::string&, const std::string&) override { return nullptr; }
    bool PlayMusic(const std::string&, MusicTransition, float) override { return false; }
    bool PlaySFX(const std::string&) override { return false; }
    bool PlaySFXAt(std::size_t) override { return false; }
};
} // namespace mf
