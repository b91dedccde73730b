#include "state/SaveKeys.h"

#include "platform/audio/AudioManager.h"

namespace mf {
// The audio manager lives in the engine, below this header, and keeps its own copy of the
// preference keys; these hold the two byte for byte, so neither drifts from what prefs.db holds.
static_assert(std::string_view(AudioManager::MusicVolumeKey) == SaveKeys::MusicVolumePreference);
static_assert(std::string_view(AudioManager::EffectsVolumeKey) == SaveKeys::EffectsVolumePreference);
static_assert(std::string_view(AudioManager::MusicOnKey) == SaveKeys::MusicOnPreference);
static_assert(std::string_view(AudioManager::EffectsOnKey) == SaveKeys::EffectsOnPreference);

std::string SaveKeys::IndexedKey(std::string_view prefix, int32_t index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}
} // namespace mf
