#pragma once
// One run of the game: the scene, the services around it and the script feeding it. The
// window loop and the headless runner both drive a Session; scenario tests drive one directly,
// as a player would, through pointer events and button presses.
#include "app/CommandLine.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

namespace mf {
class Renderer;
class SaveFolderLock;
class SaveStore;
class Preferences;
class LocalAnalytics;
class LocalAds;
class LocalPurchasing;
class LocalNotifications;
class HttpClient;
class AudioManager;
class DeviceClock;

class Session {
  public:
    // Builds the first scene (set-up and start run at the first frame): the menu when one is given
    // and the options ask for it ("--scene menu"), else the game. A failure leaves error() set.
    explicit Session(const Options& options, SceneBuild game, SceneBuild menu = {});
    ~Session();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Scene& scene() { return *scene_; }
    const Options& options() const { return options_; }
    const std::string& saveDir() const { return saveDir_; }
    SaveStore& store() { return *store_; }

    void SetScript(std::vector<ScriptLine> lines);
    // The script being played, if any; its failure() says a line could not be played.
    const ScriptPlayer* script() const { return script_.get(); }
    // A script line could not be played: the run should stop (and quit the normal way).
    bool scriptFailed() const { return script_ && script_->failure(); }
    // The script's `end` line has come up: the run stops there (and quits the normal way).
    bool scriptEnded() const { return script_ && script_->Ended(); }
    // From now on every change fed to the scene's input, and every trip to the background and
    // back, is written to the recorder's file; Quit ends it with the run's last second.
    void Record(std::unique_ptr<ScriptRecorder> recorder);
    const ScriptRecorder* recorder() const { return recorder_.get(); }
    // One frame of the given real length (headless frames are 0.01 s). While the application
    // is in the background the scene does not run, but the device clock and the script go on.
    // Headless, a frame first waits (in real time, no game time passing) for the network
    // requests in flight, so a run answers the same whatever the network's speed.
    void Frame(double dt = 0.01);
    // Frames until the run has moved on by `seconds`.
    void RunSeconds(double seconds);
    // Seconds since the run began, background time included: what script times and --seconds count.
    double runSeconds() const { return runSeconds_; }
    void SendToBackground();
    void BringToForeground();
    bool paused() const { return paused_; }

    // The build index of the scene running now: MenuBuildIndex or GameBuildIndex.
    int sceneIndex() const { return sceneIndex_; }
    static constexpr int MenuBuildIndex = 1;
    static constexpr int GameBuildIndex = 2;

    nlohmann::json Snapshot() const;
    // Draws the current frame offscreen and writes it as a PNG.
    bool Screenshot(const std::string& path, std::string* error);
    // The normal quit path: the game is let leave its own way first (its last network save of
    // the leaving moment, bounded by the HTTP client's time-outs), then every component is
    // disabled (and saves) inside one save moment.
    void Quit();
    // The longest the quit waits for the game to leave; the game's own requests time out sooner.
    static constexpr double MaxLeaveSeconds = 30.0;
    // The process ends after this session: its audio device is left for the exit to close
    // (see AudioManager::LeaveDeviceToExit). Call after Quit, once everything has saved.
    void LeaveAudioToExit();

  private:
    void OpenSideStores();
    void LetTheGameLeave();
    void AwaitNetwork();
    // Builds and begins the scene of that build index in place of none; false leaves error() set.
    bool LoadScene(int index);
    // The scene asked for another: it is unloaded (its components save in one save moment) and
    // the other one built, the services, the clock and the script going on across.
    void SwitchScene(int index);

    Options options_;
    SceneBuild game_;
    SceneBuild menu_;
    int sceneIndex_ = 0;
    std::shared_ptr<DeviceClock> clock_; // the --now clock, kept across scene loads
    std::string saveDir_;
    std::string error_;
    // Declared before the stores, so that it is let go of only after they have closed.
    std::unique_ptr<SaveFolderLock> lock_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<Preferences> prefs_; // the store, or defaults in memory when it cannot be opened
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalAds> ads_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<LocalPurchasing> purchasing_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<AudioManager> audio_;
    // Before the scene, so that the scene's input never outlives the listener it holds.
    std::unique_ptr<ScriptRecorder> recorder_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<ScriptPlayer> script_;
    bool paused_ = false;
    bool quit_ = false;
    double runSeconds_ = 0;
};
} // namespace mf
