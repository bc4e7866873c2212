// A sound: 16-bit PCM frames loaded once from an Ogg Vorbis or WAV resource ("Audio/Click" reads
// assets/Resources/Audio/Click.ogg) and shared by every source that plays it. Immutable once
// made, so any thread may read it; loading and the cache are main thread only.
#pragma once

#include "platform/core/Fields.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // The clip of a resource path, loaded on first use and kept. Null when no such file exists
    // (quietly: callers say what was missing) or when it does not decode (logged with the file).
    static AudioClipPtr Load(const std::string& resourcePath);
    // A clip from samples made in code (interleaved, `channels` per frame).
    static AudioClipPtr Create(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);
    static void ClearCache();

    const std::string& Name() const { return _name; }                 // "Click"
    const std::string& ResourcePath() const { return _resourcePath; } // "Audio/Click"; empty if made in code
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    int Samples() const { return _frames; } // frames (one sample per channel each)
    float Length() const { return _frequency > 0 ? static_cast<float>(_frames) / static_cast<float>(_frequency) : 0; }
    const std::vector<std::int16_t>& Data() const { return _data; }
    // Unique per clip in the process: back ends key their buffers by it.
    std::uint64_t Id() const { return _id; }
    // The loudest sample (0..1, any channel) between two times in seconds; a looping clip wraps
    // round, a one-shot is silent outside itself. Exact to a block of a few milliseconds.
    float Peak(double fromSeconds, double toSeconds, bool loop) const;

    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

private:
    std::string _name;
    std::string _resourcePath;
    int _channels = 1;
    int _frequency = 22050;
    int _frames = 0;
    std::vector<std::int16_t> _data;
    std::vector<float> _blockPeaks; // loudest sample of each run of a few hundred frames
    std::uint64_t _id = 0;
};

// Clip fields are authored as a resource path, "@Audio/Click" or "Audio/Click", or null.
template <>
struct FieldCodec<AudioClipPtr> {
    static std::string Read(const Json& j, AudioClipPtr& v, LoadContext&, const std::string&) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected a sound resource path (\"@Audio/Name\") or null";
        std::string path = j.get<std::string>();
        if (!path.empty() && path[0] == '@') path.erase(0, 1);
        v = AudioClip::Load(path);
        if (!v) return "no sound " + path + ".ogg in the resources";
        return {};
    }
    static Json Write(const AudioClipPtr& v, SaveContext&) {
        if (!v || v->ResourcePath().empty()) return nullptr;
        return "@" + v->ResourcePath();
    }
    static void Copy(AudioClipPtr& d, const AudioClipPtr& s, const CloneContext&) { d = s; }
};

} // namespace platform
