#pragma once
// The tutorial's editor-set texts.
#include <cstddef>
#include <string>
#include <vector>

namespace mf {
struct TutorialData {
    // Every index a step shows, 0 to 13, must be there.
    static constexpr size_t MessageCount = 14;
    std::vector<std::string> Messages;
};
} // namespace mf
