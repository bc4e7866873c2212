/*
 * Runs real particle systems through the Harness in frames of 0.02 s and checks what can be
 * counted or worked out by hand: contacts, live particles, sizes and velocities. Emitter builds a
 * system whose particles share one speed, lifetime and size, so a particle's age tells how far it
 * has flown and when it ends. Each test creates its Harness before the objects and then advances
 * time only through frames, so the expected numbers follow from the frame count.
 */
#include "PhysicsScene.h"

#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/math/Random.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace physicstest;

namespace {

// Both ends of the speed, lifetime and size pairs are equal, so nothing varies but the direction.
// At 10 units per second for 1 s a particle reaches about 10 units, enough for the targets at z =
// 5. A rate of 0 leaves the emission to bursts.
ParticleSystem* Emitter(Vector3 at, float rate) {
    auto* go = GameObject::Create("Emitter");
    go->GetTransform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetRateOverTime(rate);
    ps->SetStartSpeed({10, 10});
    ps->SetStartLifetime({1, 1});
    ps->SetStartSize({0.1f, 0.1f});
    ps->GetShape().angle = 5;
    ps->GetShape().radius = 0;
    return ps;
}

TEST(ParticleSystem, AStreamHittingAColliderNotifiesBothSidesOncePerStep) {
    Harness h;
    auto* target = Box("target", {0, 0, 5}, {3, 3, 0.5f}, false);
    auto* targetLog = target->AddComponent<ContactLog>();
    auto* ps = Emitter({0, 0, 0}, 200);
    ps->GetCollision().enabled = true;
    ps->GetCollision().bounce = 0;
    ps->GetCollision().lifetimeLoss = 1;
    auto* emitterLog = ps->GetGameObject()->AddComponent<ContactLog>();
    // 60 frames are 1.2 s, so about 36 steps remain after the stream arrives. At 200 per second
    // some four particles land in each step; a notification per particle would give well over 100
    // and break the upper limit of 60.
    h.Frames(60, 0.02); // the stream takes about 0.47 s to get there
    int hits = targetLog->Count("Particle:Emitter");
    EXPECT_GE(hits, 30) << "about one per step once the stream arrives";
    EXPECT_LE(hits, 60) << "at most once per system, collider and step";
    EXPECT_EQ(emitterLog->Count("Particle:target"), hits);
    // The box is 0.5 thick around z = 5, so its near face is at 4.75; the limit allows 0.05 beyond
    // that.
    for (auto& p : ps->Particles()) EXPECT_LT(p.position.z, 4.8f) << "none passes through";
}

TEST(ParticleSystem, CollisionsOnlyWithTheChosenLayers) {
    Harness h;
    auto* target = Box("target", {0, 0, 5}, {3, 3, 0.5f}, false);
    target->SetLayer(LayerMask::Obstacle);
    auto* log = target->AddComponent<ContactLog>();
    auto* ps = Emitter({0, 0, 0}, 100);
    ps->GetCollision().enabled = true;
    ps->GetCollision().collidesWith = 1u << LayerMask::Doll;
    // 0.6 s is longer than the 0.47 s the stream needs to reach the box, so a count of zero comes
    // from the layer mask and not from stopping too early.
    h.Frames(30, 0.02);
    EXPECT_EQ(log->Count("Particle:Emitter"), 0);
}

TEST(ParticleSystem, PlayStopLifetimeBurstsAndOverLifetime) {
    Harness h;
    auto* ps = Emitter({0, 10, 0}, 0);
    // Stopped before the set-up, so that the timeline starts at Play() with the duration and both
    // bursts in place.
    ps->Stop(true, true);
    ps->SetLooping(false);
    ps->SetDuration(1);
    ps->Bursts().push_back({0, 30, 1, 0.01f});
    // Ten particles at 0.5 s and ten more 0.1 s later, at 0.6 s. With the 30 at the start that
    // makes the 50 expected at 0.64 s.
    ps->Bursts().push_back({0.5f, 10, 2, 0.1f});
    ps->GetOverLifetime().enabled = true;
    ps->GetOverLifetime().endSize = 0;
    ps->GetOverLifetime().endColor = Color(1, 1, 1, 0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    h.Frames(2, 0.02);
    EXPECT_EQ(ps->ParticleCount(), 30);
    h.Frames(30, 0.02); // 0.64 s: both repeats of the second burst
    EXPECT_EQ(ps->ParticleCount(), 50);
    const Particle& p = ps->Particles().front();
    // Size runs linearly from 0.1 to 0 and alpha from 1 to 0 over the lifetime: at age 0.25 of 1 s
    // they are 0.075 and 0.75.
    EXPECT_NEAR(p.size, 0.1f * (1 - p.age / p.lifetime), 1e-4f);
    EXPECT_NEAR(p.color.a, 1 - p.age / p.lifetime, 1e-4f);
    h.Frames(20, 0.02); // the first 30 lived their second
    EXPECT_EQ(ps->ParticleCount(), 20);
    EXPECT_FALSE(ps->IsPlaying()) << "not looping: done after its duration";
    EXPECT_TRUE(ps->IsAlive());
    // 92 frames are 1.84 s, past the 1.6 s at which the last repeat's particles end. Only then,
    // with emission over and no particle left, does IsAlive() turn false.
    h.Frames(40, 0.02);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, EmissionRateConeAndGravity) {
    Harness h;
    auto* ps = Emitter({0, 0, 0}, 50);
    ps->SetGravityModifier(1);
    ps->GetShape().angle = 20;
    h.Frames(50, 0.02); // one second at 50 per second
    EXPECT_NEAR(ps->ParticleCount(), 50, 2);
    for (auto& p : ps->Particles()) {
        // Gravity has added -9.81 * age to the vertical velocity, so taking it off gives back the
        // launch direction. At age 0.5 that is 4.905 units per second.
        Vector3 start = p.velocity - Vector3(0, -9.81f, 0) * p.age;
        EXPECT_LE(Vector3::Angle({0, 0, 1}, start), 20.5f) << "emitted within the cone around +z";
    }
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    int before = ps->ParticleCount();
    h.Frames(5, 0.02);
    EXPECT_LE(ps->ParticleCount(), before) << "no more emitted";
    EXPECT_TRUE(ps->IsAlive());
    h.Frames(50, 0.02);
    EXPECT_EQ(ps->ParticleCount(), 0) << "the last ones lived their second out";
}

// A template parsed for the first time builds systems that never play: after a seeding, the
// system a level shows draws the same stream whether its templates were parsed before or not.
TEST(ParticleSystem, TemplatesParsedAfterASeedingDoNotShiftTheStreamsOfWhatPlays) {
    Harness h;
    // One pass from an emptied cache: the template is parsed either before the seeding, where the
    // seed wipes out its effect on the stream, or right after it, where any number drawn while
    // parsing would shift the emitter's.
    auto firstParticles = [&](bool parseFirst) {
        Resources::UnloadUnusedAssets();
        if (!parseFirst) Resources::Load("Props/Campfire");
        Random::InitState(7);
        if (parseFirst) Resources::Load("Props/Campfire"); // cache miss: its systems are built
        ParticleSystem* ps = Emitter({0, 0, 0}, 100);
        ps->GetShape().angle = 40;
        h.Frames(5, 0.02);
        std::vector<Vector3> out;
        for (const Particle& p : ps->Particles())
            out.push_back(p.velocity);
        // The emitter must be gone before the next pass, which shares this Harness.
        Destroy(ps->GetGameObject());
        h.Frame();
        return out;
    };
    const std::vector<Vector3> cached = firstParticles(false), parsed = firstParticles(true);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(cached.empty());
    ASSERT_EQ(cached.size(), parsed.size());
    for (size_t i = 0; i < cached.size(); ++i)
        EXPECT_EQ(cached[i], parsed[i]) << i;
    Resources::UnloadUnusedAssets();
}

} // namespace
