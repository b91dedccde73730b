/*
 * Maps a saved upgrade effect onto the current ladder, so a value saved under different steps
 * still lands on a real one.
 */
#include "state/UpgradeSteps.h"

#include "platform/Log.h"

#include <fmt/format.h>

namespace mf {
// Returns a step counted from 1, or 0 for none. The ladder must ascend, as the search runs from
// the top: 25 on {10, 20, 30} gives 2.
size_t UpgradeStepAtOrBelow(const std::vector<int32_t>& ladder, double effect) {
    for (size_t i = ladder.size(); i-- > 0;)
        if (double(ladder[i]) <= effect) return i + 1;
    return 0;
}

std::optional<int32_t> ReadUpgradeStep(SaveReader& reader, const std::string& what, const std::string& key,
                                       const std::vector<int32_t>& ladder, double stored) {
    const size_t step = UpgradeStepAtOrBelow(ladder, stored);
    if (step == 0) {
        // Below the first step: no ladder of the game ever sold it.
        if (ladder.empty())
            reader.Damaged(fmt::format("{}: {} with no ladder to read it on, read as absent", key, stored));
        else
            reader.Damaged(fmt::format("{}: {} is below the ladder's first step {}, read as absent", key,
                                       stored, ladder.front()));
        return std::nullopt;
    }
    // Step is at least 1 here; NaN fails every comparison and has already left as damaged.
    const int32_t effect = ladder[step - 1];
    if (double(effect) != stored)
        LogInfo("{}: {} {} is not a step of today's ladder: read as step {} ({})", what, key, stored, step,
                effect);
    return effect;
}
} // namespace mf
