/*
 * Checks ray hits, distances and sides of a plane, then how bounding boxes grow, contain and
 * touch. Raycast gives its answer in two parts, a result for hits ahead and a signed distance
 * written even when there is none, so callers must look at the result before they use the
 * distance.
 */
#include "platform/math/Plane.h"

#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

using platform::Bounds;
using platform::Plane;
using platform::Ray;
using platform::Vector3;

TEST(Plane, RaycastReportsHitsAheadOnly) {
    Plane ground(Vector3::up(), Vector3(0, 1, 0)); // the floor at y = 1
    float enter = -1;

    EXPECT_TRUE(ground.Raycast(Ray({2, 6, 3}, {0, -4, 0}), enter)); // direction gets normalised
    // From y = 6 to 1 is 5 units. Without normalising, the direction of length 4 would give 1.25.
    EXPECT_FLOAT_EQ(enter, 5.0f);
    EXPECT_TRUE(Vector3::Approximately(Ray({2, 6, 3}, Vector3::down()).GetPoint(enter), {2, 1, 3}));

    EXPECT_FALSE(ground.Raycast(Ray({0, 6, 0}, Vector3::up()), enter)); // plane behind
    // The distance is negative because the plane lies 5 units behind the origin of the ray.
    EXPECT_FLOAT_EQ(enter, -5.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 6, 0}, Vector3::right()), enter)); // parallel
    // A parallel ray has no distance to give; 0 replaces the -5 of the call before.
    EXPECT_EQ(enter, 0.0f);

    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({9, 4, 9}), 3.0f);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
}

TEST(Bounds, EncapsulateGrowsToContainAndContainsIncludesTheBoundary) {
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(2, -1, 0));
    // Bounds takes centre and size: this one spans (-1, 2, 0) to (1, 4, 2). The starting box is a
    // single point but still counts, so the origin stays inside.
    b.Encapsulate(Bounds({0, 3, 1}, {2, 2, 2}));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 2));
    EXPECT_TRUE(b.Contains({2, 4, 2}));
    EXPECT_TRUE(b.Contains({0, 0, 1}));
    EXPECT_FALSE(b.Contains({0, 4.01f, 1}));
    EXPECT_TRUE(b.Intersects(Bounds({3, 0, 0}, {2, 2, 2})));  // touching at x = 2
    // This box begins at x = 3, one unit past the edge.
    EXPECT_FALSE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
}
