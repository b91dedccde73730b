#pragma once
// The game's sound: a playlist of named clips, background music, one-shot effects, and the
// player's music and effects settings kept in the preference store.
//
// Music plays on two voices, each a tune streamed from its file as it plays (a tune is never
// held decoded: three of them would be 15 MiB), so that one tune can fade into the next; the
// fades are driven by Update(), which the game calls every frame with real time. Effects share
// the mixer's channels; each is decoded the first time it plays. Nothing is decoded where
// nothing can be heard: a headless run opens no device, and a machine without sound plays on
// the silent driver. Whether music is playing is our own bookkeeping, so it answers the same
// with a silent device or none at all. SilentAudio (platform/services/NoServices.h) is the
// sound of a run without one: it loads and plays nothing.
#include "platform/storage/Preferences.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;

namespace mf {
struct TuneStream;
}

namespace mf {
enum class MusicTransition {
    Swift,      // cut straight to the new tune
    LinearFade, // the old tune fades out over the first half, the new one in over the second
    CrossFade,  // both at once over the whole duration
};

// One clip of the playlist. The samples belong to the manager; the record stays valid until
// the playlist is emptied or reloaded.
struct AudioClip {
    std::string name;
    float seconds = 0.0f;
    bool music = false;

    // Whether the samples are held decoded: an effect from its first play on a device that
    // sounds; a tune never (it streams), unless it was played as an effect.
    bool Decoded() const { return chunk_ != nullptr; }

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

  private:
    friend class AudioManager;
    Mix_Chunk* chunk_ = nullptr;   // null when there is no device
    std::string path_;             // the file the samples come from
    bool failed_ = false;          // the file did not decode: said once, not tried again
    std::vector<uint8_t> samples_; // what chunk_ plays, when the manager decoded it itself
    // The file's size and last write (ns) when it was read, so that samples a manager leaves
    // behind are only taken again from the very same file.
    std::uintmax_t fileSize_ = 0;
    int64_t fileWritten_ = 0;
};

class AudioManager {
  public:
    // The preference keys in prefs.db. The game's list of stored strings (state/SaveKeys.h) holds
    // them too and checks at compile time that the two stay byte for byte the same.
    static constexpr const char* MusicVolumeKey = "BGMVol";
    static constexpr const char* EffectsVolumeKey = "SFXVol";
    static constexpr const char* MusicOnKey = "BGMMute";   // 1 when music is on
    static constexpr const char* EffectsOnKey = "SFXMute"; // 1 when effects are on
    static constexpr int MusicVoices = 2;
    static constexpr int EffectChannels = 16;

    // Reads the four settings (volumes 1 and both on when absent).
    explicit AudioManager(Preferences& preferences);
    virtual ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // A clip's samples decoded in the device's format (defined with the decoder).
    struct Samples;

    // Opens the audio device (and SDL_mixer, the first time). A headless run opens none, unless
    // PlayOnSilentDriver asked for SDL's silent "dummy" driver; when no device opens at all the
    // manager keeps working without sound. Returns whether a device is open.
    virtual bool Init(bool headless);
    // Opens the device as a window's Init would, on a worker thread: the window opens while
    // the sound system probes its drivers (and, on a machine without sound, gives up on them,
    // which can take a tenth of a second). The next Init takes that device and logs what the
    // opening said. Nothing when the sound system runs already.
    static void OpenDeviceEarly();
    // Waits for what OpenDeviceEarly started; platform::Shutdown calls it first.
    static void SettleEarlyWork();
    bool HasDevice() const { return device_; }
    // Whether what plays is heard: a device is open on a driver other than the silent one.
    // Without one the manager keeps its bookkeeping (what plays, for how long, at which volume)
    // and decodes nothing. PlayOnSilentDriver(true), before Init, opens the silent driver even
    // headless and plays on it as on a sound card, samples and all: the mixer's tests ask for it.
    bool Sounds() const { return device_ && (!silentDriver_ || playOnSilentDriver_); }
    void PlayOnSilentDriver(bool on) { playOnSilentDriver_ = on; }
    // Bytes of decoded samples the playlist's clips and the music voices hold.
    std::size_t DecodedBytes() const;
    // The process is about to end: when the manager goes, every sound stops at once but the
    // device is not closed. Closing waits for the driver to drain two buffers (about 60 ms),
    // time the quit has no need to spend; the exit takes the device down (platform::Shutdown
    // leaves it alone). Only for the very end of a run, after everything has saved.
    void LeaveDeviceToExit() { leaveDeviceToExit_ = true; }

