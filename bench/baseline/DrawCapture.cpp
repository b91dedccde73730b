// Stands between the game's Renderer and SDL: each drawing function of SDL's that the Renderer
// calls is defined here too (the program's own definition wins over the shared library's), notes
// the call down while a capture runs, and forwards to SDL's own (found with dlsym RTLD_NEXT).
#include "DrawCapture.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {
// Turns intercepted SDL calls into a list that can be issued again. Each wrapper looks up SDL's
// own function, appends a Call to the shared g while g.on is set, then forwards the arguments and
// returns SDL's result. ReplayCapture walks that list in order and issues each entry through the
// same wrappers, so capturing must be off by then. The order of use is BeginCapture, the drawing,
// EndCapture, then as many replays as wanted.
enum class Kind {
    Clear,
    DrawColor,
    DrawBlend,
    TexColor,
    TexAlpha,
    TexBlend,
    Copy,
    Fill,
    Geometry,
    Clip,
    NoClip,
    Target
};

// One noted call, with the fields its kind does not use left at their defaults. Pointer arguments
// are copied by value because the caller's memory is only good during the call, and the has flags
// remember which were null. The kind and the texture must stay the first two members, since the
// wrappers build entries as Call{Kind::Copy, t}.
struct Call {
    Kind kind;
    SDL_Texture* texture = nullptr;
    bool hasSrc = false, hasDst = false, hasCenter = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint center{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 c[4] = {0, 0, 0, 0};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Rect clip{};
    // Ranges in Capture's shared arrays, kept as offsets because those vectors may move their
    // storage as they grow. If the first geometry call has 4 vertices and 6 indices, the second
    // starts at firstVertex 4 and firstIndex 6.
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

struct Capture {
    bool on = false;
    SDL_Renderer* renderer = nullptr;
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Textures destroyed since BeginCapture. The pointers are only compared, never followed.
    std::unordered_set<SDL_Texture*> destroyed;
    size_t skipped = 0;
} g;

// RTLD_NEXT starts the search after the object this code is in, so it finds SDL's function and not
// the wrapper of the same name. Without a real function there is nothing to forward to, hence the
// abort.
template <typename F> F Real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "draw capture: SDL has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}
// Declares a local named real with the exact pointer type of the wrapped function. Being static,
// it is looked up on the wrapper's first call only, so later calls do not pay for dlsym.
#define MF_REAL(name) static const auto real = Real<decltype(&name)>(#name)

// Also remembers the renderer, which is how the replay knows where to draw. The texture setters
// get no renderer from their caller, so they append to g.calls directly.
void Note(SDL_Renderer* r, Call c) {
    g.renderer = r;
    g.calls.push_back(c);
}

// Whole-pixel rectangles are stored as floats, so the integer and float variants of a call share
// one kind and one replay path.
SDL_FRect ToF(const SDL_Rect& r) {
    return SDL_FRect{float(r.x), float(r.y), float(r.w), float(r.h)};
}
} // namespace

extern "C" {
int SDL_RenderClear(SDL_Renderer* r) {
    MF_REAL(SDL_RenderClear);
    if (g.on) Note(r, Call{Kind::Clear});
    return real(r);
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    MF_REAL(SDL_SetRenderDrawColor);
    if (g.on) {
        Call c{Kind::DrawColor};
        c.c[0] = red, c.c[1] = green, c.c[2] = blue, c.c[3] = alpha;
        Note(r, c);
    }
    return real(r, red, green, blue, alpha);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    MF_REAL(SDL_SetRenderDrawBlendMode);
    if (g.on) {
        Call c{Kind::DrawBlend};
        c.blend = mode;
        Note(r, c);
    }
    return real(r, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 red, Uint8 green, Uint8 blue) {
    MF_REAL(SDL_SetTextureColorMod);
    if (g.on) {
        Call c{Kind::TexColor, t};
        c.c[0] = red, c.c[1] = green, c.c[2] = blue;
        g.calls.push_back(c);
    }
    return real(t, red, green, blue);
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 alpha) {
    MF_REAL(SDL_SetTextureAlphaMod);
    if (g.on) {
        Call c{Kind::TexAlpha, t};
        c.c[3] = alpha;
        g.calls.push_back(c);
    }
    return real(t, alpha);
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    MF_REAL(SDL_SetTextureBlendMode);
    if (g.on) {
        Call c{Kind::TexBlend, t};
        c.blend = mode;
        g.calls.push_back(c);
    }
    return real(t, mode);
}

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip) {
    MF_REAL(SDL_RenderCopyExF);
    if (g.on) {
        Call c{Kind::Copy, t};
        // The assignment inside the condition is meant: it records whether the pointer was given
        // and copies the rectangle only if it was. Null has its own meaning to SDL (the whole
        // texture, or the whole target for dst), so it must not turn into an empty rectangle.
        if ((c.hasSrc = src)) c.src = *src;
        if ((c.hasDst = dst)) c.dst = *dst;
        if ((c.hasCenter = center)) c.center = *center;
        c.angle = angle;
        c.flip = flip;
        Note(r, c);
    }
    return real(r, t, src, dst, angle, center, flip);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    MF_REAL(SDL_RenderCopyF);
    if (g.on) {
        // Angle, flip and center keep their defaults of 0, none and null, with which the replay's
        // SDL_RenderCopyExF draws a plain copy.
        Call c{Kind::Copy, t};
        if ((c.hasSrc = src)) c.src = *src;
        if ((c.hasDst = dst)) c.dst = *dst;
        Note(r, c);
    }
    return real(r, t, src, dst);
}

int SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst,
                     const double angle, const SDL_Point* center, const SDL_RendererFlip flip) {
    MF_REAL(SDL_RenderCopyEx);
    if (g.on) {
        Call c{Kind::Copy, t};
        if ((c.hasSrc = src)) c.src = *src;
        if ((c.hasDst = dst)) c.dst = ToF(*dst);
        if ((c.hasCenter = center)) c.center = SDL_FPoint{float(center->x), float(center->y)};
        c.angle = angle;
        c.flip = flip;
        Note(r, c);
    }
    return real(r, t, src, dst, angle, center, flip);
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    MF_REAL(SDL_RenderCopy);
    if (g.on) {
        Call c{Kind::Copy, t};
        if ((c.hasSrc = src)) c.src = *src;
        if ((c.hasDst = dst)) c.dst = ToF(*dst);
        Note(r, c);
    }
    return real(r, t, src, dst);
}

int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    MF_REAL(SDL_RenderFillRectF);
    if (g.on) {
        Call c{Kind::Fill};
        if ((c.hasDst = rect)) c.dst = *rect;
        Note(r, c);
    }
    return real(r, rect);
}

