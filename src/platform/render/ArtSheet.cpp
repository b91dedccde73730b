/*
 * Draws every sprite of an atlas onto one PNG contact sheet, sorted by name, each in its own cell
 * with its pivot marked and its name below. DrawArtSheet loads the atlas and its pages, checks
 * that each sprite's rectangle fits its page, sizes the sheet from the sprite count, then fills it
 * cell by cell. Any failure returns false with a message if the caller asked for one, and the PNG
 * is written only after the last cell, so an earlier error leaves no half-drawn sheet.
 */
#include "platform/render/ArtSheet.h"
#include "platform/render/Atlas.h"
#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace mf {
namespace {

constexpr int Columns = 10;
constexpr int Cell = 210; // square picture area of one sprite
constexpr int Label = 30; // room for the name under it
constexpr int Margin = 16;
constexpr int FontSize = 15;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// SDL_ttf and SDL_image may already be in use by the game; only undo what we did.
class LibraryScope {
  public:
    // The state before the init calls must be read first, as it decides what the destructor
    // undoes. IMG_Init(0) loads nothing and returns the formats already loaded. IMG_Init(want) may
    // succeed for just one format, hence the comparison with the whole mask.
    LibraryScope() {
        ttfStarted_ = TTF_WasInit() == 0 && TTF_Init() == 0;
        ttfReady_ = TTF_WasInit() != 0;
        const int want = IMG_INIT_PNG | IMG_INIT_WEBP; // atlas pages are WebP
        imgStarted_ = (IMG_Init(0) & want) == 0;
        imgReady_ = (IMG_Init(want) & want) == want;
    }
    ~LibraryScope() {
        if (ttfStarted_) TTF_Quit();
        if (imgStarted_) IMG_Quit();
    }
    bool Ready() const { return ttfReady_ && imgReady_; }

  private:
    bool ttfStarted_ = false;
    bool ttfReady_ = false;
    bool imgStarted_ = false;
    bool imgReady_ = false;
};

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

SurfacePtr MakeSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

struct Entry {
    std::string name;
    int page = 0;
    SDL_Rect rect{};
    double pivotX = 0.5;
    double pivotY = 0.5;
};

// A cross 11 pixels each way, centred on x, y. SDL_FillRect clips it, so a pivot near or past the
// sheet's edge is fine.
void DrawPivot(SDL_Surface* sheet, int x, int y) {
    const Uint32 c = SDL_MapRGB(sheet->format, 255, 60, 200);
    SDL_Rect h{x - 5, y, 11, 1};
    SDL_Rect v{x, y - 5, 1, 11};
    SDL_FillRect(sheet, &h, c);
    SDL_FillRect(sheet, &v, c);
}

} // namespace

