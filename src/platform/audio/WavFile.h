// Reading and writing RIFF/WAVE files: PCM 8, 16, 24 or 32 bit and 32-bit float in, 16-bit PCM
// out, any channel count and rate. Sound loading and our sound generator use it. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct WavData {
    int Channels = 1;
    int Frequency = 22050;          // frames per second
    std::vector<std::int16_t> Samples; // interleaved, Channels per frame
    int Frames() const { return Channels > 0 ? static_cast<int>(Samples.size()) / Channels : 0; }
};

class WavFile {
public:
    // False with a reason ("not a RIFF/WAVE file", "unsupported encoding 85") on failure.
    static bool Read(const std::filesystem::path& file, WavData& out, std::string* error = nullptr);
    static bool Parse(const std::vector<std::uint8_t>& bytes, WavData& out, std::string* error = nullptr);
    static bool Write(const std::filesystem::path& file, const WavData& data, std::string* error = nullptr);
};

} // namespace platform