int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    MF_REAL(SDL_RenderFillRect);
    if (g.on) {
        Call c{Kind::Fill};
        if ((c.hasDst = rect)) c.dst = ToF(*rect);
        Note(r, c);
    }
    return real(r, rect);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int numVertices,
                       const int* indices, int numIndices) {
    MF_REAL(SDL_RenderGeometry);
    if (g.on && vertices && numVertices > 0) {
        Call c{Kind::Geometry, t};
        c.firstVertex = g.vertices.size();
        c.vertexCount = size_t(numVertices);
        // Appended unchanged: the indices count from this call's own first vertex, and the replay
        // passes a pointer to that vertex, so they need no offset.
        g.vertices.insert(g.vertices.end(), vertices, vertices + numVertices);
        c.firstIndex = g.indices.size();
        if (indices && numIndices > 0) {
            c.indexCount = size_t(numIndices);
            g.indices.insert(g.indices.end(), indices, indices + numIndices);
        }
        Note(r, c);
    }
    return real(r, t, vertices, numVertices, indices, numIndices);
}

int SDL_RenderGeometryRaw(SDL_Renderer* r, SDL_Texture* t, const float* xy, int xyStride,
                          const SDL_Color* color, int colorStride, const float* uv, int uvStride,
                          int numVertices, const void* indices, int numIndices, int sizeIndices) {
    MF_REAL(SDL_RenderGeometryRaw);
    if (g.on && xy && color && numVertices > 0) {
        // Kept as SDL_Vertex and int indices: the same triangles for SDL_RenderGeometry.
        Call c{Kind::Geometry, t};
        c.firstVertex = g.vertices.size();
        c.vertexCount = size_t(numVertices);
        // Strides are in bytes, so the walk is done on char pointers. With a stride of 20, vertex
        // 2 is read from byte 40.
        const auto* xyBytes = reinterpret_cast<const char*>(xy);
        const auto* colorBytes = reinterpret_cast<const char*>(color);
        const auto* uvBytes = reinterpret_cast<const char*>(uv);
        for (int i = 0; i < numVertices; ++i) {
            SDL_Vertex v{};
            const auto* p = reinterpret_cast<const float*>(xyBytes + ptrdiff_t(i) * xyStride);
            v.position = SDL_FPoint{p[0], p[1]};
            v.color = *reinterpret_cast<const SDL_Color*>(colorBytes + ptrdiff_t(i) * colorStride);
            // Untextured geometry may come without uv; its texture coordinates then stay at 0.
            if (uv) {
                const auto* q = reinterpret_cast<const float*>(uvBytes + ptrdiff_t(i) * uvStride);
                v.tex_coord = SDL_FPoint{q[0], q[1]};
            }
            g.vertices.push_back(v);
        }
        c.firstIndex = g.indices.size();
        if (indices && numIndices > 0) {
            c.indexCount = size_t(numIndices);
            for (int i = 0; i < numIndices; ++i) {
                int index = 0;
                // The index width is given in bytes: 1, 2, or else read as 4. Each is widened to
                // the int that SDL_RenderGeometry takes.
                if (sizeIndices == 1)
                    index = static_cast<const Uint8*>(indices)[i];
                else if (sizeIndices == 2)
                    index = static_cast<const Uint16*>(indices)[i];
                else
                    index = int(static_cast<const Uint32*>(indices)[i]);
                g.indices.push_back(index);
            }
        }
        Note(r, c);
    }
    return real(r, t, xy, xyStride, color, colorStride, uv, uvStride, numVertices, indices, numIndices,
                sizeIndices);
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    MF_REAL(SDL_RenderSetClipRect);
    if (g.on) {
        // A null rectangle switches clipping off, which gets a kind of its own so that the replay
        // passes null again.
        Call c{rect ? Kind::Clip : Kind::NoClip};
        if (rect) c.clip = *rect;
        Note(r, c);
    }
    return real(r, rect);
}

