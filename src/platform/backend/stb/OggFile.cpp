// Ogg Vorbis through stb_vorbis (the implementation comes with Debian's libstb).
#include "platform/audio/OggFile.h"

#include <array>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {

namespace {

// Decodes a whole Ogg Vorbis file into interleaved 16-bit samples. Read loads the bytes and passes
// them to Parse, which checks the signature, has CheckPages walk every page, and only then lets
// stb_vorbis decode in chunks. Each failure returns false with a short text, if the caller asked
// for one, and leaves the output untouched, since it is filled only after the last check.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Several library codes share one text; where the text is broad, the number is kept so that the
// cause can still be told apart.
std::string Reason(int code) {
    switch (code) {
    case VORBIS_outofmem:
        return "out of memory";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
    case VORBIS_invalid_setup:
        return "not an Ogg Vorbis stream";
    case VORBIS_invalid_stream_structure_version:
    case VORBIS_continued_packet_flag_invalid:
    case VORBIS_incorrect_stream_serial_number:
    case VORBIS_invalid_stream:
    case VORBIS_bad_packet_type:
    case VORBIS_cant_find_last_page:
    case VORBIS_seek_failed:
        return "damaged stream (error " + std::to_string(code) + ")";
    case VORBIS_unexpected_eof:
        return "truncated stream";
    default:
        return "cannot decode (error " + std::to_string(code) + ")";
    }
}

// The Ogg page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, over the page with its
// checksum field zeroed.
std::uint32_t PageCrc(const std::uint8_t* page, size_t size) {
    // Built once, on the first call. Each entry is the remainder of one byte pushed through eight
    // shifts: for 1, seven shifts reach 0x80000000 and the eighth drops that bit and leaves
    // 0x04C11DB7.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // Bytes 22 to 25 hold the stored checksum itself, which was computed with them as zero.
        std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// stb_vorbis neither checks page checksums nor minds a stream that stops early: it would play a
// damaged file as noise and a cut-short download as part of a sound. Walk the pages first: each
// whole, its checksum right, the last one ending the file with the end-of-stream flag.
std::string CheckPages(const std::vector<std::uint8_t>& bytes) {
    constexpr size_t HEADER = 27;
    size_t pos = 0;
    int page = 0;
    // Overwritten by each page, so after the loop it speaks for the final one alone; empty input
    // leaves it false and counts as truncated.
    bool last = false;
    while (pos < bytes.size()) {
        if (pos + HEADER > bytes.size()) return "truncated stream";
        if (bytes[pos] != 'O' || bytes[pos + 1] != 'g' || bytes[pos + 2] != 'g' || bytes[pos + 3] != 'S')
            return "damaged stream (page " + std::to_string(page) + " does not start where the last ended)";
        size_t segments = bytes[pos + 26];
        // The segment table must be inside the buffer before the loop below reads it.
        if (pos + HEADER + segments > bytes.size()) return "truncated stream";
        // Page size is header, segment table and the sum of the table's entries: two segments of
        // 255 and 10 bytes give 27 + 2 + 265 = 294.
        size_t size = HEADER + segments;
        for (size_t i = 0; i < segments; ++i)
            size += bytes[pos + HEADER + i];
        if (pos + size > bytes.size()) return "truncated stream";
        std::uint32_t stored = static_cast<std::uint32_t>(bytes[pos + 22]) |
                               (static_cast<std::uint32_t>(bytes[pos + 23]) << 8) |
                               (static_cast<std::uint32_t>(bytes[pos + 24]) << 16) |
                               (static_cast<std::uint32_t>(bytes[pos + 25]) << 24);
        if (PageCrc(bytes.data() + pos, size) != stored)
            return "damaged stream (page " + std::to_string(page) + " fails its checksum)";
        last = (bytes[pos + 5] & 0x04) != 0;
        pos += size;
        ++page;
    }
    return last ? std::string() : "truncated stream";
}

} // namespace

bool OggFile::Read(const std::filesystem::path& file, WavData& out, std::string* error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return Fail(error, "cannot open the file");
    auto size = static_cast<std::streamoff>(in.tellg());
    // A failed tellg gives -1, which becomes an empty buffer; Parse then turns away an empty file
    // by its missing signature.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return Fail(error, "cannot read the file");
    return Parse(bytes, out, error);
}

bool OggFile::Parse(const std::vector<std::uint8_t>& bytes, WavData& out, std::string* error) {
    // Tested ahead of CheckPages so that a file of another kind is called that, not damaged or
    // truncated.
    if (bytes.size() < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' || bytes[3] != 'S')
        return Fail(error, "not an Ogg Vorbis stream");
    if (std::string bad = CheckPages(bytes); !bad.empty()) return Fail(error, bad);
    int code = 0;
    // The decoder reads from bytes in place, so they must outlive v; every return from here on has
    // to close v first.
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (!v) return Fail(error, Reason(code));
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels <= 0 || info.sample_rate == 0) {
        stb_vorbis_close(v);
        return Fail(error, "no channels or no sample rate");
    }
    // The length from the last page sizes the buffer once; a stream cut short just ends sooner.
    unsigned int expected = stb_vorbis_stream_length_in_samples(v);
    std::vector<std::int16_t> samples;
    // The expected length counts samples per channel, hence the factor: 44100 in stereo reserves
    // 88200 values.
    samples.reserve(static_cast<size_t>(expected) * static_cast<size_t>(info.channels));
    constexpr int CHUNK = 4096;
    std::vector<std::int16_t> chunk(static_cast<size_t>(CHUNK) * static_cast<size_t>(info.channels));
    for (;;) {
        // The last argument is the room in values over all channels, while the result counts
        // frames per channel. In stereo a full chunk is 4096 frames and 8192 values; a shorter one
        // copies only frames * channels.
        int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    }
    // Fetched before the close, which frees the decoder.
    int last = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (samples.empty()) return Fail(error, last != VORBIS__no_error ? Reason(last) : "no samples");
    // An expected length of 0 means it is unknown, so there is nothing to compare with; otherwise
    // fewer values than promised is an error, and more is accepted.
    if (expected != 0 && samples.size() < static_cast<size_t>(expected) * static_cast<size_t>(info.channels))
        return Fail(error, "truncated stream");
    out.Channels = info.channels;
    out.Frequency = static_cast<int>(info.sample_rate);
    out.Samples = std::move(samples);
    return true;
}

} // namespace platform
