// The sound build: the clips it made for the game, and how it treats presets.
#include "support/TextFiles.h"

#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;
using mf::test::ReadFile;

// Checks the sound build from both ends: the clips already built into the asset folder, and the
// tool itself run on small presets written for the test. For the built clips, the playlist names
// each file, which is decoded to samples and measured for length, loudness, clipping and its
// ending. For the tool, presets go into fresh temporary folders, the tool runs as a child process,
// and its exit code, printed text and output files are compared with what is expected. The tool
// must therefore be built, and the assets generated, before these tests run.
const fs::path AudioDir = MF_ASSET_DIR "/audio";
// The tool is looked up beside the asset folder. MF_ASSET_DIR must not end in a slash, or
// parent_path would strip only the slash and stay inside the folder.
const fs::path Tool = fs::path(MF_ASSET_DIR).parent_path() / "mf_soundbuild";

// The process id keeps test processes running side by side apart. Within one process, asking for
// the same name again wipes the earlier folder.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("mf_soundbuild_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct ToolRun {
    // Stays -1 when the pipe cannot be opened or the command does not exit normally, so it matches
    // neither success nor the tool's error code 1.
    int exitCode = -1;
    std::string output;
};

ToolRun RunTool(const fs::path& src, const fs::path& out) {
    // The command goes through a shell: the quotes keep paths with spaces whole, and 2>&1 brings
    // error messages into the same pipe as normal output.
    const std::string command = fmt::format("'{}' '{}' '{}' 2>&1", Tool.string(), src.string(), out.string());
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    // Reads to the end before pclose, so the tool can finish writing. A line longer than the
    // buffer arrives in pieces that are joined again here.
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// 16-bit mono samples of a clip as the game's mixer decodes it, after checking the stream is
// the format the game expects.
std::vector<std::int16_t> ReadOgg(const fs::path& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << path << ": not an Ogg Vorbis stream";
        return {};
    }
    const vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 1);  // mono
    EXPECT_EQ(info->rate, 44100);  // rate
    EXPECT_EQ(ov_streams(&vf), 1); // one stream, no chained extras
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    std::vector<std::int16_t> samples;
    // ov_pcm_total returns a negative code on failure, which would turn into a huge size if cast
    // directly.
    samples.reserve(std::size_t(std::max<ogg_int64_t>(total, 0)));
    char buffer[8192];
    for (;;) {
        int section = 0;
        // Asks for little-endian, two-byte, signed samples. The result is a byte count that may be
        // less than the buffer holds; 0 is the end of the stream and a negative value an error.
        const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got <= 0) {
            EXPECT_EQ(got, 0) << path << ": damaged stream";
            break;
        }
        // Joins each pair low byte first: 0x34, 0x12 becomes 0x1234. Going through uint8_t stops a
        // negative char from spreading its sign over the high byte.
        for (long i = 0; i + 1 < got; i += 2)
            samples.push_back(
                std::int16_t(unsigned(std::uint8_t(buffer[i])) | unsigned(std::uint8_t(buffer[i + 1])) << 8));
    }
    EXPECT_EQ(ogg_int64_t(samples.size()), total);
    ov_clear(&vf);
    return samples;
}

// Loudness as a fraction of full scale: a constant 16384 gives 0.5. The caller must pass a count
// above zero and a range inside the samples.
double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count)) / 32768.0;
}

TEST(SoundBuild, EveryBuiltClipIsAudibleUnclippedAndMusicLoopsWithoutASeam) {
    const auto playlist = nlohmann::json::parse(ReadFile(AudioDir / "playlist.json"));
    // A playlist that lost its entries would otherwise pass, since the loop checks only what is
    // listed.
    ASSERT_GE(playlist["clips"].size(), 27u);
    for (const auto& entry : playlist["clips"]) {
        const std::string name = entry["name"];
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> s = ReadOgg(AudioDir / entry["file"].get<std::string>());
        // Also catches a clip that failed to open, and guards the front and back reads below.
        ASSERT_FALSE(s.empty());
        EXPECT_NEAR(double(s.size()) / 44100.0, entry["seconds"].get<double>(), 0.001);

        int peak = 0;
        std::size_t railed = 0;
        for (std::int16_t x : s) {
            peak = std::max(peak, std::abs(int(x)));
            // Counts samples at either limit, 32767 or -32767 and beyond. Widening to int first
            // matters because -32768 has no positive counterpart in 16 bits.
            railed += std::abs(int(x)) >= 32767;
        }
        EXPECT_GT(peak, 32768 / 4) << "too quiet";
        EXPECT_EQ(railed, 0u) << "clipped";
        if (!entry["music"].get<bool>()) {
            EXPECT_LT(std::abs(int(s.back())), 200) << "an effect should end in silence";
            continue;
        }
        // A loop must not go quiet anywhere for long, and its end must run into its start.
        for (std::size_t at = 0; at + 44100 <= s.size(); at += 44100)
            EXPECT_GT(Rms(s, at, 44100), 0.02) << "quiet second at " << at / 44100;
        // The seam is judged against the clip's own movement: if the largest jump between
        // neighbouring samples is 4000, the jump from last to first may be at most 1000.
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 4) << "audible seam at the loop point";
    }
}

