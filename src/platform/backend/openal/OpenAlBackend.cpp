/*
 * Plays clips through OpenAL, on a real device, a silent null device or a loopback device whose
 * mix the caller fetches with Render. Callers hold integer voice ids, each standing for one AL
 * source; a clip's samples are uploaded once and the buffer is shared by the voices that use it. A
 * voice is created, given a clip and parameters, then played, and without a clip Play does
 * nothing. Methods that touch AL first make this backend's context current, because AL calls act
 * on the current one. No lock guards the shared state, so calls must not overlap between threads.
 */
#include "platform/backend/openal/OpenAlBackend.h"

#include "platform/core/Debug.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform {

struct OpenAlBackend::Impl {
    Device kind = Device::Default;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set only for a loopback device; Render takes null to mean there is nothing to fetch.
    LPALCRENDERSAMPLESSOFT render = nullptr;
    // Both stay null on a loopback device or without the pause extension. Play and SetPaused test
    // devicePause to choose between pausing the device and pausing single sources.
    LPALCDEVICEPAUSESOFT devicePause = nullptr;
    LPALCDEVICERESUMESOFT deviceResume = nullptr;

    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip; // keeps the buffer's samples known while attached
    };
    std::unordered_map<int, Voice> voices;
    // Starts at 1 because CreateVoice returns 0 for failure. Ids are not reused, so an old id
    // finds nothing instead of someone else's sound.
    int nextVoice = 1;
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; once it expires, PruneBuffers may
        // delete the buffer.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    // Keyed by clip id alone: a hit does not compare samples, so data changed under the same id
    // would keep playing the old upload.
    std::unordered_map<std::uint64_t, Buffer> buffers;
    bool paused = false;
    std::vector<ALuint> pausedSources; // when the device itself cannot pause
    // Shared by Check and CreateVoice, which together log at most five warnings.
    int errorsLogged = 0;

    void Current() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Reading the error also clears it, so it is read before the limit is tested. A leftover error
    // would otherwise be taken by CreateVoice or PruneBuffers for a failure of their own call.
    void Check(const char* what) {
        ALenum e = alGetError();
        if (e == AL_NO_ERROR || errorsLogged >= 5) return;
        ++errorsLogged;
        const char* text = alGetString(e);
        Debug::LogWarning(std::string("OpenAL ") + what + " failed: " + (text ? text : "unknown error"));
    }

    Voice* Find(int voice) {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Needs a non-null clip and the context already current. Old buffers are pruned only on a
    // miss, just before a new one is made.
    ALuint BufferFor(const AudioClipPtr& clip) {
        if (auto it = buffers.find(clip->Id()); it != buffers.end()) return it->second.buffer;
        PruneBuffers();
        ALuint b = 0;
        alGenBuffers(1, &b);
        ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto& data = clip->Data();
        if (clip->Channels() > 2) {
            // Only mono and stereo reach the device: keep the first channel.
            std::vector<std::int16_t> mono(static_cast<size_t>(clip->Samples()));
            // Samples are interleaved and Samples() counts them per channel: with six channels,
            // frame 2 is read from data[12]. The cast widens the index before the multiplication,
            // so a long clip does not overflow an int.
            for (int i = 0; i < clip->Samples(); ++i) mono[i] = data[static_cast<size_t>(i) * clip->Channels()];
            // AL copies the samples, so the temporary vector may go right after. Sizes are in
            // bytes, two per sample: 1000 mono frames pass 2000.
            alBufferData(b, AL_FORMAT_MONO16, mono.data(), static_cast<ALsizei>(mono.size() * 2), clip->Frequency());
        } else {
            alBufferData(b, format, data.data(), static_cast<ALsizei>(data.size() * 2), clip->Frequency());
        }
        Check("alBufferData");
        buffers[clip->Id()] = {clip, b};
        return b;
    }

    // Buffers of clips nobody holds any more; AL refuses to delete one still attached.
    void PruneBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                // A buffer that could not be deleted stays listed and is tried again at a later
                // prune.
                if (alGetError() == AL_NO_ERROR) {
                    it = buffers.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
};

// Returns null on failure, with the reason in `error` if one was passed. Impl has no destructor
// that releases AL objects, so each failure after the device is open must close it by hand.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(Device kind, std::string* error) {
    auto fail = [error](std::string text) -> std::unique_ptr<OpenAlBackend> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->kind = kind;
    if (kind == Device::Loopback) {
        // This is the process's first AL call when a loopback comes first, and the driver list is
        // read then: a null device opened later in the same process must find the null driver.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Queried with a null device because these functions are needed before a device exists.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail("no ALC_SOFT_loopback");
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        impl->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !supported || !impl->render) return fail("the loopback functions are missing");
        impl->device = open(nullptr);
        if (!impl->device) return fail("cannot open a loopback device");
        if (!supported(impl->device, LoopbackFrequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
            alcCloseDevice(impl->device);
            return fail("the loopback device cannot mix 16-bit stereo");
        }
        // Pairs of name and value ended by 0. The format fixes what Render writes: interleaved
        // 16-bit stereo, four bytes a frame.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                ALC_SHORT_SOFT, ALC_FREQUENCY, LoopbackFrequency,
                                // The game's mixer limits; a second limiter would hide its faults.
                                ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
        impl->context = alcCreateContext(impl->device, attrs);
    } else {
        // The driver list is read once, at the first AL call of the process.
        if (kind == Device::Null) setenv("ALSOFT_DRIVERS", "null", 0);
        impl->device = alcOpenDevice(nullptr);
        if (!impl->device) return fail("no sound device");
        impl->context = alcCreateContext(impl->device, nullptr);
        if (alcIsExtensionPresent(impl->device, "ALC_SOFT_pause_device")) {
            impl->devicePause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(impl->device, "alcDevicePauseSOFT"));
            impl->deviceResume =
                reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(impl->device, "alcDeviceResumeSOFT"));
        }
    }
    if (!impl->context) {
        alcCloseDevice(impl->device);
        return fail("cannot create a sound context");
    }
    alcMakeContextCurrent(impl->context);
    // Drops any error left from setup, so the first CreateVoice does not mistake it for its own.
    alGetError();
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// The order matters: AL refuses to delete a buffer still attached to a source, so sources go
// first. The context is released before it is destroyed, and the device closes last because it
// cannot close while it has a context.
OpenAlBackend::~OpenAlBackend() {
    _impl->Current();
    for (auto& [id, v] : _impl->voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    _impl->voices.clear();
    for (auto& [id, b] : _impl->buffers) alDeleteBuffers(1, &b.buffer);
    _impl->buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_impl->context);
    alcCloseDevice(_impl->device);
}

