// Decoding the sounds of the level that needs the most: its own clips, those of the props and
// the doll it names, and the gameplay screen's (the music among them), as its load decodes them
// (every clip is decoded whole once and kept). audio.decode_ms is one such load's decoding.
#include "Figures.h"

#include "platform/audio/OggFile.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Every sound file a template names, through the other templates it names.
void SoundsOf(const fs::path& file, std::set<fs::path>& seen, std::set<fs::path>& sounds) {
    // Templates may name each other in a circle, so a file already in seen ends the recursion
    // here.
    if (!seen.insert(file).second) return;
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, a missing or malformed file parses to a discarded value, neither
    // structured nor a string, so the walk below ends without adding a sound.
    Json j = Json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                         nullptr, false);
    std::vector<const Json*> stack{&j};
    while (!stack.empty()) {
        const Json* v = stack.back();
        stack.pop_back();
        if (v->is_structured()) {
            // Iterating an object yields its values, so keys are never taken for names.
            for (const auto& child : *v)
                stack.push_back(&child);
        } else if (v->is_string()) {
            std::string name = v->get<std::string>();
            // "@Audio/Click" is looked up as "Audio/Click"; a string without a slash is skipped as
            // not being a path.
            if (!name.empty() && name[0] == '@') name.erase(0, 1);
            if (name.empty() || name.find('/') == std::string::npos) continue;
            // A sound wins over a template of the same name, and the set counts a clip once
            // however many templates name it.
            if (auto sound = Resources::FindFile(name, ".ogg"))
                sounds.insert(*sound);
            else if (auto json = Resources::FindFile(name, ".json"))
                SoundsOf(*json, seen, sounds);
        }
    }
}

// Leaves largest untouched and returns an empty list when no level adds up to more than zero
// bytes.
std::vector<fs::path> LargestLevelSounds(int& largest) {
    std::set<fs::path> screen, seen;
    SoundsOf(Resources::AssetRoot() / "Scenes/GamePlay.json", seen, screen);
    std::vector<fs::path> best;
    std::uintmax_t bestBytes = 0;
    for (int n = 1; n <= 40; ++n) {
        auto file = Resources::FindFile("LevelData/LevelStage_" + std::to_string(n), ".json");
        if (!file) continue;
        // Starts from the screen's sounds, so a clip the level shares with the screen is not
        // counted twice.
        std::set<fs::path> sounds = screen, levelSeen;
        SoundsOf(*file, levelSeen, sounds);
        std::uintmax_t bytes = 0;
        for (const auto& s : sounds)
            bytes += fs::file_size(s);
        // Size on disk ranks the levels, not decoded length; on a tie the lower number stays.
        if (bytes > bestBytes) {
            bestBytes = bytes;
            largest = n;
            best.assign(sounds.begin(), sounds.end());
        }
    }
    return best;
}

void BM_DecodeLevelSounds(benchmark::State& state) {
    Harness h;
    int level = 0;
    auto files = LargestLevelSounds(level);
    // Files are read before the timed loop, so disk access stays out of the figure.
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (files.size() < 2) {
        state.SkipWithError("no level sounds found in the assets");
        return;
    }
    for (auto _ : state) {
        for (const auto& b : bytes) {
            // A fresh output for each clip keeps the allocation of its samples in the measured
            // time.
            WavData out;
            if (!OggFile::Parse(b, out)) state.SkipWithError("a shipped sound does not decode");
            benchmark::DoNotOptimize(out.Samples.data());
        }
    }
    state.counters["clips"] = static_cast<double>(files.size());
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_DecodeLevelSounds)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

const bench::RegisterFigure DECODE_MS("audio.decode_ms", "ms", [](const bench::Results& r) {
    // Nanoseconds to milliseconds: 25,000,000 becomes 25. If the benchmark was skipped, at()
    // throws and main leaves the figure out.
    return r.at("BM_DecodeLevelSounds") / 1e6;
});

} // namespace
