/*
 * Renders one layer in two nested loops. The outer one runs once per control block and works out
 * pitch, modulation index and filter coefficients; the inner one makes the samples, taking each
 * through oscillator, formants, filter, drive and envelope before adding it to the output. Phases
 * and filter memories live outside both loops so that blocks join without a break. One seeded
 * random stream serves both the wobble and the noise, so the order of draws is part of the result.
 */
#include "VoiceRenderer.h"

#include <algorithm>
#include <cmath>

namespace mf::sound {
namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = SampleRate;
// Pitch, cutoff and formants move at this many samples per step; fast enough for any sweep
// we use, and it keeps tan/exp2 out of the sample loop.
constexpr std::size_t ControlBlock = 32;

class Random {
  public:
    explicit Random(std::uint32_t seed) {
        // splitmix scramble: neighbouring seeds must not give neighbouring streams.
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Xorshift never leaves a state of zero, so the lowest bit is forced on.
        state_ = std::uint32_t(z ^ (z >> 31)) | 1u;
    }
    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ * (2.0 / 4294967296.0) - 1.0;
    }

  private:
    std::uint32_t state_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff moves.
class Svf {
  public:
    void Set(double cutoff, double q) {
        // The upper limit, 19845 Hz, stays clear of half the sample rate, where tan goes to
        // infinity.
        const double fc = std::clamp(cutoff, 10.0, 0.45 * Rate);
        const double g = std::tan(Pi * fc / Rate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // ic1_ and ic2_ carry the signal history from sample to sample. Set leaves them alone, which
    // lets the cutoff move in mid-sound.
    void Tick(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        band = v1;
        high = x - k_ * v1 - v2;
    }
    // Band output scaled to unity gain at the centre.
    double NormalBand() const { return k_ * band; }

    double low = 0, band = 0, high = 0;

  private:
    double ic1_ = 0, ic2_ = 0, a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
};

// Rounds off a waveform's jump within one step dt of the phase wrap; t is the phase since the
// jump, in cycles. The value is -1 at t = 0, fades to 0 at t = dt, and rises towards +1 just
// before the wrap. A saw at phase 0 thus gives -1 - (-1) = 0, the middle of its jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Level while the gate is open. A zero attack or decay fails its comparison, so it is never
// divided by. The decay is quadratic: halfway down to a sustain of 0.5 the level is 0.5 + 0.5 *
// 0.25 = 0.625.
double Held(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) {
        const double u = 1.0 - t / e.decay;
        return e.sustain + (1.0 - e.sustain) * u * u;
    }
    return e.sustain;
}

// Curved segments that land exactly on their targets, so nothing clicks at the end.
double EnvelopeAt(const Envelope& e, double t, double gate) {
    if (t < gate) return Held(e, t);
    const double r = t - gate;
    if (r >= e.release) return 0.0;
    const double u = 1.0 - r / e.release;
    // Release starts from the level reached at the gate's end, which may lie inside the attack: a
    // 0.002 s gate with a 0.005 s attack falls from 0.4.
    return Held(e, gate) * u * u;
}

// Halfway to 0.5 the exponential form gives 0.707 and the linear one 0.75.
double SweepAt(const Sweep& s, double t) {
    if (!s.on) return 1.0;
    const double u = std::min(t / s.seconds, 1.0);
    return s.exponential ? std::pow(s.to, u) : 1.0 + (s.to - 1.0) * u;
}

// Smoothly joined random points, `rate` of them a second: the unsteady pitch of a groan.
class Wobble {
  public:
    // Draws two values even when the wobble is off, so noise from the same stream starts at the
    // third.
    Wobble(const Modulation& m, Random& random) : m_(m), random_(random) {
        a_ = random_.Next();
        b_ = random_.Next();
    }
    double At(double t) {
        if (m_.rate <= 0 || m_.depth <= 0) return 0.0;
        const double pos = t * m_.rate;
        // Only steps forward, so t must not decrease between calls. It loops because a high rate
        // can pass several points in one control block.
        while (pos >= static_cast<double>(index_ + 1)) {
            ++index_;
            a_ = b_;
            b_ = random_.Next();
        }
        const double f = pos - static_cast<double>(index_);
        return m_.depth * (a_ + (b_ - a_) * f * f * (3.0 - 2.0 * f));
    }

  private:
    Modulation m_;
    Random& random_;
    double a_ = 0, b_ = 0;
    long index_ = 0;
};

double Oscillator(Wave wave, double phase, double dt, double duty, Random& random) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0 * Pi * phase);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // The falling edge sits at phase == duty, so its correction needs the phase measured from
        // there, wrapped into 0 to 1.
        double down = phase - duty;
        if (down < 0) down += 1.0;
        v -= PolyBlep(down, dt);
        return v;
    }
    case Wave::Triangle:
        // Runs from -1 at phase 0 to +1 at 0.5 and back; without a jump it needs no PolyBlep.
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Noise:
        return random.Next();
    }
    return 0.0;
}
} // namespace

