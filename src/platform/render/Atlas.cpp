#include "platform/render/Atlas.h"

#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace mf {
Atlas& Atlas::Main() {
    static Atlas atlas;
    return atlas;
}

bool Atlas::Load(const std::string& dir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        LogWarning("atlas: {}", why);
        return false;
    };
    dir_ = dir;
    pages_.clear();
    sprites_.clear();
    std::ifstream in(dir + "/atlas.json");
    if (!in) return fail(dir + "/atlas.json: cannot be read");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail(dir + "/atlas.json: not valid JSON");
    if (!j.contains("pages") || !j["pages"].is_array())
        return fail(dir + "/atlas.json: pages: expected a list");
    if (!j.contains("sprites") || !j["sprites"].is_object())
        return fail(dir + "/atlas.json: sprites: expected an object");
    for (auto& p : j["pages"]) {
        if (!p.is_string()) return fail(dir + "/atlas.json: pages: expected file names");
        pages_.push_back(p.get<std::string>());
    }
    for (auto& [name, s] : j["sprites"].items()) {
        SpriteInfo info;
        try {
            info.page = s.at("page").get<int>();
            info.x = s.at("x").get<int>();
            info.y = s.at("y").get<int>();
            info.w = s.at("w").get<int>();
            info.h = s.at("h").get<int>();
            info.pivotX = s.value("pivot_x", 0.5f);
            info.pivotY = s.value("pivot_y", 0.5f);
        } catch (const std::exception&) {
            return fail(dir + "/atlas.json: sprites." + name + ": expected page, x, y, w, h numbers");
        }
        if (info.page < 0 || info.page >= int(pages_.size()))
            return fail(dir + "/atlas.json: sprites." + name + ".page: no such page");
        sprites_[name] = info;
    }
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
