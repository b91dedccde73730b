/*
 * Exercises the save store against real files in a temporary folder, from single values up to
 * whole save moments and damaged files. Most tests write through one store, then read back through
 * the same store, a reopened one or a second one open beside it, to tell what reached the disk
 * from what was only pending. The damage tests are driven by a table: a function spoils the folder
 * first, and one shared body then opens it and checks that the old bytes are kept and a new store
 * works.
 */
#include "platform/storage/SaveStore.h"
#include "platform/Log.h"
#include "platform/storage/SaveMoment.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <stdexcept>

using mf::DateTime;
using mf::LoadError;
using mf::SaveStore;
using mf::SaveValue;
using mf::ValueType;
using mf::Vector3;
using mf::test::ReadFile;
using mf::test::TempFolder;
using mf::test::WriteFile;

namespace {
// Equality that also holds for NaNs and tells -0 from 0: what "round-trips exactly" means.
bool SameBits(const SaveValue& a, const SaveValue& b) {
    // The std::get calls below throw if the two values hold different types, so this check has to
    // come first.
    if (a.index() != b.index()) return false;
    // Comparing floats with == would call a NaN different from itself and -0 equal to 0, so the
    // bit patterns are compared instead.
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    if (auto* v = std::get_if<Vector3>(&a)) {
        const Vector3& w = std::get<Vector3>(b);
        return std::bit_cast<uint32_t>(v->x) == std::bit_cast<uint32_t>(w.x) &&
               std::bit_cast<uint32_t>(v->y) == std::bit_cast<uint32_t>(w.y) &&
               std::bit_cast<uint32_t>(v->z) == std::bit_cast<uint32_t>(w.z);
    }
    return a == b;
}

// Picks the typed loader that belongs to a type chosen at run time and keeps only its error, so a
// loop can try them all on one key.
LoadError TypedLoad(const SaveStore& store, const std::string& key, ValueType type) {
    switch (type) {
    case ValueType::Bool:
        return store.LoadBool(key).error;
    case ValueType::Int:
        return store.LoadInt(key).error;
    case ValueType::Float:
        return store.LoadFloat(key).error;
    case ValueType::ULong:
        return store.LoadULong(key).error;
    case ValueType::String:
        return store.LoadString(key).error;
    case ValueType::DateTime:
        return store.LoadDateTime(key).error;
    case ValueType::Vector3:
        return store.LoadVector3(key).error;
    }
    // Reached only for a value outside the cases above, as each of them returns.
    return LoadError::None;
}

} // namespace

TEST(SaveStore, EachTypeReadsBackOnlyAsItself) {
    TempFolder folder;
    auto store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    const std::vector<SaveValue> values = {true,        int32_t(5),      5.0f, uint64_t(5), std::string("5"),
                                           DateTime{5}, Vector3{5, 5, 5}};
    for (const SaveValue& value : values) {
        const ValueType saved = mf::TypeOf(value);
        // Every pass overwrites the same key, so the type of the previous value must not linger.
        // After int32_t(5) is saved, for example, only LoadInt gives None and the other six give
        // WrongType, though most of the values stand for the same 5.
        ASSERT_TRUE(store->Save("Diamonds", value));
        for (int t = 0; t < 7; ++t) {
            const auto asType = ValueType(t);
            EXPECT_EQ(TypedLoad(*store, "Diamonds", asType),
                      asType == saved ? LoadError::None : LoadError::WrongType)
                << "saved " << mf::ValueTypeName(saved) << ", read as " << mf::ValueTypeName(asType);
        }
    }
    EXPECT_EQ(store->LoadInt("Coin").error, LoadError::Missing);
    // ValueOr gives the fallback on an error, and reading an absent key does not create it, as the
    // next line checks.
    EXPECT_EQ(store->LoadInt("Coin").ValueOr(20000), 20000);
    EXPECT_FALSE(store->KeyExists("Coin"));
}

TEST(SaveStore, EdgeValuesSurviveAReopenBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<SaveValue> values = {
        false,
        true,
        std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(),
        int32_t(-1),
        uint64_t(0),
        uint64_t(1) << 63,
        std::numeric_limits<uint64_t>::max(),
        -0.0f,
        0.1f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        inf,
        -inf,
        nan,
        std::bit_cast<float>(0xffc12345u),
        std::string(),
        std::string("Nema zombija \xc4\x86"
                    "ao"),
        std::string("a\0b", 3),
        std::string(100000, 'z'),
        DateTime::MinValue(),
        DateTime{std::numeric_limits<int64_t>::max()},
        DateTime{DateTime::FromCivil(2026, 12, 23, 8, 30, 0).ticks + 1234567},
        Vector3{-0.0f, nan, -inf},
        Vector3{1.5f, -2.0f, 3e-5f}};

    TempFolder folder;
    {
        auto store = SaveStore::Open(folder.String());
        ASSERT_TRUE(store);
        // An entry's position in the list is its key, so values[7] is saved as k7.
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(store->Save(fmt::format("k{}", i), values[i]));
    }
    auto store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    for (size_t i = 0; i < values.size(); ++i) {
        // The untyped Load hands back whichever type was saved, and SameBits then compares type
        // and content.
        auto loaded = store->Load(fmt::format("k{}", i));
        ASSERT_TRUE(loaded) << "entry " << i;
        EXPECT_TRUE(SameBits(loaded.value, values[i])) << "entry " << i << ": " << mf::ValueToText(values[i]);
    }
    // k7 holds 2^64 - 1, which does not fit a signed 64-bit integer, so this catches a typed load
    // that loses the top bit.
    EXPECT_EQ(store->LoadULong("k7").ValueOr(0), std::numeric_limits<uint64_t>::max());
}

