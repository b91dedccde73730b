#pragma once
// 16-bit mono PCM WAV at 44.1 kHz, the one format the game's mixer is fed.
#include <filesystem>
#include <string>
#include <vector>

namespace mf::sound {
class WavFile {
  public:
    // Samples in [-1, 1] (clamped); returns false with `error` set when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& samples,
                      std::string& error);
};
} // namespace mf::sound
