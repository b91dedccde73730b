/*
 * Turns an SDL surface into a PNG file in two stages: SDL_image encodes into a byte vector through
 * a hand-made stream, then stdio writes that vector out. The stream's callbacks reach the vector
 * through hidden.unknown.data1, which WritePngFile sets before encoding. The path is opened only
 * after encoding has succeeded, so a picture that cannot be encoded leaves an existing file as it
 * was.
 */
#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace mf {
namespace {
// An SDL stream that appends whatever is written to a byte buffer.
using Bytes = std::vector<unsigned char>;

size_t AppendWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<Bytes*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // The stream counts items, not bytes; a smaller number would read as a failed write.
    return count;
}

Sint64 AppendSize(SDL_RWops* rw) {
    return Sint64(static_cast<Bytes*>(rw->hidden.unknown.data1)->size());
}

// Only "where am I" is ever asked of a stream that only grows.
Sint64 AppendSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return AppendSize(rw);
    // SDL_SetError returns -1, which is also how a seek reports failure.
    return SDL_SetError("a PNG being encoded cannot seek");
}

size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int NoClose(SDL_RWops*) {
    return 0;
}

std::string Reason() {
    return std::strerror(errno);
}
} // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string* error) {
    Bytes png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = path + ": " + SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = AppendSize;
    rw->seek = AppendSeek;
    rw->read = NoRead;
    rw->write = AppendWrite;
    rw->close = NoClose;
    rw->hidden.unknown.data1 = &png;
    // The 0 tells SDL_image not to close the stream. SDL_FreeRW then frees only the stream object,
    // and png stays ours.
    const int encoded = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    if (encoded != 0 || png.empty()) {
        if (error) *error = path + ": cannot encode the PNG: " + IMG_GetError();
        return false;
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = path + ": " + Reason();
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Taken now, because fclose may overwrite errno.
    const std::string why = written ? std::string() : Reason();
    // Closing can be where a full disk first says no.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    if (error) *error = path + ": " + (written ? Reason() : why);
    return false;
}
} // namespace mf
