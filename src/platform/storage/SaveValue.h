#pragma once
// The values the save store keeps, one C++ type per stored type, and their text form for the
// `save` tool. The text form is exact: a float or 3-vector read back from its text has the same bits.
#include "platform/DateTime.h"
#include "platform/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace mf {
// The order matches SaveValue's alternatives, and the numbers are what the files hold: never renumber.
enum class ValueType { Bool = 0, Int = 1, Float = 2, ULong = 3, String = 4, DateTime = 5, Vector3 = 6 };

using SaveValue = std::variant<bool, int32_t, float, uint64_t, std::string, DateTime, Vector3>;

ValueType TypeOf(const SaveValue& value);
// "bool", "int", "float", "ulong", "string", "datetime", "vector3".
const char* ValueTypeName(ValueType type);
std::optional<ValueType> ParseValueType(std::string_view name);

// bool as true/false, datetime as ISO 8601 (whole seconds), vector3 as "x,y,z", floats in the
// shortest text that reads back to the same float.
std::string ValueToText(const SaveValue& value);
// Nothing when the text is not a whole, in-range value of that type (no trailing characters).
std::optional<SaveValue> ValueFromText(ValueType type, std::string_view text);
} // namespace mf
