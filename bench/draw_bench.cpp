// What drawing a warm frame allocates and costs: a street of sprites on three layers with
// floating damage numbers, the game's bars, buttons and labels, a masked scrolling list and a
// popup canvas over it all, drawn offscreen with the software renderer.
//
// This program counts every call of the global operator new. Once the text textures exist and
// the renderer's lists have grown to the scene, a frame should allocate nothing. SDL's own
// mallocs are counted apart: its software renderer makes scratch surfaces for every sprite
// copied with SDL_RenderCopyEx, which is not the engine's to save.
#include "platform/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Both Allocate and AllocateAligned add one here, and each operator new below ends in exactly one
// of them, so an allocation counts once whichever form the caller used. Relaxed order is enough
// because the benchmark only subtracts two readings and orders no other memory by them.
std::atomic<size_t> newCount{0};
// Counts requests, not live blocks: malloc, calloc and realloc each add one, a realloc even when
// the block stays where it is, and a free takes nothing away.
std::atomic<size_t> sdlMallocs{0};

// Out of line, so the compiler never pairs an inlined free with a new it cannot see replaced.
[[gnu::noinline]] void Release(void* p) noexcept {
    // free accepts null and takes blocks from both malloc and posix_memalign, which is why every
    // delete form below can end here, whatever size or alignment it is passed.
    std::free(p);
}

// Returns null on failure and never throws. The throwing forms turn the null into bad_alloc, and
// the nothrow forms hand it to the caller as it is.
[[gnu::noinline]] void* Allocate(std::size_t n) {
    newCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing new would take for memory having run out. A
    // request for 0 bytes therefore asks for 1.
    return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void* AllocateAligned(std::size_t n, std::align_val_t a) {
    newCount.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    // posix_memalign wants an alignment that is a multiple of the pointer size. With 8-byte
    // pointers a request for 4 is raised to 8, while 64 stays 64.
    const std::size_t align = std::max(std::size_t(a), sizeof(void*));
    // Failure is reported by the return code, so the result is chosen from that code and not from
    // what p holds.
    return posix_memalign(&p, align, n ? n : 1) == 0 ? p : nullptr;
}
} // namespace

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form and must not count by itself, or an array would be counted
// twice.
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// With sized deallocation the compiler may pick this form instead of the plain one, so both are
// replaced. The size is ignored because free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
// The nothrow deletes are what a nothrow new expression calls when the constructor throws after
// the memory was obtained.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
// Aligned blocks need no release of their own, since posix_memalign memory goes back through free.
// Changing AllocateAligned to another allocator would mean changing all the aligned deletes with
// it.
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}

using namespace mf;

namespace {
// The hooks are passed to SDL as plain function pointers, so their lambdas can capture nothing and
// must find the real functions in these globals. They have to be filled before the hooks are
// installed.
SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void CountSdlMallocs() {
    // Asks for the functions SDL started with, not those now in force. The benchmark library may
    // run the benchmark function more than once, and on a second call the current ones would be
    // the hooks below, which would then call themselves without end.
    SDL_GetOriginalMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    SDL_SetMemoryFunctions(
        [](size_t n) {
            sdlMallocs.fetch_add(1, std::memory_order_relaxed);
            return sdlMalloc(n);
        },
        [](size_t k, size_t n) {
            sdlMallocs.fetch_add(1, std::memory_order_relaxed);
            return sdlCalloc(k, n);
        },
        [](void* p, size_t n) {
            sdlMallocs.fetch_add(1, std::memory_order_relaxed);
            return sdlRealloc(p, n);
        },
        [](void* p) { sdlFree(p); });
}

// Makes one UI node: a RectTransform with a size and an anchor, then an offset from it. Anchors
// are fractions of the parent, so {0.5, 1} is top middle: the top bar, 160 high, sits at -80, half
// its height, to touch the upper edge.
GameObject* UiElement(Scene& s, const char* name, GameObject* parent, Vec2 size, Vec2 anchor, Vec2 at) {
    GameObject* o = s.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size, anchor);
    o->localPosition = at;
    return o;
}

