// The save store and the managers' reader over a damaged save.db: rows of any type code with any
// cell (integers at the edges, reals, text, blobs, megabytes of either) are written straight into
// the file through SQLite, as another program or a broken disk would leave them, and then read back
// through the store's typed reads, its listing, the `save` tool's text form and SaveReader; then
// the game scene is built over that store (every manager reads its keys at set-up), a few frames
// are run headless, and no wallet, rate or time may have left the range the game itself can write.
// Most keys are the game's own names, so that the rows reach the managers.
#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/Session.h"
#include "board/EarningRate.h"
#include "board/UnitPrice.h"
#include "defence/ZombieSpawner.h"
#include "economy/DoubleSpeed.h"
#include "economy/Experience.h"
#include "economy/TimeController.h"
#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/SaveValue.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"

#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {
struct Files {
    // Every save moment of the game syncs the file: in memory, a run is three times quicker.
    mf::fuzz::ScratchFolder folder{"save", mf::fuzz::ScratchFolder::MemoryBase()};
    std::unique_ptr<mf::SaveStore> store;
    sqlite3* raw = nullptr; // a second connection, the "other program"

    Files() {
        store = mf::SaveStore::Open(folder.path());
        if (!store || sqlite3_open(((folder / mf::SaveStore::FileName)).c_str(), &raw) != SQLITE_OK) {
            std::fprintf(stderr, "cannot open the save store in %s\n", folder.path().c_str());
            std::abort();
        }
        // The fuzzer's own writes need not reach the disk: no sync per row.
        sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        mf::Services::save = store.get();
    }
};

Files& Save() {
    static Files files;
    return files;
}

constexpr int64_t Edges[] = {0,
                             1,
                             -1,
                             2,
                             std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max(),
                             int64_t(std::numeric_limits<int32_t>::max()) + 1,
                             std::numeric_limits<uint32_t>::max(),
                             int64_t(std::numeric_limits<uint32_t>::max()) + 1,
                             std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max(),
                             0x7FC00000, // a float NaN's bits
                             0x7F800000, // +inf
                             0xFF800000, // -inf
                             0x80000000, // -0
                             mf::DateTime::UnixEpochTicks,
                             3'155'378'975'999'999'999}; // the last tick of year 9999

// The keys the managers read at set-up; the indexed ones with their first indexes.
const std::vector<std::string>& GameKeys() {
    static const std::vector<std::string> Keys = [] {
        using S = mf::SaveKeys;
        std::vector<std::string> k = {S::Coin,
                                      S::NumberOfAvailableTiles,
                                      S::LastTime,
                                      S::Diamonds,
                                      S::WheelDayEnd,
                                      S::WheelVideoSpinsToday,
                                      S::UserExperience,
                                      S::LevelOfExperience,
                                      S::HouseNumber,
                                      S::TutorialIsFinished,
                                      S::StartWaveTutorial,
                                      S::EarningBuffer,
                                      S::MembershipEarningFactor,
                                      S::DoubleSpeedSecondsLeft,
                                      S::ReachLevel,
                                      S::UnitDiscountPercent,
                                      S::LootingCoefficientKey,
                                      S::SpawnerCountNumberOfZombies,
                                      S::UnitSpawnerUnitsCount,
                                      S::WaveManagerCurrentLevel,
                                      S::WaveManagerCurrentTime,
                                      S::WaveWasRunning,
                                      S::SpinNotification,
                                      S::OfflineEarningNotification,
                                      S::ComeBackAfterSevenDays,
                                      S::AdsAreAvailable,
                                      S::AdRemovalExpiry,
                                      S::LastTimeStillRunning,
                                      S::OfflineEarningOffer,
                                      S::StoreGrantedTransactions,
                                      S::WaveLessonFirstBeatShown};
        for (const char* prefix :
             {S::SpawnerZombieName, S::SpawnerZombiePosition, S::SpawnerZombieHealth,
              S::SpawnerZombieSpeedAnimation, S::UnitCatalogPrice, S::UnitSpawnerUnitType, S::UnitTileNumber,
              S::UnitIsInHouse, S::UnitWindowIndex})
            for (int i = 0; i < 2; ++i)
                k.push_back(S::IndexedKey(prefix, i));
        return k;
    }();
    return Keys;
}

