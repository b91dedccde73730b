/*
 * Reads a JSON preset file into a list of clip presets and refuses anything misspelt, of the wrong
 * type or out of range. ReadPresetFile parses the text and hands each entry of "clips" to
 * ReadClip, which builds either a song or an effect, and an effect with variants becomes several
 * presets. The readers below it each take a Node, which pairs a JSON object with its path in the
 * file, so a PresetError can name the field. The first problem throws and ends the reading of that
 * file. File names are made last, from the clip names.
 */
#include "Preset.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

namespace mf::sound {
namespace {
using nlohmann::json;

// One JSON object of a preset with its place in the file, so that every complaint can say
// exactly which field is wrong.
class Node {
  public:
    // The node keeps references to the JSON value and the file name, so both must outlive it. Only
    // the path is its own copy.
    Node(const json& value, std::string path, const std::string& file)
        : value_(value), path_(std::move(path)), file_(file) {
        if (!value_.is_object()) Fail("", "expected an object");
    }

    // Joins the path and the key, so a layer without a pitch reports "clips[0].layers[1].freq:
    // missing" after the file name. An empty key blames the object itself. Being [[noreturn]], it
    // lets callers go on as if the check had passed.
    [[noreturn]] void Fail(const std::string& key, const std::string& message) const {
        std::string where = path_;
        if (!key.empty()) where += (where.empty() ? "" : ".") + key;
        if (where.empty()) where = "(top level)";
        throw PresetError(file_ + ": " + where + ": " + message);
    }

    // Typos in a preset would otherwise pass silently and give a different sound.
    void Allow(std::initializer_list<const char*> keys) const {
        for (auto it = value_.begin(); it != value_.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known) Fail(it.key(), "unknown field");
        }
    }

    bool Has(const char* key) const { return value_.contains(key); }

    // The fallback is returned without a range check. Callers use this to mark a field as not
    // given with a value that the file itself can't supply, such as length -1 where the lowest
    // allowed is 0.
    double Number(const char* key, double fallback, double lo, double hi) const {
        if (!Has(key)) return fallback;
        return RequiredNumber(key, lo, hi);
    }

    double RequiredNumber(const char* key, double lo, double hi) const {
        if (!Has(key)) Fail(key, "missing");
        const json& v = value_.at(key);
        if (!v.is_number()) Fail(key, "expected a number");
        const double d = v.get<double>();
        // The bounds are inclusive. The finite test comes first because NaN would pass both
        // comparisons.
        if (!std::isfinite(d) || d < lo || d > hi) {
            std::ostringstream s;
            s << "must be between " << lo << " and " << hi << ", not " << d;
            Fail(key, s.str());
        }
        return d;
    }

    int Int(const char* key, int fallback, int lo, int hi) const {
        if (!Has(key)) return fallback;
        const json& v = value_.at(key);
        // A number written with a fraction part, even 4.0, is a float to the JSON library and is
        // refused.
        if (!v.is_number_integer()) Fail(key, "expected a whole number");
        const long long i = v.get<long long>();
        if (i < lo || i > hi)
            Fail(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return int(i);
    }

    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const json& v = value_.at(key);
        if (!v.is_boolean()) Fail(key, "expected true or false");
        return v.get<bool>();
    }

    std::string String(const char* key) const {
        if (!Has(key)) Fail(key, "missing");
        const json& v = value_.at(key);
        if (!v.is_string()) Fail(key, "expected a string");
        return v.get<std::string>();
    }

    // The fallback only covers a missing key; a key that is present must still hold a string.
    std::string String(const char* key, const std::string& fallback) const {
        return Has(key) ? String(key) : fallback;
    }

    // The child refers into the same document and carries the longer path. Its constructor checks
    // that the value is an object.
    Node Child(const char* key) const { return Node(value_.at(key), Path(key), file_); }

    const json& Array(const char* key) const {
        if (!Has(key)) Fail(key, "missing");
        const json& v = value_.at(key);
        if (!v.is_array()) Fail(key, "expected a list");
        return v;
    }

    // Gives the bare value for callers that walk an object's keys, which Node has no way to do.
    const json& Raw(const char* key) const { return value_.at(key); }

    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    // Names a list entry, counting from 0: the third clip is "clips[2]".
    std::string Path(const char* key, std::size_t index) const {
        return Path(key) + "[" + std::to_string(index) + "]";
    }
    const std::string& File() const { return file_; }

