/*
 * Runs samples one at a time through delay lines whose state lives for a single call. Echo is one
 * line feeding back into itself; reverb sums four parallel combs and sends the result through two
 * allpasses in series. Both add the wet signal to the untouched dry one and go through Process,
 * which handles looping.
 */
#include "SpaceEffects.h"

#include <array>
#include <cmath>

namespace mf::sound {
namespace {
class Comb {
  public:
    explicit Comb(std::size_t length) : line_(length, 0.0f) {}
    float Tick(float x, float feedback, float damp) {
        const float out = line_[pos_];
        // A one-pole lowpass inside the feedback path: a higher damp makes each trip round the
        // line duller.
        store_ = out * (1.0f - damp) + store_ * damp;
        line_[pos_] = x + store_ * feedback;
        if (++pos_ == line_.size()) pos_ = 0;
        return out;
    }

  private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float store_ = 0.0f;
};

class Allpass {
  public:
    explicit Allpass(std::size_t length) : line_(length, 0.0f) {}
    float Tick(float x) {
        const float delayed = line_[pos_];
        line_[pos_] = x + delayed * 0.5f;
        if (++pos_ == line_.size()) pos_ = 0;
        return delayed - x;
    }

  private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
};

// A circular buffer is run twice: the first pass fills the delay lines with the loop's end,
// the second writes, so the start hears the tail of the end as it will when looping.
template <typename Step> void Process(std::vector<float>& samples, bool loop, Step step) {
    // The output of this pass is dropped; only the state left in the step's delay lines matters.
    if (loop)
        for (float x : samples)
            step(x);
    for (float& x : samples)
        x = step(x);
}
} // namespace

void ApplyEcho(std::vector<float>& samples, const Echo& echo, bool loop) {
    if (!echo.on || samples.empty()) return;
    // At least one sample long, so line[pos] exists even for a zero delay.
    std::vector<float> line(std::size_t(std::max(1.0, std::round(echo.seconds * SampleRate))), 0.0f);
    std::size_t pos = 0;
    const float feedback = float(echo.feedback), mix = float(echo.mix);
    Process(samples, loop, [&](float x) {
        const float delayed = line[pos];
        // With feedback and mix at 0.3, one click repeats at 0.3, 0.09, 0.027.
        line[pos] = x + delayed * feedback;
        if (++pos == line.size()) pos = 0;
        return x + delayed * mix;
    });
}

void ApplyReverb(std::vector<float>& samples, const Reverb& reverb, bool loop) {
    if (!reverb.on || samples.empty()) return;
    std::array<Comb, 4> combs{Comb(1116), Comb(1188), Comb(1277), Comb(1356)};
    std::array<Allpass, 2> allpasses{Allpass(556), Allpass(441)};
    // Room 1 gives 0.98, still below 1, so the tail dies away.
    const float feedback = float(0.7 + 0.28 * reverb.room);
    const float damp = float(reverb.damp * 0.4);
    const float mix = float(reverb.mix);
    Process(samples, loop, [&](float x) {
        float wet = 0.0f;
        for (Comb& c : combs)
            wet += c.Tick(x * 0.25f, feedback, damp);
        for (Allpass& a : allpasses)
            wet = a.Tick(wet);
        return x + wet * mix;
    });
}
} // namespace mf::sound
