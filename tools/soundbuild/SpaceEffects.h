#pragma once
// Echo and a small room: the space around a clip or a music track. With `loop` the buffer is
// treated as circular (its end runs on into its start), so music stays seamless when it loops.
#include "Preset.h"

#include <vector>

namespace mf::sound {
void ApplyEcho(std::vector<float>& samples, const Echo& echo, bool loop);
void ApplyReverb(std::vector<float>& samples, const Reverb& reverb, bool loop);
} // namespace mf::sound
