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
#include <cmath>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

namespace mf {
namespace {
constexpr int kLogicalW = 1080, kLogicalH = 1920;

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names;
    return names;
}

Uint8 ToByte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}
} // namespace

void SortingLayers::SetOrder(const std::vector<std::string>& names) {
    LayerNames() = names;
}
int SortingLayers::Id(const std::string& name) {
    auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? 0 : int(it - names.begin());
}

namespace {
struct WorldItem {
    int layer, order;
    size_t seq;
    const GameObject* obj;
    const Graphic* g;
};

struct CanvasItem {
    int order;
    size_t seq;
    const GameObject* obj;
};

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
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    struct CachedText {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int64_t lastFrame = 0;
    };
    std::unordered_map<std::string, CachedText> texts;
    int64_t frame = 0;
    std::vector<SDL_Rect> clipStack;
    // Kept from frame to frame, so that once they have grown to the scene a frame allocates
    // nothing: the sort lists, the radial fill's triangle fan and the text cache's lookup key.
    std::vector<WorldItem> worldItems;
    std::vector<CanvasItem> canvasItems;
    std::vector<SDL_Vertex> fan;
    std::string textKey;

    ~Impl() {
        for (auto& [k, t] : texts)
            SDL_DestroyTexture(t.tex);
        for (SDL_Texture* t : pages)
            SDL_DestroyTexture(t);
        for (auto& [k, f] : fonts)
            TTF_CloseFont(f);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }

    TTF_Font* Font(int size, bool bold) {
        auto key = std::make_pair(size, bold);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        const std::string path =
            std::string(MF_FONT_DIR) + (bold ? "/LeagueSpartan-Bold.otf" : "/LeagueSpartan-Medium.otf");
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (!f) LogWarning("font {} at {}: {}", path, size, TTF_GetError());
        fonts[key] = f;
        return f;
    }

    int textsMade = 0;

    CachedText* TextTexture(const Text& t, int px, int wrapWidth) {
        std::string& key = textKey;
        key.assign(t.text);
        key += '\x1f';
        AppendNumber(key, px);
        key += t.bold ? 'b' : 'r';
        AppendNumber(key, wrapWidth);
        if (t.outline) key += 'o';
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastFrame = frame;
            return &it->second;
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
        CachedText c;
        c.tex = SDL_CreateTextureFromSurface(renderer, s);
        c.w = s->w;
        c.h = s->h;
        c.lastFrame = frame;
        SDL_FreeSurface(s);
        if (!c.tex) return nullptr;
        return &(texts[key] = c);
    }

