#include "platform/audio/AudioManager.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/audio/PlaylistFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace mf {
// A clip's samples as the device plays them, decoded before the mixer sees them. `decoded`
// is false for a file that is not Ogg Vorbis or does not decode: the mixer's own loader
// then has its say, and its error is the one reported.
namespace {
// A file's size and last write as it was read; unknown for a file that cannot be looked at.
struct FileStamp {
    bool known = false;
    std::uintmax_t size = 0;
    int64_t written = 0; // ns of the file system's clock

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    stamp.written = std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
    stamp.known = true;
    return stamp;
}
} // namespace

struct AudioManager::Samples {
    bool decoded = false;
    std::vector<uint8_t> bytes;
    FileStamp stamp; // of the file before it was read
};

namespace {
constexpr int TotalChannels = AudioManager::MusicVoices + AudioManager::EffectChannels;
constexpr int EffectGroup = 1;

int MixerVolume(float level) {
    return int(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

struct DeviceFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

bool QueryDevice(DeviceFormat& d) {
    return Mix_QuerySpec(&d.frequency, &d.format, &d.channels) != 0 && d.frequency > 0 && d.channels > 0;
}

bool StartsLikeOgg(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, sizeof magic);
    return in && std::memcmp(magic, "OggS", sizeof magic) == 0;
}

// 16-bit samples of `channels` at `rate` in the device's format.
bool Convert(std::vector<uint8_t>& pcm, int channels, int rate, const DeviceFormat& device,
             std::vector<uint8_t>& out) {
    if (rate == device.frequency && device.format == AUDIO_S16SYS && channels == device.channels) {
        out = std::move(pcm);
        return true;
    }
    if (rate == device.frequency && device.format == AUDIO_S16SYS && channels == 1 && device.channels == 2) {
        // The usual case, a mono clip on a stereo device: each sample twice.
        const size_t frames = pcm.size() / 2;
        out.resize(frames * 4);
        for (size_t i = 0; i < frames; ++i) {
            std::memcpy(&out[i * 4], &pcm[i * 2], 2);
            std::memcpy(&out[i * 4 + 2], &pcm[i * 2], 2);
        }
        return true;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), rate, device.format,
                                                 Uint8(device.channels), device.frequency);
    if (!stream) return false;
    bool ok =
        SDL_AudioStreamPut(stream, pcm.data(), int(pcm.size())) == 0 && SDL_AudioStreamFlush(stream) == 0;
    out.resize(size_t(std::max(0, SDL_AudioStreamAvailable(stream))));
    const int got = ok ? SDL_AudioStreamGet(stream, out.data(), int(out.size())) : -1;
    SDL_FreeAudioStream(stream);
    ok = got > 0;
    out.resize(ok ? size_t(got) : 0);
    return ok;
}

// The whole of a one-stream Ogg Vorbis file, in the device's format. Safe on any thread: the
// decoder and the converter belong to this call alone.
bool DecodeOgg(const std::string& path, const DeviceFormat& device, std::vector<uint8_t>& out) {
    if (!StartsLikeOgg(path)) return false;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    bool ok = info && info->channels > 0 && info->rate > 0 && ov_streams(&file) == 1;
    const int channels = ok ? info->channels : 0;
    const int rate = ok ? int(info->rate) : 0;
    std::vector<uint8_t> pcm;
    if (const ogg_int64_t frames = ok ? ov_pcm_total(&file, -1) : 0; frames > 0)
        pcm.reserve(size_t(frames) * size_t(channels) * 2);
    constexpr int BigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    char buffer[16384];
    int section = 0;
    while (ok) {
        const long got = ov_read(&file, buffer, sizeof buffer, BigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got < 0)
            ok = false; // a damaged stream: the mixer's loader says what is wrong
        else
            pcm.insert(pcm.end(), buffer, buffer + got);
    }
    ov_clear(&file);
    return ok && !pcm.empty() && Convert(pcm, channels, rate, device, out);
}

bool Decode(const std::string& path, const DeviceFormat& device, std::vector<uint8_t>& out) {
    try {
        return DecodeOgg(path, device, out);
    } catch (const std::exception&) {
        return false; // out of memory on one clip: the mixer's loader tries it
    }
}

// What the manager asks the device for.
constexpr int Frequency = 44100;
constexpr Uint16 Format = AUDIO_S16SYS;
constexpr int Channels = 2;
constexpr int ChunkFrames = 1024;

// Decodes the files at `order` side by side (in that order: put the longest first) on up to
// four threads, this one among them.
void DecodeSideBySide(const std::vector<std::string>& paths, const std::vector<size_t>& order,
                      const DeviceFormat& device, std::vector<AudioManager::Samples>& out) {
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < order.size();) {
            AudioManager::Samples& samples = out[order[k]];
            samples.stamp = StampOf(paths[order[k]]);
            samples.decoded = Decode(paths[order[k]], device, samples.bytes);
        }
    };
    const size_t helpers =
        std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1, order.size());
    std::vector<std::thread> pool;
    for (size_t t = 0; t < helpers; ++t)
        pool.emplace_back([&work] {
            // Helpers yield to the thread that opens the window or runs the game.
            SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
            work();
            SDL_TLSCleanup();
        });
    work();
    for (std::thread& t : pool)
        t.join();
}