// Adds 1 background, 24 × 6 = 144 zombie parts, 13 tiles with 13 weapons and 40 coins, 211 sprite
// renderers in all, plus 24 damage texts. Positions and names come from the loop counters alone,
// so each run builds the same scene.
void BuildStreet(Scene& s) {
    // Zombies of six parts, weapons on the board, coins in the air, and damage numbers.
    const char* parts[] = {"torso", "head", "arm_upper", "arm_lower", "leg_upper", "leg_lower"};
    GameObject* street = s.CreateObject("street");
    street->AddComponent<SpriteRenderer>("background_street", 0, 0);
    char name[48];
    for (int z = 0; z < 24; ++z) {
        GameObject* zombie = s.CreateObject("zombie", street);
        // Three rows of eight: zombie 10 is in column 2 of row 1, at x = 2.4 - 4.2 = -1.8 and y =
        // 2.0 + 1.4 = 3.4.
        zombie->localPosition = {float(z % 8) * 1.2f - 4.2f, 2.0f + float(z / 8) * 1.4f};
        zombie->localScale = {0.5f, 0.5f};
        for (int p = 0; p < 6; ++p) {
            GameObject* part = s.CreateObject(parts[p], zombie);
            // The number runs from 01 to 13 and then starts again, so zombie 13 uses the same
            // names as zombie 0.
            std::snprintf(name, sizeof name, "zombie_%02d_%s", z % 13 + 1, parts[p]);
            part->AddComponent<SpriteRenderer>(name, 2, p)->color = Color{1, 0.9f, 0.9f, 1};
            part->localPosition = {float(p % 2) * 0.3f - 0.15f, float(p / 2) * -0.4f + 0.4f};
            // Gives -30, -18, -6, 6, 18 and 30 degrees. None is zero, so each part is drawn
            // rotated.
            part->localRotation = float(p * 12 - 30);
        }
        GameObject* hit = s.CreateObject("damage", zombie);
        hit->localPosition = {0, 1.2f};
        hit->AddComponent<Text>(std::to_string(25 * (z % 5 + 1)), 40, Color::Rgb(255, 220, 80))->outline =
            true;
    }
    // Four tiles to a row, so the last one, t = 12, stands alone in a fourth row at y = -2.5 - 6.6
    // = -9.1.
    for (int t = 0; t < 13; ++t) {
        GameObject* tile = s.CreateObject("tile");
        tile->localPosition = {float(t % 4) * 2.4f - 3.6f, -2.5f - float(t / 4) * 2.2f};
        tile->AddComponent<SpriteRenderer>("tile", 1, 0);
        GameObject* weapon = s.CreateObject("weapon", tile);
        // Takes the odd weapon numbers, from 01 for the first tile to 25 for the last.
        std::snprintf(name, sizeof name, "weapon_%02d", t * 2 + 1);
        weapon->AddComponent<SpriteRenderer>(name, 1, 1);
        weapon->localScale = {0.8f, 0.8f};
    }
    for (int c = 0; c < 40; ++c) {
        GameObject* coin = s.CreateObject("coin");
        coin->localPosition = {float(c % 10) * 1.0f - 4.5f, float(c / 10) * 0.7f};
        coin->localScale = {0.6f, 0.6f};
        coin->AddComponent<SpriteRenderer>("coin_small", 3, c);
    }
}

// Values such as the coin total and fill amounts are fixed, and nothing updates them between
// draws, so the label texts stay the same from frame to frame.
void BuildHud(Scene& s) {
    GameObject* hud = Canvas::Create(s, "hud", 0);
    GameObject* bar = UiElement(s, "top bar", hud, {1080, 160}, {0.5f, 1}, {0, -80});
    bar->AddComponent<Image>("", Color{0, 0, 0, 0.5f});
    GameObject* coin = UiElement(s, "coin", bar, {90, 90}, {0, 0.5f}, {80, 0});
    coin->AddComponent<Image>("coin")->preserveAspect = true;
    UiElement(s, "coins", bar, {300, 90}, {0, 0.5f}, {280, 0})
        ->AddComponent<Text>("12,480", 56, Color::White(), TextAlign::Left)
        ->outline = true;
    UiElement(s, "diamond", bar, {90, 90}, {1, 0.5f}, {-260, 0})->AddComponent<Image>("diamond");
    UiElement(s, "diamonds", bar, {140, 90}, {1, 0.5f}, {-120, 0})->AddComponent<Text>("35", 56);
    GameObject* health = UiElement(s, "health", hud, {700, 48}, {0.5f, 1}, {0, -210});
    health->AddComponent<Image>("health_back");
    UiElement(s, "fill", health, {700, 48}, {0.5f, 0.5f}, {0, 0})
        ->AddComponent<Image>("health_fill")
        ->fillAmount = 0.62f;
    GameObject* timer = UiElement(s, "box timer", hud, {140, 140}, {1, 0}, {-110, 330});
    Image* ring = timer->AddComponent<Image>("button_round");
    // Only the ring sets a fill method; the health bar above keeps the default one.
    ring->fillMethod = FillMethod::Radial360;
    ring->fillAmount = 0.37f;
    UiElement(s, "seconds", timer, {140, 140}, {0.5f, 0.5f}, {0, 0})->AddComponent<Text>("7", 60);
    const char* buttons[] = {"button_green", "button_orange", "button_blue", "video"};
    const char* labels[] = {"BUY", "BOOST", "SHOP", "FREE"};
    for (int b = 0; b < 4; ++b) {
        GameObject* button =
            UiElement(s, "button", hud, {220, 130}, {0, 0}, {150.0f + 260.0f * float(b), 110});
        button->AddComponent<Image>(buttons[b]);
        UiElement(s, "label", button, {220, 130}, {0.5f, 0.5f}, {0, 0})
            ->AddComponent<Text>(labels[b], 48)
            ->outline = true;
    }
    GameObject* bubble = UiElement(s, "tip", hud, {600, 200}, {0.5f, 0.5f}, {0, 300});
    bubble->AddComponent<Image>("speech_bubble");
    Text* tip = UiElement(s, "tip text", bubble, {540, 180}, {0.5f, 0.5f}, {0, 0})
                    ->AddComponent<Text>("Drag two equal weapons together to merge them.", 36,
                                         Color::Rgb(40, 30, 60));
    tip->wrap = true;
    tip->bold = false;
}

