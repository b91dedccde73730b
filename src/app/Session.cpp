#include "app/Session.h"
#include "app/FollowHand.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalPurchasing.h"
#include "platform/services/PurchaseLedger.h"
#include "platform/services/ServiceOverlay.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFolderLock.h"
#include "platform/storage/SaveMoment.h"
#include "platform/storage/SaveNotice.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace mf {
namespace {
std::string ResolveSaveDir(const Options& o) {
    return o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
}

// The store stand-in's price list (data/store.json). A missing or malformed file leaves the
// store with nothing for sale, which the game reads as the store being unreachable.
LocalStoreSettings StoreSettings() {
    LocalStoreSettings settings;
    const std::string path = DataDir() + "/store.json";
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("prices") || !j["prices"].is_object()) {
        LogWarning("{}: no price list; nothing is for sale", path);
        return settings;
    }
    if (j.contains("store_name") && j["store_name"].is_string()) settings.storeName = j["store_name"];
    if (j.contains("platform") && j["platform"].is_string()) settings.platform = j["platform"];
    for (auto& [id, price] : j["prices"].items())
        if (price.is_string()) settings.prices[id] = price.get<std::string>();
    return settings;
}

} // namespace

Session::Session(const Options& options, SceneBuild game, SceneBuild menu)
    : options_(options), game_(std::move(game)), menu_(std::move(menu)) {
    saveDir_ = ResolveSaveDir(options_);
    std::error_code ec;
    std::filesystem::create_directories(saveDir_, ec);
    if (ec) {
        error_ = "save folder " + saveDir_ + ": " + ec.message();
        return;
    }
    // Before anything in the folder is touched: a second game must leave the first one's files alone.
    SaveFolderLock::Outcome locked = SaveFolderLock::Outcome::Failed;
    std::string lockWhy;
    lock_ = SaveFolderLock::Take(saveDir_, locked, lockWhy);
    if (locked == SaveFolderLock::Outcome::Busy) {
        error_ = "another game is already playing from " + saveDir_ + "; close it first (" +
                 SaveFolderLock::FileName + " is held)";
        return;
    }
    // A lock that cannot be taken would let a second game play over this one's progress.
    if (locked == SaveFolderLock::Outcome::Failed) {
        error_ = "cannot lock the save folder " + saveDir_ + " (" + lockWhy + "); remove or mend " +
                 SaveFolderLock::FileName + " and start again";
        return;
    }
    const std::string logPath = saveDir_ + "/mergefront.log";
    std::string logWhy;
    if (!SetLogFile(logPath, &logWhy))
        LogWarning("Cannot write the log {} ({}); it goes to the terminal only", logPath, logWhy);
    store_ = SaveStore::Open(saveDir_);
    if (!store_) {
        error_ = "the save store " + (std::filesystem::path(saveDir_) / SaveStore::FileName).string() +
                 " cannot be opened (see the lines above, or mergefront.log)";
        return;
    }
    if (locked == SaveFolderLock::Outcome::NoFile)
        LogWarning("Cannot lock the save folder ({}); a second game on it would not be refused", lockWhy);
    OpenSideStores();
    http_ = std::make_unique<HttpClient>(options_.offline);
    LogInfo("Game files: assets in {}, data in {}", AssetDir(), DataDir());
    audio_ = std::make_unique<AudioManager>(*prefs_);
    audio_->Init(options_.headless);
    audio_->LoadAll(AssetDir() + "/audio");
    Services::save = store_.get();
    Services::preferences = prefs_.get();
    Services::analytics = analytics_.get();
    Services::ads = ads_.get();
    Services::notifications = notifications_.get();
    Services::purchasing = purchasing_.get();
    Services::http = http_.get();
    Services::audio = audio_.get();
    if (Atlas::Main().empty()) Atlas::Main().Load(AssetDir() + "/atlas");

    if (!options_.now.empty()) {
        if (auto start = DateTime::ParseIso8601(options_.now)) clock_ = std::make_shared<ManualClock>(*start);
    }
    LoadScene(options_.scene == "menu" && menu_.build ? MenuBuildIndex : GameBuildIndex);
}

