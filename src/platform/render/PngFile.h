#pragma once
// Writing a picture as a PNG file so that a failure shows: the image is encoded in memory first,
// then written and closed with every step checked. SDL_image's own file writer reports success
// even when the disk took none of it (a full disk, /dev/full).
#include <string>

struct SDL_Surface;

namespace mf {
// False, with the file's name and the reason in `error`, when the file was not fully written.
bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string* error);
} // namespace mf
