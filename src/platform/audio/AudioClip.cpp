/*
 * Builds clips from WAV resources or from samples made in code. Load resolves the path to a file,
 * answers from the cache if it can, and otherwise decodes the file and stores the clip; Create
 * bypasses the cache. Both end in the constructor, which makes channels, rate and sample count fit
 * together.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/WavFile.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

#include <atomic>
#include <map>

namespace platform {

namespace {

std::atomic<std::uint64_t> g_nextId{1};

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
    // Drops an incomplete last frame: 7 samples in 2 channels become 6, so 3 frames. The fallback
    // to 1 channel above keeps this from dividing by zero.
    _data.resize(_data.size() - _data.size() % static_cast<size_t>(_channels));
    _frames = static_cast<int>(_data.size() / static_cast<size_t>(_channels));
}

AudioClipPtr AudioClip::Create(std::string name, int channels, int frequency, std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    auto file = Resources::FindFile(resourcePath, ".wav");
    if (!file) return nullptr;
    auto& cache = Cache();
    // A hit returns the same object, so sources playing one file share its samples and id.
    if (auto it = cache.find(*file); it != cache.end()) return it->second;
    WavData wav;
    std::string error;
    if (!WavFile::Read(*file, wav, &error)) {
        Debug::LogError("Cannot load sound " + file->string() + ": " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(LastComponent(resourcePath), wav.Channels, wav.Frequency,
                                            std::move(wav.Samples));
    clip->_resourcePath = resourcePath;
    // Failures return before this, so a bad file is read and logged again on the next Load.
    cache[*file] = clip;
    return clip;
}

// Clips still held elsewhere live on; loading their file again gives a new clip with a new id.
void AudioClip::ClearCache() { Cache().clear(); }

} // namespace platform
