// The network clock's dates: the time server's Date header and the ISO text of --now and the saves.
// A date that reads is one the game can write back and read again to the same instant.
#include "FuzzSupport.h"
#include "platform/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {
void RoundTrip(const mf::DateTime& t, const std::string& text) {
    const std::string iso = t.ToIso8601();
    const std::optional<mf::DateTime> back = mf::DateTime::ParseIso8601(iso);
    MF_FUZZ_CHECK(back.has_value(), text + " -> " + iso);
    MF_FUZZ_CHECK(back->ticks == t.ticks, text + " -> " + iso);
    MF_FUZZ_CHECK(t.Date().ticks <= t.ticks, iso);
    MF_FUZZ_CHECK(t.Hour() >= 0 && t.Hour() < 24 && t.Minute() >= 0 && t.Second() >= 0, iso);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto http = mf::DateTime::ParseHttpDate(text)) RoundTrip(*http, text);
    if (auto iso = mf::DateTime::ParseIso8601(text)) RoundTrip(*iso, text);
    return 0;
}
