/*
 * Serves the preference interface from a save store opened on a file of its own, turning a failed
 * typed load into the caller's fallback and passing writes and deletes straight through.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/storage/SaveStore.h"

namespace mf {
PreferenceStore::PreferenceStore(std::unique_ptr<SaveStore> store) : store_(std::move(store)) {}
// Defaulted here and not in the header, where SaveStore is only declared and the unique_ptr could
// not delete it.
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& folder) {
    auto store = SaveStore::OpenFile(folder, FileName);
    if (!store) return nullptr;
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(store)));
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return store_->KeyExists(key);
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    // A missing key, a value of another type and an unreadable entry all end in the fallback,
    // though HasKey can still say true for the last two.
    return store_->LoadInt(key).ValueOr(fallback);
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    return store_->LoadFloat(key).ValueOr(fallback);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    return store_->LoadString(key).ValueOr(fallback);
}

// The interface has no room for a failure; the store has already logged it.
void PreferenceStore::SetInt(const std::string& key, int value) {
    store_->SaveInt(key, value);
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
    store_->SaveFloat(key, value);
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    store_->SaveString(key, value);
}
void PreferenceStore::DeleteKey(const std::string& key) {
    store_->DeleteKey(key);
}
} // namespace mf
