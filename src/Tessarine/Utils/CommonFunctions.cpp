/*
 * Implements the non-template helpers, which keep no state between calls: text highlighting,
 * persistent objects, layer masks and angles.
 */
#include "Tessarine/Utils/CommonFunctions.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace Tessarine::Utils {

std::string CommonFunctions::HighlightText(const std::string& str, const std::string& color) {
    std::string out;
    out.reserve(str.size() + 16);
    for (char c : str) {
        // Brackets become tags one by one, without pairing or escaping: "get [3]" turns into "get
        // <color=yellow>3</color>" with the default colour.
        if (c == '[') out += "<color=" + color + ">";
        else if (c == ']') out += "</color>";
        else out += c;
    }
    return out;
}

void CommonFunctions::SetRootThenDontDestroy(platform::GameObject* gO) {
    if (!gO) return;
    gO->GetTransform()->SetParent(nullptr);
    platform::DontDestroyOnLoad(gO);
}

bool CommonFunctions::IsInLayerMask(const platform::GameObject* obj, int mask) {
    // The shift is unsigned so that layer 31, the sign bit, tests like the rest. Mask 12 holds
    // layers 2 and 3.
    return obj && ((static_cast<unsigned>(mask) >> obj->Layer()) & 1u) != 0;
}

int CommonFunctions::LayerMaskToLayer(int layerMask) {
    unsigned m = static_cast<unsigned>(layerMask);
    // The lowest set bit wins, so mask 12 gives 2. An empty mask is logged and gives 0, which is
    // also a valid layer.
    for (int i = 0; i < 32; ++i)
        if (m & (1u << i)) return i;
    platform::Debug::LogError("Invalid LayerMask.");
    return 0;
}

namespace {
// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float UnsignedAngle(Vector3 from, Vector3 to) {
    double denom = std::sqrt(static_cast<double>(from.SqrMagnitude()) * to.SqrMagnitude());
    if (denom < 1e-15) return 0;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    double dot = std::clamp(static_cast<double>(Vector3::Dot(from, to)) / denom, -1.0, 1.0);
    return static_cast<float>(std::acos(dot)) * 57.29578f;
}
} // namespace

float CommonFunctions::GetAngle360(Vector3 from, Vector3 to) {
    float angle = UnsignedAngle(from, to);
    // The side comes from the direction of `to` alone.
    if (UnsignedAngle(to, Vector3(1, 0, 0)) > 90) return 360 - angle;
    return angle;
}

} // namespace Tessarine::Utils
