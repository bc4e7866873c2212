/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain the list, which Main searches by tag and AllCameras exposes. The
 * screen conversions wrap the viewport ones, scaling by the Screen size, and ScreenPointToRay
 * builds on ScreenToWorldPoint. Transform and Screen are read afresh in each call, so nothing has
 * to be refreshed after a move or resize.
 */
#include "platform/render/Camera.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& EnabledList() {
    static std::vector<Camera*> cameras;
    return cameras;
}
constexpr float DegToRad = 3.14159265358979f / 180.0f;
} // namespace

Camera::~Camera() {
    // A camera can be destroyed while still listed; the raw pointer must not outlive it.
    if (_listed) std::erase(EnabledList(), this);
}

Camera* Camera::Main() {
    for (Camera* c : EnabledList())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while iterating over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::AllCameras() { return EnabledList(); }

void Camera::OnEnable() {
    // The flag keeps a repeated enable from listing the camera twice.
    if (!_listed) EnabledList().push_back(this);
    _listed = true;
}

void Camera::OnDisable() {
    if (_listed) std::erase(EnabledList(), this);
    _listed = false;
}

// _listed is left out because it is runtime state that mirrors list membership.
void Camera::VisitFields(FieldVisitor& v) {
    v("_fieldOfView", _fieldOfView);
    v("_nearClipPlane", _nearClipPlane);
    v("_farClipPlane", _farClipPlane);
    v("_depth", _depth);
    v("_clearFlags", _clearFlags);
    v("_backgroundColor", _backgroundColor);
    v("_gradientTop", _gradientTop);
    v("_gradientBottom", _gradientBottom);
    v("_fogStart", _fogStart);
    v("_fogEnd", _fogEnd);
    v("_cullingMask", _cullingMask);
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    auto* t = GetTransform();
    return Matrix4x4::WorldToCamera(t->Position(), t->Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _nearClipPlane, _farClipPlane);
}

// Conversions work in the camera's own frame (x right, y up, z forward), which avoids matrix
// inverses and keeps the round trip exact to float precision.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    auto* t = GetTransform();
    Vector3 local = Quaternion::Inverse(t->Rotation()) * (world - t->Position());
    float tanHalf = std::tan(_fieldOfView * 0.5f * DegToRad);
    float z = local.z;
    // A point on the camera plane has no projection; keep it finite.
    float depth = std::fabs(z) < 1e-7f ? (z < 0 ? -1e-7f : 1e-7f) : z;
    // Half the view's height at a given depth is depth * tanHalf, so nx and ny run from -1 to 1
    // across the view. With a 60 degree field of view, a point 5.77 up at depth 10 gives ny = 5.77
    // / (10 * 0.577) = 1, so viewport y = 1, the top edge.
    float nx = local.x / (depth * tanHalf * Aspect());
    float ny = local.y / (depth * tanHalf);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    auto* t = GetTransform();
    float tanHalf = std::tan(_fieldOfView * 0.5f * DegToRad);
    float z = viewport.z;
    // Exact reverse of the projection above. A negative z undoes the mirroring that dividing by a
    // negative depth caused, so points behind the camera also survive the round trip.
    Vector3 local((viewport.x * 2 - 1) * z * tanHalf * Aspect(), (viewport.y * 2 - 1) * z * tanHalf, z);
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(PixelWidth()), v.y * float(PixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / float(PixelWidth()), screen.y / float(PixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _nearClipPlane});
    // The direction runs from the eye to the near-plane point and is passed on unnormalised.
    return Ray(nearPoint, nearPoint - GetTransform()->Position());
}

} // namespace platform
