#pragma once
// Mono Ogg Vorbis at 44.1 kHz, the format the clips ship in: the game's mixer decodes it on
// load, and it weighs about a tenth of the same clip as 16-bit PCM.
#include <filesystem>
#include <string>
#include <vector>

namespace mf::sound {
class OggFile {
  public:
    // Variable bit rate quality (-0.1 to 1). 0.3 keeps the short effects, with their sharp
    // attacks and noise bursts, free of audible artefacts at about 80 kbit/s.
    static constexpr float EffectsQuality = 0.3f;
    // The tunes are soft synthesised pads and plucks under the game's noise, and the three of
    // them weighed three quarters of all the sound at 0.3. At 0.0 (about 42 kbit/s) they take
    // 480 KB instead of 770 KB; at -0.1 the error grows as much again for another 160 KB.
    static constexpr float MusicQuality = 0.0f;

    // Samples in [-1, 1] (clamped) at `quality`; returns false with `error` set when the file
    // cannot be written. The same samples always give the same bytes.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& samples, float quality,
                      std::string& error);
};
} // namespace mf::sound
