#pragma once
// How a manager reads its saved values back. An absent entry gives the manager's own initial
// value without a word: that is a new player. An entry the game can never have written (another
// type, unreadable, or a value outside what the game ever stores) is damaged: it reads as absent,
// or, where the reader is told to clamp, as the nearest value the game would have stored. Either
// way the other entries load as usual, and the damaged ones of one reader are logged together in
// one line when it goes, so a damaged family of a thousand entries is one line, not a thousand.
//
// A value the game accepts on purpose (a tile count below five reads as five) is not damaged:
// the caller's own rule applies to it after the read, and nothing is logged.
#include "platform/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mf {
class SaveStore;

class SaveReader {
  public:
    enum class OutOfRange { Absent, Clamp };

    // what: whose entries these are ("the coin wallet", "the board's units"), for the log line;
    // outcome: what a damaged entry costs beyond its own value ("each damaged unit left out").
    explicit SaveReader(std::string what, std::string outcome = "");
    ~SaveReader();
    SaveReader(const SaveReader&) = delete;
    SaveReader& operator=(const SaveReader&) = delete;

    // Finite and within [min, max].
    float Float(const std::string& key, float absent, float min, float max,
                OutOfRange out = OutOfRange::Absent);
    int32_t Int(const std::string& key, int32_t absent, int32_t min, int32_t max,
                OutOfRange out = OutOfRange::Absent);
    bool Bool(const std::string& key, bool absent);
    uint64_t ULong(const std::string& key, uint64_t absent);
    std::string String(const std::string& key, const std::string& absent);
    // A text the game never writes longer than maxLength: a longer one is damaged, and neither
    // parsed nor quoted.
    std::string String(const std::string& key, const std::string& absent, size_t maxLength);
    // A stored moment within [earliest, latest].
    DateTime Moment(const std::string& key, DateTime absent, DateTime earliest, DateTime latest);
    // The store holds the key, whatever its type.
    bool Has(const std::string& key) const;

    // An entry the caller found damaged by its own rules (a board unit on a tile that is not open).
    void Damaged(std::string entry);
    size_t damagedCount() const { return damaged_.size(); }

  private:
    std::string what_;
    std::string outcome_;
    std::vector<std::string> damaged_;
};
} // namespace mf
