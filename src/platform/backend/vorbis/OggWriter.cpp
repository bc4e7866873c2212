// Ogg Vorbis encoding for the sound generator. The folder implements audio/OggFile.h's Write
// for that tool only; the game links no encoder.
#include "platform/audio/OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Any number will do as long as it never changes: it is written into every page.
constexpr int STREAM_SERIAL = 0x52616764;

// Holds the libvorbis and libogg state of one encode, so that each early return in Write frees it.
// info and comment are set up in the constructor; the two flags tell the destructor which of the
// other parts were started.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dspReady = false, streamReady = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // Teardown runs from the dependent parts back to what they use: dsp keeps a pointer to
        // info, so info is cleared last.
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// The page's pointers lead into the stream's own buffers, which the next call on the stream may
// reuse, so the bytes are copied out at once.
void Append(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

} // namespace

// Encodes into memory first and opens the file only at the end, so refused settings leave an
// existing file untouched.
bool OggFile::Write(const std::filesystem::path& file, const WavData& data, float quality,
                    std::string* error) {
    const int channels = data.Channels;
    if (channels <= 0 || data.Frequency <= 0) return Fail(error, "no channels or no sample rate");
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, data.Frequency, quality) != 0)
        return Fail(error, "the encoder refuses these settings");
    if (vorbis_analysis_init(&e.dsp, &e.info) != 0 || vorbis_block_init(&e.dsp, &e.block) != 0)
        return Fail(error, "the encoder did not start");
    e.dspReady = true;
    ogg_stream_init(&e.stream, STREAM_SERIAL);
    e.streamReady = true;

    std::vector<unsigned char> bytes;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    // Vorbis requires these three packets first and in this order.
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers get pages of their own, so audio starts on a fresh page as decoders expect.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        Append(bytes, page);

    const int frames = data.Frames();
    constexpr int CHUNK = 1024;
    int done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0 and is the last. With no
        // frames the first pass is already that one.
        int n = std::min(CHUNK, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&e.dsp, n);
            // Interleaved samples become one float array per channel, scaled by 32768, so 16384
            // becomes 0.5. In stereo with done = 1024, i = 2 and c = 1 read sample 2053.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] =
                        static_cast<float>(data.Samples[static_cast<size_t>(done + i) * channels + c]) /
                        32768.0f;
            vorbis_analysis_wrote(&e.dsp, n);
            done += n;
        } else {
            vorbis_analysis_wrote(&e.dsp, 0); // end of stream
        }
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            // No packet is taken here, because the bitrate manager hands packets out through the
            // flush loop below.
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                // A page comes out only once enough packets have gathered, so many packets yield
                // none.
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    Append(bytes, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n <= 0 && !ended) {
            // Whatever is left once the encoder has drained.
            while (ogg_stream_flush(&e.stream, &page) != 0)
                Append(bytes, page);
            ended = true;
        }
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.string().c_str(), "wb"), std::fclose);
    if (!out) return Fail(error, "cannot create " + file.string());
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size())
        return Fail(error, "cannot write " + file.string());
    return true;
}

} // namespace platform
