#include "platform/audio/AudioManager.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SharedLibrary.h"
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
#include <unordered_set>

namespace mf {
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

// A clip's samples as the device plays them, decoded before the mixer sees them. `decoded`
// is false for a file that is not Ogg Vorbis or does not decode: the mixer's own loader
// then has its say, and its error is the one reported.
struct AudioManager::Samples {
    bool decoded = false;
    std::vector<uint8_t> bytes;
    FileStamp stamp; // of the file before it was read
};

namespace {
// SDL_mixer is opened when the game first opens a sound device, not by the loader at start: a
// headless run never opens one, and the mixer brings a dozen libraries (MIDI, tracker and MP3
// decoders, sound servers' clients) that would be mapped and bound before the game's first line.
// The functions the manager calls, looked up once.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) reserveChannels = nullptr;
    decltype(&Mix_GroupChannels) groupChannels = nullptr;
    decltype(&Mix_GroupOldest) groupOldest = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_HaltGroup) haltGroup = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_HookMusic) hookMusic = nullptr;
};

// The SDL_mixer of the build (2.x keeps this name).
constexpr const char* MixerSoname = "libSDL2_mixer-2.0.so.0";

MixerLibrary& MixerSlot() {
    static MixerLibrary mixer;
    return mixer;
}

// Opens the mixer once per process; false, with why, when it is not there or lacks a function.
// Safe on any thread (the device may open on a worker).
bool OpenMixer(std::string& why) {
    static std::mutex mutex;
    static bool tried = false;
    static std::string error;
    std::lock_guard lock(mutex);
    if (!tried) {
        tried = true;
        SharedLibrary library(MixerSoname);
        MixerLibrary mixer;
        const auto find = [&](auto& function, const char* name) { library.Find(function, name); };
        find(mixer.openAudio, "Mix_OpenAudio");
        find(mixer.closeAudio, "Mix_CloseAudio");
        find(mixer.querySpec, "Mix_QuerySpec");
        find(mixer.allocateChannels, "Mix_AllocateChannels");
        find(mixer.reserveChannels, "Mix_ReserveChannels");
        find(mixer.groupChannels, "Mix_GroupChannels");
        find(mixer.groupOldest, "Mix_GroupOldest");
        find(mixer.volume, "Mix_Volume");
        find(mixer.playChannelTimed, "Mix_PlayChannelTimed");
        find(mixer.haltChannel, "Mix_HaltChannel");
        find(mixer.haltGroup, "Mix_HaltGroup");
        find(mixer.playing, "Mix_Playing");
        find(mixer.getChunk, "Mix_GetChunk");
        find(mixer.freeChunk, "Mix_FreeChunk");
        find(mixer.quickLoadRaw, "Mix_QuickLoad_RAW");
        find(mixer.loadWavRw, "Mix_LoadWAV_RW");
        find(mixer.hookMusic, "Mix_HookMusic");
        // The library stays mapped for the process: chunks and the device outlive any manager.
        if (library.ok()) MixerSlot() = mixer;
        error = library.error();
    }
    why = error;
    return error.empty();
}

// The mixer, once OpenMixer said yes: every call below is made with a device open.
const MixerLibrary& Mixer() {
    return MixerSlot();
}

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
    return Mixer().querySpec(&d.frequency, &d.format, &d.channels) != 0 && d.frequency > 0 && d.channels > 0;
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

bool DecodeFile(const std::string& path, const DeviceFormat& device, std::vector<uint8_t>& out) {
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

} // namespace

// A tune read from its file while it plays, converted to the device's format on the way: the
// mixer's thread decodes a buffer's worth at a time, so a tune costs a decoder, not 5 MiB of
// samples. It loops, as the music does.
struct TuneStream {
    OggVorbis_File file{};
    bool opened = false;
    SDL_AudioStream* convert = nullptr;
    std::atomic<int> volume{0}; // the mixer's scale, 0 to MIX_MAX_VOLUME
    std::atomic<bool> paused{false};
    bool ended = false; // nothing more comes from the file, not even from its start
    std::vector<uint8_t> buffer;

    TuneStream() = default;
    TuneStream(const TuneStream&) = delete;
    TuneStream& operator=(const TuneStream&) = delete;
    ~TuneStream() {
        if (convert) SDL_FreeAudioStream(convert);
        if (opened) ov_clear(&file);
    }