// Values of the game's own types at the edges of what it writes and far past them.
constexpr float FloatEdges[] = {0.0f,
                                -1.0f,
                                1.0f,
                                1.2f,
                                5.0f,
                                30.0f,
                                100.0f,
                                1e6f,
                                1e9f,
                                1e30f,
                                std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::max()};
constexpr int32_t IntEdges[] = {0,
                                1,
                                -1,
                                6,
                                7,
                                30,
                                100,
                                35,
                                36,
                                604800,
                                604801,
                                1000000,
                                1000000000,
                                2147483547,
                                std::numeric_limits<int32_t>::max(),
                                std::numeric_limits<int32_t>::min()};
constexpr int64_t TickEdges[] = {0,
                                 1,
                                 mf::DateTime::UnixEpochTicks,
                                 638'000'000'000'000'000, // 2022
                                 640'000'000'000'000'000,
                                 mf::DateTime::MaxTicks};

// A row of one of the game's keys with a value of a type the game writes, through the store, as
// an earlier build, a hand edit or `mergefront save set` leaves it.
void WriteTyped(FuzzedDataProvider& in) {
    mf::SaveStore& store = *Save().store;
    const std::string& key = GameKeys()[in.ConsumeIntegralInRange<size_t>(0, GameKeys().size() - 1)];
    const bool edge = in.ConsumeBool();
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
        store.SaveBool(key, in.ConsumeBool());
        break;
    case 1:
        store.SaveInt(key, edge ? in.PickValueInArray(IntEdges) : in.ConsumeIntegral<int32_t>());
        break;
    case 2:
        store.SaveFloat(key, edge ? in.PickValueInArray(FloatEdges) : in.ConsumeFloatingPoint<float>());
        break;
    case 3:
        store.SaveULong(key, edge ? uint64_t(in.PickValueInArray(Edges)) : in.ConsumeIntegral<uint64_t>());
        break;
    case 4:
        store.SaveString(key, in.ConsumeRandomLengthString(64));
        break;
    case 5:
        store.SaveDateTime(
            key, mf::DateTime{edge ? in.PickValueInArray(TickEdges)
                                   : in.ConsumeIntegralInRange<int64_t>(0, mf::DateTime::MaxTicks)});
        break;
    default:
        store.SaveVector3(key, {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>(),
                                in.ConsumeFloatingPoint<float>()});
        break;
    }
}

