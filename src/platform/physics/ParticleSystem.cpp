/*
 * Emits particles from a shaped source, moves them under gravity, bounces them off colliders and
 * ages them out. Enabling registers the system with the current physics world, and Simulate then
 * does the work for one time step: it advances the particles already alive, and after that emits
 * new ones by rate and by burst. Play and Stop only switch emission and its clock, so live
 * particles still finish after a stop. The particles, their start sizes and their start colours
 * sit in three parallel arrays, which must grow, shrink and be compacted together.
 */
#include "platform/physics/ParticleSystem.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kTwoPi = 6.283185307179586f;
// Keeps a bounced particle clear of the surface it hit.
constexpr float kSkin = 0.001f;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

// Unseeded systems number their streams from the last seeding of the shared stream, so a level
// seeded alike plays its effects alike. The number is drawn when the system first comes alive in
// a scene, not when it is built: a template parsed on first use (and kept for the next level)
// builds systems that never play and must not shift the numbers of those that do.
void ParticleSystem::DrawStream() {
    // Drawn at most once per component, so an unseeded system that is played again carries on
    // along its stream and does not repeat itself.
    if (_streamDrawn) return;
    _streamDrawn = true;
    if (_randomSeed == 0) _random = SystemRandom(0x5eed + 7919 * Random::NextStreamNumber());
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    v("_duration", _duration);
    v("_looping", _looping);
    v("_playOnAwake", _playOnAwake);
    v("_startDelay", _startDelay);
    v("_startLifetime", _startLifetime);
    v("_startSpeed", _startSpeed);
    v("_startSize", _startSize);
    v("_startColor", _startColor);
    v("_gravityModifier", _gravityModifier);
    v("_simulationSpace", _simulationSpace);
    v("_maxParticles", _maxParticles);
    v("_rateOverTime", _rateOverTime);
    v("_bursts", _bursts);
    v("_shape", _shape);
    v("_overLifetime", _overLifetime);
    v("_collision", _collision);
    v("_renderer", _renderer);
    v("_randomSeed", _randomSeed);
}

// Returns the first problem found, or an empty string. The tests are written as !(x > 0) and the
// like so that a NaN fails them too. Start speed may be negative, which sends particles backwards.
std::string ParticleSystem::ValidateFields() const {
    if (!(_duration > 0)) return "_duration: expected more than zero seconds";
    if (!(_startLifetime.min >= 0 && _startLifetime.max >= _startLifetime.min))
        return "_startLifetime: expected 0 <= min <= max";
    if (!(_startSize.min >= 0 && _startSize.max >= _startSize.min)) return "_startSize: expected 0 <= min <= max";
    if (!(_startSpeed.max >= _startSpeed.min)) return "_startSpeed: expected min <= max";
    if (_maxParticles < 0) return "_maxParticles: expected zero or more";
    if (!(_rateOverTime >= 0)) return "_rateOverTime: expected zero or more";
    if (!(_shape.angle >= 0 && _shape.angle <= 90)) return "_shape: angle: expected 0 to 90 degrees";
    if (!(_shape.radius >= 0)) return "_shape: radius: expected zero or more";
    // The interval must be positive because a burst with zero cycles repeats without a count; only
    // its growing fire time ends the loop in Simulate.
    for (auto& b : _bursts)
        if (b.count < 0 || b.cycles < 0 || !(b.interval > 0) || !(b.time >= 0))
            return "_bursts: expected count, cycles, time >= 0 and interval > 0";
    return {};
}

void ParticleSystem::OnEnable() {
    DrawStream();
    if (auto* w = PhysicsWorld::Current()) {
        w->AddParticleSystem(this);
        _world = w;
    }
    _lastPosition = GetTransform()->Position();
    _lastRotation = GetTransform()->Rotation();
    // OnDisable resets the flag, so each new enabling plays again. Children are left out here, as
    // each follows its own setting when it is enabled.
    if (_playOnAwake && !_autoPlayed) {
        _autoPlayed = true;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    // Leaves the world it joined, which is remembered because the current one may have changed
    // since.
    if (_world) _world->RemoveParticleSystem(this);
    _world = nullptr;
    // A deactivated system starts over, as a freshly shown effect should.
    _particles.clear();
    _startSizes.clear();
    _startColors.clear();
    _playing = _emitting = false;
    _autoPlayed = false;
}

// Does nothing to a system that is already playing, yet still passes the call on to its children.
// Particles left from an earlier run stay alive.
void ParticleSystem::Play(bool withChildren) {
    if (!_playing) {
        DrawStream();
        // A fixed seed restarts the sequence on each play, so the effect draws the same numbers
        // every time.
        if (_randomSeed != 0) _random = SystemRandom(_randomSeed);
        _playing = true;
        _emitting = true;
        _time = 0;
        _delayLeft = _startDelay;
        _emitCarry = 0;
        _burstDone.assign(_bursts.size(), 0);
        _lastPosition = GetTransform()->Position();
        _lastRotation = GetTransform()->Rotation();
    }
    if (!withChildren || !GetGameObject()) return;
    std::vector<ParticleSystem*> below;
    GetGameObject()->GetComponentsInChildren<ParticleSystem>(below, false);
    for (ParticleSystem* ps : below)
        if (ps != this) ps->Play(false);
}

// Not a pause: the next Play starts the clock, delay and bursts from zero. Without clear,
// particles in flight live out their time.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    _playing = _emitting = false;
    if (clear) Clear(false);
    if (!withChildren || !GetGameObject()) return;
    std::vector<ParticleSystem*> below;
    GetGameObject()->GetComponentsInChildren<ParticleSystem>(below, false);
    for (ParticleSystem* ps : below)
        if (ps != this) ps->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    _startSizes.clear();
    _startColors.clear();
    if (!withChildren || !GetGameObject()) return;
    std::vector<ParticleSystem*> below;
    GetGameObject()->GetComponentsInChildren<ParticleSystem>(below, false);
    for (ParticleSystem* ps : below)
        if (ps != this) ps->Clear(false);
}