  private:
    const json& value_;
    std::string path_;
    const std::string& file_;
};

// Upper limits shared by the readers below. A song's loop may last twice MaxSeconds.
constexpr double MaxFreq = 20000.0;
constexpr double MaxSeconds = 60.0;

// The type's own initial values serve as fallbacks, so a preset only lists the stages it changes.
Envelope ReadEnvelope(const Node& n) {
    n.Allow({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = n.Number("attack", e.attack, 0, MaxSeconds);
    e.decay = n.Number("decay", e.decay, 0, MaxSeconds);
    e.sustain = n.Number("sustain", e.sustain, 0, 1);
    e.release = n.Number("release", e.release, 0, MaxSeconds);
    return e;
}

// Both fields are required once the object is there. The caller sets the depth limit: 12 for
// vibrato and wobble, 6 for a filter's lfo.
Modulation ReadModulation(const Node& n, double maxDepth) {
    n.Allow({"rate", "depth"});
    Modulation m;
    m.rate = n.RequiredNumber("rate", 0, 200);
    m.depth = n.RequiredNumber("depth", 0, maxDepth);
    return m;
}

std::vector<Formant> ReadFormants(const Node& parent, const char* key) {
    const json& list = parent.Array(key);
    if (list.empty()) parent.Fail(key, "needs at least one formant");
    std::vector<Formant> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The entry's path is built from the parent's, so an error points at the single formant
        // and not just at the list.
        Node f(list[i], parent.Path(key, i), parent.File());
        f.Allow({"freq", "q", "gain"});
        Formant fm;
        fm.freq = f.RequiredNumber("freq", 20, MaxFreq);
        fm.q = f.Number("q", fm.q, 0.5, 50);
        fm.gain = f.Number("gain", fm.gain, 0, 10);
        out.push_back(fm);
    }
    return out;
}

Wave ReadWave(const Node& n) {
    const std::string w = n.String("wave");
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "triangle") return Wave::Triangle;
    if (w == "noise") return Wave::Noise;
    // Fail doesn't return, so no value is needed after it.
    n.Fail("wave", "unknown wave '" + w + "' (sine, square, saw, triangle, noise)");
}

// In an instrument a layer may follow the played note; in an effect clip it needs a pitch of
// its own (noise has none).
Layer ReadLayer(const Node& n, bool followsNotes) {
    n.Allow({"wave", "freq", "ratio", "detune", "start", "length", "gain", "duty", "drive", "env", "sweep",
             "vibrato", "wobble", "fm", "filter", "formants", "formants_end"});
    Layer l;
    l.wave = ReadWave(n);
    // Noise and instrument layers may leave the pitch out. Their freq then stays 0, below the
    // lowest value a preset can give, and ApplyVariant relies on that to recognise it.
    if (!followsNotes && l.wave != Wave::Noise && !n.Has("freq")) n.Fail("freq", "missing");
    l.freq = n.Number("freq", 0.0, 1, MaxFreq);
    l.ratio = n.Number("ratio", 1.0, 0.01, 64);
    l.detune = n.Number("detune", 0.0, -1200, 1200);
    l.start = n.Number("start", 0.0, 0, MaxSeconds);
    // A length of -1 means that none was given; 0 is a valid length, so it can't serve as the
    // mark.
    l.length = n.Number("length", -1.0, 0, MaxSeconds);
    l.gain = n.Number("gain", 1.0, 0, 10);
    l.duty = n.Number("duty", 0.5, 0.01, 0.99);
    l.drive = n.Number("drive", 0.0, 0, 50);
    if (n.Has("env")) l.env = ReadEnvelope(n.Child("env"));
    if (n.Has("sweep")) {
        Node s = n.Child("sweep");
        s.Allow({"to", "seconds", "curve"});
        // The presence of the object switches the sweep on; there is no separate flag in the
        // preset. The same holds for fm and filter.
        l.sweep.on = true;
        l.sweep.to = s.RequiredNumber("to", 0.01, 100);
        l.sweep.seconds = s.RequiredNumber("seconds", 0.001, MaxSeconds);
        const std::string curve = s.String("curve", "exp");
        if (curve != "exp" && curve != "linear") s.Fail("curve", "expected 'exp' or 'linear'");
        l.sweep.exponential = curve == "exp";
    }
    if (n.Has("vibrato")) l.vibrato = ReadModulation(n.Child("vibrato"), 12);
    if (n.Has("wobble")) l.wobble = ReadModulation(n.Child("wobble"), 12);
    if (n.Has("fm")) {
        Node f = n.Child("fm");
        f.Allow({"ratio", "index", "index_end"});
        l.fm.on = true;
        l.fm.ratio = f.RequiredNumber("ratio", 0.01, 64);
        l.fm.index = f.RequiredNumber("index", 0, 50);
        // The index read just above is the fallback, so without "index_end" the start and end are
        // equal. The two reads must stay in this order.
        l.fm.indexEnd = f.Number("index_end", l.fm.index, 0, 50);
    }
    if (n.Has("filter")) {
        Node f = n.Child("filter");
        f.Allow({"type", "cutoff", "cutoff_end", "q", "lfo"});
        l.filter.on = true;
        const std::string type = f.String("type");
        if (type == "lowpass")
            l.filter.type = FilterType::Lowpass;
        else if (type == "highpass")
            l.filter.type = FilterType::Highpass;
        else if (type == "bandpass")
            l.filter.type = FilterType::Bandpass;
        else
            f.Fail("type", "unknown filter '" + type + "' (lowpass, highpass, bandpass)");
        l.filter.cutoff = f.RequiredNumber("cutoff", 20, MaxFreq);
        // Without "cutoff_end" this stays 0, which can't be confused with a given value, as those
        // start at 20.
        l.filter.cutoffEnd = f.Number("cutoff_end", 0.0, 20, MaxFreq);
        l.filter.q = f.Number("q", 0.707, 0.3, 30);
        if (f.Has("lfo")) l.filter.lfo = ReadModulation(f.Child("lfo"), 6);
    }
    if (n.Has("formants")) l.formants = ReadFormants(n, "formants");
    if (n.Has("formants_end")) {
        // The start formants have to be read first, since both checks here compare against them.
        // Equal counts give each start formant an end to glide to.
        if (l.formants.empty()) n.Fail("formants_end", "needs 'formants' to glide from");
        l.formantsEnd = ReadFormants(n, "formants_end");
        if (l.formantsEnd.size() != l.formants.size())
            n.Fail("formants_end", "needs as many formants as 'formants'");
    }
    return l;
}

// Reads a list of at least one layer, for an effect clip or for one instrument; followsNotes is
// true only for an instrument.
std::vector<Layer> ReadLayers(const Node& n, bool followsNotes) {
    const json& list = n.Array("layers");
    if (list.empty()) n.Fail("layers", "needs at least one layer");
    std::vector<Layer> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(ReadLayer(Node(list[i], n.Path("layers", i), n.File()), followsNotes));
    return out;
}

Echo ReadEcho(const Node& n) {
    n.Allow({"seconds", "feedback", "mix"});
    Echo e;
    // An echo is on as soon as its object exists. Only the delay must be given; the rest falls
    // back to the type's initial values.
    e.on = true;
    e.seconds = n.RequiredNumber("seconds", 0.01, 4);
    e.feedback = n.Number("feedback", e.feedback, 0, 0.95);
    e.mix = n.Number("mix", e.mix, 0, 1);
    return e;
}

Reverb ReadReverb(const Node& n) {
    n.Allow({"mix", "room", "damp"});
    Reverb r;
    // An empty object is enough to switch the reverb on with its initial settings.
    r.on = true;
    r.mix = n.Number("mix", r.mix, 0, 1);
    r.room = n.Number("room", r.room, 0, 0.98);
    r.damp = n.Number("damp", r.damp, 0, 1);
    return r;
}

// Derives the seed of a clip that sets none from its name, so the same name gives the same seed in
// each build and renaming the clip changes it. The unsigned arithmetic wraps on purpose, and the
// unsigned char keeps bytes above 127 from being sign-extended.
std::uint32_t SeedOf(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// "A4" = 440 Hz; sharps with '#', flats with 'b'; octaves -1 to 9.
bool NoteFrequency(const std::string& token, double& freq) {
    // Indexed by letter from A, but counted in semitones from C, where each octave begins. That is
    // why A is 9 and C is 0.
    static const int Semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return false;
    int semi = Semis[token[0] - 'A'];
    std::size_t i = 1;
    if (token[i] == '#')
        ++semi, ++i;
    else if (token[i] == 'b')
        --semi, ++i;
    bool negative = false;
    if (i < token.size() && token[i] == '-') negative = true, ++i;
    // Exactly one digit must be left. The length is tested first, so "A#" and "A44" are refused
    // before the digit is looked at.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '9') return false;
    const int octave = negative ? -(token[i] - '0') : token[i] - '0';
    // For "Bb3" the semitone is 11 - 1 = 10, so midi is 4 * 12 + 10 = 58. That is 11 semitones
    // below A4 at 69 and gives about 233.1 Hz.
    const int midi = (octave + 1) * 12 + semi;
    freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Splits on any run of white space, so a pattern can be spaced out to show its beats without
// changing its steps.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

// Turns a track's pattern names into timed notes. The song must already have its instruments, bar
// count and steps, and each pattern must hold exactly one bar of tokens, because the steps are
// indexed below without a bounds check. ReadSong sees to both.
Track ReadTrack(const Node& n, const Song& song,
                const std::map<std::string, std::vector<std::string>>& patterns) {
    n.Allow({"instrument", "gain", "legato", "echo", "note", "sequence"});
    Track t;
    t.instrument = n.String("instrument");
    if (!song.instruments.count(t.instrument))
        n.Fail("instrument", "no instrument named '" + t.instrument + "'");
    t.gain = n.Number("gain", 1.0, 0, 10);
    t.legato = n.Number("legato", 0.9, 0.05, 1);
    if (n.Has("echo")) t.echo = ReadEcho(n.Child("echo"));
    double hitFreq = 0;
    // The pitch that "x" and "X" steps play. It is checked even if the patterns contain no such
    // step.
    const std::string hitNote = n.String("note", "C4");
    if (!NoteFrequency(hitNote, hitFreq)) n.Fail("note", "not a note name: '" + hitNote + "'");

    const json& seq = n.Array("sequence");
    if (seq.empty()) n.Fail("sequence", "needs at least one pattern");
    // Points at the token lists inside the patterns map, which is const here and outlives the
    // call, so nothing is copied.
    std::vector<const std::vector<std::string>*> bars;
    std::vector<std::string> barNames;
    for (std::size_t i = 0; i < seq.size(); ++i) {
        if (!seq[i].is_string()) n.Fail("sequence[" + std::to_string(i) + "]", "expected a pattern name");
        const std::string name = seq[i].get<std::string>();
        auto it = patterns.find(name);
        if (it == patterns.end())
            n.Fail("sequence[" + std::to_string(i) + "]", "no pattern named '" + name + "'");
        bars.push_back(&it->second);
        barNames.push_back(name);
    }

    // The sequence repeats until the song's bars are filled; ties run across bar lines.
    const int perBar = song.beatsPerBar * song.stepsPerBeat;
    // The note that a "-" step lengthens. It points into t.notes, where push_back may move the
    // elements, so it is set again after each push. It is declared outside the bar loop so that a
    // tie can cross a bar line.
    NoteEvent* open = nullptr;
    for (int bar = 0; bar < song.bars; ++bar) {
        // With 3 patterns and 8 bars, bar 7 plays pattern 7 % 3 = 1, the second in the list.
        const auto& tokens = *bars[std::size_t(bar) % bars.size()];
        for (int s = 0; s < perBar; ++s) {
            const std::string& tok = tokens[std::size_t(s)];
            // Steps count from the start of the song: with 16 to a bar, step 5 of bar 2 is 2 * 16
            // + 5 = 37.
            const int step = bar * perBar + s;
            if (tok == "-") {
                // After a rest, or before the first note, there is nothing to hold and the step
                // stays silent.
                if (open) ++open->steps;
                continue;
            }
            if (tok == ".") {
                open = nullptr;
                continue;
            }
            NoteEvent e;
            e.step = step;
            if (tok == "x" || tok == "X") {
                e.freqs.push_back(hitFreq);
                e.velocity = tok == "X" ? 1.0 : 0.6;
            } else {
                std::size_t from = 0;
                // Splits a chord such as "C4+E4+G4" at each plus. The <= matters for a trailing
                // plus: "C4+" leaves from equal to the size, and the empty name that follows is
                // refused instead of being passed over.
                while (from <= tok.size()) {
                    const std::size_t plus = tok.find('+', from);
                    const std::string one =
                        tok.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                    double f = 0;
                    if (!NoteFrequency(one, f))
                        n.Fail("sequence", "pattern '" + barNames[std::size_t(bar) % bars.size()] +
                                               "' step " + std::to_string(s + 1) + ": not a note: '" + tok +
                                               "'");
                    e.freqs.push_back(f);
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            t.notes.push_back(e);
            open = &t.notes.back();
        }
    }
    return t;
}

// The order counts here. The bar's size is needed to check the patterns, and the tracks come last
// because ReadTrack looks up both instruments and patterns.
Song ReadSong(const Node& n) {
    Song song;
    song.tempo = n.RequiredNumber("tempo", 30, 300);
    song.beatsPerBar = n.Int("beats_per_bar", 4, 1, 16);
    song.stepsPerBeat = n.Int("steps_per_beat", 4, 1, 16);
    song.bars = n.Int("bars", 8, 1, 256);
    song.peak = n.Number("peak", song.peak, 0.05, 0.99);
    // Each field can be in range while the loop they make together is too long, so the total has
    // its own limit of 2 * 60 = 120 seconds.
    if (song.Seconds() > MaxSeconds * 2) n.Fail("bars", "the loop would be longer than two minutes");
    if (n.Has("reverb")) song.reverb = ReadReverb(n.Child("reverb"));

    // Child checks that this is an object and supplies the path for errors; the loop walks the
    // same value through Raw.
    Node inst = n.Child("instruments");
    for (auto it = n.Raw("instruments").begin(); it != n.Raw("instruments").end(); ++it) {
        Node one(it.value(), inst.Path(it.key()), n.File());
        one.Allow({"layers"});
        song.instruments[it.key()] = ReadLayers(one, true);
    }

    const int perBar = song.beatsPerBar * song.stepsPerBeat;
    std::map<std::string, std::vector<std::string>> patterns;
    Node pat = n.Child("patterns");
    for (auto it = n.Raw("patterns").begin(); it != n.Raw("patterns").end(); ++it) {
        if (!it.value().is_string()) pat.Fail(it.key(), "expected a string of steps");
        auto tokens = Tokens(it.value().get<std::string>());
        // With 4 beats of 4 steps a pattern needs exactly 16 tokens. ReadTrack depends on this
        // when it indexes them.
        if (int(tokens.size()) != perBar)
            pat.Fail(it.key(),
                     "has " + std::to_string(tokens.size()) + " steps, a bar has " + std::to_string(perBar));
        patterns[it.key()] = std::move(tokens);
    }

    const json& tracks = n.Array("tracks");
    if (tracks.empty()) n.Fail("tracks", "needs at least one track");
    for (std::size_t i = 0; i < tracks.size(); ++i)
        song.tracks.push_back(ReadTrack(Node(tracks[i], n.Path("tracks", i), n.File()), song, patterns));
    return song;
}

// Variants share one recipe: the pitch moves the oscillators, the stretch every time, the
// formant shift the vowel (a smaller or bigger throat).
void ApplyVariant(EffectClip& clip, double pitch, double stretch, double formantShift) {
    clip.seconds *= stretch;
    for (Layer& l : clip.layers) {
        // A freq of 0 means that no pitch was given, so it is left alone.
        if (l.freq > 0) l.freq *= pitch;
        l.start *= stretch;
        // A negative length marks one that was not given and must stay as it is.
        if (l.length >= 0) l.length *= stretch;
        l.env.attack *= stretch;
        l.env.decay *= stretch;
        l.env.release *= stretch;
        l.sweep.seconds *= stretch;
        // The rate is divided, not multiplied, so the layer keeps its number of wobbles: at
        // stretch 2 a rate of 8 becomes 4 over twice the time.
        l.wobble.rate /= stretch;
        for (Formant& f : l.formants)
            f.freq *= formantShift;
        for (Formant& f : l.formantsEnd)
            f.freq *= formantShift;
    }
}

// Appends one preset for a song or a plain effect, or one for each variant. The "music" flag is
// read first because it decides which fields are allowed.
void ReadClip(const Node& n, std::vector<ClipPreset>& out, const std::string& sourceName) {
    const bool music = n.Bool("music", false);
    if (music) {
        n.Allow({"name", "music", "seed", "tempo", "beats_per_bar", "steps_per_beat", "bars", "peak",
                 "reverb", "instruments", "patterns", "tracks"});
        ClipPreset p;
        p.name = n.String("name");
        p.music = true;
        p.source = sourceName;
        // A double holds each 32-bit whole number exactly, so a seed loses nothing by passing
        // through Number.
        p.seed = std::uint32_t(n.Number("seed", SeedOf(p.name), 0, 4294967295.0));
        p.song = ReadSong(n);
        out.push_back(std::move(p));
        return;
    }
    n.Allow({"name", "music", "seed", "seconds", "peak", "echo", "reverb", "layers", "variants"});
    EffectClip clip;
    clip.seconds = n.RequiredNumber("seconds", 0.01, MaxSeconds);
    clip.peak = n.Number("peak", clip.peak, 0.05, 0.99);
    if (n.Has("echo")) clip.echo = ReadEcho(n.Child("echo"));
    if (n.Has("reverb")) clip.reverb = ReadReverb(n.Child("reverb"));
    clip.layers = ReadLayers(n, false);

    if (!n.Has("variants")) {
        ClipPreset p;
        p.name = n.String("name");
        p.source = sourceName;
        p.seed = std::uint32_t(n.Number("seed", SeedOf(p.name), 0, 4294967295.0));
        p.effect = clip;
        out.push_back(std::move(p));
        return;
    }
    // A name here would belong to no single output, since each variant becomes a clip and a file
    // of its own.
    if (n.Has("name")) n.Fail("name", "a clip with variants names each variant instead");
    const json& variants = n.Array("variants");
    if (variants.empty()) n.Fail("variants", "needs at least one variant");
    for (std::size_t i = 0; i < variants.size(); ++i) {
        Node v(variants[i], n.Path("variants", i), n.File());
        v.Allow({"name", "seed", "pitch", "stretch", "formant_shift"});
        ClipPreset p;
        p.name = v.String("name");
        p.source = sourceName;
        p.seed = std::uint32_t(v.Number("seed", SeedOf(p.name), 0, 4294967295.0));
        // Each variant starts from a fresh copy of the recipe, so the scaling of one doesn't add
        // to that of the next.
        p.effect = clip;
        // A factor left out is 1, which changes nothing.
        ApplyVariant(p.effect, v.Number("pitch", 1, 0.1, 10), v.Number("stretch", 1, 0.1, 10),
                     v.Number("formant_shift", 1, 0.25, 4));
        out.push_back(std::move(p));
    }
}
} // namespace

// Turns a name into lower-case words joined by underscores: "Big  Boom!" becomes "big_boom". An
// underscore is only written once another letter or digit follows, so none appears at either end
// and a run of other characters gives just one. The result can be empty.
std::string SlugOf(const std::string& name) {
    std::string out;
    bool gap = false;
    // std::isalnum and std::tolower need a value in the range of unsigned char; a negative char
    // would be undefined behaviour.
    for (unsigned char c : name) {
        if (std::isalnum(c)) {
            if (gap && !out.empty()) out += '_';
            out += char(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

// Returns the presets in file order, with variants in place of their clip, or throws PresetError
// if the file can't be read or an entry is wrong. An empty "clips" list gives an empty result.
std::vector<ClipPreset> ReadPresetFile(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PresetError(file + ": cannot be read");
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        // Rethrown as a PresetError, so that a syntax error also names the file.
        throw PresetError(file + ": not valid JSON: " + e.what());
    }
    // The nodes refer to doc and file, which live until the function returns; the presets hold
    // copies.
    Node top(doc, "", file);
    top.Allow({"clips"});
    const json& clips = top.Array("clips");
    std::vector<ClipPreset> out;
    for (std::size_t i = 0; i < clips.size(); ++i)
        ReadClip(Node(clips[i], top.Path("clips", i), file), out, file);
    // Names are checked here, once for songs, plain effects and variants alike.
    for (ClipPreset& p : out) {
        if (p.name.empty()) throw PresetError(file + ": a clip has an empty name");
        p.file = SlugOf(p.name) + ".ogg";
        if (p.file == ".ogg")
            throw PresetError(file + ": clip '" + p.name + "' has no letters or digits for a file name");
    }
    return out;
}
} // namespace mf::sound