double VoiceRenderer::GateOf(const Layer& layer, double defaultGate) {
    return layer.length >= 0 ? layer.length : std::max(0.0, defaultGate);
}

std::size_t VoiceRenderer::SoundingSamples(const Layer& layer, double defaultGate) {
    const double seconds = layer.start + GateOf(layer, defaultGate) + layer.env.release;
    return std::size_t(std::ceil(seconds * Rate));
}

void VoiceRenderer::Render(const Layer& layer, double noteFreq, double defaultGate, double velocity,
                           std::uint32_t seed, std::vector<float>& out) {
    const double gate = GateOf(layer, defaultGate);
    const double duration = gate + layer.env.release;
    const std::size_t begin = std::size_t(std::llround(layer.start * Rate));
    const std::size_t end = std::min(out.size(), begin + std::size_t(std::ceil(duration * Rate)));
    if (begin >= end || duration <= 0) return;

    Random random(seed);
    Wobble wobble(layer.wobble, random);
    // A layer with its own frequency ignores both the note and the ratio, but detune applies
    // either way; 1200 cents double the pitch.
    const double base =
        (layer.freq > 0 ? layer.freq : noteFreq * layer.ratio) * std::exp2(layer.detune / 1200.0);
    const double amp = layer.gain * velocity;
    const double drive = layer.drive > 0 ? 1.0 + layer.drive : 0.0;
    // Scales tanh so that an input of 1 still comes out as 1, whatever the drive.
    const double driveNorm = drive > 0 ? 1.0 / std::tanh(drive) : 1.0;

    Svf filter;
    std::vector<Svf> formants(layer.formants.size());
    double phase = 0.0, modPhase = 0.0;

    for (std::size_t block = begin; block < end; block += ControlBlock) {
        const double t = double(block - begin) / Rate;
        const double progress = std::min(t / duration, 1.0);

        const double semis = layer.vibrato.depth * std::sin(2.0 * Pi * layer.vibrato.rate * t) + wobble.At(t);
        const double freq = base * SweepAt(layer.sweep, t) * std::exp2(semis / 12.0);
        // Capped at half a cycle per sample, so one subtraction is enough to wrap the phase below.
        const double dt = std::min(freq / Rate, 0.5);
        const double modDt = freq * layer.fm.ratio / Rate;
        const double index = layer.fm.index + (layer.fm.indexEnd - layer.fm.index) * progress;

        if (layer.filter.on) {
            double cutoff = layer.filter.cutoff;
            // Glides by equal ratios: from 4000 to 1000 Hz, the midpoint is 2000. Progress covers
            // the gate and the release together.
            if (layer.filter.cutoffEnd > 0)
                cutoff *= std::pow(layer.filter.cutoffEnd / layer.filter.cutoff, progress);
            if (layer.filter.lfo.depth > 0)
                cutoff *= std::exp2(layer.filter.lfo.depth * std::sin(2.0 * Pi * layer.filter.lfo.rate * t));
            filter.Set(cutoff, layer.filter.q);
        }
        for (std::size_t f = 0; f < formants.size(); ++f) {
            double hz = layer.formants[f].freq;
            // Only the frequency glides; q and gain stay those of the starting formant.
            // formantsEnd is indexed in step with formants, hence the need for equal counts.
            if (!layer.formantsEnd.empty()) hz *= std::pow(layer.formantsEnd[f].freq / hz, progress);
            formants[f].Set(hz, layer.formants[f].q);
        }

        const std::size_t stop = std::min(end, block + ControlBlock);
        for (std::size_t i = block; i < stop; ++i) {
            double p = phase;
            if (layer.fm.on) {
                // The index is in radians and the phase in cycles, hence the division. The offset
                // can go below zero, and floor brings -0.25 back to 0.75. `phase` itself stays
                // unmodulated, so the pitch doesn't drift.
                p += index * std::sin(2.0 * Pi * modPhase) / (2.0 * Pi);
                p -= std::floor(p);
                modPhase += modDt;
                modPhase -= std::floor(modPhase);
            }
            double x = Oscillator(layer.wave, p, dt, layer.duty, random);
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;

            if (!formants.empty()) {
                double sum = 0.0;
                for (std::size_t f = 0; f < formants.size(); ++f) {
                    formants[f].Tick(x);
                    sum += formants[f].NormalBand() * layer.formants[f].gain;
                }
                x = sum;
            }
            if (layer.filter.on) {
                filter.Tick(x);
                switch (layer.filter.type) {
                case FilterType::Lowpass:
                    x = filter.low;
                    break;
                case FilterType::Highpass:
                    x = filter.high;
                    break;
                case FilterType::Bandpass:
                    x = filter.NormalBand();
                    break;
                }
            }
            if (drive > 0) x = std::tanh(x * drive) * driveNorm;
            // Worked out per sample, not per block, since level steps every 32 samples could be
            // heard.
            const double env = EnvelopeAt(layer.env, double(i - begin) / Rate, gate);
            out[i] += float(x * env * amp);
        }
    }
}
} // namespace mf::sound
