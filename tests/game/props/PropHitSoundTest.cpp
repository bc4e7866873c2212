// A fixture's sound plays once when the doll arrives, through the game's sound channels.
#include "game/props/PropHitSound.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Drops balls onto a pad that carries a PropHitSound and compares its Played() count after one
// second. Each row builds its own world, so no count carries over; three doll balls still give one
// play, and balls on the default layer give none.
TEST(PropHitSound, PlaysOnceWhenDollLimbsLandAndNeverForOtherBodies) {
    struct Case {
        int layer;
        int balls;
        int played;
    } cases[] = {{LayerMask::Doll, 1, 1}, {LayerMask::Doll, 3, 1}, {LayerMask::Default, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Harness h;
        GameObject* pad = GameObject::Create("Pad");
        pad->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
        auto* sound = pad->AddComponent<PropHitSound>();
        // The clip is a private field, so it is set through VisitFields; 2205 silent samples at
        // 22050 Hz last 0.1 s.
        FieldList fields;
        sound->VisitFields(fields);
        *static_cast<AudioClipPtr*>(fields.Find("_clip")->field) =
            AudioClip::Create("Thud", 1, 22050, std::vector<std::int16_t>(2205, 0));
        for (int i = 0; i < c.balls; ++i) {
            GameObject* ball = GameObject::Create("Ball");
            ball->SetLayer(c.layer);
            // Three balls stand at x = -1, 0 and 1, clear of each other and above the pad, whose
            // top is at y = 0.5.
            ball->GetTransform()->SetPosition({static_cast<float>(i) - 1, 1, 0});
            ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
            ball->AddComponent<Rigidbody>();
        }
        h.RunFor(1, 0.02);
        EXPECT_EQ(sound->Played(), c.played);
    }
}

} // namespace