    // ---- playlist ----
    // Lists every clip of folder/playlist.json; nothing is decoded yet (an effect decodes on its
    // first play, a tune streams). With a device open, a listed file that is not there is left
    // out. When any loads, the playlist is replaced by them; otherwise (missing or malformed
    // index, no file there) it is kept. Returns the number loaded. A clip already held (in the
    // playlist or playing) from the same file is kept with its samples, and a clip whose samples
    // the last manager of this process decoded from the same, unchanged file for the same format
    // takes them at its first play (a manager that goes leaves them behind for the next; the
    // tests start hundreds of games, each with a manager of its own, in one process).
    virtual int LoadAll(const std::string& folder);
    void Empty();
    // Loads one clip of folder/playlist.json into the playlist (replacing one of the same name).
    virtual const AudioClip* LoadOne(const std::string& folder, const std::string& name);
    // A missing name logs "no clip named ..." and gives null.
    const AudioClip* Find(const std::string& name) const;
    std::size_t ClipCount() const { return clips_.size(); }
    const AudioClip* ClipAt(std::size_t index) const;
    // Every playlist clip with its length in seconds, in playlist order.
    std::vector<std::pair<std::string, float>> ClipLengths() const;

    // ---- music ----
    // Starts the named clip as looping background music. Asking for the tune that is already
    // playing (or fading in) changes nothing. A duration of 0 cuts whatever the transition.
    virtual bool PlayMusic(const std::string& name, MusicTransition transition = MusicTransition::Swift,
                           float seconds = 1.0f);
    // True from PlayMusic until StopMusic, also while the music is switched off.
    bool IsMusicPlaying() const;
    void StopMusic();
    // The tune being brought in or playing; empty when none.
    std::string CurrentMusic() const;
    // What voice 0 or 1 sounds at now: its fade times the music volume, 0 when music is off.
    float MusicVoiceVolume(int voice) const;
    // The clip on voice 0 or 1; empty when the voice is idle.
    std::string MusicVoiceClip(int voice) const;
    // Whether voice 0 or 1 streams its tune from the file to the device now.
    bool MusicVoiceStreams(int voice) const;

    // ---- effects ----
    // Plays a clip once, decoding it first if it never played. Nothing plays (false) when
    // effects are off, the name is missing or, on a device that sounds, the file does not decode.
    virtual bool PlaySFX(const std::string& name);
    virtual bool PlaySFXAt(std::size_t index);
    // Effects sounding on the device right now.
    int EffectsPlaying() const;
    // Effects started since the manager began (a short one may already have ended: the device
    // plays in real time, whatever the game's clock does).
    int EffectsStarted() const { return effectsStarted_; }

    // Advances the music fades; call every frame with real (unscaled) seconds.
    void Update(float realDeltaSeconds);

    // ---- settings, saved as they change ----
    bool MusicOn() const { return musicOn_; }
    void SetMusicOn(bool on);
    bool EffectsOn() const { return effectsOn_; }
    void SetEffectsOn(bool on);
    float MusicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);
    float EffectsVolume() const { return effectsVolume_; }
    void SetEffectsVolume(float volume);

  private:
    int effectsStarted_ = 0;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        std::unique_ptr<TuneStream> stream; // on a device that sounds, once started
        bool started = false;               // it plays (a linear fade may hold it back)
        float wait = 0.0f; // seconds before it starts (a linear fade lets the old tune go first)
        float from = 0.0f, to = 0.0f, elapsed = 0.0f, duration = 0.0f;
        float Level() const;
    };

    std::shared_ptr<AudioClip> Lookup(const std::string& name) const;
    std::shared_ptr<AudioClip> LoadClip(const std::string& folder, const std::string& name,
                                        const std::string& file, float seconds, bool music);
    // Decodes the clip's samples for the mixer if it has none yet; false when it cannot.
    bool Decode(AudioClip& clip);
    void StartVoice(int voice, std::shared_ptr<AudioClip> clip, float wait, float fadeIn);
    void FadeVoice(int voice, float to, float seconds);
    void StopVoice(int voice);
    void ApplyMusicVolume(int voice);
    void ApplyEffectsVolume();
    void CloseDevice();
    // Hands the samples this manager decoded to the next manager of the process (see LoadAll).
    void LeaveSamplesBehind();

    Preferences& preferences_;
    bool musicOn_ = true;
    bool effectsOn_ = true;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;

    // A clip of this name already decoded from this file, if one is held.
    std::shared_ptr<AudioClip> Held(const std::string& name, const std::string& path, bool music) const;

    bool device_ = false;
    bool silentDriver_ = false;
    bool playOnSilentDriver_ = false;
    bool ownsAudioSubsystem_ = false;
    bool leaveDeviceToExit_ = false;
    std::vector<std::shared_ptr<AudioClip>> clips_;
    std::array<Voice, MusicVoices> voices_;
    int current_ = -1; // voice of the current tune
};
} // namespace mf
