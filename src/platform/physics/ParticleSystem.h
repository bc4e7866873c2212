// CPU particle emitter: emission over time and in bursts, a cone (or sphere) of start directions,
// gravity, size and colour over life, looping, and collisions with colliders on chosen layers
// that send OnParticleCollision to the object hit (argument: this system's object) and to this
// system's object (argument: the object hit), at most once per pair and step. Simulated by the
// physics world after each physics step, in world space. The renderer draws Particles() with
// GetRenderSettings(). Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/SystemRandom.h"
#include "platform/physics/Particle.h"
#include "platform/physics/PhysicsSlots.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class PhysicsWorld;

class ParticleSystem : public Component {
public:
    struct Range {
        float min = 1, max = 1;  // uniform pick in [min, max]
        template <class V>
        void Fields(V& v) { v("min", min); v("max", max); }
    };
    struct Burst {
        float time = 0;          // seconds into the cycle
        int count = 30;
        int cycles = 1;          // repeats, 0 = every interval for the whole cycle
        float interval = 0.01f;  // seconds between repeats
        template <class V>
        void Fields(V& v) { v("time", time); v("count", count); v("cycles", cycles); v("interval", interval); }
    };
    enum class ShapeType : int { Cone = 0, Sphere = 1, Point = 2 };
    struct Shape {
        ShapeType type = ShapeType::Cone;
        float angle = 25;        // cone half-angle around local +z, degrees
        float radius = 1;        // emitting disc (cone) or ball (sphere), local units
        template <class V>
        void Fields(V& v) { v("type", type); v("angle", angle); v("radius", radius); }
    };
    struct OverLifetime {
        bool enabled = false;
        float startSize = 1, endSize = 1;                 // multipliers, linear over life
        Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1}; // multipliers, linear over life
        template <class V>
        void Fields(V& v) {
            v("enabled", enabled); v("startSize", startSize); v("endSize", endSize);
            v("startColor", startColor); v("endColor", endColor);
        }
    };
    struct CollisionModule {
        bool enabled = false;
        std::uint32_t collidesWith = 0xffffffffu; // layer mask; triggers are never hit
        float bounce = 1;          // share of the normal speed kept
        float dampen = 0;          // share of the speed lost per hit
        float lifetimeLoss = 0;    // share of the lifetime lost per hit
        float radiusScale = 1;     // collision radius = size / 2 * radiusScale; 0 = a point
        bool sendCollisionMessages = true;
        int maxCollidingParticles = 256; // per step; the rest pass through
        template <class V>
        void Fields(V& v) {
            v("enabled", enabled); v("collidesWith", collidesWith); v("bounce", bounce); v("dampen", dampen);
            v("lifetimeLoss", lifetimeLoss); v("radiusScale", radiusScale);
            v("sendCollisionMessages", sendCollisionMessages); v("maxCollidingParticles", maxCollidingParticles);
        }
    };
    enum class RenderMode : int { Billboard = 0, StretchedBillboard = 1 };
    enum class BlendMode : int { Alpha = 0, Additive = 1 };
    // What the renderer needs to draw the particles.
    struct RenderSettings {
        RenderMode renderMode = RenderMode::Billboard;
        BlendMode blendMode = BlendMode::Alpha;
        std::string texture;       // resource path ("Textures/Smoke"), empty = a soft dot
        float lengthScale = 2;     // stretched billboards: length per speed
        int sortingOrder = 0;
        template <class V>
        void Fields(V& v) {
            v("renderMode", renderMode); v("blendMode", blendMode); v("texture", texture);
            v("lengthScale", lengthScale); v("sortingOrder", sortingOrder);
        }
    };

    // Starts (or resumes) emitting; with children, every ParticleSystem below too. Playing a
    // system that plays changes nothing.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless cleared.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && _emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    float Time() const { return _time; }      // seconds into the current cycle

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const RenderSettings& GetRenderSettings() const { return _renderer; }

    // Settings (authored under the same names).
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    Range StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(Range seconds) { _startLifetime = seconds; }
    Range StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(Range speed) { _startSpeed = speed; }
    Range StartSize() const { return _startSize; }
    void SetStartSize(Range size) { _startSize = size; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float perSecond) { _rateOverTime = perSecond; }
    std::vector<Burst>& Bursts() { return _bursts; }
    Shape& GetShape() { return _shape; }
    OverLifetime& GetOverLifetime() { return _overLifetime; }
    CollisionModule& GetCollision() { return _collision; }
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count) { _maxParticles = count; }

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    void OnEnable() override;
    void OnDisable() override;

    // One step of `seconds`, from the physics world.
    void Simulate(float seconds, PhysicsWorld& world);

    // The world went first (engine teardown): drop the link without calling it.
    void ForgetWorld(PhysicsKey) { _world = nullptr; }

private:
    void EmitOne(const Vector3& origin, const Quaternion& rotation);
    void DrawStream();
    void Collide(PhysicsWorld& world);
    float Pick(Range r);

    float _duration = 5;
    bool _looping = true;
    bool _playOnAwake = true;
    float _startDelay = 0;
    Range _startLifetime{5, 5};
    Range _startSpeed{5, 5};
    Range _startSize{1, 1};
    Color _startColor{1, 1, 1, 1};
    float _gravityModifier = 0;
    int _simulationSpace = 0;   // 0: particles ride with the emitter, 1: they stay in the world
    int _maxParticles = 1000;
    float _rateOverTime = 10;
    std::vector<Burst> _bursts;
    Shape _shape;
    OverLifetime _overLifetime;
    CollisionModule _collision;
    RenderSettings _renderer;
    int _randomSeed = 0;        // 0: a different sequence per system

    PhysicsWorld* _world = nullptr;
    std::vector<Particle> _particles;
    std::vector<float> _startSizes;
    std::vector<Color> _startColors;
    SystemRandom _random{0x5eed};
    bool _streamDrawn = false;
    bool _playing = false;
    bool _emitting = false;
    bool _autoPlayed = false;
    float _time = 0;            // into the cycle
    float _delayLeft = 0;
    float _emitCarry = 0;       // fraction of a particle owed by the rate
    std::vector<int> _burstDone;
    std::vector<Vector3> _previous; // positions before this step's move
    Vector3 _lastPosition;      // emitter pose at the last step
    Quaternion _lastRotation;
};

} // namespace platform