TEST(SaveStore, ListIsSortedAndDeleteRemoves) {
    TempFolder folder;
    auto store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    store->SaveInt("UnitSpawnerTileNumber1", 4);
    store->SaveString("UnitSpawnerUnitType0", "First");
    store->SaveInt("UnitSpawnerTileNumber0", 2);
    ASSERT_TRUE(store->DeleteKey("UnitSpawnerTileNumber1"));
    // Deleting a key that was never saved counts as a success.
    EXPECT_TRUE(store->DeleteKey("NeverSaved"));
    const auto entries = store->ListEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The keys come back in name order, not in the order they were saved: UnitSpawnerUnitType0 was
    // written before UnitSpawnerTileNumber0.
    EXPECT_EQ(entries[0].key, "UnitSpawnerTileNumber0");
    EXPECT_EQ(entries[0].value, SaveValue{int32_t(2)});
    EXPECT_EQ(entries[1].key, "UnitSpawnerUnitType0");
    EXPECT_EQ(entries[1].value, SaveValue{std::string("First")});
}

TEST(SaveStore, AMomentLeftHalfwayKeepsNoneOfItsSaves) {
    TempFolder folder;
    {
        auto store = SaveStore::Open(folder.String());
        ASSERT_TRUE(store);
        store->SaveFloat("Coin", 100.0f);
        try {
            // The exception destroys this moment before any Commit, and that alone must undo both
            // saves and the delete. Coin goes from 100 to 5 to deleted and must read 100 again.
            mf::SaveMoment moment(*store);
            store->SaveFloat("Coin", 5.0f);
            store->SaveInt("Diamonds", 3);
            store->DeleteKey("Coin");
            throw std::runtime_error("the scene broke down mid-save");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(store->InSaveMoment());
        EXPECT_EQ(store->LoadFloat("Coin").ValueOr(0), 100.0f);
        EXPECT_FALSE(store->KeyExists("Diamonds"));

        // A new moment has to work on the same store after one that was abandoned.
        mf::SaveMoment moment(*store);
        store->SaveInt("Diamonds", 7);
        {
            mf::SaveMoment inner(*store); // a saver that opens its own moment joins the broadcast's
            store->SaveInt("LevelOfExperience", 2);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(moment.Commit());
    }
    // The first store is closed here, so these values are read from what the commits left on disk.
    auto store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->LoadFloat("Coin").ValueOr(0), 100.0f);
    EXPECT_EQ(store->LoadInt("Diamonds").ValueOr(0), 7);
    EXPECT_EQ(store->LoadInt("LevelOfExperience").ValueOr(0), 2);
}

TEST(SaveStore, AnInnerRollbackDoomsTheWholeMoment) {
    TempFolder folder;
    auto store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->BeginSaveMoment());
    store->SaveInt("Diamonds", 1);
    // Moments nest, and this second Begin joins the first. Rolling back the inner level cannot
    // undo just its own save, so the outer level fails as a whole: Diamonds is lost along with
    // LevelOfExperience.
    ASSERT_TRUE(store->BeginSaveMoment());
    store->SaveInt("LevelOfExperience", 2);
    store->RollbackSaveMoment();
    EXPECT_FALSE(store->SaveInt("WaveManagerCurrentLevel", 3)) << "a doomed moment takes no more saves";
    EXPECT_FALSE(store->CommitSaveMoment());
    EXPECT_TRUE(store->ListEntries().empty());
    EXPECT_TRUE(store->SaveInt("Diamonds", 4)) << "outside a moment each save is its own transaction";
    EXPECT_EQ(store->LoadInt("Diamonds").ValueOr(0), 4);
}