// Works whether or not the system is playing, and possibly before it was ever enabled, hence the
// stream draw. Particles beyond the maximum are dropped.
void ParticleSystem::Emit(int count) {
    DrawStream();
    Transform* t = GetTransform();
    Vector3 origin = t->Position();
    Quaternion rotation = t->Rotation();
    for (int i = 0; i < count; ++i) EmitOne(origin, rotation);
}

float ParticleSystem::Pick(Range r) {
    // A fixed range takes no number from the stream, so turning it into a varying one shifts all
    // later draws of a seeded effect.
    if (r.max <= r.min) return r.min;
    return r.min + (r.max - r.min) * static_cast<float>(_random.NextDouble());
}

void ParticleSystem::EmitOne(const Vector3& origin, const Quaternion& rotation) {
    if (static_cast<int>(_particles.size()) >= _maxParticles) return;
    auto u = [&] { return static_cast<float>(_random.NextDouble()); };
    Vector3 localPos, localDir{0, 0, 1};
    switch (_shape.type) {
    case ShapeType::Cone: {
        // Points on the base disc; the farther out, the more the direction leans out.
        float phi = kTwoPi * u();
        // The square root spreads points evenly over the disc: a draw of 0.25 gives 0.5, so the
        // inner half of the radius, a quarter of the area, gets a quarter of the points.
        float rho = std::sqrt(u());
        float tilt = _shape.angle * kDegToRad;
        if (_shape.radius > 0) {
            tilt *= rho;
            localPos = {std::cos(phi) * rho * _shape.radius, std::sin(phi) * rho * _shape.radius, 0};
        } else {
            // With no disc to lean by, directions are spread evenly over the cone's solid angle.
            // For 60 degrees a draw of 0.5 gives acos(0.75), about 41 degrees.
            tilt = std::acos(1 - u() * (1 - std::cos(tilt)));
        }
        localDir = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
        break;
    }
    case ShapeType::Sphere: {
        Vector3 d;
        // Draws points in a cube until one falls inside the unit ball, which fills the volume
        // evenly. Points almost at the centre are refused because they give no usable direction.
        do {
            d = {2 * u() - 1, 2 * u() - 1, 2 * u() - 1};
        } while (d.SqrMagnitude() > 1 || d.SqrMagnitude() < 1e-8f);
        localDir = d.Normalized();
        localPos = d * _shape.radius;
        break;
    }
    case ShapeType::Point: break;
    }
    Vector3 scale = GetTransform()->LossyScale();
    Particle p;
    // The object's scale stretches only the place of birth; speed and size ignore it.
    p.position = origin + rotation * Vector3::Scale(localPos, scale);
    p.velocity = rotation * localDir * Pick(_startSpeed);
    // Validation allows a zero lifetime; the floor keeps the division by lifetime in Simulate
    // defined.
    p.lifetime = std::max(Pick(_startLifetime), 1e-4f);
    p.age = 0;
    p.size = Pick(_startSize);
    p.color = _startColor;
    _particles.push_back(p);
    _startSizes.push_back(p.size);
    _startColors.push_back(p.color);
}

