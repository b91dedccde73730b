#include "ClipRenderer.h"

#include "SongRenderer.h"
#include "SpaceEffects.h"
#include "VoiceRenderer.h"

#include <algorithm>
#include <cmath>

namespace mf::sound {
std::vector<float> ClipRenderer::Render(const ClipPreset& preset) {
    std::vector<float> samples =
        preset.music ? SongRenderer::Render(preset.song, preset.seed) : RenderEffect(preset);
    // Narrow pulse waves carry a DC offset; it wastes headroom and thumps when a clip starts.
    // A loop's offset is just its mean, and taking that away keeps the loop point intact.
    if (preset.music && !samples.empty()) {
        double mean = 0.0;
        for (float s : samples)
            mean += s;
        mean /= double(samples.size());
        for (float& s : samples)
            s -= float(mean);
    }
    Normalise(samples, preset.music ? preset.song.peak : preset.effect.peak, preset);
    return samples;
}

std::vector<float> ClipRenderer::RenderEffect(const ClipPreset& preset) {
    const EffectClip& clip = preset.effect;
    std::vector<float> samples(std::size_t(std::llround(clip.seconds * SampleRate)), 0.0f);
    std::uint32_t seed = preset.seed;
    for (const Layer& layer : clip.layers) {
        seed = seed * 1664525u + 1013904223u;
        // By default a layer holds until its release just fits before the clip ends.
        const double gate = clip.seconds - layer.start - layer.env.release;
        VoiceRenderer::Render(layer, 0.0, gate, 1.0, seed, samples);
    }
    ApplyEcho(samples, clip.echo, false);
    ApplyReverb(samples, clip.reverb, false);
    RemoveOffset(samples);
    // Echo and room tails are cut at the clip's end; a short fade keeps that from clicking.
    const std::size_t fade = std::min<std::size_t>(samples.size(), SampleRate / 100);
    for (std::size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= float(i) / float(fade);
    return samples;
}

void ClipRenderer::RemoveOffset(std::vector<float>& samples) {
    // One-pole high-pass at about 20 Hz, well below anything we mean to be heard.
    constexpr float Pole = 0.9972f;
    float lastIn = 0.0f, lastOut = 0.0f;
    for (float& s : samples) {
        const float out = s - lastIn + Pole * lastOut;
        lastIn = s;
        lastOut = out;
        s = out;
    }
}

void ClipRenderer::Normalise(std::vector<float>& samples, double peak, const ClipPreset& preset) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (!(loudest > 1e-5f)) throw PresetError(preset.source + ": clip '" + preset.name + "' renders silent");
    const float scale = float(peak) / loudest;
    for (float& s : samples)
        s *= scale;
}
} // namespace mf::sound
