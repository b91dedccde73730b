#pragma once
// Drives a bare scene the way the headless runner does: 0.01 s frames, input cleared after each.
#include "platform/core/Scene.h"

#include <cmath>

namespace mf::test {
inline void RunFrames(Scene& s, int n, double dt = 0.01) {
    for (int i = 0; i < n; ++i) {
        s.Frame(dt);
        s.input.EndFrame();
    }
}

inline void RunSeconds(Scene& s, double seconds) {
    RunFrames(s, int(std::lround(seconds * 100)));
}
} // namespace mf::test
