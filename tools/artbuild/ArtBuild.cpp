// mf_artbuild SRC_DIR OUT_DIR
// mf_artbuild --icon FILE.svg SIZE OUT.png
//
// Turns the SVG art under SRC_DIR into atlas pages for the game. Every SVG is
// rasterised at its own size (times an optional per-sprite scale from
// SRC_DIR/manifest.json), the sprites are shelf-packed into pages of at most
// 2048 x 2048 with a transparent gutter, and OUT_DIR/atlas.json tells where each
// sprite landed. Each page is also written at half its size (atlas_N_half.webp, listed as
// "half_pages"): a window under 1080 pixels wide shows every sprite at half size or less, and
// the small pages decode in a quarter of the time and take a quarter of the memory. The zombie
// and vulture rigs and the house window places are copied beside it.
//
// It runs in every build, so it rasterises on all cores and writes nothing it
// does not need to. Any broken source stops the build with the file named.
//
// --icon draws one SVG of the art, kept in proportion and centred, on a transparent square
// of SIZE pixels: the desktop icon of the installed game.
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <webp/encode.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int PageSize = 2048;
constexpr int Gutter = 2;

// Only the scale affects the drawing; the pivot goes unchanged into atlas.json for the sprite's
// reader.
struct SpriteSettings {
    double scale = 1.0;
    double pivotX = 0.5;
    double pivotY = 0.5;
};

// Filled in stages: Run's scan sets the name, file and settings, Rasterise the size and image,
// Pack the page and position. The image is a plain pointer that Run destroys at its end, so a copy
// of a Sprite shares it and must not free it.
struct Sprite {
    std::string name;
    fs::path file;
    SpriteSettings settings;
    cairo_surface_t* image = nullptr;
    int w = 0;
    int h = 0;
    int page = -1;
    int x = 0;
    int y = 0;
    // Empty means success. Rasterise runs on worker threads and leaves its message here for Run to
    // print after the join.
    std::string error;
};

// On failure the error names the file and *out keeps its old value, because a parse that throws
// never reaches the assignment.
bool ReadJsonFile(const fs::path& file, json* out, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = file.string() + ": cannot be read";
        return false;
    }
    try {
        *out = json::parse(in);
    } catch (const json::exception& e) {
        *error = file.string() + ": " + e.what();
        return false;
    }
    return true;
}

// The manifest maps sprite names to {"scale", "pivot_x", "pivot_y"}; anything not
// named there is drawn at its own size with a centred pivot.
bool ReadManifest(const fs::path& file, std::map<std::string, SpriteSettings>* out, std::string* error) {
    // The manifest is optional: without it the map stays empty and the defaults apply.
    if (!fs::exists(file)) return true;
    json j;
    if (!ReadJsonFile(file, &j, error)) return false;
    // The settings may sit under a "sprites" key or be the whole file. Anything that is not an
    // object, such as a top-level array, is refused just below.
    const json& sprites = j.contains("sprites") ? j["sprites"] : j;
    if (!sprites.is_object()) {
        *error = file.string() + ": expected an object of sprite settings";
        return false;
    }
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        const json& v = it.value();
        if (!v.is_object()) {
            *error = file.string() + ": settings of '" + it.key() + "' are not an object";
            return false;
        }
        SpriteSettings s;
        try {
            // value() gives the default for an absent key but throws when the type is wrong, as
            // with "scale": "2"; the catch turns that into an error naming the sprite.
            s.scale = v.value("scale", 1.0);
            s.pivotX = v.value("pivot_x", 0.5);
            s.pivotY = v.value("pivot_y", 0.5);
        } catch (const json::exception& e) {
            *error = file.string() + ": settings of '" + it.key() + "': " + e.what();
            return false;
        }
        // Zero would give an image without pixels. 8 itself is allowed.
        if (!(s.scale > 0.0) || s.scale > 8.0) {
            *error = file.string() + ": scale of '" + it.key() + "' must be in (0, 8]";
            return false;
        }
        (*out)[it.key()] = s;
    }
    return true;
}

