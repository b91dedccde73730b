#pragma once
// Draws a scene with SDL2: world sprites by sorting layer and order, then the canvases. The
// drawing order is kept in flat lists that follow the scene's changes, so a frame does not walk
// the tree; labels are rendered once and kept in a bounded cache. The logical 1080 x 1920 screen
// is letterboxed into the window; an offscreen renderer draws into a software surface of that
// size for screenshots of headless runs.
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace mf {
class Scene;
class Atlas;

// The page images of an atlas decoded on worker threads, one a page, ready to become textures.
// Made early (before the window opens and the game sets up), the decoding runs beside that work;
// a renderer's LoadTextures takes the pictures over. What no renderer takes is freed here.
class DecodedPages {
  public:
    // halfSize: the atlas's half-size pages, when it has them (a window under 1080 pixels wide
    // never shows a sprite bigger than half its size); sprites are drawn from them as from the
    // full pages.
    explicit DecodedPages(const Atlas& atlas, bool halfSize = false);
    // Whether the pictures are the half-size pages.
    bool halfSize() const;
    ~DecodedPages();
    DecodedPages(const DecodedPages&) = delete;
    DecodedPages& operator=(const DecodedPages&) = delete;

    struct Impl;

  private:
    friend class Renderer;
    std::unique_ptr<Impl> impl_;
};

struct RenderStats {
    int sprites = 0;
    int images = 0;
    int texts = 0;
    int textsMade = 0;    // labels rendered into a new texture this frame (the rest came from the cache)
    int textsEvicted = 0; // labels dropped from the cache this frame, the least recently drawn first
    int textsCached = 0;  // labels the cache holds after the frame
};

class Renderer {
  public:
    ~Renderer();
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height,
                                                    std::string* error);
    static std::unique_ptr<Renderer> CreateOffscreen(std::string* error);

    // Loads the atlas page images of the given atlas into textures (decoding the pages side by side).
    bool LoadTextures(const Atlas& atlas, std::string* error);
    // The same with pages decoded ahead (of this atlas: another's are decoded again here).
    bool LoadTextures(const Atlas& atlas, DecodedPages& decoded, std::string* error);
    void Draw(const Scene& scene);
    void Present();
    // Writes the last drawn frame (offscreen renderers only) as a PNG.
    bool SaveScreenshot(const std::string& path, std::string* error);
    // The colour of one logical pixel of the last frame drawn (offscreen renderers; tests look
    // at what is on top with it). Transparent black when it cannot be read.
    Color PixelAt(int x, int y) const;
    // Window pixels -> logical screen pixels (letterbox aware).
    Vec2 WindowToLogical(float x, float y) const;
    const RenderStats& stats() const { return stats_; }
    // How many rendered labels, and how many of their pixels, the text cache keeps at most (the
    // least recently drawn go first). The defaults hold every label of the game's screens.
    void SetTextCacheLimit(size_t labels, size_t pixels = size_t(8) << 20);
    // SDL's name of the drawing back end ("software", "opengl", "opengles2", ...).
    std::string DriverName() const;
    Color clearColor = Color::Rgb(30, 24, 48);

    struct Impl;

  private:
    Renderer();
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};
} // namespace mf
