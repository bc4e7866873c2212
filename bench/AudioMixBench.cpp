// Mixing cost of the sound layer with 16 voices playing the game's own clips: OpenAL Soft mixes
// one second of 44.1 kHz stereo on a loopback device per iteration, the work its device thread
// does in a second of play. audio.mix_cpu_pct is that time as a share of the second.
#include "Figures.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/openal/OpenAlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

void BM_AudioMix16(benchmark::State& state) {
    AudioSystem::SetOutput(AudioOutput::Loopback);
    {
        Harness h;
        const char* names[] = {"BackgroundMusic", "SawLoop", "MicrowaveHum", "Burn",   "Electric", "Explosion",
                               "Break",           "Cannon",  "Hammer",       "Whoosh", "Gunshot",  "DoorOpen",
                               "DoorClose",       "Click",   "LevelComplete", "SawLoop"};
        std::vector<AudioSource*> sources;
        for (int i = 0; i < 16; ++i) {
            auto* s = GameObject::Create("voice_" + std::to_string(i))->AddComponent<AudioSource>();
            s->SetClip(AudioClip::Load(std::string("Audio/") + names[i]));
            s->SetLoop(true); // every voice keeps playing for the whole measurement
            s->SetVolume(0.4f);
            s->SetPitch(0.9f + 0.015f * static_cast<float>(i)); // resampled, as random-pitch effects are
            s->Play();
            sources.push_back(s);
        }
        auto* backend = dynamic_cast<OpenAlBackend*>(&AudioSystem::Current()->Backend());
        if (!backend || sources.front()->Clip() == nullptr) {
            state.SkipWithError("no OpenAL loopback device or no sound bank");
        } else {
            constexpr int BLOCK = 1024;
            std::vector<std::int16_t> buffer(BLOCK * 2);
            for (auto _ : state) {
                for (int done = 0; done < OpenAlBackend::LoopbackFrequency; done += BLOCK) {
                    backend->Render(buffer.data(), std::min(BLOCK, OpenAlBackend::LoopbackFrequency - done));
                    benchmark::DoNotOptimize(buffer.data());
                }
            }
        }
    }
    AudioSystem::SetOutput(AudioOutput::Auto);
}
BENCHMARK(BM_AudioMix16)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Nanoseconds to mix one second, as a percentage of that second.
const bench::RegisterFigure MIX_CPU("audio.mix_cpu_pct", "%",
                                    [](const bench::Results& r) { return r.at("BM_AudioMix16") / 1e9 * 100.0; });

} // namespace