    // Adds `len` bytes of the tune at its volume to what the device plays next.
    void MixInto(Uint8* out, int len, Uint16 format) {
        if (ended || paused.load(std::memory_order_relaxed)) return;
        buffer.resize(size_t(len));
        constexpr int BigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
        int have = 0;
        bool fromStart = false;
        // Bounded: a file that yields neither samples nor its end (damage) cannot hold the mixer.
        for (int reads = 0; have < len && reads < 256; ++reads) {
            const int got = SDL_AudioStreamGet(convert, buffer.data() + have, len - have);
            if (got < 0) {
                ended = true;
                break;
            }
            have += got;
            if (have >= len) break;
            char pcm[4096];
            int section = 0;
            const long n = ov_read(&file, pcm, sizeof pcm, BigEndian, 2, 1, &section);
            if (n == OV_HOLE) continue; // a gap in the stream: play on after it
            if (n < 0) {
                ended = true;
                break;
            }
            if (n == 0) {
                // The end: round again, unless the start gave nothing either.
                if (fromStart || ov_pcm_seek(&file, 0) != 0) {
                    SDL_AudioStreamFlush(convert);
                    ended = SDL_AudioStreamAvailable(convert) == 0;
                    if (ended) break;
                    continue;
                }
                fromStart = true;
                continue;
            }
            fromStart = false;
            if (SDL_AudioStreamPut(convert, pcm, int(n)) != 0) {
                ended = true;
                break;
            }
        }
        if (have > 0)
            SDL_MixAudioFormat(out, buffer.data(), format, Uint32(have),
                               volume.load(std::memory_order_relaxed));
    }
};

namespace {
// The tunes streaming now, of every manager: the mixer's music hook mixes them all.
struct TunePlayer {
    std::mutex mutex;
    std::vector<TuneStream*> playing;
    Uint16 format = AUDIO_S16SYS;
};

TunePlayer& Tunes() {
    static TunePlayer player;
    return player;
}

void SDLCALL MixTunes(void*, Uint8* out, int len) {
    TunePlayer& player = Tunes();
    std::lock_guard lock(player.mutex);
    for (TuneStream* tune : player.playing)
        tune->MixInto(out, len, player.format);
}

// Opens the tune for the device; null (and why in `error`) for a file that does not stream.
std::unique_ptr<TuneStream> OpenTune(const std::string& path, const DeviceFormat& device,
                                     std::string& error) {
    auto tune = std::make_unique<TuneStream>();
    if (!StartsLikeOgg(path) || ov_fopen(path.c_str(), &tune->file) != 0) {
        error = "not an Ogg Vorbis file";
        return nullptr;
    }
    tune->opened = true;
    const vorbis_info* info = ov_info(&tune->file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || ov_streams(&tune->file) != 1) {
        error = "not one stream of Vorbis samples";
        return nullptr;
    }
    tune->convert = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(info->channels), int(info->rate), device.format,
                                       Uint8(device.channels), device.frequency);
    if (!tune->convert) {
        error = SDL_GetError();
        return nullptr;
    }
    return tune;
}
} // namespace

namespace {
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

AudioClip::~AudioClip() {
    if (!chunk_) return;
    // A channel still playing freed samples would read garbage; silence it first.
    const int channels = Mixer().allocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch)
        if (Mixer().getChunk(ch) == chunk_) Mixer().haltChannel(ch);
    Mixer().freeChunk(chunk_);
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
        Mixer().haltChannel(-1);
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
    if (std::string why; !OpenMixer(why)) {
        r.warnings.push_back(fmt::format("audio: {}; playing without sound", why));
        return r;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (headless && (!driver || std::string(driver) != "dummy")) {
            r.warnings.push_back(fmt::format(
                "audio: the audio system already runs on '{}'; a headless run stays without a device",
                driver ? driver : "none"));
            return r;
        }
        r.opened = Mixer().openAudio(Frequency, Format, Channels, ChunkFrames) == 0;
        if (!r.opened)
            r.warnings.push_back(
                fmt::format("audio: cannot open the mixer ({}); running without a device", SDL_GetError()));
        return r;
    }
    const auto start = [&r] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        r.opened = Mixer().openAudio(Frequency, Format, Channels, ChunkFrames) == 0;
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
}

bool AudioManager::Init(bool headless) {
    if (device_) return true;
    if (headless && !playOnSilentDriver_) {
        // The silent driver is all a headless run may open, and nothing on it is heard: no
        // device, no mixer, and the bookkeeping answers as it would with sound.
        LogInfo("audio: headless, so no device (nothing is decoded)");
        return false;
    }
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
    const char* opened = SDL_GetCurrentAudioDriver();
    silentDriver_ = !opened || std::strcmp(opened, "dummy") == 0;
    Mixer().allocateChannels(TotalChannels);
    // Channels 0 and 1 are the music's, as they always were; effects never take them.
    Mixer().reserveChannels(MusicVoices);
    if (DeviceFormat device; Sounds() && QueryDevice(device)) {
        {
            std::lock_guard lock(Tunes().mutex);
            Tunes().format = device.format;
        }
        Mixer().hookMusic(MixTunes, nullptr);
    }
    Mixer().groupChannels(MusicVoices, TotalChannels - 1, EffectGroup);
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
    if (device_) Mixer().closeAudio();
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
    // The game scene's start loads the whole playlist again, and its tune once more: the clip
    // held is kept, with the samples it decoded when it played.
    if (std::shared_ptr<AudioClip> held = Held(name, path, music)) return held;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        LogWarning("audio: clip '{}' cannot be loaded from {}: no such file", name, path);
        return nullptr;
    }
    clip->path_ = std::move(path);
    return clip;
}

