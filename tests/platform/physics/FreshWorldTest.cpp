// A pile of boxes tumbling into a heap plays out the same in a fresh engine and in one whose
// world held and lost other objects before: once the world is empty the simulation starts
// over, so a level plays the same whichever level came before it.
#include "PhysicsScene.h"

#include "platform/core/GameObject.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace physicstest;

namespace {

// Builds the heap, lets it settle for 3 s and returns where each box came to rest; then clears it.
std::vector<Vector3> Heap(Harness& h) {
    std::vector<GameObject*> made{Ground()};
    for (int i = 0; i < 24; ++i) {
        const Vector3 at{static_cast<float>(i % 4) * 0.45f - 0.7f, 0.6f + static_cast<float>(i / 4) * 0.55f,
                         static_cast<float>(i % 3) * 0.2f};
        made.push_back(Box("Box" + std::to_string(i), at, {0.4f, 0.4f, 0.4f}, true));
        made.back()->GetTransform()->SetRotation(Quaternion::Euler(0, static_cast<float>(i) * 17, i * 5.0f));
    }
    h.RunFor(3);
    std::vector<Vector3> rest;
    for (std::size_t i = 1; i < made.size(); ++i)
        rest.push_back(made[i]->GetTransform()->Position());
    for (GameObject* go : made)
        Destroy(go);
    h.Frame();
    return rest;
}

TEST(FreshWorld, AHeapSettlesTheSameAfterOtherObjectsCameAndWent) {
    std::vector<Vector3> first;
    {
        Harness fresh;
        first = Heap(fresh);
    }

    Harness used;
    // Another scene first: bodies that touch, then go.
    std::vector<GameObject*> before{Ground(-2)};
    for (int i = 0; i < 30; ++i)
        before.push_back(Ball("Ball" + std::to_string(i), {i * 0.3f - 4, 1, 1}, 0.2f, true));
    used.RunFor(1);
    for (GameObject* go : before)
        Destroy(go);
    used.Frame();
    const std::vector<Vector3> again = Heap(used);

    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, again[i].x) << i;
        EXPECT_EQ(first[i].y, again[i].y) << i;
        EXPECT_EQ(first[i].z, again[i].z) << i;
    }
}

} // namespace
