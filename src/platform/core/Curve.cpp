/*
 * Sorts the keys once, then finds the pair around a time and blends linearly between them.
 */
#include "platform/core/Curve.h"

#include <algorithm>

namespace mf {
Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Negated so that NaN, which fails every comparison, returns here too.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // A handful of keys: a walk is quicker than a search.
    for (size_t i = 1; i < keys_.size(); ++i) {
        const CurveKey& b = keys_[i];
        if (time >= b.time) continue;
        // With keys {10, 4} and {40, 2}, time 25 gives 4 + (-2) * (15 / 30) = 3.
        const CurveKey& a = keys_[i - 1];
        const float span = b.time - a.time;
        return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
    }
    return keys_.back().value;
}
} // namespace mf
