#include "platform/math/Random.h"

#include "platform/math/Mathf.h"

#include <chrono>

namespace platform {

namespace {

SystemRandom& Stream() {
    // Seeded once from the wall clock so two runs differ unless a test or a replay seeds it.
    static SystemRandom stream([] {
        auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
                     std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<int>(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
    }());
    return stream;
}

} // namespace

namespace {
int& StreamNumbers() {
    static int next = 1;
    return next;
}
} // namespace

void Random::InitState(int seed) {
    Stream() = SystemRandom(seed);
    StreamNumbers() = 1;
}

int Random::NextStreamNumber() {
    return StreamNumbers()++;
}

SystemRandom::State Random::GetState() { return Stream().GetState(); }

void Random::SetState(SystemRandom::State state) { Stream().SetState(state); }

float Random::Value() {
    // 23 bits over 2^23 - 1 steps: both 0 and 1 come up, every step exact in a float.
    return static_cast<float>(Stream().NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    float t = Value();
    // Weighted form lands exactly on min at 0 and on max at 1; the clamp absorbs rounding between.
    float v = min * (1.0f - t) + max * t;
    return min <= max ? Mathf::Clamp(v, min, max) : Mathf::Clamp(v, max, min);
}

int Random::Range(int min, int maxExclusive) { return Stream().Next(min, maxExclusive); }

Vector3 Random::InsideUnitSphere() {
    // Rejection keeps the density uniform over the volume.
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    // Uniform height and longitude give a uniform density on the sphere (Archimedes).
    float z = Range(-1.0f, 1.0f);
    float phi = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector2 Random::InsideUnitCircle() {
    float r = std::sqrt(Value());
    float theta = Range(0.0f, 2.0f * Mathf::PI);
    return {r * std::cos(theta), r * std::sin(theta)};
}

Quaternion Random::RotationUniform() {
    // Shoemake's subgroup algorithm: uniform over all rotations.
    float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).Normalized();
}

} // namespace platform