// Longest first: the tunes.
void LongestFirst(std::vector<size_t>& order, const std::vector<PlaylistEntry>& entries) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries[a].music && !entries[b].music; });
}

struct PrefetchedClips {
    std::string folder;
    DeviceFormat device{Frequency, Format, Channels};
    std::vector<std::string> paths;
    std::vector<AudioManager::Samples> samples;
    std::thread worker;

    PrefetchedClips() = default;
    PrefetchedClips(const PrefetchedClips&) = delete;
    PrefetchedClips& operator=(const PrefetchedClips&) = delete;
    ~PrefetchedClips() { Finish(); }
    void Finish() {
        if (worker.joinable()) worker.join();
    }
};

// Held here, so that a prefetch nobody took is still waited for at exit.
std::unique_ptr<PrefetchedClips>& Prefetched() {
    static std::unique_ptr<PrefetchedClips> prefetched;
    return prefetched;
}

// The samples the last manager of the process decoded, left behind when it went: a game started
// again in the same process takes them instead of decoding the same files once more. Only the
// last manager's are kept, and a running game holds none here (its clips hold them).
struct LeftSamples {
    std::string path;
    FileStamp stamp;
    DeviceFormat device;
    std::vector<uint8_t> bytes;
};

struct LeftBehind {
    std::mutex mutex;
    std::vector<LeftSamples> samples;
};

LeftBehind& Left() {
    static LeftBehind left;
    return left;
}

// Takes the samples left behind from this file, when it has not changed since, in this format.
bool TakeLeft(const std::string& path, const DeviceFormat& device, AudioManager::Samples& out) {
    LeftBehind& left = Left();
    std::lock_guard lock(left.mutex);
    if (left.samples.empty()) return false;
    const auto it = std::find_if(left.samples.begin(), left.samples.end(),
                                 [&](const LeftSamples& l) { return l.path == path; });
    if (it == left.samples.end()) return false;
    LeftSamples taken = std::move(*it);
    left.samples.erase(it);
    const FileStamp now = StampOf(path);
    if (!now.known || !(now == taken.stamp) || taken.device.frequency != device.frequency ||
        taken.device.format != device.format || taken.device.channels != device.channels)
        return false;
    out.decoded = true;
    out.bytes = std::move(taken.bytes);
    out.stamp = now;
    return true;
}
} // namespace

