#pragma once
// What every SQLite file of ours (the save store, the preferences, the purchase ledger, the
// notification schedule) shares before SQLite opens it: telling a file that cannot be a store,
// and moving a damaged one aside so that a fresh store never starts over the player's data.
#include <filesystem>
#include <optional>
#include <string>

namespace mf {
// Why the file cannot be one of our stores, or nothing when there is no such file or it begins as
// an SQLite file does. SQLite itself takes an empty or very short file for a new database and would
// start a fresh one over it without a word; a store cut short must not vanish that way.
std::optional<std::string> NotAStore(const std::filesystem::path& file);

// Renames the file, and the journal files beside it, to "<file>.damaged-<UTC time>" (never over an
// earlier one) and logs a warning naming both. False, with a log line, when it could not be done;
// then a fresh store must not start in its place.
bool MoveDamagedStoreAside(const std::filesystem::path& file, const std::string& reason);
} // namespace mf