// Particles emitted in this call are not moved until the next one, so they are first seen at their
// birth place with age zero.
void ParticleSystem::Simulate(float dt, PhysicsWorld& world) {
    Transform* t = GetTransform();
    Vector3 origin = t->Position();
    Quaternion rotation = t->Rotation();

    if (!_particles.empty()) {
        // Local space: live particles ride along with the emitter.
        if (_simulationSpace == 0 && (origin != _lastPosition || rotation != _lastRotation)) {
            // Rotation since the last step, applied about the old emitter position. If the emitter
            // only moves from x = 0 to x = 1, a particle at (0, 0, 5) goes to (1, 0, 5).
            Quaternion turn = rotation * Quaternion::Inverse(_lastRotation);
            for (auto& p : _particles) {
                p.position = origin + turn * (p.position - _lastPosition);
                p.velocity = turn * p.velocity;
            }
        }
        Vector3 g = world.Gravity() * _gravityModifier;
        _previous.resize(_particles.size());
        for (size_t i = 0; i < _particles.size(); ++i) {
            Particle& p = _particles[i];
            p.age += dt;
            _previous[i] = p.position;
            p.velocity += g * dt;
            p.position += p.velocity * dt;
        }
        // Must run before the compaction below, which does not move the previous positions and
        // would break their match by index. Age added by a hit can also remove the particle in
        // this same step.
        if (_collision.enabled) Collide(world);
        // Drop the dead, keeping birth order for the renderer.
        size_t w = 0;
        for (size_t i = 0; i < _particles.size(); ++i) {
            if (_particles[i].age >= _particles[i].lifetime) continue;
            if (w != i) {
                _particles[w] = _particles[i];
                _startSizes[w] = _startSizes[i];
                _startColors[w] = _startColors[i];
            }
            ++w;
        }
        _particles.resize(w);
        _startSizes.resize(w);
        _startColors.resize(w);
        if (_overLifetime.enabled) {
            for (size_t i = 0; i < _particles.size(); ++i) {
                Particle& p = _particles[i];
                float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
                // Worked out from the size at birth, since scaling the current size would compound
                // from step to step.
                p.size = _startSizes[i] * (_overLifetime.startSize + (_overLifetime.endSize - _overLifetime.startSize) * k);
                p.color = Multiply(_startColors[i], Color::LerpUnclamped(_overLifetime.startColor, _overLifetime.endColor, k));
            }
        }
    }
    _lastPosition = origin;
    _lastRotation = rotation;

    if (!_playing || !_emitting) return;
    if (_delayLeft > 0) {
        _delayLeft -= dt;
        if (_delayLeft > 0) return;
        // The part of the step past the delay still emits: with 0.1 s left and a step of 0.25 s,
        // 0.15 s counts.
        dt = -_delayLeft;
        _delayLeft = 0;
    }
    _time += dt;
    // The fraction carries over, so low rates are not lost to rounding. At 10 per second and steps
    // of 0.25 s, the first emits 2 and keeps 0.5, the next emits 3.
    _emitCarry += _rateOverTime * dt;
    int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) EmitOne(origin, rotation);
    // The burst list may have changed length since Play, and the counters are read by its index.
    if (_burstDone.size() != _bursts.size()) _burstDone.assign(_bursts.size(), 0);
    for (size_t i = 0; i < _bursts.size(); ++i) {
        const Burst& b = _bursts[i];
        // A long step fires every cycle that fell due. With time 0, interval 0.5, duration 2 and
        // zero cycles, bursts come at 0, 0.5, 1 and 1.5; the one at 2 belongs to the next loop.
        while (b.cycles == 0 || _burstDone[i] < b.cycles) {
            float at = b.time + b.interval * static_cast<float>(_burstDone[i]);
            if (at >= _duration || at > _time) break;
            for (int k = 0; k < b.count; ++k) EmitOne(origin, rotation);
            ++_burstDone[i];
        }
    }
    if (_time >= _duration) {
        if (_looping) {
            // Keeps the overshoot so loops do not drift: 2.1 s of a 2 s duration continues at 0.1
            // s. The start delay is not repeated.
            _time -= _duration;
            _burstDone.assign(_bursts.size(), 0);
        } else {
            _emitting = false;
            _playing = false;
        }
    }
}

// Sweeps each particle along this step's path, so fast ones do not skip through thin shapes.
void ParticleSystem::Collide(PhysicsWorld& world) {
    QueryFilter filter;
    filter.layerMask = _collision.collidesWith;
    filter.hitTriggers = false;
    int budget = std::max(0, _collision.maxCollidingParticles);
    for (size_t i = 0; i < _particles.size() && budget > 0; ++i) {
        Particle& p = _particles[i];
        Vector3 from = _previous[i];
        Vector3 move = p.position - from;
        float length = move.Magnitude();
        if (length <= 1e-6f) continue;
        // Spent on each particle that moved, hit or not. Older particles come first, and those
        // beyond the budget pass through everything this step.
        --budget;
        Vector3 dir = move / length;
        float radius = p.size * 0.5f * _collision.radiusScale;
        QueryHit hit;
        bool struck = radius > 0 ? world.Backend().SphereCast(from, radius, dir, length, filter, hit)
                                 : world.Backend().Raycast(from, dir, length, filter, hit);
        if (!struck) continue;
        Vector3 n = hit.normal;
        // Stops at the hit and gives up the rest of the step's movement.
        p.position = from + dir * hit.distance + n * kSkin;
        float vn = Vector3::Dot(p.velocity, n);
        // Only a particle heading into the surface is turned back. Falling at 4 onto a floor with
        // bounce 0.5 it leaves at 2, and dampen 0.25 cuts that to 1.5; dampen slows the sliding
        // part too.
        if (vn < 0) p.velocity = (p.velocity - n * ((1 + _collision.bounce) * vn)) * (1 - _collision.dampen);
        // A share of the whole lifetime, not of what remains: 0.5 of a 4 s life adds 2 s of age.
        p.age += p.lifetime * _collision.lifetimeLoss;
        if (_collision.sendCollisionMessages && hit.collider) world.QueueParticleHit(this, hit.collider);
    }
}

} // namespace platform