bool Session::LoadScene(int index) {
    const SceneBuild& build = index == MenuBuildIndex ? menu_ : game_;
    sceneIndex_ = index;
    scene_ = std::make_unique<Scene>(options_.seed);
    scene_->buildIndex = index;
    scene_->input.SetDevKeysEnabled(options_.dev);
    if (recorder_ && !recorder_->ended()) scene_->input.SetListener(recorder_.get());
    if (clock_) scene_->SetClock(clock_);
    scene_->AddSystem(std::make_unique<UIEventSystem>());
    // Made before anything registers a body, so no system is added while the frame runs.
    scene_->AddSystem(std::make_unique<PhysicsWorld>(*scene_));
    std::string err;
    scene_->BeginBuild();
    const bool built = build.build ? build.build(*scene_, &err) : true;
    if (built) {
        ServiceOverlay::Create(*scene_, ads_.get(), purchasing_.get());
        SaveNotice::Create(*scene_, *store_);
    }
    scene_->EndBuild();
    if (!built) {
        error_ = err.empty() ? "the scene could not be built" : err;
        return false;
    }
    scene_->Begin();
    return true;
}

void Session::SwitchScene(int index) {
    {
        SaveMoment moment(*store_);
        scene_->Unload();
        moment.Commit();
    }
    scene_.reset();
    if (!LoadScene(index)) LogError("The scene {} could not be loaded: {}", index, error_);
}

// Progress lives in the save store alone: without it the game does not start. Every other file
// only adds to the game, so a run goes on without it, on defaults, and says so.
void Session::OpenSideStores() {
    prefs_ = PreferenceStore::Open(saveDir_);
    if (!prefs_) {
        LogWarning("The preferences {} cannot be opened; playing on with the default sound settings, "
                   "and changes to them last only this run",
                   (std::filesystem::path(saveDir_) / PreferenceStore::FileName).string());
        prefs_ = std::make_unique<MemoryPreferences>();
    }
    // Stamped by the game's clock (--now, when given), as everything else the game dates.
    analytics_ = std::make_unique<LocalAnalytics>(saveDir_, [this] {
        return scene_ ? scene_->clock().UtcNow() : clock_ ? clock_->UtcNow() : SystemClock().UtcNow();
    });
    ads_ = std::make_unique<LocalAds>();
    notifications_ = std::make_unique<LocalNotifications>(saveDir_);
    if (!notifications_->IsOpen())
        LogWarning("The notification schedule {} cannot be opened; playing on without reminders",
                   LocalNotifications::DatabasePath(saveDir_));
    purchasing_ = std::make_unique<LocalPurchasing>(saveDir_, StoreSettings());
    if (!purchasing_->Ledger().IsOpen())
        LogWarning("The purchase ledger {} cannot be opened; playing on with the store closed",
                   (std::filesystem::path(saveDir_) / PurchaseLedger::FileName).string());
}

Session::~Session() {
    if (scene_ && ok() && !quit_) Quit();
    scene_.reset();
    if (Services::save == store_.get()) Services::Clear();
}

void Session::SetScript(std::vector<ScriptLine> lines) {
    script_ = std::make_unique<ScriptPlayer>(std::move(lines));
    script_->SetFollowHand(FollowTheHand);
}

void Session::Record(std::unique_ptr<ScriptRecorder> recorder) {
    recorder_ = std::move(recorder);
    if (!recorder_) return;
    recorder_->At(runSeconds_);
    if (scene_) scene_->input.SetListener(recorder_.get());
}

