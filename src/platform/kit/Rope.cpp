/*
 * Simulates the rope with Verlet integration: a particle's velocity is not stored but is the gap
 * between its current and previous position. Init lays the particles out once, between whatever
 * the attachments hold. Each FixedUpdate then gathers the held points, moves the free particles,
 * pulls neighbours back to segment length, pushes particles out of colliders and finally lets a
 * taut rope tug its bodies. That order matters, as each stage works on the positions left by the
 * one before. Split hands both position arrays to two new ropes and retires this one.
 */
#include "platform/kit/Rope.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kit/RopeAttachment.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(Rope);

namespace {
// Share of a taut rope's stretch taken out of an attached body per step (the rest of the hold
// comes from stopping it moving away).
constexpr float kTautness = 0.2f;
// Extra gap between a particle and the surface it hit, so the next ray does not start in contact
// with it.
constexpr float kSkin = 0.002f;
} // namespace

void Rope::VisitFields(FieldVisitor& v) {
    v("_particleCount", _particleCount);
    v("_length", _length);
    v("_thickness", _thickness);
    v("_particleMass", _particleMass);
    v("_damping", _damping);
    v("_iterations", _iterations);
    v("_gravityScale", _gravityScale);
    v("_strength", _strength);
    v("_collisionMask", _collisionMask);
}

std::string Rope::ValidateFields() const {
    // The first bad field is reported. The negated comparisons also reject NaN, which would pass a
    // plain "<= 0" test.
    if (_particleCount < 2) return "_particleCount: expected at least 2";
    if (!(_length > 0)) return "_length: expected a length above zero";
    if (_iterations < 1) return "_iterations: expected at least 1";
    if (!(_particleMass > 0)) return "_particleMass: expected a mass above zero";
    if (!(_damping >= 0 && _damping < 1)) return "_damping: expected 0 up to (not including) 1";
    return {};
}

void Rope::Attach(RopeAttachment* a) {
    // An attachment can arrive from OnEnable, SetRope and Init, so repeats are ignored.
    for (auto& r : _attachments)
        if (r.Get() == a) return;
    _attachments.emplace_back(a);
}

void Rope::Detach(RopeAttachment* a) {
    std::erase_if(_attachments, [a](const Ref<RopeAttachment>& r) { return !r || r.Get() == a; });
}

float Rope::CurrentLength() const {
    float sum = 0;
    for (size_t i = 1; i < _positions.size(); ++i) sum += Vector3::Distance(_positions[i - 1], _positions[i]);
    return sum;
}

void Rope::Lay(Vector3 from, Vector3 to) {
    const int n = std::max(2, _particleCount);
    _positions.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        _positions[static_cast<size_t>(i)] = Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(n - 1));
    // Equal positions mean zero velocity: a rope laid again starts at rest.
    _previous = _positions;
    // A segment length already set is kept, so laying the rope over a longer or shorter line does
    // not change its rest length; the constraints pull it back. Otherwise 5 m over 11 particles
    // gives 10 segments of 0.5 m.
    if (_segment <= 0) _segment = _length > 0 ? _length / static_cast<float>(n - 1) : Vector3::Distance(from, to) / static_cast<float>(n - 1);
    _ready = true;
}

void Rope::Init() {
    if (_ready) return;
    const int n = std::max(2, _particleCount);
    _segment = _length / static_cast<float>(n - 1);
    // Attachments on this object that name no rope belong to it.
    std::vector<RopeAttachment*> own;
    GetGameObject()->GetComponents<RopeAttachment>(own);
    for (RopeAttachment* a : own)
        if (a->GetRope() == this) Attach(a);
    Vector3 first, last;
    bool hasFirst = false, hasLast = false;
    for (auto& r : _attachments) {
        RopeAttachment* a = r.Get();
        if (!a) continue;
        int i = a->Particle() < 0 ? n - 1 : a->Particle();
        Vector3 p;
        if (!a->HoldPoint(p)) continue;
        if (i == 0) first = p, hasFirst = true;
        if (i == n - 1) last = p, hasLast = true;
    }
    Transform* t = GetTransform();
    // A missing end is placed one rope length from the known one: above a held last particle, or
    // along local down from the first. With neither held, the rope starts at this object's
    // position. With both held it spans them, whatever the distance.
    if (!hasFirst) first = hasLast ? last + Vector3::up() * _length : t->Position();
    if (!hasLast) last = first + t->TransformDirection(Vector3::down()) * _length;
    Lay(first, last);
}