    void PurgeTexts() {
        // Labels that count change every frame; drop what has not been drawn for a while.
        if (frame % 120 != 0) return;
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastFrame > 120) {
                SDL_DestroyTexture(it->second.tex);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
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

    void SetColor(SDL_Texture* tex, Color c) {
        SDL_SetTextureColorMod(tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
        SDL_SetTextureAlphaMod(tex, ToByte(c.a));
    }

    bool DrawSpriteAt(const std::string& name, Vec2 screenPivot, Vec2 scale, float rotationDeg, Color c,
                      bool flipX, Vec2 drawSize) {
        const SpriteInfo* s = atlas ? atlas->Find(name) : nullptr;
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
        SDL_RenderCopyExF(renderer, tex, &src, &dst, -double(rotationDeg), &center, SDL_RendererFlip(flip));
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
    void DrawImage(const Image& img, const Rect& r, float rotationDeg = 0, bool flipX = false) {
        const Color c = img.color;
        if (c.a <= 0.001f || img.fillAmount <= 0) return;
        const float fill = Clamp01(img.fillAmount);
        const SpriteInfo* s = (!img.sprite.empty() && atlas) ? atlas->Find(img.sprite) : nullptr;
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
        if (rotationDeg != 0.0f || flipX)
            SDL_RenderCopyExF(renderer, tex, &src, &d, -double(rotationDeg), nullptr,
                              flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        else
            SDL_RenderCopyF(renderer, tex, &src, &d);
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
            const float a0 = 2 * kPi * fill * float(i) / float(segments);
            const float a1 = 2 * kPi * fill * float(i + 1) / float(segments);
            verts.push_back(center);
            verts.push_back(vertex(0.5f + 0.5f * std::sin(a0), 0.5f - 0.5f * std::cos(a0)));
            verts.push_back(vertex(0.5f + 0.5f * std::sin(a1), 0.5f - 0.5f * std::cos(a1)));
        }
        SDL_RenderGeometry(renderer, tex, verts.data(), int(verts.size()), nullptr, 0);
    }

    void DrawText(const Text& t, const Rect* rect, Vec2 center, float pxScale, float rotationDeg = 0) {
        if (t.text.empty() || t.color.a <= 0.001f) return;
        const int px = std::max(4, int(std::lround(float(t.fontSize) * pxScale)));
        const int wrap = (t.wrap && rect) ? int(rect->w) : 0;
        CachedText* c = TextTexture(t, px, wrap);
        if (!c) return;
        SetColor(c->tex, t.color);
        float x, y;
        if (rect) {
            y = rect->y + (rect->h - float(c->h)) / 2;
            switch (t.align) {
            case TextAlign::Left:
                x = rect->x;
                break;
            case TextAlign::Right:
                x = rect->x + rect->w - float(c->w);
                break;
            default:
                x = rect->x + (rect->w - float(c->w)) / 2;
                break;
            }
        } else {
            x = center.x - float(c->w) / 2;
            y = center.y - float(c->h) / 2;
        }
        SDL_FRect d{x, y, float(c->w), float(c->h)};
        if (rotationDeg != 0.0f) {
            // About the rectangle's centre (or the given centre), as the object turns.
            const SDL_FPoint pivot = rect ? SDL_FPoint{rect->x + rect->w / 2 - x, rect->y + rect->h / 2 - y}
                                          : SDL_FPoint{center.x - x, center.y - y};
            SDL_RenderCopyExF(renderer, c->tex, nullptr, &d, -double(rotationDeg), &pivot, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopyF(renderer, c->tex, nullptr, &d);
        }
    }

    void PushClip(const Rect& r) {
        SDL_Rect c{int(r.x), int(r.y), int(std::ceil(r.w)), int(std::ceil(r.h))};
        if (!clipStack.empty()) SDL_IntersectRect(&clipStack.back(), &c, &c);
        clipStack.push_back(c);
        SDL_RenderSetClipRect(renderer, &clipStack.back());
    }
    void PopClip() {
        clipStack.pop_back();
        SDL_RenderSetClipRect(renderer, clipStack.empty() ? nullptr : &clipStack.back());
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

namespace {
bool InitVideoAndFonts(std::string* error) {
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
    SDL_RenderSetLogicalSize(r->impl_->renderer, kLogicalW, kLogicalH);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(std::string* error) {
    if (!InitVideoAndFonts(error)) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, kLogicalW, kLogicalH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->impl_->surface) {
        if (error) *error = std::string("surface: ") + SDL_GetError();
        return nullptr;
    }
    r->impl_->renderer = SDL_CreateSoftwareRenderer(r->impl_->surface);
    if (!r->impl_->renderer) {
        if (error) *error = std::string("software renderer: ") + SDL_GetError();
        return nullptr;
    }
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

DecodedPages::~DecodedPages() {
    for (size_t i = 0; i < impl_->names.size(); ++i)
        if (SDL_Surface* left = impl_->Take(i, nullptr)) SDL_FreeSurface(left);
}

bool Renderer::LoadTextures(const Atlas& atlas, std::string* error) {
    DecodedPages decoded(atlas);
    return LoadTextures(atlas, decoded, error);
}

bool Renderer::LoadTextures(const Atlas& atlas, DecodedPages& decoded, std::string* error) {
    if (decoded.impl_->dir != atlas.dir() || decoded.impl_->names != atlas.pages())
        return LoadTextures(atlas, error);
    impl_->atlas = &atlas;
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
void CollectWorld(const GameObject* o, std::vector<WorldItem>& out, std::vector<CanvasItem>& canvases,
                  const GameObject*& camera) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    if (const Canvas* canvas = o->GetComponent<Canvas>()) {
        canvases.push_back({canvas->sortingOrder, canvases.size(), o});
        return;
    }
    for (auto& c : o->components()) {
        if (!c->enabled()) continue;
        if (!camera && dynamic_cast<const Camera*>(c.get())) camera = o;
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
            out.push_back({s->sortingLayer, s->orderInLayer, out.size(), o, s});
        else if (auto* t = dynamic_cast<const Text*>(c.get()))
            out.push_back({1 << 20, 0, out.size(), o, t}); // world texts float over everything
    }
    for (const GameObject* ch : o->children())
        CollectWorld(ch, out, canvases, camera);
}

// shift: screen pixels added to everything drawn (the camera's view, for canvases hung in the world).
void DrawUi(Renderer::Impl& m, RenderStats& stats, const GameObject* o, Vec2 shift) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    const RectTransform* rt = o->rectTransform();
    const float pxScale = std::fabs(o->lossyScale().y) * 100.0f;
    for (auto& c : o->components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            if (rt) {
                Rect r = rt->ScreenRect();
                r.x += shift.x;
                r.y += shift.y;
                m.DrawImage(*img, r, o->rotation(), o->lossyScale().x < 0);
                ++stats.images;
            }
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            if (rt) {
                Rect r = rt->ScreenRect();
                r.x += shift.x;
                r.y += shift.y;
                m.DrawText(*t, &r, {}, pxScale, o->rotation());
            } else {
                m.DrawText(*t, nullptr, WorldToScreen(o->position()) + shift, pxScale);
            }
            ++stats.texts;
        } else if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
            m.DrawSpriteAt(s->sprite, WorldToScreen(o->position()) + shift, o->lossyScale() * 100.0f,
                           o->rotation(), s->color, s->flipX, s->drawSize);
            ++stats.sprites;
        }
    }
    const bool clip = rt && o->GetComponent<RectMask>();
    if (clip) m.PushClip(rt->ScreenRect());
    for (const GameObject* ch : o->children())
        DrawUi(m, stats, ch, shift);
    if (clip) m.PopClip();
}
} // namespace

void Renderer::Draw(const Scene& scene) {
    Impl& m = *impl_;
    ++m.frame;
    stats_ = {};
    m.textsMade = 0;
    SDL_SetRenderDrawColor(m.renderer, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255);
    SDL_RenderClear(m.renderer);

    std::vector<WorldItem>& items = m.worldItems;
    std::vector<CanvasItem>& canvases = m.canvasItems;
    items.clear();
    canvases.clear();
    const GameObject* camera = nullptr;
    for (const GameObject* r : scene.roots())
        CollectWorld(r, items, canvases, camera);
    // World drawings are seen from the camera; canvases hung in the world (bars over heads) go
    // with them, the screen's own canvases stay put.
    const Vec2 view = camera ? camera->position() : Vec2{0, 0};
    const Vec2 worldShift{-view.x * 100.0f, view.y * 100.0f};
    // Ties keep scene order through seq, so a plain sort (which needs no buffer) will do.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    for (const WorldItem& it : items) {
        const Vec2 screen = WorldToScreen(it.obj->position() - view);
        if (auto* s = dynamic_cast<const SpriteRenderer*>(it.g)) {
            if (s->color.a <= 0.001f) continue;
            if (m.DrawSpriteAt(s->sprite, screen, it.obj->lossyScale(), it.obj->rotation(), s->color,
                               s->flipX, s->drawSize))
                ++stats_.sprites;
        } else if (auto* t = dynamic_cast<const Text*>(it.g)) {
            m.DrawText(*t, nullptr, screen, std::fabs(it.obj->lossyScale().y));
            ++stats_.texts;
        }
    }

    std::sort(canvases.begin(), canvases.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (const CanvasItem& c : canvases)
        DrawUi(m, stats_, c.obj, c.obj->parent() ? worldShift : Vec2{0, 0});
    m.PurgeTexts();
    stats_.textsMade = m.textsMade;
}

void Renderer::Present() {
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    SDL_Surface* target = impl_->surface;
    SDL_Surface* owned = nullptr;
    if (!target) {
        owned = SDL_CreateRGBSurfaceWithFormat(0, kLogicalW, kLogicalH, 32, SDL_PIXELFORMAT_ARGB8888);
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

std::string Renderer::DriverName() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

Vec2 Renderer::WindowToLogical(float x, float y) const {
    float lx = x, ly = y;
    if (impl_->window) SDL_RenderWindowToLogical(impl_->renderer, int(x), int(y), &lx, &ly);
    return {lx, ly};
}
} // namespace mf
