/*
 * Builds a song one track at a time. Every note is rendered layer by layer into a scratch buffer
 * and folded into the track buffer, which then gets its echo and gain and joins the mix. Reverb
 * comes last, over the whole mix.
 */
#include "SongRenderer.h"

#include "SpaceEffects.h"
#include "VoiceRenderer.h"

#include <cmath>

namespace mf::sound {
std::vector<float> SongRenderer::Render(const Song& song, std::uint32_t seed) {
    const std::size_t length = std::size_t(std::llround(song.Seconds() * SampleRate));
    // Taken from the rounded length, so the steps fill the buffer exactly: 16 s with 128 steps
    // gives 705600 / 128 = 5512.5 samples. Onsets are rounded one by one below, so the half
    // samples don't add up to drift.
    const double stepSamples = double(length) / song.TotalSteps();
    const double stepSeconds = stepSamples / SampleRate;
    std::vector<float> mix(length, 0.0f);
    std::vector<float> track;
    std::vector<float> note;

    std::uint32_t voiceSeed = seed;
    for (const Track& t : song.tracks) {
        track.assign(length, 0.0f);
        const std::vector<Layer>& layers = song.instruments.at(t.instrument);
        for (const NoteEvent& e : t.notes) {
            const std::size_t at = std::size_t(std::llround(e.step * stepSamples));
            const double gate = e.steps * stepSeconds * t.legato;
            for (double freq : e.freqs) {
                for (const Layer& layer : layers) {
                    note.assign(VoiceRenderer::SoundingSamples(layer, gate), 0.0f);
                    // Moves on for every layer of every pitch, so noise differs between voices.
                    voiceSeed = voiceSeed * 1664525u + 1013904223u;
                    VoiceRenderer::Render(layer, freq, gate, e.velocity, voiceSeed, note);
                    for (std::size_t i = 0; i < note.size(); ++i)
                        track[(at + i) % length] += note[i];
                }
            }
        }
        ApplyEcho(track, t.echo, true);
        const float gain = float(t.gain);
        for (std::size_t i = 0; i < length; ++i)
            mix[i] += track[i] * gain;
    }
    ApplyReverb(mix, song.reverb, true);
    return mix;
}
} // namespace mf::sound