void Rope::Start() { Init(); }

void Rope::OnDestroy() { _attachments.clear(); }

void Rope::FixedUpdate() {
    // A fixed step can come before Start.
    if (!_ready) Init();
    const float dt = Time::FixedDeltaTime();
    const int n = ParticleCount();
    if (dt <= 0 || n < 2) return;

    struct Hold {
        int index;
        Vector3 point;
        Rigidbody* pull; // a body the taut rope pulls back
    };
    std::vector<Hold> holds;
    // Pinned particles act as infinitely heavy: integration, constraints and collision leave them
    // where their attachment puts them.
    std::vector<char> pinned(static_cast<size_t>(n), 0);
    for (auto& r : _attachments) {
        RopeAttachment* a = r.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        int i = a->Particle() < 0 ? n - 1 : a->Particle();
        Vector3 p;
        if (i < 0 || i >= n || !a->HoldPoint(p)) continue;
        Rigidbody* b = a->Body();
        holds.push_back({i, p, b && a->TwoWay() && !b->IsKinematic() ? b : nullptr});
        pinned[static_cast<size_t>(i)] = 1;
    }

    const Vector3 g = Physics::Gravity() * (_gravityScale * dt * dt);
    const float keep = 1 - _damping;
    for (int i = 0; i < n; ++i) {
        auto k = static_cast<size_t>(i);
        if (pinned[k]) continue;
        Vector3 x = _positions[k];
        // Carries on last step's movement less damping, plus gravity times dt squared. With
        // damping 0.02, a particle that moved 0.1 m moves 0.098 m more, plus the gravity term.
        _positions[k] += (x - _previous[k]) * keep + g;
        _previous[k] = x;
    }
    for (auto& h : holds) {
        auto k = static_cast<size_t>(h.index);
        // Keeps the held particle's movement as its velocity, so it flies on with it when
        // released.
        _previous[k] = _positions[k];
        _positions[k] = h.point;
    }
    for (int pass = 0; pass < _iterations; ++pass) {
        for (int i = 0; i + 1 < n; ++i) {
            auto a = static_cast<size_t>(i), b = a + 1;
            float wa = pinned[a] ? 0.0f : 1.0f, wb = pinned[b] ? 0.0f : 1.0f;
            if (wa + wb == 0) continue;
            Vector3 d = _positions[b] - _positions[a];
            float len = d.Magnitude();
            if (len < 1e-9f) continue;
            // Splits the length error between the free ends. A 0.6 m segment with a 0.5 m rest
            // length moves two free ends 0.05 m each, or a single free end the whole 0.1 m. Each
            // correction disturbs the neighbouring segments, hence the repeated passes; more
            // passes make a stiffer rope.
            Vector3 fix = d * ((len - _segment) / (len * (wa + wb)));
            _positions[a] += fix * wa;
            _positions[b] -= fix * wb;
        }
    }
    if (_collisionMask != 0) {
        for (int i = 0; i < n; ++i) {
            auto k = static_cast<size_t>(i);
            if (pinned[k]) continue;
            Vector3 move = _positions[k] - _previous[k];
            float len = move.Magnitude();
            if (len < 1e-6f) continue;
            RaycastHit hit;
            // The ray covers the whole step's movement plus half the thickness, so a fast particle
            // does not pass through a thin collider. A hit puts the particle's centre half a
            // thickness plus the skin off the surface.
            if (Physics::Raycast(_previous[k], move / len, hit, len + _thickness * 0.5f, _collisionMask,
                                 QueryTriggerInteraction::Ignore))
                _positions[k] = hit.point + hit.normal * (_thickness * 0.5f + kSkin);
        }
    }

    // A taut rope held at both ends holds its bodies: stop them moving away and take out part
    // of the stretch. Held at one end only, it is too light to hold anything and trails along.
    const float stretch = CurrentLength() - RestLength();
    if (stretch <= 0 || holds.size() < 2) return;
    int pullers = 0;
    for (auto& h : holds) pullers += h.pull != nullptr;
    for (auto& h : holds) {
        if (!h.pull) continue;
        // The pull points along the rope: towards particle 1 from the first particle, towards the
        // previous one from any other.
        int neighbour = h.index == 0 ? 1 : h.index - 1;
        Vector3 along = (_positions[static_cast<size_t>(neighbour)] - h.point).Normalized();
        if (along == Vector3::zero()) continue;
        float away = -Vector3::Dot(h.pull->GetPointVelocity(h.point), along);
        // Cancels only speed away from the rope, then adds a share of the stretch as speed: 0.1 m
        // at a 0.02 s step gives 0.2 * 0.1 / 0.02 = 1 m/s.
        Vector3 dv = along * (std::max(0.0f, away) + kTautness * stretch / dt);
        // Several bodies each take half, as together they would close the gap too fast.
        if (pullers > 1) dv *= 0.5f;
        // The force limit becomes an impulse limit: 600 N over 0.02 s allows at most 12 N s.
        Vector3 impulse = Vector3::ClampMagnitude(dv * h.pull->Mass(), _strength * dt);
        h.pull->AddForceAtPosition(impulse, h.point, ForceMode::Impulse);
    }
}

