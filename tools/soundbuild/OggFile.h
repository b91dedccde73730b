#pragma once
// Mono Ogg Vorbis at 44.1 kHz, the format the clips ship in: the game's mixer decodes it on
// load, and it weighs about a tenth of the same clip as 16-bit PCM.
#include <filesystem>
#include <string>
#include <vector>

namespace mf::sound {
class OggFile {
  public:
    // Variable bit rate quality (-0.1 to 1): 0.3 keeps the synthesised clips free of audible
    // artefacts at about 80 kbit/s.
    static constexpr float kQuality = 0.3f;

    // Samples in [-1, 1] (clamped); returns false with `error` set when the file cannot be
    // written. The same samples always give the same bytes.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& samples,
                      std::string& error);
};
} // namespace mf::sound