void Rasterise(Sprite* s) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(s->file.c_str(), &gerror);
    if (!handle) {
        s->error = gerror ? gerror->message : "not a readable SVG";
        if (gerror) g_error_free(gerror);
        return;
    }
    double w = 0.0, h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0.0 || h <= 0.0) {
        s->error = "has no width and height in pixels";
        g_object_unref(handle);
        return;
    }
    s->w = static_cast<int>(std::ceil(w * s->settings.scale - 1e-6));
    s->h = static_cast<int>(std::ceil(h * s->settings.scale - 1e-6));
    if (s->w + 2 * Gutter > PageSize || s->h + 2 * Gutter > PageSize) {
        s->error = "is larger than an atlas page once scaled";
        g_object_unref(handle);
        return;
    }
    s->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s->w, s->h);
    cairo_t* cr = cairo_create(s->image);
    RsvgRectangle viewport{0.0, 0.0, w * s->settings.scale, h * s->settings.scale};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &gerror)) {
        s->error = gerror ? gerror->message : "could not be drawn";
        if (gerror) g_error_free(gerror);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s->image);
    g_object_unref(handle);
}

struct Page {
    int shelfY = Gutter;
    int shelfH = 0;
    int cursorX = Gutter;
    int usedW = 0;
    int usedH = 0;
};

// Tallest first onto shelves; a sprite goes on the first page with room so the
// small parts fill the gaps left beside the big backgrounds.
void Pack(std::vector<Sprite*>& order, std::vector<Page>* pages) {
    std::sort(order.begin(), order.end(), [](const Sprite* a, const Sprite* b) {
        if (a->h != b->h) return a->h > b->h;
        if (a->w != b->w) return a->w > b->w;
        return a->name < b->name;
    });
    for (Sprite* s : order) {
        const int w = s->w + Gutter;
        const int h = s->h + Gutter;
        bool placed = false;
        for (size_t p = 0; p < pages->size() && !placed; ++p) {
            Page& pg = (*pages)[p];
            if (pg.cursorX + w > PageSize) { // next shelf
                pg.shelfY += pg.shelfH;
                pg.shelfH = 0;
                pg.cursorX = Gutter;
            }
            if (pg.shelfY + h > PageSize || pg.cursorX + w > PageSize) continue;
            s->page = static_cast<int>(p);
            s->x = pg.cursorX;
            s->y = pg.shelfY;
            pg.cursorX += w;
            pg.shelfH = std::max(pg.shelfH, h);
            pg.usedW = std::max(pg.usedW, s->x + s->w + Gutter);
            pg.usedH = std::max(pg.usedH, s->y + s->h + Gutter);
            placed = true;
        }
        if (!placed) {
            pages->push_back(Page{});
            Page& pg = pages->back();
            s->page = static_cast<int>(pages->size() - 1);
            s->x = Gutter;
            s->y = Gutter;
            pg.cursorX = Gutter + w;
            pg.shelfH = h;
            pg.usedW = s->x + s->w + Gutter;
            pg.usedH = s->y + s->h + Gutter;
        }
    }
}

