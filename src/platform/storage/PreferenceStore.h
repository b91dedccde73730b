#pragma once
// The preference store on disk: prefs.db in the save folder, a file of its own so that resetting the
// save store keeps the sound settings. It is a save store underneath (same typed entries, same care
// for damaged files); a value read as another type gives the fallback.
#include "platform/storage/Preferences.h"

#include <memory>
#include <string>

namespace mf {
class SaveStore;

class PreferenceStore final : public Preferences {
  public:
    static constexpr const char* FileName = "prefs.db";

    // Nothing (and a log line) when it cannot be opened; callers then keep preferences in memory.
    static std::unique_ptr<PreferenceStore> Open(const std::string& folder);
    ~PreferenceStore() override;

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int fallback) const override;
    float GetFloat(const std::string& key, float fallback) const override;
    std::string GetString(const std::string& key, const std::string& fallback) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

  private:
    explicit PreferenceStore(std::unique_ptr<SaveStore> store);
    std::unique_ptr<SaveStore> store_;
};
} // namespace mf
