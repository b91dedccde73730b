// mf_soundbuild SRC_DIR OUT_DIR: synthesises every clip described by SRC_DIR/*.json into
// OUT_DIR/<slug>.ogg (Ogg Vorbis) and lists them in OUT_DIR/playlist.json (written last, so its presence
// means the whole set is there).
#include "ClipRenderer.h"
#include "OggFile.h"
#include "Preset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace mf::sound;

namespace {
// Gathers the clips of all preset files and throws PresetError when there are none, or when two
// clips share a name or an output file.
std::vector<ClipPreset> ReadAll(const fs::path& src) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(src))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting fixes the clip order, and with it the playlist and
    // which of two clashing clips gets reported.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw PresetError(src.string() + ": no sound presets (*.json) found");

    std::vector<ClipPreset> all;
    // names maps a clip name to its preset file, slugs an output file to its clip name. Both are
    // needed because clips with different names may still claim one file, and parallel workers
    // would then write over each other.
    std::map<std::string, std::string> names, slugs;
    for (const fs::path& f : files) {
        for (ClipPreset& p : ReadPresetFile(f)) {
            if (names.count(p.name))
                throw PresetError(p.source + ": clip '" + p.name + "' is already made by " + names[p.name]);
            if (slugs.count(p.file))
                throw PresetError(p.source + ": clip '" + p.name + "' would share the file " + p.file +
                                  " with '" + slugs[p.file] + "'");
            names[p.name] = p.source;
            slugs[p.file] = p.name;
            // Moved only after the checks and both maps have read the name, file and source.
            all.push_back(std::move(p));
        }
    }
    return all;
}
// Returns 2 for wrong usage, 1 for a failure and 0 on success. All presets are read before the
// output folder is made, so a bad preset stops the run with nothing written.
int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mf_soundbuild SRC_DIR OUT_DIR\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const fs::path src = argv[1], out = argv[2];
    std::vector<ClipPreset> clips;
    try {
        clips = ReadAll(src);
    } catch (const PresetError& e) {
        std::fprintf(stderr, "mf_soundbuild: %s\n", e.what());
        return 1;
    } catch (const fs::filesystem_error& e) {
        std::fprintf(stderr, "mf_soundbuild: %s\n", e.what());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "mf_soundbuild: %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }

    // Music is by far the longest work; start it first so the short clips fill the gaps.
    std::vector<std::size_t> order(clips.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Only the indices are sorted: clips keeps its order for the playlist, and the stable sort
    // keeps that order within music and within effects.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return clips[a].music > clips[b].music; });

    // Sized up front, with one slot per clip, so workers can store lengths without a lock.
    std::vector<double> seconds(clips.size(), 0.0);
    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    auto worker = [&] {
        // fetch_add hands each position to exactly one worker; a worker ends when it draws one
        // past the end.
        for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
            const ClipPreset& clip = clips[order[k]];
            std::string error;
            try {
                const std::vector<float> samples = ClipRenderer::Render(clip);
                seconds[order[k]] = double(samples.size()) / SampleRate;
                const float quality = clip.music ? OggFile::MusicQuality : OggFile::EffectsQuality;
                // Success goes straight to the next clip; a failed write or a PresetError falls
                // through to be recorded. The worker then carries on with the remaining clips.
                if (OggFile::Write(out / clip.file, samples, quality, error)) continue;
            } catch (const PresetError& e) {
                error = e.what();
            }
            std::lock_guard lock(failMutex);
            // Keeps the first failure to get here, which depends on thread timing, not on clip
            // order.
            if (failure.empty()) failure = error;
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    // Joining makes the workers' writes visible here, so failure and seconds can be read without
    // the lock.
    for (std::thread& t : pool)
        t.join();
    if (!failure.empty()) {
        std::fprintf(stderr, "mf_soundbuild: %s\n", failure.c_str());
        return 1;
    }

    // The ordered type keeps the keys as inserted; the plain json type would sort them by name.
    // Seconds are rounded to the millisecond, so 1.23456 is listed as 1.235.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < clips.size(); ++i)
        list.push_back({{"name", clips[i].name},
                        {"file", clips[i].file},
                        {"seconds", std::round(seconds[i] * 1000.0) / 1000.0},
                        {"music", clips[i].music}});
    const fs::path playlist = out / "playlist.json";
    {
        // Written under a temporary name and renamed once complete. The enclosing block closes the
        // stream before the rename.
        std::ofstream file(playlist.string() + ".part", std::ios::trunc);
        file << nlohmann::ordered_json{{"clips", list}}.dump(1) << "\n";
        if (!file) {
            std::fprintf(stderr, "mf_soundbuild: %s: cannot be written\n", playlist.string().c_str());
            return 1;
        }
    }
    fs::rename(playlist.string() + ".part", playlist, ec);
    if (ec) {
        std::fprintf(stderr, "mf_soundbuild: %s: %s\n", playlist.string().c_str(), ec.message().c_str());
        return 1;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("mf_soundbuild: %zu clips in %.2f s\n", clips.size(), took);
    return 0;
}
} // namespace

// A file system or JSON error that escaped would end the build step with a bare "terminate".
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mf_soundbuild: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "mf_soundbuild: unknown error\n");
    }
    return 1;
}