bool Rope::Split(int index, std::vector<Ref<Rope>>& pieces) {
    const int n = ParticleCount();
    // Either end would leave a piece with a single particle and no segment.
    if (index <= 0 || index >= n - 1) return false;
    pieces.clear();
    Transform* parent = GetTransform()->Parent();
    const int ranges[2][2] = {{0, index}, {index, n - 1}};
    for (int p = 0; p < 2; ++p) {
        GameObject* go = GameObject::Create(GetGameObject()->Name() + "_" + std::to_string(p));
        go->SetLayer(GetGameObject()->Layer());
        go->GetTransform()->SetParent(parent, false);
        Rope* piece = go->AddComponent<Rope>();
        piece->_thickness = _thickness;
        piece->_particleMass = _particleMass;
        piece->_damping = _damping;
        piece->_iterations = _iterations;
        piece->_gravityScale = _gravityScale;
        piece->_strength = _strength;
        piece->_collisionMask = _collisionMask;
        auto lo = static_cast<size_t>(ranges[p][0]), hi = static_cast<size_t>(ranges[p][1]) + 1;
        // Previous positions too, so each piece keeps moving as the rope did.
        piece->_positions.assign(_positions.begin() + static_cast<std::ptrdiff_t>(lo),
                                 _positions.begin() + static_cast<std::ptrdiff_t>(hi));
        piece->_previous.assign(_previous.begin() + static_cast<std::ptrdiff_t>(lo),
                                _previous.begin() + static_cast<std::ptrdiff_t>(hi));
        piece->_particleCount = static_cast<int>(hi - lo);
        piece->_segment = _segment;
        // Cutting 11 particles at index 4 gives pieces of 5 and 7 particles; with 0.5 m segments
        // they measure 2 m and 3 m, the original 5 m in all.
        piece->_length = _segment * static_cast<float>(hi - lo - 1);
        // Stops Init from laying the piece out afresh and losing its shape and motion.
        piece->_ready = true;
        pieces.emplace_back(piece);
    }
    // The two ends keep what held them; attachments in the middle let go.
    auto attachments = _attachments;
    for (auto& r : attachments) {
        RopeAttachment* a = r.Get();
        if (!a) continue;
        int i = a->Particle() < 0 ? n - 1 : a->Particle();
        if (i == 0) a->SetRope(pieces[0].Get(), 0);
        else if (i == n - 1) a->SetRope(pieces[1].Get(), -1);
        else a->SetRope(nullptr, a->Particle());
    }
    _attachments.clear();
    // With no particles left, a fixed step that still reaches this rope returns early.
    _positions.clear();
    _previous.clear();
    Destroy(this);
    return true;
}

} // namespace platform
