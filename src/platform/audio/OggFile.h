// Reading Ogg Vorbis files, the format the game's sounds ship in (a fifth of the size of the
// same sound as WAV, which counts on a phone's first visit). Decoded whole to 16-bit PCM on load;
// implemented in backend/stb. Any thread.
#pragma once

#include "platform/audio/WavFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class OggFile {
public:
    // False with a reason ("not an Ogg Vorbis stream", "damaged stream") on failure.
    static bool Read(const std::filesystem::path& file, WavData& out, std::string* error = nullptr);
    static bool Parse(const std::vector<std::uint8_t>& bytes, WavData& out, std::string* error = nullptr);
    // Encodes 16-bit PCM with libvorbis at VBR `quality`, -0.1 (smallest) to 1.0 (best). Byte for
    // byte the same on every run: one fixed stream serial and fixed settings, so CI can make the
    // sound bank again and compare. Only the sound generator links this (backend/vorbis).
    static bool Write(const std::filesystem::path& file, const WavData& data, float quality,
                      std::string* error = nullptr);
};

} // namespace platform
