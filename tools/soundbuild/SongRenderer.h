#pragma once
// The music sequencer: plays each track's notes on its instrument into a loop of exactly the
// song's length. Notes and echoes that run past the end wrap into the start, so the loop
// point cannot be heard.
#include "Preset.h"

#include <cstdint>
#include <vector>

namespace mf::sound {
class SongRenderer {
  public:
    static std::vector<float> Render(const Song& song, std::uint32_t seed);
};
} // namespace mf::sound
