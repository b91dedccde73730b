#include "platform/audio/AudioManager.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/audio/PlaylistFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace mf {
namespace {
constexpr int kTotalChannels = AudioManager::kMusicVoices + AudioManager::kEffectChannels;
constexpr int kEffectGroup = 1;

int MixerVolume(float level) {
    return int(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

AudioClip::~AudioClip() {
    if (!chunk_) return;
    // A channel still playing freed samples would read garbage; silence it first.
    const int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch)
        if (Mix_GetChunk(ch) == chunk_) Mix_HaltChannel(ch);
    Mix_FreeChunk(chunk_);
}

float AudioManager::Voice::Level() const {
    if (!clip || !started) return 0.0f;
    if (duration <= 0.0f || elapsed >= duration) return to;
    return from + (to - from) * (elapsed / duration);
}

AudioManager::AudioManager(Preferences& preferences) : preferences_(preferences) {
    musicVolume_ = std::clamp(preferences_.GetFloat(kMusicVolumeKey, 1.0f), 0.0f, 1.0f);
    effectsVolume_ = std::clamp(preferences_.GetFloat(kEffectsVolumeKey, 1.0f), 0.0f, 1.0f);
    musicOn_ = preferences_.GetInt(kMusicOnKey, 1) != 0;
    effectsOn_ = preferences_.GetInt(kEffectsOnKey, 1) != 0;
}

AudioManager::~AudioManager() {
    StopMusic();
    if (leaveDeviceToExit_ && device_) {
        // Silence now; the device itself goes with the process.
        Mix_HaltChannel(-1);
        clips_.clear();
        platform::LeaveAudioToExit();
        return;
    }
    clips_.clear();
    CloseDevice();
}

bool AudioManager::Init(bool headless) {
    if (device_) return true;
    // A headless run must never make a sound, whatever the environment asks for.
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (headless && (!driver || std::string(driver) != "dummy")) {
            LogWarning("audio: the audio system already runs on '{}'; a headless run stays without a device",
                       driver ? driver : "none");
            return false;
        }
        if (OpenMixer()) return true;
        LogWarning("audio: cannot open the mixer ({}); running without a device", Mix_GetError());
        return false;
    }
    if (StartSubsystemAndMixer()) return true;
    if (!headless) {
        // A machine without a sound card still plays the game, silently.
        LogWarning("audio: no sound device ({}); playing silently", SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (StartSubsystemAndMixer()) return true;
    }
    LogWarning("audio: the silent driver does not start either ({}); running without a device",
               SDL_GetError());
    return false;
}

bool AudioManager::StartSubsystemAndMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    ownsAudioSubsystem_ = true;
    if (OpenMixer()) return true;
    CloseDevice();
    return false;
}

bool AudioManager::OpenMixer() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return false;
    device_ = true;
    Mix_AllocateChannels(kTotalChannels);
    // Channels 0 and 1 carry the music; effects never take them.
    Mix_ReserveChannels(kMusicVoices);
    Mix_GroupChannels(kMusicVoices, kTotalChannels - 1, kEffectGroup);
    for (int v = 0; v < kMusicVoices; ++v)
        ApplyMusicVolume(v);
    ApplyEffectsVolume();
    const char* driver = SDL_GetCurrentAudioDriver();
    LogInfo("audio: {} driver", driver ? driver : "unknown");
    return true;
}

void AudioManager::CloseDevice() {
    if (device_) Mix_CloseAudio();
    device_ = false;
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
}

// ---- playlist ----

std::shared_ptr<AudioClip> AudioManager::LoadClip(const std::string& folder, const std::string& name,
                                                  const std::string& file, float seconds, bool music) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->seconds = seconds;
    clip->music = music;
    if (!device_) return clip; // no samples to hold, but the bookkeeping still works
    std::string path = (std::filesystem::path(folder) / file).string();
    // The game scene's start loads the whole playlist again, and its tune once more: the
    // samples are the same, so the ones held are kept (a tune of 3 MiB decodes in ~10 ms).
    if (std::shared_ptr<AudioClip> held = Held(name, path, music)) return held;
    clip->chunk_ = Mix_LoadWAV(path.c_str());
    if (!clip->chunk_) {
        LogWarning("audio: clip '{}' cannot be loaded from {}: {}", name, path, Mix_GetError());
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0)
        clip->seconds =
            float(clip->chunk_->alen) / float(frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    clip->path_ = std::move(path);
    return clip;
}

std::shared_ptr<AudioClip> AudioManager::Held(const std::string& name, const std::string& path,
                                              bool music) const {
    auto same = [&](const std::shared_ptr<AudioClip>& c) {
        return c && c->chunk_ && c->name == name && c->music == music && c->path_ == path;
    };
    for (const auto& c : clips_)
        if (same(c)) return c;
    for (const Voice& v : voices_)
        if (same(v.clip)) return v.clip;
    return nullptr;
}

