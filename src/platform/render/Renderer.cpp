#include "platform/render/Renderer.h"

#include "platform/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/PngFile.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <list>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mf {
namespace {
constexpr int LogicalW = 1080, LogicalH = 1920;

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names;
    return names;
}

// 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}
} // namespace

void SortingLayers::SetOrder(const std::vector<std::string>& names) {
    LayerNames() = names;
}
// A layer's place in the list is its sort key, so later names draw on top. An unknown name gives
// 0, the same as the first layer.
int SortingLayers::Id(const std::string& name) {
    auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? 0 : int(it - names.begin());
}

namespace {
// A drawn component as the renderer keeps it from frame to frame, in a flat list sorted in drawing
// order: world drawings by sorting layer and order in layer, canvas drawings by their canvas's
// sorting order; ties in scene order (path). The list follows the scene's drawn list: what joins
// is sorted in, what leaves is dropped, and a change of order (a layer, an order in layer, a
// canvas's sorting order) sorts it again. A change of the tree itself rebuilds it.
struct DrawItem {
    Component* c = nullptr;
    uint32_t slot = 0; // its place in the scene's drawn list
    DrawKind kind = DrawKind::None;
    const GameObject* obj = nullptr;
    // The outermost canvas it is under (null: drawn in the world) and that canvas's component.
    const GameObject* canvasObj = nullptr;
    const Canvas* canvas = nullptr;
    int first = 0, second = 0; // world: layer and order in layer; canvas drawings: sorting order
    // Scene order: the sibling keys from the root down to its object, then 0 and its slot, so
    // that an object's own drawings come before its children's.
    std::vector<uint32_t> path;
    // The masked objects above it inside its canvas, outermost first: they clip it.
    std::vector<const GameObject*> masks;
    // The sprite, found in the atlas when the name is first seen or changes, not every frame.
    std::string spriteName;
    const SpriteInfo* sprite = nullptr;
    bool opaque = false;
    bool resolved = false;
    // A label's size the frame before, and for how many frames it has not changed.
    int lastPx = -1;
    int stillFrames = 0;
};

// The sizes a label in motion is rendered at: each about a quarter above the one before, so one
// is drawn at most a fifth smaller than it was rendered.
int LadderSize(int px) {
    int size = 4;
    while (size < px)
        size = std::max(size + 1, int(std::ceil(float(size) * 1.25f)));
    return size;
}

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    return a.path < b.path;
}

