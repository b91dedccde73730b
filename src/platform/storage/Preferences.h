#pragma once
// The simple preference store: a handful of settings (sound toggles, volumes) that live apart
// from the save store. Audio and menus see only this interface; the SQLite-backed store and
// an in-memory one for tests implement it.
#include <map>
#include <string>

namespace mf {
class Preferences {
  public:
    virtual ~Preferences() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int fallback) const = 0;
    virtual float GetFloat(const std::string& key, float fallback) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& fallback) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
};

// Keeps everything in memory; for tests and for runs that must not touch the disk.
class MemoryPreferences final : public Preferences {
  public:
    bool HasKey(const std::string& key) const override {
        return ints_.count(key) || floats_.count(key) || strings_.count(key);
    }
    int GetInt(const std::string& key, int fallback) const override {
        auto it = ints_.find(key);
        return it == ints_.end() ? fallback : it->second;
    }
    float GetFloat(const std::string& key, float fallback) const override {
        auto it = floats_.find(key);
        return it == floats_.end() ? fallback : it->second;
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        auto it = strings_.find(key);
        return it == strings_.end() ? fallback : it->second;
    }
    void SetInt(const std::string& key, int value) override { ints_[key] = value; }
    void SetFloat(const std::string& key, float value) override { floats_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { strings_[key] = value; }
    void DeleteKey(const std::string& key) override {
        ints_.erase(key);
        floats_.erase(key);
        strings_.erase(key);
    }

  private:
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> strings_;
};
} // namespace mf
