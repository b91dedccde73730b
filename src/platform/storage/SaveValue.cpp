/*
 * Converts save values to and from text, and type tags to and from names. The variant's index is
 * the type tag: TypeOf casts it to ValueType, the name table is indexed by it, and both conversion
 * switches branch on it. The enum, the variant's alternatives and the table must therefore keep
 * one order. Input that does not parse comes back as nullopt, so callers must check before using
 * the result.
 */
#include "platform/storage/SaveValue.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <type_traits>
#include <utility>

namespace mf {
namespace {
// Indexed by ValueType's number: "ulong" sits at 3 because ValueType::ULong is 3. A new type needs
// its name at the matching position.
constexpr std::array<const char*, 7> TypeNames = {"bool",   "int",      "float",  "ulong",
                                                  "string", "datetime", "vector3"};

// Built in place: moving a finished variant into the optional trips a false uninitialised-use
// warning in g++ 12 at -O2.
template <typename T> std::optional<SaveValue> Some(T&& value) {
    // Some(*v) deduces T as a reference, such as int32_t&. decay_t strips that to the plain type,
    // which is what names the variant's alternative.
    return std::optional<SaveValue>(std::in_place, std::in_place_type<std::decay_t<T>>,
                                    std::forward<T>(value));
}

// Strips spaces only. A tab stays in the text and makes the number parse fail, since from_chars
// skips no whitespace.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Whole text or nothing: "12abc", "" and out-of-range numbers are refused.
template <typename T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so "12abc" yields 12 with ptr
    // at the 'a'; comparing ptr with end is what refuses it. A leading '+' is refused too, as is a
    // minus sign for an unsigned type.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<Vector3> ParseVector3(std::string_view text) {
    std::array<float, 3> parts{};
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t comma = text.find(',');
        const bool last = i + 1 == parts.size();
        // The first two parts must be followed by a comma and the third must not. "1,2" fails on
        // the second part, "1,2,3,4" on the third.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        // For the last part comma is npos, so substr takes all that is left. Trimming lets "1, 2,
        // 3" through, although a plain int or float with spaces around it is refused.
        auto part = ParseNumber<float>(Trim(text.substr(0, comma)));
        if (!part) return std::nullopt;
        parts[i] = *part;
        if (!last) text.remove_prefix(comma + 1);
    }
    return Vector3{parts[0], parts[1], parts[2]};
}
} // namespace

ValueType TypeOf(const SaveValue& value) {
    return ValueType(value.index());
}

const char* ValueTypeName(ValueType type) {
    // A negative number turns into a huge size_t, so the single comparison below covers both ends
    // of the range.
    const auto i = size_t(type);
    return i < TypeNames.size() ? TypeNames[i] : "unknown";
}

// Exact, case-sensitive match. The position found is the type's number, so "vector3" gives 6.
std::optional<ValueType> ParseValueType(std::string_view name) {
    for (size_t i = 0; i < TypeNames.size(); ++i)
        if (name == TypeNames[i]) return ValueType(i);
    return std::nullopt;
}

std::string ValueToText(const SaveValue& value) {
    switch (TypeOf(value)) {
    case ValueType::Bool:
        return std::get<bool>(value) ? "true" : "false";
    case ValueType::Int:
        return fmt::format("{}", std::get<int32_t>(value));
    case ValueType::Float:
        return fmt::format("{}", std::get<float>(value));
    case ValueType::ULong:
        return fmt::format("{}", std::get<uint64_t>(value));
    case ValueType::String:
        // Written without quotes or escapes, so ValueFromText gives back the same string
        // unchanged.
        return std::get<std::string>(value);
    case ValueType::DateTime:
        return std::get<DateTime>(value).ToIso8601();
    case ValueType::Vector3: {
        const Vector3& v = std::get<Vector3>(value);
        return fmt::format("{},{},{}", v.x, v.y, v.z);
    }
    }
    return {};
}

// The reverse of ValueToText. The caller supplies the type because the text does not carry it: "1"
// could be an int, a float, a ulong or a string.
std::optional<SaveValue> ValueFromText(ValueType type, std::string_view text) {
    switch (type) {
    case ValueType::Bool:
        if (text == "true") return Some(true);
        if (text == "false") return Some(false);
        return std::nullopt;
    case ValueType::Int:
        if (auto v = ParseNumber<int32_t>(text)) return Some(*v);
        return std::nullopt;
    case ValueType::Float:
        if (auto v = ParseNumber<float>(text)) return Some(*v);
        return std::nullopt;
    case ValueType::ULong:
        if (auto v = ParseNumber<uint64_t>(text)) return Some(*v);
        return std::nullopt;
    case ValueType::String:
        // Any text is a valid string, the empty one included, so this case has no failure path.
        return Some(std::string(text));
    case ValueType::DateTime:
        if (auto v = DateTime::ParseIso8601(std::string(text))) return Some(*v);
        return std::nullopt;
    case ValueType::Vector3:
        if (auto v = ParseVector3(text)) return Some(*v);
        return std::nullopt;
    }
    // Reached when type holds a number outside the enum.
    return std::nullopt;
}
} // namespace mf