// Sixteen characters are enough for a 32-bit int, whose longest form, -2147483648, takes 11.
void AppendNumber(std::string& out, int v) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}
} // namespace

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // offscreen target
    std::vector<SDL_Texture*> pages;
    float pageScale = 1.0f; // texture pixels per atlas pixel: 0.5 for the half-size pages
    const Atlas* atlas = nullptr;
    // League Spartan in its two weights, read once when the renderer is made. A size is opened from
    // memory the first time a label needs it and kept (each keeps its own glyphs), the least
    // recently used closing beyond MaxFonts.
    std::vector<unsigned char> fontFiles[2];
    struct SizedFont {
        TTF_Font* font = nullptr;
        int size = 0;
        bool bold = false;
        uint64_t used = 0;
    };
    static constexpr size_t MaxFonts = 32;
    std::vector<SizedFont> fonts;
    uint64_t fontUses = 0;
    // Rendered labels, most recently drawn first, found by their key (the string, size, weight,
    // wrap width and edge; colour is applied when drawing). Bounded in count and in pixels, the
    // least recently drawn going first, so a counter that changes every frame cannot fill memory.
    struct CachedText {
        std::string key;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    std::list<CachedText> texts;
    std::unordered_map<std::string_view, std::list<CachedText>::iterator> textIndex;
    size_t textPixels = 0;
    size_t textLimit = 512;
    size_t textPixelLimit = size_t(8) << 20;
    int textsEvicted = 0;
    std::vector<SDL_Rect> clipStack;
    // Kept from frame to frame, so that once they have grown to the scene a frame allocates
    // nothing: the draw lists, the radial fill's triangle fan and the text cache's lookup key.
    // idle: what is in the scene's list but not drawn where it is (an image off any canvas).
    std::vector<DrawItem> world, ui, cameras, idle, moved;
    std::vector<const GameObject*> chain;
    uint64_t sceneSerial = 0, drawOrderVersion = 0, seenMoves = 0;
    size_t seen = 0; // how much of the scene's drawn list the lists have taken in
    std::unordered_set<const SpriteInfo*> opaqueSprites;
    std::vector<SDL_Vertex> fan;
    std::string textKey;

    ~Impl() {
        for (CachedText& t : texts)
            SDL_DestroyTexture(t.tex);
        for (SDL_Texture* t : pages)
            SDL_DestroyTexture(t);
        for (SizedFont& f : fonts)
            TTF_CloseFont(f.font);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }

    void OpenFonts() {
        for (int bold = 0; bold < 2; ++bold) {
            const std::string path =
                std::string(MF_FONT_DIR) + (bold ? "/LeagueSpartan-Bold.otf" : "/LeagueSpartan-Medium.otf");
            SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
            const Sint64 size = file ? SDL_RWsize(file) : -1;
            if (size > 0) {
                fontFiles[bold].resize(size_t(size));
                if (SDL_RWread(file, fontFiles[bold].data(), 1, size_t(size)) != size_t(size))
                    fontFiles[bold].clear();
            }
            if (file) SDL_RWclose(file);
            if (fontFiles[bold].empty() || !Font(40, bold != 0))
                LogWarning("font {}: {}", path, TTF_GetError());
        }
    }

    TTF_Font* Font(int size, bool bold) {
        ++fontUses;
        for (SizedFont& f : fonts)
            if (f.size == size && f.bold == bold) {
                f.used = fontUses;
                return f.font;
            }
        const std::vector<unsigned char>& file = fontFiles[bold ? 1 : 0];
        if (file.empty()) return nullptr;
        TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, size);
        if (!font) {
            LogWarning("font at {}: {}", size, TTF_GetError());
            return nullptr;
        }
        if (fonts.size() >= MaxFonts) {
            auto oldest =
                std::min_element(fonts.begin(), fonts.end(),
                                 [](const SizedFont& a, const SizedFont& b) { return a.used < b.used; });
            TTF_CloseFont(oldest->font);
            fonts.erase(oldest);
        }
        fonts.push_back({font, size, bold, fontUses});
        return font;
    }

    int textsMade = 0;

    void EvictTexts() {
        while (!texts.empty() && (texts.size() > textLimit || textPixels > textPixelLimit)) {
            CachedText& old = texts.back();
            textIndex.erase(old.key);
            textPixels -= size_t(old.w) * size_t(old.h);
            SDL_DestroyTexture(old.tex);
            texts.pop_back();
            ++textsEvicted;
        }
    }

    CachedText* TextTexture(const Text& t, int px, int wrapWidth) {
        std::string& key = textKey;
        key.assign(t.text);
        key += '\x1f';
        AppendNumber(key, px);
        key += t.bold ? 'b' : 'r';
        AppendNumber(key, wrapWidth);
        if (t.outline) key += 'o';
        auto it = textIndex.find(std::string_view(key));
        if (it != textIndex.end()) {
            if (it->second != texts.begin()) texts.splice(texts.begin(), texts, it->second);
            return &*it->second;
        }
        TTF_Font* font = Font(px, t.bold);
        if (!font || t.text.empty()) return nullptr;
        ++textsMade;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapWidth > 0
                             ? TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), white, Uint32(wrapWidth))
                             : TTF_RenderUTF8_Blended(font, t.text.c_str(), white);
        if (!s) return nullptr;
        if (t.outline) {
            // A soft dark edge: the same glyphs in black, stamped around the white ones.
            const SDL_Color black{20, 12, 30, 255};
            SDL_Surface* o =
                wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), black, Uint32(wrapWidth))
                              : TTF_RenderUTF8_Blended(font, t.text.c_str(), black);
            const int e = std::max(2, px / 14);
            SDL_Surface* both =
                SDL_CreateRGBSurfaceWithFormat(0, s->w + 2 * e, s->h + 2 * e, 32, SDL_PIXELFORMAT_ARGB8888);
            if (o && both) {
                SDL_SetSurfaceBlendMode(o, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                for (int dy = -e; dy <= e; dy += e)
                    for (int dx = -e; dx <= e; dx += e) {
                        SDL_Rect r{e + dx, e + dy, o->w, o->h};
                        SDL_BlitSurface(o, nullptr, both, &r);
                    }
                SDL_Rect r{e, e, s->w, s->h};
                SDL_BlitSurface(s, nullptr, both, &r);
                SDL_FreeSurface(s);
                s = both;
                both = nullptr;
            }
            if (o) SDL_FreeSurface(o);
            if (both) SDL_FreeSurface(both);
        }
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
        const int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!tex) return nullptr;
        texts.push_front(CachedText{key, tex, w, h});
        textIndex.emplace(std::string_view(texts.front().key), texts.begin());
        textPixels += size_t(w) * size_t(h);
        EvictTexts(); // never the one just made: it is the most recent
        return &texts.front();
    }

    // A rectangle of the atlas in pixels of the page's texture: on a half-size page it covers
    // every texel the sprite touches (the gutter between sprites is transparent).
    SDL_Rect PageRect(int x, int y, int w, int h) const {
        if (pageScale == 1.0f) return {x, y, w, h};
        const int x0 = int(std::floor(float(x) * pageScale)), y0 = int(std::floor(float(y) * pageScale));
        const int x1 = int(std::ceil(float(x + w) * pageScale)),
                  y1 = int(std::ceil(float(y + h) * pageScale));
        return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    }

    // The tint stays on the texture, and all sprites of a page share one, so it has to be set
    // before each copy.
    void SetColor(SDL_Texture* tex, Color c) {
        SDL_SetTextureColorMod(tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
        SDL_SetTextureAlphaMod(tex, ToByte(c.a));
    }

    // An opaque sprite drawn at full alpha covers what is under it: it is copied without blending,
    // which spares the back end reading the picture under it (the backgrounds fill the screen).
    void Copy(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect* dst, double angle,
              const SDL_FPoint* center, SDL_RendererFlip flip, bool ex, bool opaque, Color c) {
        const bool plain = opaque && ToByte(c.a) == 255;
        if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        if (ex)
            SDL_RenderCopyExF(renderer, tex, src, dst, angle, center, flip);
        else
            SDL_RenderCopyF(renderer, tex, src, dst);
        if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }

    bool DrawSpriteAt(const SpriteInfo* s, bool opaque, Vec2 screenPivot, Vec2 scale, float rotationDeg,
                      Color c, bool flipX, Vec2 drawSize) {
        if (!s || s->page >= int(pages.size()) || !pages[size_t(s->page)]) return false;
        SDL_Texture* tex = pages[size_t(s->page)];
        const float baseW = drawSize.x > 0 ? drawSize.x : float(s->w);
        const float baseH = drawSize.y > 0 ? drawSize.y : float(s->h);
        const float w = baseW * std::fabs(scale.x), h = baseH * std::fabs(scale.y);
        if (w < 0.5f || h < 0.5f) return true;
        int flip = SDL_FLIP_NONE;
        if ((scale.x < 0) != flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
        const float px = (flip & SDL_FLIP_HORIZONTAL) ? 1 - s->pivotX : s->pivotX;
        const float py = (flip & SDL_FLIP_VERTICAL) ? 1 - s->pivotY : s->pivotY;
        SDL_FRect dst{screenPivot.x - px * w, screenPivot.y - py * h, w, h};
        const SDL_Rect src = PageRect(s->x, s->y, s->w, s->h);
        SDL_FPoint center{px * w, py * h};
        SetColor(tex, c);
        Copy(tex, &src, &dst, -double(rotationDeg), &center, SDL_RendererFlip(flip), true, opaque, c);
        return true;
    }

    void FillRect(const Rect& screenRect, Color c) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        SDL_FRect r{screenRect.x, screenRect.y, screenRect.w, screenRect.h};
        SDL_RenderFillRectF(renderer, &r);
    }

    // rotationDeg: the object's own turn (anticlockwise), about the rectangle's centre; flipX: the
    // picture mirrored, as a negative width scale shows it.
    void DrawImage(const Image& img, const SpriteInfo* s, bool opaque, const Rect& r, float rotationDeg = 0,
                   bool flipX = false) {
        const Color c = img.color;
        if (c.a <= 0.001f || img.fillAmount <= 0) return;
        const float fill = Clamp01(img.fillAmount);
        Rect dst = r;
        if (s && img.preserveAspect && s->h > 0) {
            const float aspect = float(s->w) / float(s->h);
            if (dst.w / dst.h > aspect) {
                const float w = dst.h * aspect;
                dst.x += (dst.w - w) / 2;
                dst.w = w;
            } else {
                const float h = dst.w / aspect;
                dst.y += (dst.h - h) / 2;
                dst.h = h;
            }
        }
        if (img.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
            DrawRadial(s, dst, fill, c);
            return;
        }
        SDL_Rect src{0, 0, 0, 0};
        if (s) src = PageRect(s->x, s->y, s->w, s->h);
        if (fill < 1.0f) {
            if (img.fillMethod == FillMethod::Horizontal) {
                dst.w *= fill;
                src.w = int(std::lround(float(src.w) * fill));
            } else {
                const float cut = dst.h * (1 - fill);
                dst.y += cut;
                dst.h -= cut;
                const int scut = int(std::lround(float(src.h) * (1 - fill)));
                src.y += scut;
                src.h -= scut;
            }
        }
        if (!s) {
            FillRect(dst, c);
            return;
        }
        SDL_Texture* tex = pages[size_t(s->page)];
        SetColor(tex, c);
        SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
        Copy(tex, &src, &d, -double(rotationDeg), nullptr, flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE,
             rotationDeg != 0.0f || flipX, opaque && fill >= 1.0f, c);
    }

    void DrawRadial(const SpriteInfo* s, const Rect& dst, float fill, Color c) {
        // A clockwise pie from twelve o'clock, as a fan of triangles.
        const int segments = std::max(2, int(64 * fill));
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        SDL_Texture* tex = s ? pages[size_t(s->page)] : nullptr;
        float tw = 1, th = 1;
        if (tex) {
            int w, h;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            tw = float(w) / pageScale; // in atlas pixels, as the sprite's rectangle
            th = float(h) / pageScale;
        }
        auto vertex = [&](float ux, float uy) {
            SDL_Vertex v;
            v.position = {dst.x + ux * dst.w, dst.y + uy * dst.h};
            v.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            if (s)
                v.tex_coord = {(float(s->x) + ux * float(s->w)) / tw, (float(s->y) + uy * float(s->h)) / th};
            else
                v.tex_coord = {0, 0};
            return v;
        };
        std::vector<SDL_Vertex>& verts = fan;
        verts.clear();
        const SDL_Vertex center = vertex(0.5f, 0.5f);
        (void)cx;
        (void)cy;
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * Pi * fill * float(i) / float(segments);
            const float a1 = 2 * Pi * fill * float(i + 1) / float(segments);
            verts.push_back(center);
            verts.push_back(vertex(0.5f + 0.5f * std::sin(a0), 0.5f - 0.5f * std::cos(a0)));
            verts.push_back(vertex(0.5f + 0.5f * std::sin(a1), 0.5f - 0.5f * std::cos(a1)));
        }
        SDL_RenderGeometry(renderer, tex, verts.data(), int(verts.size()), nullptr, 0);
    }

    // A label whose size moves (a number that pops) is drawn from the next size up of a coarse
    // ladder, scaled down, so that growing by a pixel a frame does not render it anew each frame;
    // shown the first time, or still for a few frames, it is rendered at its own size.
    void DrawText(const Text& t, const Rect* rect, Vec2 center, float pxScale, float rotationDeg,
                  DrawItem& item) {
        if (t.text.empty() || t.color.a <= 0.001f) return;
        const int px = std::max(4, int(std::lround(float(t.fontSize) * pxScale)));
        const int wrap = (t.wrap && rect) ? int(rect->w) : 0;
        int madePx = px;
        constexpr int StillFrames = 10;
        if (item.lastPx < 0)
            item.stillFrames = StillFrames;
        else if (item.lastPx != px)
            item.stillFrames = 0;
        else if (item.stillFrames < StillFrames)
            ++item.stillFrames;
        if (item.stillFrames < StillFrames && wrap == 0) madePx = LadderSize(px);
        item.lastPx = px;
        CachedText* c = TextTexture(t, madePx, wrap);
        if (!c) return;
        SetColor(c->tex, t.color);
        const float k = madePx == px ? 1.0f : float(px) / float(madePx);
        const float w = madePx == px ? float(c->w) : float(c->w) * k;
        const float h = madePx == px ? float(c->h) : float(c->h) * k;
        float x, y;
        if (rect) {
            y = rect->y + (rect->h - h) / 2;
            switch (t.align) {
            case TextAlign::Left:
                x = rect->x;
                break;
            case TextAlign::Right:
                x = rect->x + rect->w - w;
                break;
            default:
                x = rect->x + (rect->w - w) / 2;
                break;
            }
        } else {
            x = center.x - w / 2;
            y = center.y - h / 2;
        }
        SDL_FRect d{x, y, w, h};
        if (rotationDeg != 0.0f) {
            // About the rectangle's centre (or the given centre), as the object turns.
            const SDL_FPoint pivot = rect ? SDL_FPoint{rect->x + rect->w / 2 - x, rect->y + rect->h / 2 - y}
                                          : SDL_FPoint{center.x - x, center.y - y};
            SDL_RenderCopyExF(renderer, c->tex, nullptr, &d, -double(rotationDeg), &pivot, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopyF(renderer, c->tex, nullptr, &d);
        }
    }

    bool clipping = false;
    SDL_Rect clipRect{0, 0, 0, 0};

    void Locate(DrawItem& it);
    void File(DrawItem&& it);
    void Take(Component* c, uint32_t slot);
    void Follow(const Scene& scene);
    void Resolve(DrawItem& it, const std::string& name);
    void SetClip(const DrawItem& it);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

namespace {
bool InitVideoAndFonts(std::string* error) {
    // Each library is started only if it is not running yet, so several renderers can be made in
    // one process.
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP); // PNG for screenshots, WebP for the atlas pages
    return true;
}
} // namespace

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height,
                                                   std::string* error) {
    if (!InitVideoAndFonts(error)) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL queues draw calls and sends them in batches, unless a driver is named (SDL_RENDER_DRIVER),
    // when it stops batching for programs that mix in their own GL calls. This one never does.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    r->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->impl_->window) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    r->impl_->renderer = SDL_CreateRenderer(r->impl_->window, -1, SDL_RENDERER_ACCELERATED);
    if (!r->impl_->renderer)
        r->impl_->renderer = SDL_CreateRenderer(r->impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->impl_->renderer) {
        if (error) *error = std::string("renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r->impl_->renderer, LogicalW, LogicalH);
    r->impl_->OpenFonts();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(std::string* error) {
    if (!InitVideoAndFonts(error)) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, LogicalW, LogicalH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->impl_->surface) {
        if (error) *error = std::string("surface: ") + SDL_GetError();
        return nullptr;
    }
    r->impl_->renderer = SDL_CreateSoftwareRenderer(r->impl_->surface);
    if (!r->impl_->renderer) {
        if (error) *error = std::string("software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->impl_->OpenFonts();
    return r;
}

struct DecodedPages::Impl {
    std::string dir;
    std::vector<std::string> names; // the atlas's full-size pages: which atlas this is
    bool half = false;
    std::vector<SDL_Surface*> pictures;
    std::vector<std::string> errors;
    std::vector<std::thread> workers;

    // Waits for the page's worker and hands its picture over (null, with the reason, on failure).
    SDL_Surface* Take(size_t i, std::string* why) {
        if (workers[i].joinable()) workers[i].join();
        SDL_Surface* picture = pictures[i];
        // The picture now belongs to the caller, and a second Take of this page gives null.
        pictures[i] = nullptr;
        if (!picture && why) *why = errors[i];
        return picture;
    }
};

DecodedPages::DecodedPages(const Atlas& atlas, bool halfSize) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.dir = atlas.dir();
    m.names = atlas.pages();
    m.half = halfSize && !atlas.halfPages().empty();
    const std::vector<std::string> files = m.half ? atlas.halfPages() : atlas.pages();
    m.pictures.assign(m.names.size(), nullptr);
    m.errors.resize(m.names.size());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP); // once, before the workers load with it
    for (size_t i = 0; i < m.names.size(); ++i)
        m.workers.emplace_back([&m, i, path = m.dir + "/" + files[i]] {
            // Yields to the thread that opens the window meanwhile.
            SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
            m.pictures[i] = IMG_Load(path.c_str());
            if (!m.pictures[i]) m.errors[i] = IMG_GetError(); // SDL's errors are the thread's own
            SDL_TLSCleanup();
        });
}

bool DecodedPages::halfSize() const {
    return impl_->half;
}

// Take joins each worker, as destroying a running std::thread would end the program, and hands
// back the pictures nobody claimed.
DecodedPages::~DecodedPages() {
    for (size_t i = 0; i < impl_->names.size(); ++i)
        if (SDL_Surface* left = impl_->Take(i, nullptr)) SDL_FreeSurface(left);
}

namespace {
// The large sprites with no see-through pixel (the backgrounds): they can be drawn without
// blending. Small ones are not worth the look: what they save is what they cover.
void FindOpaqueSprites(const Atlas& atlas, int page, SDL_Surface* picture,
                       std::unordered_set<const SpriteInfo*>& opaque) {
    constexpr int LargeArea = 256 * 256;
    const SDL_PixelFormat* f = picture->format;
    if (f->BytesPerPixel != 4) return;
    if (SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) != 0) return;
    for (const auto& [name, s] : atlas.sprites()) {
        if (s.page != page || s.w * s.h < LargeArea || s.x < 0 || s.y < 0 || s.x + s.w > picture->w ||
            s.y + s.h > picture->h)
            continue;
        bool solid = true;
        for (int y = s.y; y < s.y + s.h && solid; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                              size_t(y) * size_t(picture->pitch));
            for (int x = s.x; x < s.x + s.w; ++x)
                if (f->Amask && (row[x] & f->Amask) != f->Amask) {
                    solid = false;
                    break;
                }
        }
        if (solid) opaque.insert(&s);
    }
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
}
} // namespace

