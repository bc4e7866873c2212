/*
 * Turns decoded or hand-made PCM into a clip whose samples stay fixed, with a table of block peaks
 * that the mixer's limiter queries through Peak. Load finds the file, asks the cache and only then
 * decodes, so sources naming the same sound share one clip. Samples and table are filled in the
 * constructor, and a loaded clip gets its resource path before any caller can hold it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/OggFile.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace platform {

namespace {

std::atomic<std::uint64_t> g_nextId{1};

// Frames per entry of a clip's peak table: 12 ms at 22050 Hz.
constexpr int PEAK_BLOCK = 256;

// Keyed by the file, so tests that move the asset root never see another root's clip.
std::map<std::filesystem::path, AudioClipPtr>& Cache() {
    static std::map<std::filesystem::path, AudioClipPtr> cache;
    return cache;
}

std::string LastComponent(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels > 0 ? channels : 1),
      _frequency(frequency > 0 ? frequency : 22050),
      _data(std::move(samples)),
      _id(g_nextId++) {
    // Drops a trailing part-frame, so 7 stereo samples become 6, or 3 frames, and the frame and
    // block arithmetic below agree.
    _data.resize(_data.size() - _data.size() % static_cast<size_t>(_channels));
    _frames = static_cast<int>(_data.size() / static_cast<size_t>(_channels));
    size_t perBlock = static_cast<size_t>(PEAK_BLOCK) * static_cast<size_t>(_channels);
    // Rounds up so that a short last block gets its own entry: 600 mono frames need 3.
    _blockPeaks.resize((_data.size() + perBlock - 1) / perBlock);
    for (size_t i = 0; i < _data.size(); ++i) {
        float v = std::abs(static_cast<float>(_data[i])) / 32768.0f;
        _blockPeaks[i / perBlock] = std::max(_blockPeaks[i / perBlock], v);
    }
}

// Reads whole blocks at both ends, so the result can exceed the loudest sample in the span but
// does not fall below it, which the limiter relies on.
float AudioClip::Peak(double fromSeconds, double toSeconds, bool loop) const {
    if (_frames == 0 || toSeconds < fromSeconds) return 0;
    auto first = static_cast<std::int64_t>(std::floor(fromSeconds * _frequency));
    auto last = static_cast<std::int64_t>(std::floor(toSeconds * _frequency));
    auto blocks = [this](std::int64_t from, std::int64_t to) { // frames inside the clip, from <= to
        float peak = 0;
        for (std::int64_t b = from / PEAK_BLOCK; b <= to / PEAK_BLOCK; ++b)
            peak = std::max(peak, _blockPeaks[static_cast<size_t>(b)]);
        return peak;
    };
    const std::int64_t frames = _frames;
    if (!loop) {
        first = std::max<std::int64_t>(first, 0);
        last = std::min(last, frames - 1);
        return first <= last ? blocks(first, last) : 0.0f;
    }
    if (last - first + 1 >= frames) return blocks(0, frames - 1);
    // The double modulo lifts a negative start into the clip. With 1000 frames, a span of -100 to
    // 50 gives from 900 and to 1050, so the blocks of 900..999 and 0..50 are searched.
    std::int64_t from = ((first % frames) + frames) % frames, to = from + (last - first);
    if (to < frames) return blocks(from, to);
    return std::max(blocks(from, frames - 1), blocks(0, to - frames));
}

AudioClipPtr AudioClip::Create(std::string name, int channels, int frequency, std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    // The game's sounds ship as Ogg Vorbis; a WAV of the same name still loads (a sound being
    // made, a test's fixture).
    bool ogg = true;
    auto file = Resources::FindFile(resourcePath, ".ogg");
    if (!file) {
        ogg = false;
        file = Resources::FindFile(resourcePath, ".wav");
    }
    if (!file) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(*file); it != cache.end()) return it->second;
    WavData wav;
    std::string error;
    // A failed decode is not cached, so a later Load tries the file and logs again.
    if (!(ogg ? OggFile::Read(*file, wav, &error) : WavFile::Read(*file, wav, &error))) {
        Debug::LogError("Cannot load sound " + file->string() + ": " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(LastComponent(resourcePath), wav.Channels, wav.Frequency,
                                            std::move(wav.Samples));
    clip->_resourcePath = resourcePath;
    cache[*file] = clip;
    return clip;
}

// Sources holding a clip keep it alive; a later Load of the same file builds a new clip with a new
// Id.
void AudioClip::ClearCache() { Cache().clear(); }

} // namespace platform