void BuildShopPopup(Scene& s) {
    GameObject* popup = Canvas::Create(s, "popup", 10);
    GameObject* dim = UiElement(s, "dim", popup, {1080, 1920}, {0.5f, 0.5f}, {0, 0});
    dim->AddComponent<Image>("", Color{0, 0, 0, 0.6f});
    GameObject* panel = UiElement(s, "panel", popup, {900, 1200}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<Image>("panel_frame");
    UiElement(s, "header", panel, {900, 140}, {0.5f, 1}, {0, -70})->AddComponent<Image>("panel_header");
    UiElement(s, "title", panel, {900, 140}, {0.5f, 1}, {0, -70})->AddComponent<Text>("SHOP", 64)->outline =
        true;
    UiElement(s, "close", panel, {100, 100}, {1, 1}, {-40, -40})->AddComponent<Image>("close_button");
    GameObject* list = UiElement(s, "list", panel, {820, 940}, {0.5f, 0.5f}, {0, -60});
    list->AddComponent<RectMask>();
    GameObject* content = UiElement(s, "content", list, {820, 1600}, {0.5f, 1}, {0, -800});
    char price[16];
    // Rows are 150 high and 160 apart. Row 5 is centred 885 below the top and spans 810 to 960, so
    // the lower edge of the 940 high list cuts through it, and rows 6 to 11 fall wholly outside
    // the mask.
    for (int row = 0; row < 12; ++row) {
        GameObject* r =
            UiElement(s, "row", content, {800, 150}, {0.5f, 1}, {0, -85.0f - 160.0f * float(row)});
        r->AddComponent<Image>("tile_back");
        char weapon[16];
        std::snprintf(weapon, sizeof weapon, "weapon_%02d", row + 1);
        UiElement(s, "icon", r, {120, 120}, {0, 0.5f}, {80, 0})->AddComponent<Image>(weapon)->preserveAspect =
            true;
        // Prices run from 100 in the first row to 100 × 12 × 12 = 14400 in the last, which fits
        // the 16-byte buffer.
        std::snprintf(price, sizeof price, "%d", 100 * (row + 1) * (row + 1));
        UiElement(s, "price", r, {300, 100}, {1, 0.5f}, {-170, 0})->AddComponent<Text>(price, 44);
        if (row > 8) UiElement(s, "lock", r, {80, 80}, {0.5f, 0.5f}, {0, 0})->AddComponent<Image>("lock");
    }
}
} // namespace

static void BM_DrawWarmFrame(benchmark::State& state) {
    // Has to come before platform::Init, so that SDL does not start allocating before its memory
    // functions are replaced.
    CountSdlMallocs();
    platform::Init(true, nullptr);
    // The atlas outlives this function, so a repeated run finds it filled and does not load it
    // again.
    if (Atlas::Main().empty()) Atlas::Main().Load(std::string(MF_ASSET_DIR) + "/atlas");
    Scene s(1);
    BuildStreet(s);
    BuildHud(s);
    BuildShopPopup(s);
    s.Begin();
    std::string err;
    // Declared after the scene, so it is destroyed before it.
    auto r = Renderer::CreateOffscreen(&err);
    if (!r) {
        // SkipWithError only marks the run as failed and does not leave the function; without the
        // return, the null renderer would be used next.
        state.SkipWithError(err.c_str());
        return;
    }
    r->LoadTextures(Atlas::Main(), nullptr);
    for (int i = 0; i < 3; ++i)
        r->Draw(s); // the text textures are made, the lists grow
    // Sums of the differences taken around each Draw, so allocations made during setup or by the
    // benchmark library between frames stay out.
    size_t news = 0, mallocs = 0;
    for (auto _ : state) {
        const size_t n0 = newCount.load(std::memory_order_relaxed);
        const size_t m0 = sdlMallocs.load(std::memory_order_relaxed);
        r->Draw(s);
        news += newCount.load(std::memory_order_relaxed) - n0;
        mallocs += sdlMallocs.load(std::memory_order_relaxed) - m0;
    }
    const double frames = double(state.iterations());
    // An average over the timed frames: 3 allocations in just one of 300 frames show as 0.01, so a
    // small fraction means a rare allocation, not a steady one.
    state.counters["allocs_per_frame"] = double(news) / frames;
    state.counters["sdl_mallocs_per_frame"] = double(mallocs) / frames;
    // Read once after the loop and not divided by the frame count, unlike the two counters above.
    state.counters["sprites"] = r->stats().sprites;
    state.counters["images"] = r->stats().images;
    state.counters["texts"] = r->stats().texts;
}
BENCHMARK(BM_DrawWarmFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