TEST(SoundBuild, SamePresetsGiveTheSameBytes) {
    const fs::path src = FreshDir("same_src");
    // The temporary stream closes at the end of this statement, so the preset is fully on disk
    // before the tool reads it.
    std::ofstream(src / "one.json") << R"({"clips":[
      {"name":"Rattle. 1","seconds":0.2,"layers":[{"wave":"noise","filter":{"type":"bandpass","cutoff":900}}]},
      {"name":"Tune","music":true,"tempo":120,"steps_per_beat":1,"bars":1,
       "instruments":{"beep":{"layers":[{"wave":"square","env":{"sustain":0.5}}]}},
       "patterns":{"a":"C4 E4+G4 - x"},
       "tracks":[{"instrument":"beep","sequence":["a"]}]}]})";
    // Two separate output folders, so the second run cannot pass by finding the first run's files.
    const fs::path a = FreshDir("same_a"), b = FreshDir("same_b");
    ASSERT_EQ(RunTool(src, a).exitCode, 0);
    ASSERT_EQ(RunTool(src, b).exitCode, 0);
    for (const char* file : {"rattle_1.ogg", "tune.ogg", "playlist.json"}) {
        SCOPED_TRACE(file);
        // Must not be empty, because two empty results would compare equal.
        const std::string first = ReadFile(a / file);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, ReadFile(b / file));
    }
    const auto playlist = nlohmann::json::parse(ReadFile(a / "playlist.json"));
    ASSERT_EQ(playlist["clips"].size(), 2u);
    EXPECT_EQ(playlist["clips"][0]["name"], "Rattle. 1");
    EXPECT_EQ(playlist["clips"][0]["file"], "rattle_1.ogg");
    EXPECT_EQ(playlist["clips"][1]["music"], true);
    EXPECT_DOUBLE_EQ(playlist["clips"][1]["seconds"].get<double>(), 2.0); // 4 beats at 120 bpm
}

TEST(SoundBuild, MalformedPresetIsAnErrorNamingFileAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is only a part of the output. Clip, layer and track indexes count from 0
    // but pattern steps from 1, so the H4 in "C4 . H4 ." is step 3. Cases with steps_per_beat 1
    // need four steps a bar; the one that omits it expects 16.
    const Case cases[] = {
        {"{\"clips\": [", "bad.json: not valid JSON"},
        {R"({"clips":[{"name":"A","seconds":0.2,"layers":[{"wave":"sqare","freq":440}]}]})",
         "bad.json: clips[0].layers[0].wave: unknown wave 'sqare'"},
        {R"({"clips":[{"name":"A","seconds":0.2,"layers":[{"wave":"sine"}]}]})",
         "clips[0].layers[0].freq: missing"},
        {R"({"clips":[{"name":"A","seconds":0.2,"layers":[{"wave":"sine","freq":440,"env":{"attack":-1}}]}]})",
         "clips[0].layers[0].env.attack: must be between"},
        {R"({"clips":[{"name":"A","seconds":0.2,"layers":[{"wave":"sine","freq":440,"gian":2}]}]})",
         "clips[0].layers[0].gian: unknown field"},
        {R"({"clips":[{"name":"A","seconds":0.2,"layers":[{"wave":"sine","freq":440,
             "filter":{"type":"lowpass","cutoff":"high"}}]}]})",
         "clips[0].layers[0].filter.cutoff: expected a number"},
        {R"({"clips":[{"name":"M","music":true,"tempo":120,"bars":1,"instruments":{"i":{"layers":[{"wave":"sine"}]}},
             "patterns":{"a":"C4 . ."},"tracks":[{"instrument":"i","sequence":["a"]}]}]})",
         "clips[0].patterns.a: has 3 steps, a bar has 16"},
        {R"({"clips":[{"name":"M","music":true,"tempo":120,"steps_per_beat":1,"bars":1,
             "instruments":{"i":{"layers":[{"wave":"sine"}]}},
             "patterns":{"a":"C4 . H4 ."},"tracks":[{"instrument":"i","sequence":["a"]}]}]})",
         "clips[0].tracks[0].sequence: pattern 'a' step 3: not a note: 'H4'"},
        {R"({"clips":[{"name":"M","music":true,"tempo":120,"steps_per_beat":1,"bars":1,
             "instruments":{"i":{"layers":[{"wave":"sine"}]}},
             "patterns":{"a":"C4 . . ."},"tracks":[{"instrument":"drums","sequence":["a"]}]}]})",
         "clips[0].tracks[0].instrument: no instrument named 'drums'"},
        {R"({"clips":[{"name":"A","seconds":0.2,"layers":[{"wave":"sine","freq":440}]},
                      {"name":"A!","seconds":0.2,"layers":[{"wave":"sine","freq":440}]}]})",
         "would share the file a.ogg"},
    };
    // Shared by all cases, so a playlist written by any of them would be found by the check at the
    // end of the loop.
    const fs::path out = FreshDir("bad_out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Remade for each case, so only the current preset is there to cause the error.
        const fs::path src = FreshDir("bad_src");
        std::ofstream(src / "bad.json") << c.text;
        const ToolRun run = RunTool(src, out);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        // A refused preset must leave no playlist behind, since that file is what lists the clips.
        EXPECT_FALSE(fs::exists(out / "playlist.json"));
    }
}
} // namespace