// A page as lossless WebP: every pixel as the PNG would hold it (transparent ones included,
// which filtering blends in at sprite edges), at half the PNG's bytes. The slowest, tightest
// setting: pages are few and encoded side by side, and only when the art changes.
bool WriteWebp(cairo_surface_t* page, const fs::path& file, std::string* error) {
    // Cairo must finish pending drawing before its pixels are read directly.
    cairo_surface_flush(page);
    const int w = cairo_image_surface_get_width(page);
    const int h = cairo_image_surface_get_height(page);
    // Cairo's rows may be padded, so the source is stepped by stride, while rgba is packed tightly
    // at w * 4 bytes a row.
    const int stride = cairo_image_surface_get_stride(page);
    const unsigned char* data = cairo_image_surface_get_data(page);
    // Cairo keeps colour multiplied by alpha; WebP (like PNG) holds it straight. The rounding
    // is cairo's own PNG writer's.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t px = 0;
            std::memcpy(
                &px, data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4,
                4);
            // ARGB32 is a 32-bit word in the machine's own byte order with alpha on top, so shifts
            // find the channels on any machine where byte offsets would not.
            const uint32_t a = px >> 24;
            uint32_t r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
            // Alpha 0 has no colour to recover, and the division below would be by zero.
            if (a == 0) {
                r = g = b = 0;
            } else {
                // Undoes the multiplication by alpha, rounded to nearest: a stored 64 at alpha 128
                // gives (16320 + 64) / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            uint8_t* out =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        *error = file.string() + ": the WebP encoder does not start";
        return false;
    }
    // In lossless mode quality sets how hard the encoder tries, not how much is lost. exact keeps
    // the colour values under fully transparent pixels as given.
    config.lossless = 1;
    config.exact = 1;
    config.method = 6;
    config.quality = 100;
    // Must be set before the import, which otherwise converts the pixels to YUV and loses colour.
    picture.use_argb = 1;
    picture.width = w;
    picture.height = h;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    bool ok = WebPPictureImportRGBA(&picture, rgba.data(), w * 4) && WebPEncode(&config, &picture);
    // The error code is read before the picture is freed.
    if (!ok) *error = file.string() + ": WebP encoding failed (" + std::to_string(picture.error_code) + ")";
    WebPPictureFree(&picture);
    if (ok) {
        // The file is opened only once the whole page is encoded in memory, so a failed encoding
        // leaves an existing file alone.
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(writer.mem), static_cast<std::streamsize>(writer.size));
        if (!f) {
            *error = file.string() + ": cannot be written";
            ok = false;
        }
    }
    WebPMemoryWriterClear(&writer);
    return ok;
}

// Starts at 64: 10 gives 64, 65 gives 128, and 1500 gives 2048.
int RoundUpPow2(int v) {
    int p = 64;
    while (p < v)
        p *= 2;
    return p;
}

// Returns 1 so that callers can print and set their exit status in one expression.
int Fail(const std::string& message) {
    std::fprintf(stderr, "mf_artbuild: %s\n", message.c_str());
    return 1;
}

int DrawIcon(const fs::path& svg, const std::string& sizeText, const fs::path& out) {
    int size = 0;
    try {
        size = std::stoi(sizeText);
    } catch (const std::exception&) {
        // Text that is no number, or too large for int, becomes 0 and is refused by the range
        // check with the same message.
        size = 0;
    }
    if (size < 16 || size > 1024) return Fail("--icon: size '" + sizeText + "' is not 16 to 1024 pixels");
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &gerror);
    if (!handle) {
        // Copied into a string because the message dies with the GError.
        const std::string why = gerror ? gerror->message : "not a readable SVG";
        if (gerror) g_error_free(gerror);
        return Fail(svg.string() + ": " + why);
    }
    double w = 0.0, h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0.0 || h <= 0.0) {
        g_object_unref(handle);
        return Fail(svg.string() + ": has no width and height in pixels");
    }
    // The longer side fills the square: a 200 x 100 drawing at size 64 is scaled by 0.32 to 64 x
    // 32 and starts at y = 16.
    const double scale = size / std::max(w, h);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(image);
    RsvgRectangle viewport{(size - w * scale) / 2.0, (size - h * scale) / 2.0, w * scale, h * scale};
    std::string error;
    if (!rsvg_handle_render_document(handle, cr, &viewport, &gerror)) {
        error = svg.string() + ": " + (gerror ? gerror->message : "could not be drawn");
        if (gerror) g_error_free(gerror);
    }
    cairo_destroy(cr);
    g_object_unref(handle);
    if (error.empty()) {
        std::error_code ec;
        // A bare file name has no folder to create. A failure here is not reported separately,
        // since the write below then fails and is.
        if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
        if (cairo_surface_write_to_png(image, out.c_str()) != CAIRO_STATUS_SUCCESS)
            error = out.string() + ": cannot be written";
    }
    cairo_surface_destroy(image);
    return error.empty() ? 0 : Fail(error);
}

