#include "state/SaveKeys.h"

namespace mf {
std::string SaveKeys::IndexedKey(std::string_view prefix, int32_t index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}
} // namespace mf