void AudioManager::Prefetch(const std::string& folder) {
    auto& slot = Prefetched();
    if (slot) slot->Finish();
    slot = std::make_unique<PrefetchedClips>();
    slot->folder = folder;
    slot->worker = std::thread([p = slot.get()] {
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        std::vector<PlaylistEntry> entries;
        std::string error;
        if (!ReadPlaylistFile(p->folder, entries, error)) return; // LoadAll reports it
        std::vector<size_t> order;
        for (const PlaylistEntry& e : entries) {
            order.push_back(p->paths.size());
            p->paths.push_back((std::filesystem::path(p->folder) / e.file).string());
        }
        LongestFirst(order, entries);
        p->samples.resize(p->paths.size());
        DecodeSideBySide(p->paths, order, p->device, p->samples);
        SDL_TLSCleanup();
    });
}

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
    musicVolume_ = std::clamp(preferences_.GetFloat(MusicVolumeKey, 1.0f), 0.0f, 1.0f);
    effectsVolume_ = std::clamp(preferences_.GetFloat(EffectsVolumeKey, 1.0f), 0.0f, 1.0f);
    musicOn_ = preferences_.GetInt(MusicOnKey, 1) != 0;
    effectsOn_ = preferences_.GetInt(EffectsOnKey, 1) != 0;
}

AudioManager::~AudioManager() {
    // At the very end of a run nobody comes after.
    if (!leaveDeviceToExit_) LeaveSamplesBehind();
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

namespace {
// What opening the device came to; the warnings are logged by the manager that takes it.
struct DeviceOpening {
    bool opened = false;
    bool ownsSubsystem = false;
    std::vector<std::string> warnings;
};

// The sound system's part of Init. It touches only SDL's audio, so it may run on a worker
// thread while the main thread opens the window (SDL keeps each thread's error apart).
DeviceOpening OpenDevice(bool headless) {
    DeviceOpening r;
    // A headless run must never make a sound, whatever the environment asks for.
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (headless && (!driver || std::string(driver) != "dummy")) {
            r.warnings.push_back(fmt::format(
                "audio: the audio system already runs on '{}'; a headless run stays without a device",
                driver ? driver : "none"));
            return r;
        }
        r.opened = Mix_OpenAudio(Frequency, Format, Channels, ChunkFrames) == 0;
        if (!r.opened)
            r.warnings.push_back(
                fmt::format("audio: cannot open the mixer ({}); running without a device", Mix_GetError()));
        return r;
    }
    const auto start = [&r] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        r.opened = Mix_OpenAudio(Frequency, Format, Channels, ChunkFrames) == 0;
        r.ownsSubsystem = r.opened;
        if (!r.opened) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return r.opened;
    };
    if (start()) return r;
    if (!headless) {
        // A machine without a sound card still plays the game, silently.
        r.warnings.push_back(fmt::format("audio: no sound device ({}); playing silently", SDL_GetError()));
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (start()) return r;
    }
    r.warnings.push_back(fmt::format(
        "audio: the silent driver does not start either ({}); running without a device", SDL_GetError()));
    return r;
}

struct EarlyOpening {
    std::thread worker;
    DeviceOpening result;

    EarlyOpening() = default;
    EarlyOpening(const EarlyOpening&) = delete;
    EarlyOpening& operator=(const EarlyOpening&) = delete;
    ~EarlyOpening() {
        if (worker.joinable()) worker.join();
    }
};

std::unique_ptr<EarlyOpening>& Early() {
    static std::unique_ptr<EarlyOpening> early;
    return early;
}
} // namespace

void AudioManager::OpenDeviceEarly() {
    if (Early() || SDL_WasInit(SDL_INIT_AUDIO)) return;
    // The worker may name the silent driver while this thread reads other hints for the window:
    // the hint's entry is made here, so that the worker only changes its value.
    if (!SDL_GetHint(SDL_HINT_AUDIODRIVER))
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "", SDL_HINT_DEFAULT);
    Early() = std::make_unique<EarlyOpening>();
    Early()->worker = std::thread([e = Early().get()] {
        e->result = OpenDevice(false);
        SDL_TLSCleanup(); // SDL's per-thread error text: not an SDL thread, so it is freed here
    });
}

void AudioManager::SettleEarlyWork() {
    if (Early() && Early()->worker.joinable()) Early()->worker.join();
    if (Prefetched()) Prefetched()->Finish();
}

