/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and writes it in one go.
 * Numbers pass through two helpers that emit the low byte first whatever the machine's byte order,
 * as RIFF requires. A failed write or rename returns false with a message; success leaves error
 * untouched.
 */
#include "WavFile.h"

#include "Preset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace mf::sound {
namespace {
void Put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xff);
    out += char(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, std::uint16_t(v & 0xffff));
    Put16(out, std::uint16_t(v >> 16));
}
} // namespace

bool WavFile::Write(const std::filesystem::path& path, const std::vector<float>& samples,
                    std::string& error) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: the file size less the 8 bytes of tag and size.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 maps -1 to -32767, so both ends fit in 16 bits.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, std::uint16_t(std::int16_t(v)));
    }
    // Written beside and renamed, so a half-written clip is never mistaken for a finished one.
    const std::filesystem::path temp = path.string() + ".part";
    {
        // The inner block closes the file before the rename.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(out.data(), std::streamsize(out.size()));
        if (!file) {
            error = temp.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        return false;
    }
    return true;
}
} // namespace mf::sound
