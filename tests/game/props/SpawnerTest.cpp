// The spawner: a copy every few seconds of game time, scattered within its radius.
#include "game/props/Spawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Spawner, CopiesItsTemplateEveryPeriodOfGameTimeWithinItsRadius) {
    Harness h;
    GameObject* source = GameObject::Create("Drop");
    // The template has to stay inactive: it carries the counted name itself, and the count of zero
    // further down holds because the search skips inactive objects.
    source->SetActive(false);
    GameObject* go = GameObject::Create("Spawner");
    go->GetTransform()->SetPosition({5, 2, 0});
    auto* spawner = go->AddComponent<Spawner>();
    spawner->prefab = source;
    spawner->timeToSpawn = 1;
    spawner->randomRange = 0.5f;

    auto copies = [] {
        int n = 0;
        // A match at position 0 means the name starts with "Drop", so a copy with a suffix counts
        // too.
        for (auto* t : FindObjectsOfType<Transform>()) n += t->Name().rfind("Drop", 0) == 0;
        return n;
    };
    h.RunFor(0.95);
    EXPECT_EQ(copies(), 0);
    h.RunFor(0.1);
    EXPECT_EQ(copies(), 1);
    EXPECT_LT(spawner->timer, 0.1f);
    // Half speed: the next copy comes after two more real seconds.
    Time::SetTimeScale(0.5f);
    // At half speed 1.9 real seconds make 0.95 of game time, and the next 0.2 add 0.1, which
    // completes the second period.
    h.RunFor(1.9);
    EXPECT_EQ(copies(), 1);
    h.RunFor(0.2);
    EXPECT_EQ(copies(), 2);
    for (auto* t : FindObjectsOfType<Transform>()) {
        if (t->Name().rfind("Drop", 0) == 0) {
            EXPECT_LE(Vector3::Distance(t->Position(), {5, 2, 0}), 0.5f + 1e-4f);
        }
    }
}