bool AudioManager::Init(bool headless) {
    if (device_) return true;
    DeviceOpening r;
    if (std::unique_ptr<EarlyOpening> early = std::move(Early())) {
        if (early->worker.joinable()) early->worker.join();
        r = std::move(early->result);
    } else {
        r = OpenDevice(headless);
    }
    for (const std::string& w : r.warnings)
        LogWarning("{}", w);
    ownsAudioSubsystem_ = r.ownsSubsystem;
    if (!r.opened) return false;
    device_ = true;
    Mix_AllocateChannels(TotalChannels);
    // Channels 0 and 1 carry the music; effects never take them.
    Mix_ReserveChannels(MusicVoices);
    Mix_GroupChannels(MusicVoices, TotalChannels - 1, EffectGroup);
    for (int v = 0; v < MusicVoices; ++v)
        ApplyMusicVolume(v);
    ApplyEffectsVolume();
    const char* driver = SDL_GetCurrentAudioDriver();
    LogInfo("audio: {} driver", driver ? driver : "unknown");
    return true;
}

void AudioManager::LeaveSamplesBehind() {
    DeviceFormat device;
    if (!device_ || !QueryDevice(device)) return;
    std::vector<LeftSamples> left;
    const auto leave = [&](const std::shared_ptr<AudioClip>& c) {
        if (!c || c->samples_.empty() || c->fileWritten_ == 0) return;
        for (const LeftSamples& l : left)
            if (l.path == c->path_) return;
        // The move keeps the buffer where it is, so a channel still playing it reads on until
        // the clip halts it.
        left.push_back({c->path_, {true, c->fileSize_, c->fileWritten_}, device, std::move(c->samples_)});
    };
    for (const auto& c : clips_)
        leave(c);
    for (const Voice& v : voices_)
        leave(v.clip);
    LeftBehind& behind = Left();
    std::lock_guard lock(behind.mutex);
    behind.samples = std::move(left);
}

void AudioManager::CloseDevice() {
    if (device_) Mix_CloseAudio();
    device_ = false;
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
}

// ---- playlist ----

std::shared_ptr<AudioClip> AudioManager::LoadClip(const std::string& folder, const std::string& name,
                                                  const std::string& file, float seconds, bool music,
                                                  Samples* decoded) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->seconds = seconds;
    clip->music = music;
    if (!device_) return clip; // no samples to hold, but the bookkeeping still works
    std::string path = (std::filesystem::path(folder) / file).string();
    // The game scene's start loads the whole playlist again, and its tune once more: the
    // samples are the same, so the ones held are kept (a tune of 3 MiB decodes in ~10 ms).
    if (std::shared_ptr<AudioClip> held = Held(name, path, music)) return held;
    Samples own;
    DeviceFormat device;
    if (!decoded && QueryDevice(device) && !TakeLeft(path, device, own)) {
        own.stamp = StampOf(path);
        own.decoded = Decode(path, device, own.bytes);
    }
    if (!decoded) decoded = &own;
    if (decoded->decoded) {
        // The chunk plays the clip's own buffer and leaves it to the clip to free.
        clip->samples_ = std::move(decoded->bytes);
        if (decoded->stamp.known) {
            clip->fileSize_ = decoded->stamp.size;
            clip->fileWritten_ = decoded->stamp.written;
        }
        clip->chunk_ = Mix_QuickLoad_RAW(clip->samples_.data(), Uint32(clip->samples_.size()));
    } else {
        clip->chunk_ = Mix_LoadWAV(path.c_str());
    }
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
    // Decoding is most of a start's wait for its sound, so the clips not held already are
    // decoded side by side, the tunes (the longest) first; the mixer takes them in order.
    std::vector<Samples> decoded(entries.size());
    DeviceFormat device;
    if (device_ && QueryDevice(device)) {
        std::unique_ptr<PrefetchedClips> prefetched;
        if (Prefetched() && Prefetched()->folder == folder) {
            prefetched = std::move(Prefetched());
            prefetched->Finish();
        }
        const bool sameDevice = prefetched && prefetched->device.frequency == device.frequency &&
                                prefetched->device.format == device.format &&
                                prefetched->device.channels == device.channels;
        std::vector<std::string> paths(entries.size());
        std::vector<size_t> order;
        for (size_t i = 0; i < entries.size(); ++i) {
            paths[i] = (std::filesystem::path(folder) / entries[i].file).string();
            if (Held(entries[i].name, paths[i], entries[i].music)) continue;
            const auto at = sameDevice
                                ? std::find(prefetched->paths.begin(), prefetched->paths.end(), paths[i])
                                : std::vector<std::string>::iterator{};
            if (sameDevice && at != prefetched->paths.end()) {
                Samples& ready = prefetched->samples[size_t(at - prefetched->paths.begin())];
                if (ready.decoded) {
                    decoded[i] = std::move(ready);
                    continue;
                }
            }
            if (TakeLeft(paths[i], device, decoded[i])) continue;
            order.push_back(i);
        }
        LongestFirst(order, entries);
        DecodeSideBySide(paths, order, device, decoded);
    }
    std::vector<std::shared_ptr<AudioClip>> loaded;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PlaylistEntry& e = entries[i];
        // What did not decode above goes to the mixer's loader without a second try here.
        Samples* samples = device_ ? &decoded[i] : nullptr;
        if (auto clip = LoadClip(folder, e.name, e.file, e.seconds, e.music, samples))
            loaded.push_back(std::move(clip));
    }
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
        for (int v = 0; v < MusicVoices; ++v)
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
    for (int v = 0; v < MusicVoices; ++v)
        StopVoice(v);
    current_ = -1;
}

