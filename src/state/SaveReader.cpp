/*
 * Reads typed values from the save store and gives the caller's default when an entry is absent or
 * unusable. The typed reads go through Read, which checks that the entry loads and holds the
 * requested type; numbers, dates and length-limited strings must then also fit the caller's
 * limits. Each rejected or clamped entry leaves a note in damaged_, and the destructor logs the
 * notes as one warning, so one reader should live across a whole group of reads.
 */
#include "state/SaveReader.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/storage/SaveStore.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace mf {
namespace {
// "an int", "a float".
std::string Named(std::string_view type) {
    const bool vowel =
        !type.empty() && std::string_view("aeiou").find(type.front()) != std::string_view::npos;
    return fmt::format("{} {}", vowel ? "an" : "a", type);
}

// The entry's value when it holds a T; nothing when it is absent or damaged (noted on the reader).
template <typename T>
std::optional<T> Read(SaveReader& reader, const std::string& key, const char* typeName) {
    if (!Services::save) return std::nullopt;
    LoadResult<SaveValue> loaded = Services::save->Load(key);
    // Tested before the general failure, so a key that was never saved gives the default without
    // being noted as damage.
    if (loaded.error == LoadError::Missing) return std::nullopt;
    if (!loaded) {
        reader.Damaged(fmt::format("{}: unreadable, read as absent", key));
        return std::nullopt;
    }
    // The type must match exactly: an int stored under a key read as float is not converted but
    // noted and read as absent. The test also keeps std::get below from throwing.
    if (!std::holds_alternative<T>(loaded.value)) {
        reader.Damaged(fmt::format("{}: holds {} value, not {} one, read as absent", key,
                                   Named(ValueTypeName(TypeOf(loaded.value))), Named(typeName)));
        return std::nullopt;
    }
    return std::get<T>(loaded.value);
}
} // namespace

SaveReader::SaveReader(std::string what, std::string outcome)
    : what_(std::move(what)), outcome_(std::move(outcome)) {}

SaveReader::~SaveReader() {
    // A reader that met no damage logs nothing.
    if (damaged_.empty()) return;
    if (outcome_.empty())
        LogWarning("damaged save entries of {}: {}", what_, fmt::join(damaged_, "; "));
    else
        LogWarning("damaged save entries of {}, {}: {}", what_, outcome_, fmt::join(damaged_, "; "));
}

void SaveReader::Damaged(std::string entry) {
    damaged_.push_back(std::move(entry));
}

bool SaveReader::Has(const std::string& key) const {
    return Services::save && Services::save->KeyExists(key);
}

namespace {
// Why a read number is not one the game stores, or nothing when it is.
template <typename T> std::optional<std::string> Outside(T v, T min, T max) {
    // NaN compares false with both bounds, so without this test it would pass as in range.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return fmt::format("{} is not a finite number", v);
    }
    if (v < min) return fmt::format("{} is below {}", v, min);
    if (v > max) return fmt::format("{} is above {}", v, max);
    return std::nullopt;
}
} // namespace

// With Clamp and a range of 0 to 1, a stored 1.5 is read as 1 and minus infinity as 0; NaN has no
// nearest bound, so it gives absent even then. The default itself is not checked against the
// range.
float SaveReader::Float(const std::string& key, float absent, float min, float max, OutOfRange out) {
    const std::optional<float> v = Read<float>(*this, key, "float");
    if (!v) return absent;
    const std::optional<std::string> why = Outside(*v, min, max);
    if (!why) return *v;
    if (out == OutOfRange::Clamp && !std::isnan(*v)) {
        const float clamped = *v < min ? min : max;
        Damaged(fmt::format("{}: {}, read as {}", key, *why, clamped));
        return clamped;
    }
    Damaged(fmt::format("{}: {}, read as absent", key, *why));
    return absent;
}

int32_t SaveReader::Int(const std::string& key, int32_t absent, int32_t min, int32_t max, OutOfRange out) {
    const std::optional<int32_t> v = Read<int32_t>(*this, key, "int");
    if (!v) return absent;
    const std::optional<std::string> why = Outside(*v, min, max);
    if (!why) return *v;
    if (out == OutOfRange::Clamp) {
        // Only a value outside the range gets here, so one that is not below min must be above
        // max.
        const int32_t clamped = *v < min ? min : max;
        Damaged(fmt::format("{}: {}, read as {}", key, *why, clamped));
        return clamped;
    }
    Damaged(fmt::format("{}: {}, read as absent", key, *why));
    return absent;
}

bool SaveReader::Bool(const std::string& key, bool absent) {
    return Read<bool>(*this, key, "bool").value_or(absent);
}

uint64_t SaveReader::ULong(const std::string& key, uint64_t absent) {
    return Read<uint64_t>(*this, key, "ulong").value_or(absent);
}

std::string SaveReader::String(const std::string& key, const std::string& absent) {
    return Read<std::string>(*this, key, "string").value_or(absent);
}
} // namespace mf

namespace mf {
std::string SaveReader::String(const std::string& key, const std::string& absent, size_t maxLength) {
    std::optional<std::string> v = Read<std::string>(*this, key, "string");
    if (!v) return absent;
    // A string of exactly maxLength passes; a longer one is dropped whole rather than cut. The
    // size counts bytes, not letters.
    if (v->size() <= maxLength) return std::move(*v);
    Damaged(fmt::format("{}: {} characters, longer than the {} the game writes, read as absent", key,
                        v->size(), maxLength));
    return absent;
}

DateTime SaveReader::Moment(const std::string& key, DateTime absent, DateTime earliest, DateTime latest) {
    const std::optional<DateTime> v = Read<DateTime>(*this, key, "date");
    if (!v) return absent;
    // Both ends belong to the range. A date outside it is never moved to the nearer end.
    if (*v < earliest || *v > latest) {
        Damaged(fmt::format("{}: {} lies outside {} to {}, read as absent", key, v->ToIso8601(),
                            earliest.ToIso8601(), latest.ToIso8601()));
        return absent;
    }
    return *v;
}
} // namespace mf