int SDL_RenderFillRectsF(SDL_Renderer* r, const SDL_FRect* rects, int count) {
    MF_REAL(SDL_RenderFillRectsF);
    // A batch is split into single fills, so 3 rectangles add 3 to both CapturedCalls and
    // CapturedDraws, and are replayed as 3 SDL calls.
    if (g.on && rects)
        for (int i = 0; i < count; ++i) {
            Call c{Kind::Fill};
            c.hasDst = true;
            c.dst = rects[i];
            Note(r, c);
        }
    return real(r, rects, count);
}

int SDL_RenderFillRects(SDL_Renderer* r, const SDL_Rect* rects, int count) {
    MF_REAL(SDL_RenderFillRects);
    if (g.on && rects)
        for (int i = 0; i < count; ++i) {
            Call c{Kind::Fill};
            c.hasDst = true;
            c.dst = ToF(rects[i]);
            Note(r, c);
        }
    return real(r, rects, count);
}

// A frame drawn partly into a texture of its own (a cached layer) is replayed the same way.
int SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    MF_REAL(SDL_SetRenderTarget);
    // A null texture means the default target; the replay hands it back as null.
    if (g.on) Note(r, Call{Kind::Target, t});
    return real(r, t);
}

void SDL_DestroyTexture(SDL_Texture* t) {
    MF_REAL(SDL_DestroyTexture);
    // Noted whether or not a capture runs, because a texture may go between EndCapture and the
    // replay, and using it then would be using freed memory.
    if (t) g.destroyed.insert(t);
    real(t);
}
}

