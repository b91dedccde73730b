#pragma once
// The sprite atlases made at build time: atlas.json names every sprite with its page and
// rectangle. The metadata is loaded even in headless runs, since the game sizes colliders and
// layouts from sprite sizes; only the renderer loads the page images.
#include "platform/core/Math.h"

#include <map>
#include <string>
#include <vector>

namespace mf {
struct SpriteInfo {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;     // pixels on the page
    float pivotX = 0.5f, pivotY = 0.5f; // 0..1 from the sprite's top-left corner
};

class Atlas {
  public:
    // Loads dir/atlas.json. A missing or malformed file leaves the atlas empty and says why.
    bool Load(const std::string& dir, std::string* error = nullptr);
    const SpriteInfo* Find(const std::string& name) const;
    // Size in logical pixels (0, 0 for an unknown sprite).
    Vec2 Size(const std::string& name) const;
    const std::vector<std::string>& pages() const { return pages_; }
    // The same pages at half their size, for windows under 1080 pixels wide (empty when the
    // build made none): a sprite at x, y on a page is at x / 2, y / 2 on its half page.
    const std::vector<std::string>& halfPages() const { return halfPages_; }
    const std::map<std::string, SpriteInfo>& sprites() const { return sprites_; }
    const std::string& dir() const { return dir_; }
    bool empty() const { return sprites_.empty(); }

    // The atlas of this process, loaded once at start-up.
    static Atlas& Main();

  private:
    std::string dir_;
    std::vector<std::string> pages_;
    std::vector<std::string> halfPages_;
    std::map<std::string, SpriteInfo> sprites_;
};
} // namespace mf