bool Renderer::LoadTextures(const Atlas& atlas, std::string* error) {
    DecodedPages decoded(atlas);
    return LoadTextures(atlas, decoded, error);
}

bool Renderer::LoadTextures(const Atlas& atlas, DecodedPages& decoded, std::string* error) {
    if (decoded.impl_->dir != atlas.dir() || decoded.impl_->names != atlas.pages())
        return LoadTextures(atlas, error);
    impl_->atlas = &atlas;
    impl_->sceneSerial = 0; // the sprites are found again in this atlas
    impl_->opaqueSprites.clear();
    for (SDL_Texture* t : impl_->pages)
        SDL_DestroyTexture(t);
    impl_->pages.clear();
    impl_->pageScale = decoded.impl_->half ? 0.5f : 1.0f;
    const std::vector<std::string>& files = decoded.impl_->half ? atlas.halfPages() : atlas.pages();
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = atlas.dir() + "/" + files[i];
        std::string why;
        SDL_Surface* picture = decoded.impl_->Take(i, &why);
        if (picture) FindOpaqueSprites(atlas, int(i), picture, impl_->opaqueSprites);
        SDL_Texture* tex = picture ? SDL_CreateTextureFromSurface(impl_->renderer, picture) : nullptr;
        if (picture && !tex) why = SDL_GetError();
        if (picture) SDL_FreeSurface(picture);
        if (!tex) {
            if (error) *error = path + ": " + why;
            LogWarning("atlas page {}: {}", path, why);
            ok = false;
        } else {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        impl_->pages.push_back(tex);
    }
    return ok;
}

