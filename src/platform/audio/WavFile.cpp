/*
 * Converts between RIFF/WAVE bytes and interleaved 16-bit samples. Read loads the whole file and
 * hands it to Parse, which walks the chunks, needs the format chunk before the data chunk, and
 * stops at the first data chunk. Write builds the complete file in memory, then puts it on disk in
 * one go. Failures pass through Fail, which fills the optional reason and returns false.
 */
#include "platform/audio/WavFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

// Low byte first: 44 AC 00 00 in hex reads as 44100. The casts keep the top byte's shift in
// unsigned arithmetic.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Writes the low byte first whatever the host's own byte order, mirroring U32.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

} // namespace

bool WavFile::Read(const std::filesystem::path& file, WavData& out, std::string* error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return Fail(error, "cannot open the file");
    auto size = static_cast<std::streamoff>(in.tellg());
    // A failed tellg gives -1, which becomes an empty buffer instead of a huge size.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return Fail(error, "cannot read the file");
    return Parse(bytes, out, error);
}

// Touches out only after every check has passed, so a failed parse leaves the caller's data as it
// was.
bool WavFile::Parse(const std::vector<std::uint8_t>& bytes, WavData& out, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    size_t pos = 12;
    // Needs a full 8-byte chunk header, so body never lies past the end and available cannot wrap
    // below zero.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return Fail(error, "truncated format chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible layout keeps the real encoding in a sub-format field 24 bytes into
            // the body; its first two bytes hold the plain format code.
            if (format == FORMAT_EXTENSIBLE && size >= 40 && available >= 40) format = U16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "data before the format chunk");
            if (channels == 0 || rate == 0) return Fail(error, "no channels or no sample rate");
            // Writers that stream may leave the size unset: take what is there.
            size_t n = std::min<size_t>(size, available);
            int bytesPer = bits / 8;
            bool pcm = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = format == FORMAT_FLOAT && bits == 32;
            if (!pcm && !flt) return Fail(error, "unsupported encoding " + std::to_string(format) + "/" + std::to_string(bits) + " bit");
            // The encoding check above guarantees bytesPer is at least 1. Eleven bytes of 16-bit
            // stereo give 5 samples, cut to 4 so that only whole frames remain.
            size_t count = n / bytesPer;
            count -= count % channels;
            out.Channels = channels;
            out.Frequency = static_cast<int>(rate);
            out.Samples.resize(count);
            const std::uint8_t* p = bytes.data() + body;
            if (pcm && bits == 16 && std::endian::native == std::endian::little) {
                // The common case, and a 30-second music loop: one copy.
                std::memcpy(out.Samples.data(), p, count * 2);
                return true;
            }
            for (size_t i = 0; i < count; ++i, p += bytesPer) {
                // Each width is brought to 16 bits. 8-bit samples are unsigned around 128, so 255
                // becomes 32512 and 0 becomes -32768. 24-bit ones are placed in the top three
                // bytes, so the shift back down keeps the sign.
                std::int32_t v = 0;
                if (flt) {
                    float f;
                    std::memcpy(&f, p, 4);
                    f = std::fmax(-1.0f, std::fmin(1.0f, f));
                    v = static_cast<std::int32_t>(std::lround(f * 32767.0f));
                } else if (bits == 8) v = (static_cast<std::int32_t>(p[0]) - 128) << 8;
                else if (bits == 16) v = static_cast<std::int16_t>(U16(p));
                else if (bits == 24)
                    v = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[2]) << 24) |
                                                  (static_cast<std::uint32_t>(p[1]) << 16) |
                                                  (static_cast<std::uint32_t>(p[0]) << 8)) >> 16;
                else v = static_cast<std::int32_t>(U32(p)) >> 16;
                out.Samples[i] = static_cast<std::int16_t>(v);
            }
            return true;
        }
        // Chunks are padded to even length and the pad byte is not in the size: a body at 20 with
        // size 5 puts the next header at 26.
        pos = body + size + (size & 1);
    }
    return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

bool WavFile::Write(const std::filesystem::path& file, const WavData& data, std::string* error) {
    if (data.Channels <= 0 || data.Frequency <= 0) return Fail(error, "no channels or no sample rate");
    std::vector<std::uint8_t> b;
    std::uint32_t dataBytes = static_cast<std::uint32_t>(data.Samples.size() * 2);
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, FORMAT_PCM);
    Put16(b, static_cast<std::uint16_t>(data.Channels));
    Put32(b, static_cast<std::uint32_t>(data.Frequency));
    // Bytes per second, then bytes per frame: stereo at 22050 gives 88200 and 4.
    Put32(b, static_cast<std::uint32_t>(data.Frequency * data.Channels * 2));
    Put16(b, static_cast<std::uint16_t>(data.Channels * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (std::int16_t s : data.Samples) Put16(b, static_cast<std::uint16_t>(s));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot write the file");
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) return Fail(error, "cannot write the file");
    return true;
}

} // namespace platform