void Session::AwaitNetwork() {
    // Headless frames run far faster than the network answers: the game would see a request take
    // minutes of game time, and a script could not know when a panel opens. So a request in
    // flight is waited for in real time, game time standing still; the client's time-outs bound it.
    const double until = platform::NowSeconds() + MaxLeaveSeconds;
    while (http_->InFlight() > 0 && platform::NowSeconds() < until)
        platform::SleepSeconds(0.0005);
}

void Session::Frame(double dt) {
    if (options_.headless && !paused_) AwaitNetwork();
    if (script_)
        script_->Before(*scene_, runSeconds_, [this](bool background) {
            if (background)
                SendToBackground();
            else
                BringToForeground();
        });
    // Its time is the frame's: it does not run, and the run stops where the recording did.
    if (scriptEnded()) return;
    runSeconds_ += dt;
    if (recorder_) recorder_->At(runSeconds_);
    if (paused_) {
        // Away from the game: nothing runs, but the world's clock goes on.
        if (auto* manual = dynamic_cast<ManualClock*>(&scene_->clock())) manual->Advance(dt);
        scene_->input.EndFrame();
        return;
    }
    scene_->Frame(dt);
    scene_->input.EndFrame();
    ads_->Update(float(dt));
    audio_->Update(float(dt));
    if (const int next = scene_->sceneToLoad(); next != 0 && !scene_->quitRequested()) SwitchScene(next);
}

void Session::RunSeconds(double seconds) {
    const double end = runSeconds_ + seconds - 1e-6;
    while (runSeconds_ < end && !scene_->quitRequested() && !scriptFailed() && !scriptEnded())
        Frame(0.01);
}

void Session::SendToBackground() {
    if (paused_) return;
    paused_ = true;
    if (recorder_) recorder_->Background();
    // The save broadcast runs inside the pause callbacks: one transaction for all of it.
    SaveMoment moment(*store_);
    scene_->SendApplicationPause(true);
    moment.Commit();
}

void Session::BringToForeground() {
    if (!paused_) return;
    paused_ = false;
    if (recorder_) recorder_->Foreground();
    scene_->SendApplicationPause(false);
}

nlohmann::json Session::Snapshot() const {
    const SceneBuild& build = sceneIndex_ == MenuBuildIndex ? menu_ : game_;
    nlohmann::json j = build.snapshot ? build.snapshot(*scene_) : nlohmann::json::object();
    j["scene"] = sceneIndex_ == MenuBuildIndex ? "menu" : "game";
    j["time"] = scene_->time.time;
    j["frames"] = scene_->time.frameCount;
    return j;
}

bool Session::Screenshot(const std::string& path, std::string* error) {
    auto r = Renderer::CreateOffscreen(error);
    if (!r) return false;
    r->LoadTextures(Atlas::Main(), nullptr);
    r->Draw(*scene_);
    return r->SaveScreenshot(path, error);
}

void Session::LetTheGameLeave() {
    if (!scene_->began() || scene_->quitRequested() || !scene_->quitAsked) return;
    scene_->quitAsked();
    const double until = platform::NowSeconds() + MaxLeaveSeconds;
    while (!scene_->quitRequested() && platform::NowSeconds() < until) {
        // No game time passes: the game waits on the network here, it does not play on.
        scene_->Frame(0.0);
        scene_->input.EndFrame();
        if (!scene_->quitRequested()) platform::SleepSeconds(0.001);
    }
    if (!scene_->quitRequested())
        LogWarning("The game did not finish leaving in {} s; quitting anyway", MaxLeaveSeconds);
}

void Session::LeaveAudioToExit() {
    if (audio_) audio_->LeaveDeviceToExit();
}

void Session::Quit() {
    if (quit_ || !scene_) return;
    if (recorder_) {
        // The replay stops at this second too; the leaving that follows takes no game time.
        scene_->input.SetListener(nullptr);
        recorder_->End();
    }
    LetTheGameLeave();
    quit_ = true;
    SaveMoment moment(*store_);
    scene_->Quit();
    moment.Commit();
}
} // namespace mf