bool AudioManager::Decode(AudioClip& clip) {
    if (clip.chunk_) return true;
    if (clip.failed_ || !Sounds() || clip.path_.empty()) return false;
    Samples samples;
    DeviceFormat device;
    if (QueryDevice(device) && !TakeLeft(clip.path_, device, samples)) {
        samples.stamp = StampOf(clip.path_);
        samples.decoded = DecodeFile(clip.path_, device, samples.bytes);
    }
    if (samples.decoded) {
        // The chunk plays the clip's own buffer and leaves it to the clip to free.
        clip.samples_ = std::move(samples.bytes);
        if (samples.stamp.known) {
            clip.fileSize_ = samples.stamp.size;
            clip.fileWritten_ = samples.stamp.written;
        }
        clip.chunk_ = Mixer().quickLoadRaw(clip.samples_.data(), Uint32(clip.samples_.size()));
    } else {
        // Not Ogg Vorbis, or damaged: the mixer's own loader has its say, and its error is told.
        clip.chunk_ = Mixer().loadWavRw(SDL_RWFromFile(clip.path_.c_str(), "rb"), 1);
    }
    if (!clip.chunk_) {
        LogWarning("audio: clip '{}' cannot be loaded from {}: {}", clip.name, clip.path_, SDL_GetError());
        clip.samples_.clear();
        clip.failed_ = true;
        return false;
    }
    if (device.frequency > 0 && device.channels > 0)
        clip.seconds = float(clip.chunk_->alen) /
                       float(device.frequency * device.channels * (SDL_AUDIO_BITSIZE(device.format) / 8));
    return true;
}

std::shared_ptr<AudioClip> AudioManager::Held(const std::string& name, const std::string& path,
                                              bool music) const {
    auto same = [&](const std::shared_ptr<AudioClip>& c) {
        return c && !c->path_.empty() && c->name == name && c->music == music && c->path_ == path;
    };
    for (const auto& c : clips_)
        if (same(c)) return c;
    for (const Voice& v : voices_)
        if (same(v.clip)) return v.clip;
    return nullptr;
}

std::size_t AudioManager::DecodedBytes() const {
    std::unordered_set<const AudioClip*> counted;
    std::size_t bytes = 0;
    const auto count = [&](const std::shared_ptr<AudioClip>& c) {
        if (c && c->chunk_ && counted.insert(c.get()).second) bytes += c->chunk_->alen;
    };
    for (const auto& c : clips_)
        count(c);
    for (const Voice& v : voices_)
        count(v.clip);
    return bytes;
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
    DeviceFormat device;
    if (Sounds() && !v.clip->path_.empty() && QueryDevice(device)) {
        std::string error;
        v.stream = OpenTune(v.clip->path_, device, error);
        if (v.stream) {
            v.stream->paused = !musicOn_;
            v.stream->volume = MixerVolume(MusicVoiceVolume(voice));
            std::lock_guard lock(Tunes().mutex);
            Tunes().playing.push_back(v.stream.get());
        } else {
            LogWarning("audio: tune '{}' cannot be played from {}: {}", v.clip->name, v.clip->path_, error);
        }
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
    if (v.stream) {
        // Out of the mixer's hands before the decoder goes.
        TunePlayer& player = Tunes();
        std::lock_guard lock(player.mutex);
        std::erase(player.playing, v.stream.get());
    }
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

bool AudioManager::MusicVoiceStreams(int voice) const {
    return voice >= 0 && voice < MusicVoices && voices_[std::size_t(voice)].stream;
}

void AudioManager::ApplyMusicVolume(int voice) {
    if (TuneStream* stream = voices_[std::size_t(voice)].stream.get())
        stream->volume = MixerVolume(MusicVoiceVolume(voice));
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
    if (!Sounds()) {
        ++effectsStarted_; // silent run: counted as played
        return true;
    }
    if (!Decode(*clip)) return false;
    int channel = Mixer().playChannelTimed(-1, clip->chunk_, 0, -1);
    if (channel < 0) {
        // Every effect channel busy: the oldest effect makes way.
        const int oldest = Mixer().groupOldest(EffectGroup);
        if (oldest >= 0) Mixer().haltChannel(oldest);
        channel = Mixer().playChannelTimed(-1, clip->chunk_, 0, -1);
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
        playing += Mixer().playing(ch) ? 1 : 0;
    return playing;
}

void AudioManager::ApplyEffectsVolume() {
    if (!device_) return;
    const int volume = MixerVolume(effectsOn_ ? effectsVolume_ : 0.0f);
    for (int ch = MusicVoices; ch < TotalChannels; ++ch)
        Mixer().volume(ch, volume);
}

// ---- settings ----

void AudioManager::SetMusicOn(bool on) {
    musicOn_ = on;
    preferences_.SetInt(MusicOnKey, on ? 1 : 0);
    // Paused rather than stopped: the tune is still "playing" and comes back where it was.
    for (int v = 0; v < MusicVoices; ++v) {
        ApplyMusicVolume(v);
        if (TuneStream* stream = voices_[std::size_t(v)].stream.get()) stream->paused = !on;
    }
}

void AudioManager::SetEffectsOn(bool on) {
    effectsOn_ = on;
    preferences_.SetInt(EffectsOnKey, on ? 1 : 0);
    if (device_ && !on) Mixer().haltGroup(EffectGroup);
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