int Run(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--icon") return DrawIcon(argv[2], argv[3], argv[4]);
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: mf_artbuild SRC_DIR OUT_DIR\n       mf_artbuild --icon FILE.svg SIZE OUT.png\n");
        return 2;
    }
    const fs::path src = argv[1];
    const fs::path out = argv[2];
    if (!fs::is_directory(src)) return Fail(src.string() + ": not a folder");

    std::string error;
    std::map<std::string, SpriteSettings> manifest;
    if (!ReadManifest(src / "manifest.json", &manifest, &error)) return Fail(error);

    std::vector<Sprite> sprites;
    std::map<std::string, fs::path> seen;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        Sprite s;
        s.name = entry.path().stem().string();
        s.file = entry.path();
        auto dup = seen.find(s.name);
        if (dup != seen.end())
            return Fail(s.file.string() + ": sprite name '" + s.name + "' is also used by " +
                        dup->second.string());
        seen[s.name] = s.file;
        auto m = manifest.find(s.name);
        if (m != manifest.end()) s.settings = m->second;
        sprites.push_back(std::move(s));
    }
    if (sprites.empty()) return Fail(src.string() + ": holds no SVG files");
    for (const auto& [name, settings] : manifest) {
        (void)settings;
        if (!seen.count(name))
            return Fail((src / "manifest.json").string() + ": names '" + name + "', which has no SVG");
    }
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.name < b.name; });

    // Rasterising is nearly all of the time; each handle stays on one thread.
    std::atomic<size_t> next{0};
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < workers; ++i) {
        pool.emplace_back([&] {
            for (size_t k = next++; k < sprites.size(); k = next++)
                Rasterise(&sprites[k]);
        });
    }
    for (auto& t : pool)
        t.join();

    int status = 0;
    for (const Sprite& s : sprites) {
        if (!s.error.empty()) status = Fail(s.file.string() + ": " + s.error);
    }
    if (status == 0) {
        std::vector<Sprite*> order;
        order.reserve(sprites.size());
        for (Sprite& s : sprites)
            order.push_back(&s);
        std::vector<Page> pages;
        Pack(order, &pages);

        std::error_code ec;
        fs::create_directories(out, ec);
        if (ec) {
            status = Fail(out.string() + ": " + ec.message());
        } else {
            json atlas;
            atlas["pages"] = json::array();
            atlas["sprites"] = json::object();
            atlas["half_pages"] = json::array();
            std::vector<std::string> pageErrors(pages.size());
            std::vector<std::string> halfErrors(pages.size());
            std::vector<std::thread> encoders;
            for (size_t p = 0; p < pages.size(); ++p) {
                const std::string pageName = "atlas_" + std::to_string(p) + ".webp";
                const std::string halfName = "atlas_" + std::to_string(p) + "_half.webp";
                atlas["pages"].push_back(pageName);
                atlas["half_pages"].push_back(halfName);
                encoders.emplace_back([&, p, pageName, halfName] {
                    const int pw = std::min(PageSize, RoundUpPow2(pages[p].usedW));
                    const int ph = std::min(PageSize, RoundUpPow2(pages[p].usedH));
                    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
                    cairo_t* cr = cairo_create(page);
                    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                    for (const Sprite& s : sprites) {
                        if (s.page != static_cast<int>(p)) continue;
                        cairo_set_source_surface(cr, s.image, s.x, s.y);
                        cairo_rectangle(cr, s.x, s.y, s.w, s.h);
                        cairo_fill(cr);
                    }
                    cairo_destroy(cr);
                    WriteWebp(page, out / pageName, &pageErrors[p]);
                    // Each pixel of the half page is the mean of the four it covers (cairo
                    // averages the colour multiplied by alpha, so edges do not darken).
                    cairo_surface_t* half =
                        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (pw + 1) / 2, (ph + 1) / 2);
                    cairo_t* hr = cairo_create(half);
                    cairo_set_operator(hr, CAIRO_OPERATOR_SOURCE);
                    cairo_scale(hr, 0.5, 0.5);
                    cairo_set_source_surface(hr, page, 0, 0);
                    cairo_pattern_set_filter(cairo_get_source(hr), CAIRO_FILTER_GOOD);
                    cairo_paint(hr);
                    cairo_destroy(hr);
                    WriteWebp(half, out / halfName, &halfErrors[p]);
                    cairo_surface_destroy(half);
                    cairo_surface_destroy(page);
                });
            }
            for (auto& t : encoders)
                t.join();
            for (const auto* errors : {&pageErrors, &halfErrors})
                for (const std::string& e : *errors)
                    if (!e.empty() && status == 0) status = Fail(e);
            for (const Sprite& s : sprites) {
                atlas["sprites"][s.name] = {{"page", s.page},
                                            {"x", s.x},
                                            {"y", s.y},
                                            {"w", s.w},
                                            {"h", s.h},
                                            {"pivot_x", s.settings.pivotX},
                                            {"pivot_y", s.settings.pivotY}};
            }
            // Stale pages from a bigger earlier build would confuse a reader that globs.
            // (and the PNG pages of earlier builds).
            for (size_t p = 0; status == 0; ++p) {
                const fs::path png = out / ("atlas_" + std::to_string(p) + ".png");
                const fs::path webp = out / ("atlas_" + std::to_string(p) + ".webp");
                const fs::path half = out / ("atlas_" + std::to_string(p) + "_half.webp");
                const bool current = p < pages.size();
                if (!fs::exists(png) && (current || (!fs::exists(webp) && !fs::exists(half)))) {
                    if (!current) break;
                    continue;
                }
                fs::remove(png, ec);
                if (!current) {
                    fs::remove(webp, ec);
                    fs::remove(half, ec);
                }
            }
            for (const char* side : {"zombies/rig.json", "birds/vulture.json", "houses.json"}) {
                if (status != 0) break;
                const fs::path from = src / side;
                json check;
                if (!fs::exists(from)) {
                    status = Fail(from.string() + ": missing");
                } else if (!ReadJsonFile(from, &check, &error)) {
                    status = Fail(error);
                } else {
                    fs::copy_file(from, out / from.filename(), fs::copy_options::overwrite_existing, ec);
                    if (ec) status = Fail((out / from.filename()).string() + ": " + ec.message());
                }
            }
            if (status == 0) {
                // atlas.json last: it is the build's stamp, so it must only appear complete.
                const fs::path tmp = out / "atlas.json.tmp";
                {
                    std::ofstream o(tmp);
                    o << atlas.dump(1) << "\n";
                    if (!o) status = Fail(tmp.string() + ": cannot be written");
                }
                if (status == 0) {
                    fs::rename(tmp, out / "atlas.json", ec);
                    if (ec) status = Fail((out / "atlas.json").string() + ": " + ec.message());
                }
            }
            if (status == 0)
                std::printf("mf_artbuild: %zu sprites on %zu pages in %s\n", sprites.size(), pages.size(),
                            out.c_str());
        }
    }
    for (Sprite& s : sprites)
        if (s.image) cairo_surface_destroy(s.image);
    return status;
}
} // namespace

// A file system or JSON error that escaped would end the build step with a bare "terminate".
int main(int argc, char** argv) {
    // Catches what is thrown on this thread. An exception leaving one of Run's worker threads
    // would end the program instead, so errors there are handed over as strings.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(e.what());
    } catch (...) {
        return Fail("unknown error");
    }
}
