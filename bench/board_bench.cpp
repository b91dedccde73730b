// What a full merge board costs: one frame with all 13 tiles taken, boxes opening, a unit being
// dragged and a merge running; one save broadcast (every manager saving inside one save moment)
// with that board; and one save beat of the running game.
#include "app/Script.h"
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/Tile.h"
#include "board/TileUnlocker.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "economy/Experience.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace mf;

namespace {
constexpr int Tiles = 13;
constexpr int CycleFrames = 100;

struct Board {
    std::string dir;
    std::unique_ptr<Session> session;
    GameData data;

    Board() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf_bench_XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string("/tmp/mf_bench");
        SaveStore::Open(dir)->SaveInt(SaveKeys::NumberOfAvailableTiles, Tiles);
        data = *LoadGameData(MF_DATA_DIR).data;
        Options o;
        o.headless = true;
        // A headless frame waits for the network; a benchmark measures the board, not that.
        o.offline = true;
        o.saveDir = dir;
        // Boxes open by their timer within each cycle; no free boxes fall in between.
        session = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData& d) {
                                                d.box.timeToOpenBox = 0.4f;
                                                d.unitSpawner.minimumInterval = 10000;
                                                d.unitSpawner.maximumInterval = 10001;
                                            }));
        session->RunSeconds(0.6);
    }
    ~Board() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static Vec2 TileAt(const GameData& d, int i) {
        return {d.board.tiles[size_t(i)].x, d.board.tiles[size_t(i)].y};
    }

    // Every tile taken again: two Firsts to merge on 0 and 1, a unit to drag on 2, boxes on
    // 9 to 12 and units of many levels between; then the drag and the merge are scripted.
    void Refill() {
        Scene& s = session->scene();
        for (auto& ref : UnitSpawner::Instance->unitsExist)
            if (BoardUnit* u = ref.get()) {
                if (Tile* t = u->homeTile.get()) t->ResetUnitType();
                s.Destroy(u->gameObject());
            }
        for (GameObject* box : s.FindAllWithTag("Box"))
            s.Destroy(box->parent());
        session->Frame();
        for (int i = 0; i < Tiles; ++i)
            TileUnlocker::Instance->GetTileWithIndex(i)->cloneIsOnThisTile = false;
        const auto& units = UnitCatalog::Instance->units;
        for (int i = 0; i < 9; ++i)
            UnitSpawner::Instance->SpawnExistingItem(units[size_t(i < 2 ? 0 : i + 3)].unitType, i);
        for (int i = 9; i < Tiles; ++i)
            UnitSpawner::Instance->CreateBox(TileUnlocker::Instance->GetTileWithIndex(i),
                                             *units[size_t(i - 8)].objectToSpawn);
        const double now = s.time.time;
        ScriptLine merge;
        merge.kind = ScriptLine::Kind::Drag;
        merge.at = now + 0.01;
        merge.from = TileAt(data, 0);
        merge.to = TileAt(data, 1);
        merge.seconds = 0.3;
        ScriptLine hold = merge;
        hold.at = now + 0.35;
        hold.from = TileAt(data, 2);
        hold.to = TileAt(data, 6) + Vec2{60, 300};
        hold.seconds = 0.5;
        session->SetScript({merge, hold});
    }
};
} // namespace

static void BM_FullBoardFrame(benchmark::State& state) {
    Board b;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % CycleFrames == 0) {
            state.PauseTiming();
            b.Refill();
            state.ResumeTiming();
        }
        b.session->Frame();
    }
    state.counters["units"] = double(UnitSpawner::Instance->unitsExist.size());
    // Each merge makes a Second: 2 points of experience over the start's 1.
    state.counters["merges"] = double((Experience::instance->userExperience - 1.0f) / 2.0f);
    state.counters["tweens"] = double(b.session->scene().tweens.Count());
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMicrosecond);

static void BM_SaveBroadcastFullBoard(benchmark::State& state) {
    Board b;
    b.Refill();
    b.session->RunSeconds(1.0);
    for (auto _ : state) {
        b.session->SendToBackground();
        state.PauseTiming();
        b.session->BringToForeground();
        state.ResumeTiming();
    }
    state.counters["board_entries"] =
        double(b.session->store().LoadInt(SaveKeys::UnitSpawnerUnitsCount).ValueOr(0));
}
BENCHMARK(BM_SaveBroadcastFullBoard)->Unit(benchmark::kMicrosecond);

// One save beat of the running game with that board (every 30 s, and after each purchase): the
// frame it falls on takes this much longer than BM_FullBoardFrame.
static void BM_SaveBeatFullBoard(benchmark::State& state) {
    Board b;
    b.Refill();
    b.session->RunSeconds(1.0);
    SetLogToStderr(false); // a beat logs a line
    for (auto _ : state)
        SaveBeat::Instance->Beat("bench");
    SetLogToStderr(true);
    state.counters["board_entries"] =
        double(b.session->store().LoadInt(SaveKeys::UnitSpawnerUnitsCount).ValueOr(0));
    state.counters["frame_budget_us"] = 10000; // 100 frames a second
}
BENCHMARK(BM_SaveBeatFullBoard)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