bool DrawArtSheet(const std::string& atlasDir, const std::string& outPng, std::string* error,
                  std::vector<std::string>* namesDrawn) {
    const std::string atlasFile = atlasDir + "/atlas.json";
    Atlas atlas;
    if (!atlas.Load(atlasDir, error)) return false;

    // Declared before the font so that it is destroyed after it: TTF_CloseFont has to run before
    // TTF_Quit.
    LibraryScope libraries;
    if (!libraries.Ready()) return Fail(error, std::string("SDL_image/SDL_ttf: ") + SDL_GetError());

    std::vector<SurfacePtr> pages;
    for (const std::string& page : atlas.pages()) {
        const std::string file = atlasDir + "/" + page;
        SurfacePtr loaded(IMG_Load(file.c_str()));
        if (!loaded) return Fail(error, file + ": " + IMG_GetError());
        // One 32-bit format throughout, because SDL_SoftStretchLinear needs source and target to
        // match.
        SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return Fail(error, file + ": " + SDL_GetError());
        // Pushed in the order of atlas.pages(), since a sprite's page number indexes this vector.
        pages.push_back(std::move(converted));
    }

    std::vector<Entry> entries;
    for (const auto& [name, sprite] : atlas.sprites()) {
        Entry e;
        e.name = name;
        e.page = sprite.page;
        e.rect = SDL_Rect{sprite.x, sprite.y, sprite.w, sprite.h};
        e.pivotX = sprite.pivotX;
        e.pivotY = sprite.pivotY;
        // The index holds x, y from 0 and sizes above 0; compared as differences, a rectangle
        // near the int limit cannot overflow into looking as if it fitted.
        const SDL_Surface* p = pages[size_t(e.page)].get();
        if (e.rect.x > p->w - e.rect.w || e.rect.y > p->h - e.rect.h)
            return Fail(error, atlasFile + ": sprite '" + e.name + "' lies outside its page");
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    const std::string fontFile = std::string(MF_FONT_DIR) + "/LeagueSpartan-Bold.otf";
    std::unique_ptr<TTF_Font, FontDeleter> font(TTF_OpenFont(fontFile.c_str(), FontSize));
    if (!font) return Fail(error, fontFile + ": " + TTF_GetError());

    // Rounds up: 23 sprites take (23 + 9) / 10 = 3 rows, and the sheet is 32 + 3 * 240 = 752 high.
    // An empty atlas still gets one row.
    const int rows = std::max(1, static_cast<int>((entries.size() + Columns - 1) / Columns));
    SurfacePtr sheet = MakeSurface(Margin * 2 + Columns * Cell, Margin * 2 + rows * (Cell + Label));
    if (!sheet) return Fail(error, std::string("sheet: ") + SDL_GetError());
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 24, 20, 34));

    std::vector<std::string> drawn;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const int cx = Margin + static_cast<int>(i % Columns) * Cell;
        const int cy = Margin + static_cast<int>(i / Columns) * (Cell + Label);
        SDL_Rect cell{cx + 3, cy + 3, Cell - 6, Cell - 6};
        SDL_FillRect(sheet.get(), &cell, SDL_MapRGB(sheet->format, 44, 38, 60));

        const int room = Cell - 16;
        // Shrinks to fit but never enlarges. A 388 x 97 sprite with 194 of room gets min(1, 0.5,
        // 2) = 0.5 and is drawn 194 x 49, at 8, 80 within its cell.
        const double fit = std::min(
            1.0, std::min(static_cast<double>(room) / e.rect.w, static_cast<double>(room) / e.rect.h));
        // A very thin sprite can round to 0, as 1000 x 2 does at 0.194, and a surface or stretch
        // of no size would draw nothing.
        const int w = std::max(1, static_cast<int>(std::lround(e.rect.w * fit)));
        const int h = std::max(1, static_cast<int>(std::lround(e.rect.h * fit)));
        SDL_Rect dst{cx + (Cell - w) / 2, cy + (Cell - h) / 2, w, h};

        // Copy out, smooth-scale, then blend: SDL's own scaled blit is nearest-neighbour.
        SurfacePtr part = MakeSurface(e.rect.w, e.rect.h);
        SurfacePtr scaled = MakeSurface(w, h);
        if (!part || !scaled) return Fail(error, std::string("sheet: ") + SDL_GetError());
        SDL_Rect src = e.rect;
        // Without this the page's alpha would be blended into the empty part instead of copied as
        // it is.
        SDL_SetSurfaceBlendMode(pages[e.page].get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(pages[e.page].get(), &src, part.get(), nullptr);
        if (fit < 1.0) {
            if (SDL_SoftStretchLinear(part.get(), nullptr, scaled.get(), nullptr) != 0)
                return Fail(error, "sheet: scaling '" + e.name + "': " + SDL_GetError());
        } else {
            SDL_BlitSurface(part.get(), nullptr, scaled.get(), nullptr);
        }
        SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(scaled.get(), nullptr, sheet.get(), &dst);
        // Pivots are fractions of the sprite measured from its top left, so they are scaled by the
        // drawn size, not the original one.
        DrawPivot(sheet.get(), dst.x + static_cast<int>(std::lround(e.pivotX * w)),
                  dst.y + static_cast<int>(std::lround(e.pivotY * h)));

        SurfacePtr label(TTF_RenderUTF8_Blended(font.get(), e.name.c_str(), SDL_Color{235, 228, 245, 255}));
        if (!label) return Fail(error, "label '" + e.name + "': " + TTF_GetError());
        // A name wider than the cell loses the same amount on both sides: at 250 wide, at.x is cx,
        // at.w is 210 and from.x is 20. One 100 wide is centred whole, 55 in.
        SDL_Rect at{cx + std::max(0, (Cell - label->w) / 2), cy + Cell + 2, std::min(label->w, Cell),
                    label->h};
        SDL_Rect from{std::max(0, (label->w - Cell) / 2), 0, at.w, label->h};
        SDL_BlitSurface(label.get(), &from, sheet.get(), &at);
        drawn.push_back(e.name);
    }

    std::string why;
    if (!WritePngFile(sheet.get(), outPng, &why)) return Fail(error, why);
    // Filled only on success, in the sorted order of the cells.
    if (namesDrawn) *namesDrawn = std::move(drawn);
    return true;
}

} // namespace mf
