// What a script costs to read and to play: N taps due at one instant against N taps one per
// frame. Both should grow linearly with N; a script of many lines at one time must not stall a
// run that the same lines spread over frames would not.
#include "app/Script.h"
#include "platform/core/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace mf;

namespace {
std::string Taps(int64_t n, bool sameInstant) {
    std::string text;
    for (int64_t i = 0; i < n; ++i)
        text += "at " + std::to_string(sameInstant ? 1.0 : 0.01 * double(i)) + " tap 540 960\n";
    return text;
}

// Parses the script and plays it through as many frames as the spread-out one needs.
void PlayTaps(benchmark::State& state, bool sameInstant) {
    const int64_t n = state.range(0);
    const std::string text = Taps(n, sameInstant);
    for (auto _ : state) {
        ScriptParse parsed = ParseScript(text, "bench");
        Scene scene(1);
        ScriptPlayer player(std::move(parsed.lines));
        double now = 0;
        for (int64_t frame = 0; frame < n + 3; ++frame) {
            player.Before(scene, now, [](bool) {});
            scene.input.EndFrame();
            now += 0.01;
        }
        benchmark::DoNotOptimize(player.Finished());
    }
    state.SetComplexityN(n);
}

void BM_TapsAtOneInstant(benchmark::State& state) {
    PlayTaps(state, true);
}
void BM_TapsOnePerFrame(benchmark::State& state) {
    PlayTaps(state, false);
}
} // namespace

BENCHMARK(BM_TapsAtOneInstant)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapsOnePerFrame)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