namespace {
bool Visible(const DrawItem& it, bool destroyPending) {
    if (!it.c->enabled() || !it.obj->activeInHierarchy() || it.obj->IsDestroyed()) return false;
    if (destroyPending) // the subtree of an object waiting to go is not drawn
        for (const GameObject* o = it.obj->parent(); o; o = o->parent())
            if (o->IsDestroyed()) return false;
    return true;
}

SDL_Rect ClipOf(const RectTransform& rt) {
    const Rect r = rt.ScreenRect();
    return {int(r.x), int(r.y), int(std::ceil(r.w)), int(std::ceil(r.h))};
}
} // namespace

// The keys that place an item in the drawing order and can change without the tree changing.
static bool RefreshKeys(DrawItem& it) {
    int first = 0, second = 0;
    if (it.canvas) {
        first = it.canvas->sortingOrder;
    } else if (it.kind == DrawKind::Sprite) {
        const auto* s = static_cast<const SpriteRenderer*>(it.c);
        first = s->sortingLayer;
        second = s->orderInLayer;
    } else if (it.kind == DrawKind::Text) {
        first = 1 << 20; // world texts float over everything
    }
    if (first == it.first && second == it.second) return false;
    it.first = first;
    it.second = second;
    return true;
}

void Renderer::Impl::Locate(DrawItem& it) {
    it.path.clear();
    it.masks.clear();
    it.canvasObj = nullptr;
    it.canvas = nullptr;
    chain.clear();
    for (const GameObject* o = it.obj; o; o = o->parent())
        chain.push_back(o);
    for (size_t i = chain.size(); i-- > 0;) {
        const GameObject* o = chain[i];
        it.path.push_back(o->siblingKey());
        bool canvas = false, mask = false;
        for (const auto& oc : o->components()) {
            if (!it.canvasObj && !canvas && oc->drawKind() == DrawKind::Canvas) {
                canvas = true;
                it.canvas = static_cast<const Canvas*>(oc.get());
            }
            if (oc->drawKind() == DrawKind::Mask) mask = true;
        }
        if (canvas) it.canvasObj = o;
        // A mask clips the drawings of its children (never its own), on a canvas.
        if (it.canvasObj && mask && i > 0 && o->rectTransform()) it.masks.push_back(o);
    }
    it.path.push_back(0);
    it.path.push_back(it.slot);
    it.first = it.second = INT32_MIN;
    RefreshKeys(it);
}