TEST(SaveStore, AFailedWriteIsReportedAndTheStoreRecovers) {
    TempFolder folder;
    // Two stores on one file stand in for two programs competing for it.
    auto game = SaveStore::Open(folder.String());
    auto tool = SaveStore::Open(folder.String());
    ASSERT_TRUE(game && tool);
    ASSERT_TRUE(game->BeginSaveMoment()); // holds the write lock, so the tool cannot write
    game->SaveFloat("Coin", 1.0f);
    EXPECT_FALSE(tool->SaveInt("Diamonds", 9));
    {
        // A moment on the blocked store must report the failure from Commit too, so that a caller
        // who ignores the result of each save still learns of it.
        mf::SaveMoment moment(*tool);
        EXPECT_FALSE(tool->SaveInt("Diamonds", 9));
        EXPECT_FALSE(moment.Commit());
    }
    ASSERT_TRUE(game->CommitSaveMoment());
    // The same tool store writes again once the lock is free, without being reopened.
    EXPECT_TRUE(tool->SaveInt("Diamonds", 9));
    EXPECT_EQ(game->LoadInt("Diamonds").ValueOr(0), 9);
    EXPECT_EQ(tool->LoadFloat("Coin").ValueOr(0), 1.0f);
}

// One way to spoil a store's folder. The name also becomes part of the generated test's name.
struct Damage {
    const char* name;
    void (*apply)(const TempFolder& folder);
};

void WriteGarbage(const TempFolder& folder) {
    std::string bytes;
    // The pattern is the same on every run: it starts 7, 138, 13, and since 131 is odd it passes
    // through all 256 byte values before repeating.
    for (int i = 0; i < 5000; ++i)
        bytes += char((i * 131 + 7) % 256);
    WriteFile(folder / "save.db", bytes);
    WriteFile(folder / "save.db-wal", "stale journal");
}

// Leaves a valid store with 500 entries of 40 characters each, about 20,000 characters, so the
// file spans several pages. The store closes on return, before a caller patches its file.
void FillStore(const TempFolder& folder) {
    auto store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    mf::SaveMoment moment(*store);
    for (int i = 0; i < 500; ++i)
        store->SaveString(fmt::format("SpawnerZombieName{}", i), std::string(40, 'Z'));
    ASSERT_TRUE(moment.Commit());
}

// Overwrites bytes in place, so the file keeps its length. A failed ASSERT leaves only this
// helper, not the function that called it.
void Patch(const std::filesystem::path& file, size_t offset, const std::string& bytes) {
    std::string content = ReadFile(file);
    ASSERT_GE(content.size(), offset + bytes.size());
    content.replace(offset, bytes.size(), bytes);
    WriteFile(file, content);
}

void CorruptAPage(const TempFolder& folder) {
    FillStore(folder);
    Patch(folder / "save.db", 4096, std::string(64, '\xff')); // the entries table's root page
}

void ForeignSchemaVersion(const TempFolder& folder) {
    FillStore(folder);
    // The length 4 is needed because the text begins with zero bytes, where a plain C string would
    // end. Read big-endian, the four bytes make version 99.
    Patch(folder / "save.db", 60, std::string("\0\0\0\x63", 4)); // user_version, big-endian
}

class SaveStoreDamage : public testing::TestWithParam<Damage> {};

TEST_P(SaveStoreDamage, IsMovedAsideUntouchedAndAFreshStoreStarts) {
    TempFolder folder;
    GetParam().apply(folder);
    // Taken before Open, which moves the file away, so that the copy set aside can be compared
    // byte for byte.
    const std::string damagedBytes = ReadFile(folder / "save.db");
    const bool hadWal = std::filesystem::exists(folder / "save.db-wal");
    mf::SetLogFile((folder / "mergefront.log").string());
    auto store = SaveStore::Open(folder.String());
    // The log is closed before it is read back further down.
    mf::CloseLogFile();
    ASSERT_TRUE(store);

    const auto damaged = mf::test::MovedAside(folder.Path(), "save.db");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(ReadFile(damaged[0]), damagedBytes);
    if (hadWal) {
        EXPECT_EQ(ReadFile(damaged[0].string() + "-wal"), "stale journal");
    }
    EXPECT_NE(ReadFile(folder / "mergefront.log").find("damaged"), std::string::npos);

    EXPECT_TRUE(store->ListEntries().empty());
    ASSERT_TRUE(store->SaveInt("Diamonds", 10));
    // Closing and reopening proves that the new file passes the same checks on opening that the
    // damaged one failed.
    store.reset();
    store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->LoadInt("Diamonds").ValueOr(0), 10);
    EXPECT_EQ(mf::test::MovedAside(folder.Path(), "save.db").size(), 1u)
        << "the fresh store must not count as damaged";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveStoreDamage,
                         testing::Values(Damage{"NotADatabase", WriteGarbage},
                                         Damage{"CorruptPage", CorruptAPage},
                                         Damage{"ForeignSchemaVersion", ForeignSchemaVersion}),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // names in the table have no spaces.
                             return std::string(info.param.name);
                         });