int AudioManager::LoadAll(const std::string& folder) {
    std::vector<PlaylistEntry> entries;
    std::string error;
    if (!ReadPlaylistFile(folder, entries, error)) {
        LogError("audio: {}", error);
        return 0;
    }
    std::vector<std::shared_ptr<AudioClip>> loaded;
    for (const PlaylistEntry& e : entries)
        if (auto clip = LoadClip(folder, e.name, e.file, e.seconds, e.music))
            loaded.push_back(std::move(clip));
    if (loaded.empty()) {
        LogWarning("audio: no clip could be loaded from {}; the playlist stays as it was", folder);
        return 0;
    }
    clips_ = std::move(loaded);
    return int(clips_.size());
}

void AudioManager::Empty() {
    // Music keeps its own hold on its clip, so a tune that is playing goes on.
    clips_.clear();
}

const AudioClip* AudioManager::LoadOne(const std::string& folder, const std::string& name) {
    std::vector<PlaylistEntry> entries;
    std::string error;
    if (!ReadPlaylistFile(folder, entries, error)) {
        LogError("audio: {}", error);
        return nullptr;
    }
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const PlaylistEntry& e) { return e.name == name; });
    if (it == entries.end()) {
        LogWarning("audio: no clip named '{}' in {}", name, folder);
        return nullptr;
    }
    auto clip = LoadClip(folder, it->name, it->file, it->seconds, it->music);
    if (!clip) return nullptr;
    auto same = std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c->name == name; });
    if (same != clips_.end())
        *same = clip;
    else
        clips_.push_back(clip);
    return clip.get();
}

std::shared_ptr<AudioClip> AudioManager::Lookup(const std::string& name) const {
    for (const auto& clip : clips_)
        if (clip->name == name) return clip;
    LogWarning("audio: no clip named '{}'", name);
    return nullptr;
}

const AudioClip* AudioManager::Find(const std::string& name) const {
    return Lookup(name).get();
}

const AudioClip* AudioManager::ClipAt(std::size_t index) const {
    return index < clips_.size() ? clips_[index].get() : nullptr;
}

std::vector<std::pair<std::string, float>> AudioManager::ClipLengths() const {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& clip : clips_)
        out.emplace_back(clip->name, clip->seconds);
    return out;
}

// ---- music ----

void AudioManager::StartVoice(int voice, std::shared_ptr<AudioClip> clip, float wait, float fadeIn) {
    StopVoice(voice);
    Voice& v = voices_[std::size_t(voice)];
    v.clip = std::move(clip);
    v.wait = wait;
    v.from = fadeIn > 0.0f ? 0.0f : 1.0f;
    v.to = 1.0f;
    v.elapsed = 0.0f;
    v.duration = fadeIn;
    if (wait > 0.0f) return;
    v.started = true;
    if (device_ && v.clip->chunk_) {
        Mix_PlayChannel(voice, v.clip->chunk_, -1);
        if (!musicOn_) Mix_Pause(voice);
    }
    ApplyMusicVolume(voice);
}

void AudioManager::FadeVoice(int voice, float to, float seconds) {
    Voice& v = voices_[std::size_t(voice)];
    if (!v.clip) return;
    if (!v.started) { // never heard: nothing to fade
        StopVoice(voice);
        return;
    }
    v.from = v.Level();
    v.to = to;
    v.elapsed = 0.0f;
    v.duration = seconds;
    if (seconds <= 0.0f && to <= 0.0f) StopVoice(voice);
}

void AudioManager::StopVoice(int voice) {
    Voice& v = voices_[std::size_t(voice)];
    if (device_ && v.started) Mix_HaltChannel(voice);
    v = Voice{};
    ApplyMusicVolume(voice);
}

bool AudioManager::PlayMusic(const std::string& name, MusicTransition transition, float seconds) {
    std::shared_ptr<AudioClip> clip = Lookup(name);
    if (!clip) return false;
    if (current_ >= 0) {
        const Voice& now = voices_[std::size_t(current_)];
        if (now.clip && now.clip->name == name && now.to > 0.0f) return true;
    }
    if (!(seconds > 0.0f)) transition = MusicTransition::Swift; // also catches NaN

    const int next = current_ < 0 ? 0 : 1 - current_;
    const bool oldSounds = current_ >= 0 && voices_[std::size_t(current_)].started;
    switch (transition) {
    case MusicTransition::Swift:
        for (int v = 0; v < kMusicVoices; ++v)
            StopVoice(v);
        StartVoice(0, clip, 0.0f, 0.0f);
        current_ = 0;
        return true;
    case MusicTransition::CrossFade:
        if (current_ >= 0) FadeVoice(current_, 0.0f, seconds);
        StartVoice(next, clip, 0.0f, seconds);
        break;
    case MusicTransition::LinearFade:
        if (oldSounds) {
            FadeVoice(current_, 0.0f, seconds * 0.5f);
            StartVoice(next, clip, seconds * 0.5f, seconds * 0.5f);
        } else {
            if (current_ >= 0) StopVoice(current_);
            StartVoice(next, clip, 0.0f, seconds);
        }
        break;
    }
    current_ = next;
    return true;
}