void Renderer::Impl::File(DrawItem&& it) {
    // A camera on a canvas is never looked at; images are drawn on canvases only, until one is
    // moved onto one.
    const bool camera = it.kind == DrawKind::Camera;
    const bool unseen = camera ? bool(it.canvasObj) : !it.canvasObj && it.kind == DrawKind::Image;
    if (unseen)
        idle.push_back(std::move(it));
    else if (camera)
        cameras.push_back(std::move(it));
    else if (it.canvasObj)
        ui.push_back(std::move(it));
    else
        world.push_back(std::move(it));
}

void Renderer::Impl::Take(Component* c, uint32_t slot) {
    DrawItem it;
    it.c = c;
    it.slot = slot;
    it.kind = c->drawKind();
    it.obj = c->gameObject();
    Locate(it);
    File(std::move(it));
}

namespace {
bool MovedSince(const GameObject* o, uint64_t since) {
    for (; o; o = o->parent())
        if (o->movedAt() > since) return true;
    return false;
}
} // namespace

void Renderer::Impl::Follow(const Scene& scene) {
    const std::vector<Component*>& drawn = scene.drawn();
    std::vector<DrawItem>* lists[] = {&world, &ui, &cameras, &idle};
    if (scene.serial() != sceneSerial || scene.drawOrderVersion() != drawOrderVersion) {
        for (std::vector<DrawItem>* list : lists)
            list->clear();
        seen = 0;
        sceneSerial = scene.serial();
        drawOrderVersion = scene.drawOrderVersion();
        seenMoves = scene.moves();
    } else {
        auto gone = [&drawn](const DrawItem& it) {
            return it.slot >= drawn.size() || drawn[it.slot] != it.c;
        };
        for (std::vector<DrawItem>* list : lists)
            list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
        if (scene.moves() != seenMoves) {
            // What is drawn under an object that moved in the tree is placed again; the rest
            // keeps its order.
            for (std::vector<DrawItem>* list : lists) {
                size_t kept = 0;
                for (size_t i = 0; i < list->size(); ++i) {
                    DrawItem& it = (*list)[i];
                    if (MovedSince(it.obj, seenMoves))
                        moved.push_back(std::move(it));
                    else if (kept++ != i)
                        (*list)[kept - 1] = std::move(it);
                }
                list->resize(kept);
            }
            seenMoves = scene.moves();
        }
    }
    const size_t oldWorld = world.size(), oldUi = ui.size(), oldCameras = cameras.size();
    for (size_t slot = seen; slot < drawn.size(); ++slot)
        if (drawn[slot]) Take(drawn[slot], uint32_t(slot));
    seen = drawn.size();
    for (DrawItem& it : moved) {
        Locate(it);
        File(std::move(it));
    }
    moved.clear();
    auto place = [](std::vector<DrawItem>& list, size_t old) {
        bool reordered = false;
        for (size_t i = 0; i < old; ++i)
            reordered |= RefreshKeys(list[i]);
        if (reordered || old == 0) {
            std::sort(list.begin(), list.end(), DrawsBefore);
        } else if (old < list.size()) {
            std::sort(list.begin() + std::ptrdiff_t(old), list.end(), DrawsBefore);
            std::inplace_merge(list.begin(), list.begin() + std::ptrdiff_t(old), list.end(), DrawsBefore);
        }
    };
    place(world, oldWorld);
    place(ui, oldUi);
    place(cameras, oldCameras);
}

