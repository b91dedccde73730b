#pragma once
// Sound presets: what data/audio/*.json describe, after checking. A file holds a list of clips;
// an effect clip is a stack of synthesised layers, a music clip is a small step sequencer that
// plays instruments (stacks of layers again) from note patterns.
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace mf::sound {
constexpr int SampleRate = 44100;

// A preset that cannot be used; the text names the file and the field.
class PresetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { Lowpass, Highpass, Bandpass };

struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;
};

// Frequency multiplied from 1 to `to` over `seconds`, then held.
struct Sweep {
    bool on = false;
    double to = 1.0;
    double seconds = 0.1;
    bool exponential = true;
};

// A periodic (vibrato, filter lfo) or smoothed random (wobble) modulation.
struct Modulation {
    double rate = 0.0;
    double depth = 0.0;
};

struct Fm {
    bool on = false;
    double ratio = 1.0;
    double index = 0.0;
    double indexEnd = 0.0;
};

struct Filter {
    bool on = false;
    FilterType type = FilterType::Lowpass;
    double cutoff = 1000.0;
    double cutoffEnd = 0.0; // 0: no sweep
    double q = 0.707;
    Modulation lfo; // depth in octaves
};

struct Formant {
    double freq = 500.0;
    double q = 5.0;
    double gain = 1.0;
};

struct Layer {
    Wave wave = Wave::Sine;
    double freq = 0.0;   // Hz; 0 follows the played note
    double ratio = 1.0;  // times the note when following it
    double detune = 0.0; // cents
    double start = 0.0;
    double length = -1.0; // gate seconds; < 0: until the clip's end or the note's gate
    double gain = 1.0;
    double duty = 0.5;
    double drive = 0.0;
    Envelope env;
    Sweep sweep;
    Modulation vibrato; // depth in semitones
    Modulation wobble;  // depth in semitones
    Fm fm;
    Filter filter;
    std::vector<Formant> formants;
    std::vector<Formant> formantsEnd; // empty, or as many as `formants`: the vowel glides to these
};

struct Echo {
    bool on = false;
    double seconds = 0.25;
    double feedback = 0.3;
    double mix = 0.3;
};

struct Reverb {
    bool on = false;
    double mix = 0.2;
    double room = 0.7;
    double damp = 0.3;
};

struct EffectClip {
    double seconds = 0.0;
    double peak = 0.85;
    Echo echo;
    Reverb reverb;
    std::vector<Layer> layers;
};

struct NoteEvent {
    int step = 0;
    int steps = 1;
    std::vector<double> freqs;
    double velocity = 1.0;
};

struct Track {
    std::string instrument;
    double gain = 1.0;
    double legato = 0.9;
    Echo echo;
    std::vector<NoteEvent> notes;
};

struct Song {
    double tempo = 120.0;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 8;
    double peak = 0.75;
    Reverb reverb;
    std::map<std::string, std::vector<Layer>> instruments;
    std::vector<Track> tracks;

    int TotalSteps() const { return bars * beatsPerBar * stepsPerBeat; }
    double Seconds() const { return bars * beatsPerBar * 60.0 / tempo; }
};

struct ClipPreset {
    std::string name;
    std::string file;   // safe file name of the rendered clip
    std::string source; // preset file it came from, for messages
    std::uint32_t seed = 0;
    bool music = false;
    EffectClip effect;
    Song song;
};

// Lower-case letters and digits, every other run of characters one underscore.
std::string SlugOf(const std::string& name);

// Reads and checks one preset file; throws PresetError naming the file and the field.
std::vector<ClipPreset> ReadPresetFile(const std::filesystem::path& path);
} // namespace mf::sound