bool AudioManager::IsMusicPlaying() const {
    return current_ >= 0 && voices_[std::size_t(current_)].clip;
}

void AudioManager::StopMusic() {
    for (int v = 0; v < kMusicVoices; ++v)
        StopVoice(v);
    current_ = -1;
}

std::string AudioManager::CurrentMusic() const {
    return IsMusicPlaying() ? voices_[std::size_t(current_)].clip->name : "";
}

float AudioManager::MusicVoiceVolume(int voice) const {
    if (voice < 0 || voice >= kMusicVoices || !musicOn_) return 0.0f;
    return voices_[std::size_t(voice)].Level() * musicVolume_;
}

std::string AudioManager::MusicVoiceClip(int voice) const {
    if (voice < 0 || voice >= kMusicVoices || !voices_[std::size_t(voice)].clip) return "";
    return voices_[std::size_t(voice)].clip->name;
}

void AudioManager::ApplyMusicVolume(int voice) {
    if (!device_) return;
    Mix_Volume(voice, MixerVolume(MusicVoiceVolume(voice)));
}

void AudioManager::Update(float realDeltaSeconds) {
    const float dt = std::max(0.0f, realDeltaSeconds);
    for (int i = 0; i < kMusicVoices; ++i) {
        Voice& v = voices_[std::size_t(i)];
        if (!v.clip) continue;
        float step = dt;
        if (!v.started) {
            v.wait -= step;
            if (v.wait > 0.0f) continue;
            step = -v.wait; // the part of this frame after the wait ran out
            StartVoice(i, v.clip, 0.0f, v.duration);
        }
        v.elapsed = std::min(v.elapsed + step, std::max(v.duration, 0.0f));
        if (v.to <= 0.0f && v.elapsed >= v.duration) {
            StopVoice(i);
            if (current_ == i) current_ = -1;
            continue;
        }
        ApplyMusicVolume(i);
    }
}

// ---- effects ----

bool AudioManager::PlaySFX(const std::string& name) {
    if (!effectsOn_) return false;
    std::shared_ptr<AudioClip> clip = Lookup(name);
    if (!clip) return false;
    if (!device_ || !clip->chunk_) return true; // silent run: counted as played
    int channel = Mix_PlayChannel(-1, clip->chunk_, 0);
    if (channel < 0) {
        // Every effect channel busy: the oldest effect makes way.
        const int oldest = Mix_GroupOldest(kEffectGroup);
        if (oldest >= 0) Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(-1, clip->chunk_, 0);
    }
    return channel >= 0;
}

bool AudioManager::PlaySFXAt(std::size_t index) {
    if (index >= clips_.size()) {
        LogWarning("audio: no clip at playlist position {}", index);
        return false;
    }
    return PlaySFX(clips_[index]->name);
}

int AudioManager::EffectsPlaying() const {
    if (!device_) return 0;
    int playing = 0;
    for (int ch = kMusicVoices; ch < kTotalChannels; ++ch)
        playing += Mix_Playing(ch) ? 1 : 0;
    return playing;
}

void AudioManager::ApplyEffectsVolume() {
    if (!device_) return;
    const int volume = MixerVolume(effectsOn_ ? effectsVolume_ : 0.0f);
    for (int ch = kMusicVoices; ch < kTotalChannels; ++ch)
        Mix_Volume(ch, volume);
}

// ---- settings ----

void AudioManager::SetMusicOn(bool on) {
    musicOn_ = on;
    preferences_.SetInt(kMusicOnKey, on ? 1 : 0);
    if (!device_) return;
    // Paused rather than stopped: the tune is still "playing" and comes back where it was.
    for (int v = 0; v < kMusicVoices; ++v) {
        ApplyMusicVolume(v);
        if (!voices_[std::size_t(v)].started) continue;
        if (on)
            Mix_Resume(v);
        else
            Mix_Pause(v);
    }
}

void AudioManager::SetEffectsOn(bool on) {
    effectsOn_ = on;
    preferences_.SetInt(kEffectsOnKey, on ? 1 : 0);
    if (device_ && !on) Mix_HaltGroup(kEffectGroup);
    ApplyEffectsVolume();
}

void AudioManager::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    preferences_.SetFloat(kMusicVolumeKey, musicVolume_);
    for (int v = 0; v < kMusicVoices; ++v)
        ApplyMusicVolume(v);
}

void AudioManager::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    preferences_.SetFloat(kEffectsVolumeKey, effectsVolume_);
    ApplyEffectsVolume();
}
} // namespace mf
