#include "platform/render/Atlas.h"

#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <utility>

namespace mf {
// Constructed on the first call and empty until Load has run on it.
Atlas& Atlas::Main() {
    static Atlas atlas;
    return atlas;
}

namespace {
// A whole number that fits an int: a fraction, a string or 1e30 is not a pixel position.
bool IntField(const nlohmann::json& sprite, const char* key, int& out) {
    const auto it = sprite.find(key);
    if (it == sprite.end() || !it->is_number_integer()) return false;
    // The parser stores non-negative numbers as unsigned, and one above the int64_t range would
    // come out wrong if read as signed. 3000000000 is refused here, 2147483647 passes.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(v);
        return true;
    }
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
}

// A pivot is optional (the centre); when given, a finite number.
bool PivotField(const nlohmann::json& sprite, const char* key, float& out) {
    const auto it = sprite.find(key);
    // A missing key succeeds and leaves out as it was, 0.5 for a fresh SpriteInfo.
    if (it == sprite.end()) return true;
    if (!it->is_number()) return false;
    out = float(it->get<double>());
    return std::isfinite(out);
}
} // namespace

bool Atlas::Load(const std::string& dir, std::string* error) {
    dir_ = dir;
    pages_.clear();
    halfPages_.clear();
    sprites_.clear();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        LogWarning("atlas: {}", why);
        return false;
    };
    const std::string file = dir + "/atlas.json";
    std::ifstream in(file);
    if (!in) return fail(file + ": cannot be read");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail(file + ": not valid JSON");
    if (!j.contains("pages") || !j["pages"].is_array()) return fail(file + ": pages: expected a list");
    if (!j.contains("sprites") || !j["sprites"].is_object())
        return fail(file + ": sprites: expected an object");
    // Read aside and kept only when all of it is good: a bad file leaves the atlas empty.
    std::vector<std::string> pages;
    std::map<std::string, SpriteInfo> sprites;
    for (auto& p : j["pages"]) {
        if (!p.is_string()) return fail(file + ": pages: expected file names");
        pages.push_back(p.get<std::string>());
    }
    for (auto& [name, s] : j["sprites"].items()) {
        SpriteInfo info;
        if (!s.is_object() || !IntField(s, "page", info.page) || !IntField(s, "x", info.x) ||
            !IntField(s, "y", info.y) || !IntField(s, "w", info.w) || !IntField(s, "h", info.h))
            return fail(file + ": sprites." + name + ": expected page, x, y, w, h whole numbers");
        if (!PivotField(s, "pivot_x", info.pivotX) || !PivotField(s, "pivot_y", info.pivotY))
            return fail(file + ": sprites." + name + ": pivot_x, pivot_y: expected numbers");
        if (info.page < 0 || info.page >= int(pages.size()))
            return fail(file + ": sprites." + name + ".page: no such page");
        if (info.x < 0 || info.y < 0 || info.w <= 0 || info.h <= 0)
            return fail(file + ": sprites." + name + ": expected x, y from 0 and w, h above 0");
        sprites[name] = info;
    }
    // The pages at half size are a saving, not a need: without them (an older build) or with a
    // list that does not match, the full pages serve every window.
    std::vector<std::string> halfPages;
    if (j.contains("half_pages")) {
        const auto& h = j["half_pages"];
        bool good = h.is_array() && h.size() == pages.size();
        for (size_t i = 0; good && i < h.size(); ++i)
            good = h[i].is_string();
        if (good)
            for (const auto& p : h)
                halfPages.push_back(p.get<std::string>());
        else
            LogWarning("atlas: {}: half_pages: expected a file name for each page; the full pages serve",
                       file);
    }
    pages_ = std::move(pages);
    halfPages_ = std::move(halfPages);
    sprites_ = std::move(sprites);
    return true;
}

const SpriteInfo* Atlas::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

Vec2 Atlas::Size(const std::string& name) const {
    const SpriteInfo* s = Find(name);
    return s ? Vec2{float(s->w), float(s->h)} : Vec2{0, 0};
}
} // namespace mf