const char* OpenAlBackend::Name() const {
    switch (_impl->kind) {
    case Device::Null: return "openal-null";
    case Device::Loopback: return "openal-loopback";
    default: return "openal";
    }
}

int OpenAlBackend::CreateVoice() {
    _impl->Current();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
        if (_impl->errorsLogged++ < 5) Debug::LogWarning("OpenAL has no voice left: a sound will not be heard");
        return 0;
    }
    // Sound is not placed in 3-D: every voice sits on the listener.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    int id = _impl->nextVoice++;
    _impl->voices[id].source = s;
    return id;
}

void OpenAlBackend::DestroyVoice(int voice) {
    auto* v = _impl->Find(voice);
    if (!v) return;
    _impl->Current();
    alSourceStop(v->source);
    alDeleteSources(1, &v->source);
    // AL may hand the same source name out again, and a stale entry would make the next resume
    // start the wrong sound.
    std::erase(_impl->pausedSources, v->source);
    _impl->voices.erase(voice);
}

void OpenAlBackend::SetClip(int voice, const AudioClipPtr& clip) {
    auto* v = _impl->Find(voice);
    if (!v) return;
    _impl->Current();
    // AL rejects a buffer change on a playing or paused source, so it is stopped first. A null
    // clip attaches buffer 0, which detaches the old one.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, clip ? static_cast<ALint>(_impl->BufferFor(clip)) : 0);
    v->clip = clip;
    _impl->Check("set clip");
}

void OpenAlBackend::SetParams(int voice, float gain, float pitch, bool loop) {
    auto* v = _impl->Find(voice);
    if (!v) return;
    _impl->Current();
    // AL rejects negative values. With 0.0f as the first argument, std::max also turns NaN into 0.
    alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
    alSourcef(v->source, AL_PITCH, std::max(0.0f, pitch));
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    _impl->Check("set gain, pitch, loop");
}

