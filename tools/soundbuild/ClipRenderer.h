#pragma once
// Turns a checked preset into samples at 44.1 kHz, peak-normalised so that every clip is
// loud enough and none clips. Effects end in a short fade; music loops seamlessly.
#include "Preset.h"

#include <vector>

namespace mf::sound {
class ClipRenderer {
  public:
    // Throws PresetError when the preset renders to silence.
    static std::vector<float> Render(const ClipPreset& preset);

  private:
    static std::vector<float> RenderEffect(const ClipPreset& preset);
    static void RemoveOffset(std::vector<float>& samples);
    static void Normalise(std::vector<float>& samples, double peak, const ClipPreset& preset);
};
} // namespace mf::sound
