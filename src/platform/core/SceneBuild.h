#pragma once
// What a run needs to know of the scene it hosts: how to build it, and how to read its state.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace mf {
class Scene;

struct SceneBuild {
    // Builds every object and template; false (with a message) stops the start.
    std::function<bool(Scene&, std::string* error)> build;
    std::function<nlohmann::json(const Scene&)> snapshot;
};
} // namespace mf