namespace mf::bench {
// Starts an empty list. Clearing the vectors keeps their capacity, so later captures can reuse the
// memory. Draw state set before this call is not in the list.
void BeginCapture() {
    g.calls.clear();
    g.vertices.clear();
    g.indices.clear();
    g.destroyed.clear();
    g.on = true;
}

void EndCapture() {
    g.on = false;
}

size_t CapturedCalls() {
    return g.calls.size();
}

// Counts copies, fills and geometry, not clears or state changes: a draw color, a fill, a texture
// alpha and a copy are 4 calls but 2 draws.
size_t CapturedDraws() {
    return size_t(std::count_if(g.calls.begin(), g.calls.end(), [](const Call& c) {
        return c.kind == Kind::Copy || c.kind == Kind::Fill || c.kind == Kind::Geometry;
    }));
}

// Counts the calls left out of the latest replay, not textures: a destroyed texture with one color
// change and two copies adds 3.
size_t ReplaySkipped() {
    return g.skipped;
}

void ReplayCapture() {
    SDL_Renderer* r = g.renderer;
    // No renderer is known until a call that names one has been noted.
    if (!r) return;
    g.skipped = 0;
    for (const Call& c : g.calls) {
        // Covers state changes and target switches as well as draws, since each of them would
        // touch the destroyed texture. Calls without a texture pass.
        if (c.texture && g.destroyed.count(c.texture)) {
            ++g.skipped;
            continue;
        }
        switch (c.kind) {
        case Kind::Clear:
            SDL_RenderClear(r);
            break;
        case Kind::DrawColor:
            SDL_SetRenderDrawColor(r, c.c[0], c.c[1], c.c[2], c.c[3]);
            break;
        case Kind::DrawBlend:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            break;
        case Kind::TexColor:
            SDL_SetTextureColorMod(c.texture, c.c[0], c.c[1], c.c[2]);
            break;
        case Kind::TexAlpha:
            SDL_SetTextureAlphaMod(c.texture, c.c[3]);
            break;
        case Kind::TexBlend:
            SDL_SetTextureBlendMode(c.texture, c.blend);
            break;
        case Kind::Copy:
            SDL_RenderCopyExF(r, c.texture, c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr, c.angle,
                              c.hasCenter ? &c.center : nullptr, c.flip);
            break;
        case Kind::Fill:
            SDL_RenderFillRectF(r, c.hasDst ? &c.dst : nullptr);
            break;
        case Kind::Geometry:
            // With no indices the pointer must be null, which makes SDL take the vertices in
            // order, three to a triangle.
            SDL_RenderGeometry(r, c.texture, g.vertices.data() + c.firstVertex, int(c.vertexCount),
                               c.indexCount ? g.indices.data() + c.firstIndex : nullptr, int(c.indexCount));
            break;
        case Kind::Clip:
            SDL_RenderSetClipRect(r, &c.clip);
            break;
        case Kind::NoClip:
            SDL_RenderSetClipRect(r, nullptr);
            break;
        case Kind::Target:
            SDL_SetRenderTarget(r, c.texture);
            break;
        }
    }
}

// Presenting is not wrapped, so it is never in the list. Keeping it apart from the replay lets a
// caller time the queuing and the present separately.
void PresentCaptureTarget() {
    if (g.renderer) SDL_RenderPresent(g.renderer);
}
} // namespace mf::bench
