#include "OggFile.h"

#include "Preset.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace mf::sound {
namespace {
// A fixed stream serial number: a random one would make every build's clips differ.
constexpr int Serial = 0x4d46;
constexpr long Chunk = 4096;

// The encoder's states, cleared in the reverse order of their set-up whatever happens between.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool ready = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void PutPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
}

// Takes every finished block out of the encoder and appends the pages it fills.
void Drain(Encoder& e, std::string& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page) != 0)
                PutPage(out, page);
        }
    }
}
} // namespace

bool OggFile::Write(const std::filesystem::path& path, const std::vector<float>& samples, float quality,
                    std::string& error) {
    std::string out;
    {
        Encoder e;
        if (vorbis_encode_init_vbr(&e.info, 1, SampleRate, quality) != 0) {
            error =
                path.string() + ": the Vorbis encoder refuses mono at " + std::to_string(SampleRate) + " Hz";
            return false;
        }
        vorbis_comment_add_tag(&e.comment, "ENCODER", "mf_soundbuild");
        vorbis_analysis_init(&e.dsp, &e.info);
        vorbis_block_init(&e.dsp, &e.block);
        ogg_stream_init(&e.stream, Serial);
        e.ready = true;

        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&e.stream, &id);
        ogg_stream_packetin(&e.stream, &comments);
        ogg_stream_packetin(&e.stream, &codebooks);
        ogg_page page;
        // The audio starts on a page of its own, as players expect.
        while (ogg_stream_flush(&e.stream, &page) != 0)
            PutPage(out, page);

        for (std::size_t at = 0; at < samples.size(); at += Chunk) {
            const long n = long(std::min<std::size_t>(Chunk, samples.size() - at));
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
            for (long i = 0; i < n; ++i)
                buffer[0][i] = std::clamp(samples[at + std::size_t(i)], -1.0f, 1.0f);
            vorbis_analysis_wrote(&e.dsp, int(n));
            Drain(e, out);
        }
        vorbis_analysis_wrote(&e.dsp, 0); // the end of the stream
        Drain(e, out);
        while (ogg_stream_flush(&e.stream, &page) != 0)
            PutPage(out, page);
    }
    // Written beside and renamed, so a half-written clip is never mistaken for a finished one.
    const std::filesystem::path temp = path.string() + ".part";
    {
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