void Renderer::Impl::Resolve(DrawItem& it, const std::string& name) {
    if (it.resolved && it.spriteName == name) return;
    it.resolved = true;
    it.spriteName = name;
    it.sprite = (!name.empty() && atlas) ? atlas->Find(name) : nullptr;
    it.opaque = it.sprite && opaqueSprites.count(it.sprite);
}

void Renderer::Impl::SetClip(const DrawItem& it) {
    SDL_Rect want{0, 0, 0, 0};
    bool clip = false;
    for (const GameObject* m : it.masks) {
        SDL_Rect c = ClipOf(*m->rectTransform());
        if (clip) SDL_IntersectRect(&want, &c, &c);
        want = c;
        clip = true;
    }
    if (clip == clipping && (!clip || SDL_RectEquals(&want, &clipRect))) return;
    clipping = clip;
    clipRect = want;
    SDL_RenderSetClipRect(renderer, clip ? &clipRect : nullptr);
}

void Renderer::Draw(const Scene& scene) {
    scene.ReadyForDrawing(); // the pictures put off until someone looks (a skeleton's pose)
    Impl& m = *impl_;
    stats_ = {};
    m.textsMade = 0;
    m.textsEvicted = 0;
    SDL_SetRenderDrawColor(m.renderer, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255);
    SDL_RenderClear(m.renderer);

    m.Follow(scene);
    const bool pending = scene.destroyPending();
    const GameObject* camera = nullptr;
    for (const DrawItem& c : m.cameras)
        if (Visible(c, pending)) {
            camera = c.obj;
            break;
        }
    // World drawings are seen from the camera; canvases hung in the world (bars over heads) go
    // with them, the screen's own canvases stay put.
    const Vec2 view = camera ? camera->position() : Vec2{0, 0};
    const Vec2 worldShift{-view.x * 100.0f, view.y * 100.0f};
    for (DrawItem& it : m.world) {
        if (!Visible(it, pending)) continue;
        const Vec2 screen = WorldToScreen(it.obj->position() - view);
        if (it.kind == DrawKind::Sprite) {
            const auto* s = static_cast<const SpriteRenderer*>(it.c);
            if (s->color.a <= 0.001f) continue;
            m.Resolve(it, s->sprite);
            if (m.DrawSpriteAt(it.sprite, it.opaque, screen, it.obj->lossyScale(), it.obj->rotation(),
                               s->color, s->flipX, s->drawSize))
                ++stats_.sprites;
        } else {
            m.DrawText(*static_cast<const Text*>(it.c), nullptr, screen, std::fabs(it.obj->lossyScale().y), 0,
                       it);
            ++stats_.texts;
        }
    }

    for (DrawItem& it : m.ui) {
        if (!Visible(it, pending)) continue;
        const GameObject* o = it.obj;
        // shift: screen pixels added to everything drawn (the camera's view, for canvases hung in
        // the world).
        const Vec2 shift = it.canvasObj->parent() ? worldShift : Vec2{0, 0};
        const RectTransform* rt = o->rectTransform();
        m.SetClip(it);
        switch (it.kind) {
        case DrawKind::Image:
            if (rt) {
                const auto* img = static_cast<const Image*>(it.c);
                m.Resolve(it, img->sprite);
                Rect r = rt->ScreenRect();
                r.x += shift.x;
                r.y += shift.y;
                m.DrawImage(*img, it.sprite, it.opaque, r, o->rotation(), o->lossyScale().x < 0);
                ++stats_.images;
            }
            break;
        case DrawKind::Text: {
            const auto* t = static_cast<const Text*>(it.c);
            const float pxScale = std::fabs(o->lossyScale().y) * 100.0f;
            if (rt) {
                Rect r = rt->ScreenRect();
                r.x += shift.x;
                r.y += shift.y;
                m.DrawText(*t, &r, {}, pxScale, o->rotation(), it);
            } else {
                m.DrawText(*t, nullptr, WorldToScreen(o->position()) + shift, pxScale, 0, it);
            }
            ++stats_.texts;
            break;
        }
        case DrawKind::Sprite: {
            const auto* s = static_cast<const SpriteRenderer*>(it.c);
            m.Resolve(it, s->sprite);
            m.DrawSpriteAt(it.sprite, it.opaque, WorldToScreen(o->position()) + shift,
                           o->lossyScale() * 100.0f, o->rotation(), s->color, s->flipX, s->drawSize);
            ++stats_.sprites;
            break;
        }
        default:
            break;
        }
    }
    if (m.clipping) {
        m.clipping = false;
        SDL_RenderSetClipRect(m.renderer, nullptr);
    }
    stats_.textsMade = m.textsMade;
    stats_.textsEvicted = m.textsEvicted;
    stats_.textsCached = int(m.texts.size());
}

