/*
 * Checks 4x4 matrices against results worked out another way: by rotating and scaling points
 * directly, by multiplying with the inverse, or from known positions in clip space. Two helpers
 * compare with a tolerance and say which value was off. The tests also pin the conventions that
 * callers depend on, namely column-major storage, column vectors with the right-hand factor
 * applied first, and a camera that looks along +z.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"
#include "platform/math/SystemRandom.h"

#include <cmath>

#include <gtest/gtest.h>

using platform::Matrix4x4;
using platform::Quaternion;
using platform::SystemRandom;
using platform::Vector3;
using platform::Vector4;

namespace {

::testing::AssertionResult NearM(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    // Returns an AssertionResult instead of a bool so that a failure prints both vectors.
    if (Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float eps) {
    // Stops at the first element that is off and names its row and column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > eps)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << m(r, c);
    return ::testing::AssertionSuccess();
}

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Shared by the TRS and inverse tests, from the identity to uneven, mirrored and very small
// scales. No scale here is zero, because such a matrix has no inverse.
const TrsCase TRS_CASES[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 9}, {30, -60, 45}, {2, 3, 0.5f}},
    {{0, 10, 0}, {90, 0, 0}, {-1, 1, 1}}, // mirrored
    {{100, -50, 7}, {10, 200, 300}, {0.01f, 5, 1}},
};

} // namespace

TEST(Matrix4x4, TrsMatchesRotatingTheScaledPointThenMoving) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -2, 0.25f}};
    for (const auto& c : TRS_CASES) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        for (Vector3 p : points) {
            SCOPED_TRACE("TRS " + c.position.ToString() + c.euler.ToString() + c.scale.ToString() + " at " +
                         p.ToString());
            // The point is scaled first, then rotated, then moved; with uneven scales another
            // order gives another point.
            Vector3 expected = q * Vector3::Scale(c.scale, p) + c.position;
            EXPECT_TRUE(NearM(m.MultiplyPoint3x4(p), expected));
            // For these matrices w stays 1, so the general form must agree with the 3x4 one.
            EXPECT_TRUE(NearM(m.MultiplyPoint(p), expected));
            // Directions ignore the translation.
            EXPECT_TRUE(NearM(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p)));
        }
    }
}

TEST(Matrix4x4, LayoutIsColumnMajorWithTranslationInTheLastColumn) {
    Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
    // An element is stored at column * 4 + row, so the translation in column 3 starts at 12. The
    // call operator takes row, then column.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
    m.SetColumn(0, {5, 6, 7, 8});
    // The third entry of column 0; transposing swaps the indices to (0, 2).
    EXPECT_EQ(m(2, 0), 7.0f);
    EXPECT_EQ(m.Transpose()(0, 2), 7.0f);
    EXPECT_EQ(m.Transpose().Transpose(), m);
}

TEST(Matrix4x4, ProductAppliesTheRightMatrixFirst) {
    Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Matrix4x4 b = Matrix4x4::TRS({-5, 0, 1}, Quaternion::Euler(-40, 0, 90), {1, 3, 1});
    Vector3 p(0.5f, -1, 2);
    // Multiplying the matrices first must give the same as sending the point through b and then a.
    EXPECT_TRUE(NearM((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p))));
    EXPECT_EQ(Matrix4x4::identity() * a, a);
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    for (const auto& c : TRS_CASES) {
        SCOPED_TRACE(c.position.ToString() + c.euler.ToString() + c.scale.ToString());
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        EXPECT_TRUE(NearIdentity(m.Inverse() * m, 1e-4f));
        // Checked from both sides, since the product of two matrices depends on their order.
        EXPECT_TRUE(NearIdentity(m * m.Inverse(), 1e-4f));
    }
    // A projection has a bottom row other than 0, 0, 0, 1, so a shortcut for plain transforms
    // would fail here.
    Matrix4x4 p = Matrix4x4::Perspective(60, 9.0f / 16, 0.3f, 1000);
    EXPECT_TRUE(NearIdentity(p.Inverse() * p, 1e-4f));

    // General matrices, bottom row included.
    SystemRandom rng(11);
    for (int i = 0; i < 50; ++i) {
        Matrix4x4 g;
        // NextDouble gives values from 0 up to 1, so the elements fall between -2 and 2.
        for (float& e : g.m) e = static_cast<float>(rng.NextDouble() * 4 - 2);
        // A small determinant magnifies rounding errors in the inverse, so such matrices are
        // passed over.
        if (std::fabs(g.Determinant()) < 0.1f) continue;
        ASSERT_TRUE(NearIdentity(g.Inverse() * g, 1e-3f));
    }
}

TEST(Matrix4x4, SingularInverseIsZero) {
    // The zero y scale empties the second column, which makes the determinant exactly 0 and the
    // exact comparisons possible.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 30, 0), {1, 0, 1});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_EQ(flat.Inverse(), Matrix4x4::zero());
}

// The camera looks down +z in the world; the projection is GL's, so the view matrix flips z.
TEST(Matrix4x4, PerspectiveWithWorldToCameraSeesWhatIsInFrontOfTheCamera) {
    const float zNear = 0.5f, zFar = 100;
    Matrix4x4 proj = Matrix4x4::Perspective(60, 2, zNear, zFar);
    // The right factor acts first: world to camera, then camera to clip space.
    Matrix4x4 clip = proj * Matrix4x4::WorldToCamera(Vector3::zero(), Quaternion::identity());

    // After the division by w, the near plane lies at depth -1 and the far plane at 1.
    EXPECT_TRUE(NearM(clip.MultiplyPoint({0, 0, zNear}), {0, 0, -1}));
    EXPECT_TRUE(NearM(clip.MultiplyPoint({0, 0, zFar}), {0, 0, 1}, 1e-3f));
    Vector3 ndc = clip.MultiplyPoint({1, 1, 10});
    EXPECT_GT(ndc.x, 0); // right stays right
    EXPECT_GT(ndc.y, 0); // up stays up
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    // Top edge of a 60 degree field of view at depth 10.
    EXPECT_NEAR(clip.MultiplyPoint({0, 10 * std::tan(30 * platform::Mathf::Deg2Rad), 10}).y, 1.0f, 1e-4f);
    // The raw w is checked because the division would turn the sign around and hide that the point
    // is behind the camera.
    EXPECT_LT((clip * Vector4(0, 0, -5, 1)).w, 0.0f); // behind the camera

    // A camera at (0, 0, -10) turned to look along +x sees (5, 0, -10) dead centre.
    Matrix4x4 turned = proj * Matrix4x4::WorldToCamera({0, 0, -10}, Quaternion::Euler(0, 90, 0));
    // Turning by 90 degrees about y makes +x the viewing direction, so this point lies 5 units
    // straight ahead.
    Vector3 centre = turned.MultiplyPoint({5, 0, -10});
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    // ...and (5, 0, -9), to the camera's left in a left-handed world, lands left of centre.
    EXPECT_LT(turned.MultiplyPoint({5, 0, -9}).x, 0.0f);
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoClipSpace) {
    Matrix4x4 o = Matrix4x4::Ortho(0, 320, 0, 480, -1, 1);
    // Depth 0 is the middle of the -1 to 1 range and stays at 0, while the corners of the 320 by
    // 480 area go to -1 and 1.
    EXPECT_TRUE(NearM(o.MultiplyPoint({0, 0, 0}), {-1, -1, 0}));
    EXPECT_TRUE(NearM(o.MultiplyPoint({320, 480, 0}), {1, 1, 0}));
}