std::string AudioManager::CurrentMusic() const {
    return IsMusicPlaying() ? voices_[std::size_t(current_)].clip->name : "";
}

float AudioManager::MusicVoiceVolume(int voice) const {
    if (voice < 0 || voice >= MusicVoices || !musicOn_) return 0.0f;
    return voices_[std::size_t(voice)].Level() * musicVolume_;
}

std::string AudioManager::MusicVoiceClip(int voice) const {
    if (voice < 0 || voice >= MusicVoices || !voices_[std::size_t(voice)].clip) return "";
    return voices_[std::size_t(voice)].clip->name;
}

void AudioManager::ApplyMusicVolume(int voice) {
    if (!device_) return;
    Mix_Volume(voice, MixerVolume(MusicVoiceVolume(voice)));
}

void AudioManager::Update(float realDeltaSeconds) {
    const float dt = std::max(0.0f, realDeltaSeconds);
    for (int i = 0; i < MusicVoices; ++i) {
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
    if (!device_ || !clip->chunk_) {
        ++effectsStarted_; // silent run: counted as played
        return true;
    }
    int channel = Mix_PlayChannel(-1, clip->chunk_, 0);
    if (channel < 0) {
        // Every effect channel busy: the oldest effect makes way.
        const int oldest = Mix_GroupOldest(EffectGroup);
        if (oldest >= 0) Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(-1, clip->chunk_, 0);
    }
    if (channel >= 0) ++effectsStarted_;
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
    for (int ch = MusicVoices; ch < TotalChannels; ++ch)
        playing += Mix_Playing(ch) ? 1 : 0;
    return playing;
}

void AudioManager::ApplyEffectsVolume() {
    if (!device_) return;
    const int volume = MixerVolume(effectsOn_ ? effectsVolume_ : 0.0f);
    for (int ch = MusicVoices; ch < TotalChannels; ++ch)
        Mix_Volume(ch, volume);
}

// ---- settings ----

void AudioManager::SetMusicOn(bool on) {
    musicOn_ = on;
    preferences_.SetInt(MusicOnKey, on ? 1 : 0);
    if (!device_) return;
    // Paused rather than stopped: the tune is still "playing" and comes back where it was.
    for (int v = 0; v < MusicVoices; ++v) {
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
    preferences_.SetInt(EffectsOnKey, on ? 1 : 0);
    if (device_ && !on) Mix_HaltGroup(EffectGroup);
    ApplyEffectsVolume();
}

void AudioManager::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    preferences_.SetFloat(MusicVolumeKey, musicVolume_);
    for (int v = 0; v < MusicVoices; ++v)
        ApplyMusicVolume(v);
}

void AudioManager::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    preferences_.SetFloat(EffectsVolumeKey, effectsVolume_);
    ApplyEffectsVolume();
}
} // namespace mf