void OpenAlBackend::Play(int voice, float offsetSeconds) {
    auto* v = _impl->Find(voice);
    if (!v || !v->clip) return;
    _impl->Current();
    // Rewound rather than stopped: a stopped source counts all its buffers as played, and the
    // browser's OpenAL then seeks into a buffer past the end. A rewound source is at its start
    // in every implementation, so the offset is where play starts.
    alSourceRewind(v->source);
    // The latest start is one sample before the end, since AL rejects an offset past it: a
    // one-second clip at 1000 Hz asked to start at 5 starts at 0.999. For an empty clip `last` is
    // negative, and the inner max keeps the clamp's upper bound from falling below its lower one.
    float last = v->clip->Length() - 1.0f / static_cast<float>(v->clip->Frequency());
    alSourcef(v->source, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, std::max(0.0f, last)));
    alSourcePlay(v->source);
    _impl->Check("play");
    // A paused device holds new sounds back by itself. Otherwise the source is started and paused
    // at once, which keeps its offset.
    if (_impl->paused && !_impl->devicePause) {
        alSourcePause(v->source);
        _impl->pausedSources.push_back(v->source);
    }
}

void OpenAlBackend::Pause(int voice) {
    auto* v = _impl->Find(voice);
    if (!v) return;
    _impl->Current();
    alSourcePause(v->source);
    // Forgotten here so that ending a backend-wide pause does not restart a voice the caller
    // paused itself.
    std::erase(_impl->pausedSources, v->source);
}

void OpenAlBackend::Stop(int voice) {
    auto* v = _impl->Find(voice);
    if (!v) return;
    _impl->Current();
    alSourceStop(v->source);
    std::erase(_impl->pausedSources, v->source);
}

void OpenAlBackend::SetListenerGain(float gain) {
    _impl->Current();
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

// Pauses do not nest: one call with false ends any number of calls with true.
void OpenAlBackend::SetPaused(bool paused) {
    if (paused == _impl->paused) return;
    _impl->paused = paused;
    _impl->Current();
    if (_impl->kind == Device::Loopback) return; // Render mixes silence while paused
    // Pausing the device leaves source states alone, so VoiceState goes on reporting Playing; the
    // per-source way below reports Paused.
    if (_impl->devicePause) {
        if (paused) _impl->devicePause(_impl->device);
        else _impl->deviceResume(_impl->device);
        return;
    }
    if (paused) {
        // Only playing sources are recorded, so voices already paused or finished stay as they are
        // on resume.
        for (auto& [id, v] : _impl->voices) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(v.source);
                _impl->pausedSources.push_back(v.source);
            }
        }
    } else {
        for (ALuint s : _impl->pausedSources) alSourcePlay(s);
        _impl->pausedSources.clear();
    }
}

// Returns false and leaves `out` untouched without a loopback device or with no frames to mix.
// `out` must hold two values per frame.
bool OpenAlBackend::Render(std::int16_t* out, int frames) {
    if (!_impl->render || frames <= 0) return false;
    // The mixer is not called while paused, so voices keep their position. For 480 frames, 1920
    // bytes are zeroed.
    if (_impl->paused) {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(std::int16_t));
        return true;
    }
    _impl->Current();
    _impl->render(_impl->device, out, frames);
    return true;
}

// Stopped covers both a call to Stop and a clip that ran to its end. Initial is a source not yet
// played.
OpenAlBackend::VoiceStatus OpenAlBackend::VoiceState(int voice) const {
    auto* v = _impl->Find(voice);
    if (!v) return VoiceStatus::Unknown;
    _impl->Current();
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    switch (state) {
    case AL_INITIAL: return VoiceStatus::Initial;
    case AL_PLAYING: return VoiceStatus::Playing;
    case AL_PAUSED: return VoiceStatus::Paused;
    case AL_STOPPED: return VoiceStatus::Stopped;
    default: return VoiceStatus::Unknown;
    }
}

std::unique_ptr<AudioBackend> CreateAudioBackend(AudioDevice device, std::string* error) {
    switch (device) {
    case AudioDevice::Null:
        return OpenAlBackend::Open(OpenAlBackend::Device::Null, error);
    case AudioDevice::Loopback:
        return OpenAlBackend::Open(OpenAlBackend::Device::Loopback, error);
    default:
        return OpenAlBackend::Open(OpenAlBackend::Device::Default, error);
    }
}

} // namespace platform
