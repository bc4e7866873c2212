// A rope of particles chained by distance constraints (position-based, a fixed number of passes
// per fixed step), hanging under gravity, held at either end by RopeAttachments. Measures its
// current length, splits at a particle into two new ropes, and each rope is a component that can
// be destroyed. Steps in FixedUpdate, before the physics step. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace platform {

class RopeAttachment;

class Rope : public Component {
public:
    int ParticleCount() const { return static_cast<int>(_positions.size()); }
    const std::vector<Vector3>& Positions() const { return _positions; } // world, for drawing
    float Thickness() const { return _thickness; }
    // Sum of the distances between neighbouring particles.
    float CurrentLength() const;
    // Sum of the segments' rest lengths.
    float RestLength() const { return _segment * static_cast<float>(std::max(0, ParticleCount() - 1)); }

    // Splits into [0..index] and [index..last] (the particle at index is in both) as two new
    // ropes on new objects beside this one, moves the attachments of the two ends to them, and
    // removes this rope. `pieces` receives the two. False (nothing changed) for an end index.
    bool Split(int particleIndex, std::vector<Ref<Rope>>& pieces);
    // Lays the particles on a straight line from `from` to `to` (world).
    void Lay(Vector3 from, Vector3 to);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    friend class RopeAttachment;
    void Attach(RopeAttachment* a);
    void Detach(RopeAttachment* a);
    void Init();

    // Authored.
    int _particleCount = 11;
    float _length = 5;          // rest length, metres; the particles start along local -y
    float _thickness = 0.05f;   // for drawing and collisions
    float _particleMass = 0.1f; // kg
    float _damping = 0.02f;     // share of the velocity lost per step
    int _iterations = 12;
    float _gravityScale = 1;
    float _strength = 600;      // most a taut rope pulls an attached body with, N
    std::uint32_t _collisionMask = 0; // layers the particles bounce off; 0 none

    std::vector<Vector3> _positions, _previous;
    float _segment = 0;         // rest length of one segment
    bool _ready = false;
    std::vector<Ref<RopeAttachment>> _attachments;
};

} // namespace platform
