#pragma once
// One layer of a sound, synthesised sample by sample: oscillator with pitch sweep, vibrato,
// random wobble and phase modulation, then formants, filter, drive and the ADSR envelope.
#include "Preset.h"

#include <cstdint>
#include <vector>

namespace mf::sound {
class VoiceRenderer {
  public:
    // The gate a layer holds when given `defaultGate` (its own length wins when it has one).
    static double GateOf(const Layer& layer, double defaultGate);
    // Samples from the layer's start offset to the end of its release.
    static std::size_t SoundingSamples(const Layer& layer, double defaultGate);
    // Adds the layer into out[0 ...], its start offset included. `noteFreq` is the played note
    // for layers that follow it. Noise is seeded, so the same arguments give the same samples.
    static void Render(const Layer& layer, double noteFreq, double defaultGate, double velocity,
                       std::uint32_t seed, std::vector<float>& out);
};
} // namespace mf::sound
