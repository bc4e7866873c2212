/*
 * Implements the vector operations that need a square root, trigonometry or a rotation. They are
 * pure functions that build on each other: SignedAngle adds a sign to Angle, ProjectOnPlane
 * subtracts what Project returns, and Slerp uses Angle to choose between a straight blend and a
 * turn. Angles pass between them in degrees.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <cstdio>

namespace platform {

std::string Vector3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    // Dividing by the product of lengths once (not normalising each) keeps tiny vectors exact.
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the sign of the dot product is used, so axis need not be unit length.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float sqrDist = delta.SqrMagnitude();
    // The sign test must come before squaring, which would make a negative step look positive. A
    // negative step moves away from target: from 0 toward 10 with -3 gives -3.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float sqrMag = onNormal.SqrMagnitude();
    if (sqrMag < Mathf::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have another length than 1: (2, 3, 0) onto (0,
    // 2, 0) is 6 / 4 = 1.5 times onNormal, or (0, 3, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    float sqrMag = vector.SqrMagnitude();
    if (sqrMag <= maxLength * maxLength) return vector;
    return vector / std::sqrt(sqrMag) * maxLength;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.Magnitude(), mb = b.Magnitude();
    if (ma < 1e-5f || mb < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 da = a / ma, db = b / mb;
    float angle = Angle(da, db);
    // Nearly parallel directions give no dependable rotation axis, and over so small an angle the
    // straight blend is practically the same.
    if (angle < 1e-3f) return LerpUnclamped(a, b, t);
    Vector3 axis = Cross(da, db);
    if (axis.SqrMagnitude() < 1e-10f) {
        // Opposite directions: any perpendicular axis is a shortest arc.
        axis = Cross(da, std::fabs(da.x) < 0.9f ? right() : up());
    }
    Vector3 dir = Quaternion::AngleAxis(angle * t, axis) * da;
    // Only the direction was turned, so the length is applied here: lengths 2 and 4 at t = 0.5
    // give 3.
    return dir * (ma + (mb - ma) * t);
}

} // namespace platform
