#pragma once
// How long the soak runs play: short in the suite, as long as `make soak` asks through the
// environment (MF_SOAK_HOURS game hours of the monkey, MF_SOAK_KILLS kills of the binary).
// And the log lines a save damaged by a crash would leave at the next start.
#include <cstdlib>
#include <string>
#include <vector>

namespace mf::test {
inline double SoakNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const double n = std::strtod(v, &end);
    return end && *end == '\0' && n > 0 ? n : fallback;
}
inline double SoakHours(double fallback) {
    return SoakNumber("MF_SOAK_HOURS", fallback);
}
inline int SoakKills(int fallback) {
    return int(SoakNumber("MF_SOAK_KILLS", fallback));
}

// The lines of `log` that say a save entry or a whole store was found damaged.
inline std::vector<std::string> DamageLines(const std::string& log) {
    std::vector<std::string> found;
    for (size_t at = 0; at < log.size();) {
        const size_t end = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, end - at);
        for (const char* mark : {"damaged", "malformed", "is refused"})
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
        at = end + 1;
    }
    return found;
}
} // namespace mf::test