// Megabyte cells are one pick in eight and one per input at most: each costs a tenth of a second
// under the sanitizers, and the small cells find more.
void Bind(sqlite3_stmt* insert, FuzzedDataProvider& in, bool& hugeDone) {
    int pick = in.ConsumeIntegralInRange(0, 15);
    if (pick >= 14 && hugeDone) pick -= 4;
    hugeDone = hugeDone || pick >= 14;
    switch (pick) {
    case 0:
    case 1:
        sqlite3_bind_int64(insert, 3, in.ConsumeIntegral<int64_t>());
        break;
    case 2:
    case 3:
    case 4:
        sqlite3_bind_int64(insert, 3, in.PickValueInArray(Edges));
        break;
    case 5:
    case 6:
        sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>());
        break;
    case 7:
    case 8:
    case 9: {
        const std::string text = in.ConsumeRandomLengthString(256);
        sqlite3_bind_text(insert, 3, text.data(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case 10:
    case 11:
    case 12:
    case 13: {
        const std::vector<uint8_t> blob = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 64));
        sqlite3_bind_blob(insert, 3, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    case 14: { // megabytes of text
        const std::string text((size_t(1) << 20) + in.ConsumeIntegralInRange(0, 4096),
                               in.ConsumeIntegral<char>());
        sqlite3_bind_text(insert, 3, text.data(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default: // megabytes of zeroes as a blob
        sqlite3_bind_zeroblob(insert, 3, (1 << 20) + in.ConsumeIntegralInRange(0, 4096));
        break;
    }
}

// Equal, a NaN to a NaN of the same bits included.
bool SameBits(const mf::SaveValue& a, const mf::SaveValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    if (const auto* v = std::get_if<mf::Vector3>(&a)) {
        const auto& w = std::get<mf::Vector3>(b);
        return std::bit_cast<uint32_t>(v->x) == std::bit_cast<uint32_t>(w.x) &&
               std::bit_cast<uint32_t>(v->y) == std::bit_cast<uint32_t>(w.y) &&
               std::bit_cast<uint32_t>(v->z) == std::bit_cast<uint32_t>(w.z);
    }
    return a == b;
}

void CheckText(const mf::SaveValue& value) {
    const std::string text = mf::ValueToText(value);
    const mf::ValueType type = mf::TypeOf(value);
    if (type == mf::ValueType::DateTime) return; // whole seconds: not exact on purpose
    const std::optional<mf::SaveValue> back = mf::ValueFromText(type, text);
    MF_FUZZ_CHECK(back.has_value(), text.substr(0, 100));
    if (type == mf::ValueType::Float && std::isnan(std::get<float>(value))) {
        MF_FUZZ_CHECK(std::isnan(std::get<float>(*back)), text);
        return;
    }
    if (type == mf::ValueType::Vector3) {
        const auto& a = std::get<mf::Vector3>(value);
        const auto& b = std::get<mf::Vector3>(*back);
        for (auto [x, y] : {std::pair{a.x, b.x}, std::pair{a.y, b.y}, std::pair{a.z, b.z}})
            MF_FUZZ_CHECK(std::isnan(x) ? std::isnan(y)
                                        : std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y),
                          text);
        return;
    }
    MF_FUZZ_CHECK(*back == value, text.substr(0, 100));
}

void ReadEverything(const std::string& key, FuzzedDataProvider& in) {
    mf::SaveStore& store = *Save().store;
    const mf::LoadResult<mf::SaveValue> any = store.Load(key);
    MF_FUZZ_CHECK(any.ok() || any.error != mf::LoadError::None, key);
    MF_FUZZ_CHECK(store.KeyExists(key) == (any.error != mf::LoadError::Missing), key);
    // A typed read gives the value exactly when the entry holds that type.
    auto typed = [&](auto result, mf::ValueType type) {
        MF_FUZZ_CHECK(result.ok() == (any.ok() && mf::TypeOf(any.value) == type), key);
    };
    typed(store.LoadBool(key), mf::ValueType::Bool);
    typed(store.LoadInt(key), mf::ValueType::Int);
    typed(store.LoadFloat(key), mf::ValueType::Float);
    typed(store.LoadULong(key), mf::ValueType::ULong);
    typed(store.LoadString(key), mf::ValueType::String);
    typed(store.LoadDateTime(key), mf::ValueType::DateTime);
    typed(store.LoadVector3(key), mf::ValueType::Vector3);
    if (auto when = store.LoadDateTime(key)) {
        // What the game does with a stored moment: shows it, compares it with now, moves it on.
        const mf::DateTime t = *when;
        (void)t.ToIso8601();
        (void)t.Date();
        (void)t.SecondsSince(mf::DateTime::FromCivil(2026, 12, 25));
    }

    mf::SaveReader reader("the fuzzer's entries");
    const float fmin = in.ConsumeFloatingPoint<float>();
    const float fmax = in.ConsumeFloatingPoint<float>();
    const auto out =
        in.ConsumeBool() ? mf::SaveReader::OutOfRange::Clamp : mf::SaveReader::OutOfRange::Absent;
    if (std::isfinite(fmin) && std::isfinite(fmax) && fmin <= fmax) {
        const float f = reader.Float(key, fmin, fmin, fmax, out);
        MF_FUZZ_CHECK(f >= fmin && f <= fmax, key);
    }
    const int32_t imin = in.ConsumeIntegral<int32_t>();
    const int32_t imax = in.ConsumeIntegralInRange(imin, std::numeric_limits<int32_t>::max());
    const int32_t i = reader.Int(key, imin, imin, imax, out);
    MF_FUZZ_CHECK(i >= imin && i <= imax, key);
    (void)reader.Bool(key, false);
    (void)reader.ULong(key, 7);
    (void)reader.String(key, "absent");
    MF_FUZZ_CHECK(reader.Has(key) == store.KeyExists(key), key);
}
const mf::GameData& Shipped() {
    static const mf::GameData Data = [] {
        mf::GameDataResult r = mf::LoadGameData(MF_DATA_DIR);
        MF_FUZZ_CHECK(r, r.error);
        return *r.data;
    }();
    return Data;
}

// The ranges the game can write: the highest earning rate (the base and every tile holding the
// best earner, before the boost and the membership raise it) and the ladders' first and last steps.
struct Bounds {
    double earning = 0;
    int32_t lootingMin = 0, lootingMax = 0;
    float discountMin = 0, discountMax = 0;
};

const Bounds& Limits() {
    static const Bounds B = [] {
        const mf::GameData& d = Shipped();
        Bounds r;
        uint64_t best = 0;
        for (const mf::UnitData& u : d.units)
            best = std::max(best, u.earningPerSecond);
        r.earning = double(mf::EarningRate::BaseEarningPerSecond + best * d.board.tiles.size());
        const auto& up = d.economy.upgrades;
        r.lootingMin = up.looting.front().percentage;
        r.lootingMax = up.looting.back().percentage;
        r.discountMin = float(up.discount.front().percentage);
        r.discountMax = float(up.discount.back().percentage);
        return r;
    }();
    return B;
}

constexpr int32_t WeekSeconds = 7 * 24 * 3600;

void CheckRanges(const std::string& rows) {
    const Bounds& b = Limits();
    auto say = [&](const char* what, double v) {
        return std::string(what) + " = " + std::to_string(v) + " after " + rows;
    };
    const double coins = mf::Coins::Instance->coin;
    MF_FUZZ_CHECK(std::isfinite(coins) && coins >= 0, say("coins", coins));
    const int32_t diamonds = mf::Diamonds::Instance->diamond;
    MF_FUZZ_CHECK(diamonds >= 0, say("diamonds", diamonds));
    const double rate = double(mf::GameKernel::Instance->session.earningPerSecond);
    MF_FUZZ_CHECK(rate >= 0 && rate <= b.earning, say("earning per second", rate));
    const float membership = mf::GameKernel::Instance->session.membershipEarningFactor;
    MF_FUZZ_CHECK(std::isfinite(membership) && membership >= 1.0f && membership <= 1.2f,
                  say("membership coefficient", membership));
    const int32_t boost = mf::DoubleSpeed::Instance->time;
    MF_FUZZ_CHECK(boost >= 0 && boost <= WeekSeconds, say("boost seconds", boost));
    const mf::TimeController& clock = *mf::TimeController::Instance;
    const double cap = double(clock.maxOfflineEarningPerSecond) * b.earning * 2 * membership;
    MF_FUZZ_CHECK(std::isfinite(clock.Offer()) && clock.Offer() >= 0 && clock.Offer() <= cap,
                  say("offline offer", clock.Offer()));
    MF_FUZZ_CHECK(std::isfinite(clock.totalEarning) && clock.totalEarning >= 0 && clock.totalEarning <= cap,
                  say("offline total", clock.totalEarning));
    // Levels go on past the last threshold up to the top level, where they stop (never wrap); the
    // points never reach the largest threshold (the game levels up there).
    const mf::Experience& xp = *mf::Experience::instance;
    MF_FUZZ_CHECK(xp.levelOfExperience >= 1 && xp.levelOfExperience <= mf::Experience::TopLevel,
                  say("experience level", xp.levelOfExperience));
    float most = 1.0f;
    for (float t : xp.experienceForTheCurrentLevel)
        most = std::max(most, t);
    MF_FUZZ_CHECK(std::isfinite(xp.userExperience) && xp.userExperience >= 0 && xp.userExperience <= most,
                  say("experience", xp.userExperience));
    const int32_t looting = mf::ZombieSpawner::Instance->lootingCoefficient;
    MF_FUZZ_CHECK(looting == 0 || (looting >= b.lootingMin && looting <= b.lootingMax),
                  say("looting", looting));
    const float discount = mf::GameKernel::Instance->session.unitDiscountPercent;
    MF_FUZZ_CHECK(discount == 0 || (discount >= b.discountMin && discount <= b.discountMax),
                  say("discount", discount));
}

// The rows as the game's keys hold them, for the report of a broken range.
std::string Rows() {
    std::string text;
    for (const mf::SaveEntry& entry : Save().store->ListEntries())
        text += entry.key.substr(0, 40) + "=" + mf::ValueToText(entry.value).substr(0, 40) + "; ";
    return text;
}

// The game over the hostile store: built, started, a few frames run, as a player's start would.
void PlayOverTheStore() {
    const std::string rows = Rows();
    {
        mf::Options o;
        o.headless = true;
        o.offline = true; // no fuzz run reaches out to the network
        o.scene = "game";
        o.saveDir = Save().folder.path();
        o.seed = 7;
        // The shipped data, read once: reading it again every run would cost more than the rest.
        mf::SceneBuild build = mf::GameSceneBuilder::Make();
        build.build = [](mf::Scene& s, std::string* error) {
            return mf::GameSceneBuilder::Build(s, Shipped(), error);
        };
        mf::Session session(o, std::move(build));
        MF_FUZZ_CHECK(session.ok(), session.error());
        for (int frame = 0; frame < 5; ++frame)
            session.Frame();
        CheckRanges(rows);
    }
    mf::Services::save = Save().store.get();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mf::fuzz::QuietLog();
    // The sound system already runs on a silent driver, so a headless game stays without a sound
    // device: opening and closing one would cost each run a tenth of a second in its mixer thread.
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        std::fprintf(stderr, "no silent sound driver: %s\n", SDL_GetError());
    (void)Limits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Files& files = Save();
    FuzzedDataProvider in(data, size);
    sqlite3_exec(files.raw, "BEGIN; DELETE FROM entries", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(files.raw, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", -1,
                       &insert, nullptr);
    std::vector<std::string> keys;
    const int rows = in.ConsumeIntegralInRange(0, 8);
    bool hugeDone = false;
    for (int r = 0; r < rows && in.remaining_bytes() > 0; ++r) {
        keys.push_back(in.ConsumeBool()
                           ? GameKeys()[in.ConsumeIntegralInRange<size_t>(0, GameKeys().size() - 1)]
                           : in.ConsumeRandomLengthString(24));
        sqlite3_bind_text(insert, 1, keys.back().data(), int(keys.back().size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(
            insert, 2, in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 6) : in.ConsumeIntegral<int64_t>());
        Bind(insert, in, hugeDone);
        sqlite3_step(insert); // a row the table's checks refuse is simply not there
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(files.raw, "COMMIT", nullptr, nullptr, nullptr);
    const int typed = in.ConsumeIntegralInRange(0, 6);
    for (int r = 0; r < typed && in.remaining_bytes() > 0; ++r)
        WriteTyped(in);

    for (const mf::SaveEntry& entry : files.store->ListEntries()) {
        CheckText(entry.value);
        const mf::LoadResult<mf::SaveValue> again = files.store->Load(entry.key);
        MF_FUZZ_CHECK(again.ok(), "listed but not loaded: " + entry.key);
        MF_FUZZ_CHECK(SameBits(again.value, entry.value), "listed and loaded differ: " + entry.key);
    }
    for (const std::string& key : keys)
        ReadEverything(key, in);
    ReadEverything("absent key", in);
    PlayOverTheStore();
    return 0;
}