void Renderer::SetTextCacheLimit(size_t labels, size_t pixels) {
    impl_->textLimit = std::max<size_t>(labels, 1);
    impl_->textPixelLimit = pixels;
    impl_->EvictTexts();
}

void Renderer::Present() {
    // An offscreen renderer has nothing to show.
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    SDL_Surface* target = impl_->surface;
    SDL_Surface* owned = nullptr;
    if (!target) {
        owned = SDL_CreateRGBSurfaceWithFormat(0, LogicalW, LogicalH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!owned || SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, owned->pixels,
                                           owned->pitch) != 0) {
            if (error) *error = std::string("read pixels: ") + SDL_GetError();
            if (owned) SDL_FreeSurface(owned);
            return false;
        }
        target = owned;
    }
    const bool written = WritePngFile(target, path, error);
    if (owned) SDL_FreeSurface(owned);
    return written;
}

Color Renderer::PixelAt(int x, int y) const {
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    if (!impl_->renderer ||
        SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
        return Color{0, 0, 0, 0};
    return Color::Rgb(int((pixel >> 16) & 255), int((pixel >> 8) & 255), int(pixel & 255), int(pixel >> 24));
}

std::string Renderer::DriverName() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

Vec2 Renderer::WindowToLogical(float x, float y) const {
    // Without a window the point comes back unchanged.
    float lx = x, ly = y;
    if (impl_->window) SDL_RenderWindowToLogical(impl_->renderer, int(x), int(y), &lx, &ly);
    return {lx, ly};
}
} // namespace mf
