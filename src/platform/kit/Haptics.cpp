/*
 * Holds one back end and a play counter per preset for the whole process. Play turns the preset
 * into a table index, counts it, then offers the matching pattern to the back end, and logs the
 * name if that fails. The same index check guards the other preset lookups, so a value cast from a
 * bad integer cannot read outside the tables.
 */
#include "platform/kit/Haptics.h"

#include "platform/core/Debug.h"

#include <string>

namespace platform {

namespace {

struct State {
    std::unique_ptr<Haptics::Backend> backend;
    int counts[Haptics::PRESET_COUNT] = {};
};

State& S() {
    // Built on first use, so calls made during static initialisation of other code find it ready.
    static State s;
    return s;
}

// Short and light for UI, longer and stronger for hits; the notification presets are
// patterns a player can tell apart without looking.
const Haptics::Pattern PATTERNS[Haptics::PRESET_COUNT] = {
    {{{0.25f, 10, 0}}, 1},                                  // Selection
    {{{0.5f, 30, 60}, {0.8f, 40, 0}}, 2},                   // Success
    {{{0.7f, 40, 80}, {0.5f, 40, 0}}, 2},                   // Warning
    {{{0.8f, 40, 50}, {0.8f, 40, 50}, {0.8f, 50, 0}}, 3},   // Failure
    {{{0.35f, 15, 0}}, 1},                                  // LightImpact
    {{{0.6f, 20, 0}}, 1},                                   // MediumImpact
    {{{1.0f, 30, 0}}, 1},                                   // HeavyImpact
    {{{0.9f, 10, 0}}, 1},                                   // RigidImpact
    {{{0.5f, 40, 0}}, 1},                                   // SoftImpact
};

// Indexed by the enum's value, like the patterns, so the order must match HapticPreset. A
// forgotten entry would be a null pointer.
const char* const NAMES[Haptics::PRESET_COUNT] = {
    "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact", "RigidImpact",
    "SoftImpact",
};

int Index(HapticPreset p) {
    int i = static_cast<int>(p);
    return i >= 0 && i < Haptics::PRESET_COUNT ? i : -1;
}

} // namespace

void Haptics::Play(HapticPreset preset) {
    int i = Index(preset);
    if (i < 0) return;
    auto& s = S();
    // Counted before the back end is tried, so a refused preset still counts.
    ++s.counts[i];
    if (s.backend && s.backend->Play(preset, PATTERNS[i])) return;
    Debug::Log(std::string("Haptic ") + NAMES[i] + " (no vibration device)");
}

const Haptics::Pattern& Haptics::PatternOf(HapticPreset preset) {
    int i = Index(preset);
    // A reference must refer to something, so an unknown preset gets entry 0, Selection.
    return PATTERNS[i < 0 ? 0 : i];
}

const char* Haptics::Name(HapticPreset preset) {
    int i = Index(preset);
    return i < 0 ? "Unknown" : NAMES[i];
}

// The previous back end is destroyed here; the counters carry on.
void Haptics::SetBackend(std::unique_ptr<Backend> backend) { S().backend = std::move(backend); }
bool Haptics::HasBackend() { return S().backend != nullptr; }

int Haptics::PlayCount(HapticPreset preset) {
    int i = Index(preset);
    return i < 0 ? 0 : S().counts[i];
}

int Haptics::TotalPlayCount() {
    int n = 0;
    for (int c : S().counts) n += c;
    return n;
}

void Haptics::ResetCounts() {
    for (int& c : S().counts) c = 0;
}

} // namespace platform
