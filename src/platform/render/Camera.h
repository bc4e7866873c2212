// A perspective camera on its object's transform: what the screen shows, and the conversions
// between screen pixels and the world. Screen points are pixels with the origin at the bottom
// left, y up; their z is the depth along the camera's forward axis, in world units.
// The main camera is the first enabled camera tagged "MainCamera". Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {

class Camera : public Component {
public:
    // What fills the screen before the scene draws (stored in authored data).
    enum class ClearFlags { SolidColor = 0, Gradient = 1, Depth = 2, Nothing = 3 };

    ~Camera() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    float FieldOfView() const { return _fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    float Depth() const { return _depth; } // cameras draw in ascending depth
    void SetDepth(float depth) { _depth = depth; }
    ClearFlags GetClearFlags() const { return _clearFlags; }
    void SetClearFlags(ClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }
    // The gradient backdrop, top of the screen to bottom.
    Color GradientTop() const { return _gradientTop; }
    Color GradientBottom() const { return _gradientBottom; }
    void SetGradient(Color top, Color bottom) { _gradientTop = top; _gradientBottom = bottom; }
    // Distance fog: from `start` to `end` world units away, surfaces fade into the backdrop
    // behind them. Off while end <= start (the default).
    float FogStart() const { return _fogStart; }
    float FogEnd() const { return _fogEnd; }
    void SetFog(float start, float end) { _fogStart = start; _fogEnd = end; }
    std::uint32_t CullingMask() const { return std::uint32_t(_cullingMask); }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = int(mask); }

    // The screen size (Screen::Width/Height), which the camera always covers.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // GL matrices: view (looking down -z, see Matrix4x4::WorldToCamera) and projection.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    // x, y in pixels; z = depth along forward (negative behind the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The point at depth `screen.z` along forward under pixel (x, y).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through pixel (x, y) (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    // Viewport points: (0, 0) bottom left to (1, 1) top right, z as for screen points.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    float _fieldOfView = 60;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000;
    float _depth = 0;
    ClearFlags _clearFlags = ClearFlags::Gradient;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Color _gradientTop{0.53f, 0.78f, 0.96f, 1};
    Color _gradientBottom{0.93f, 0.96f, 1.0f, 1};
    float _fogStart = 0;
    float _fogEnd = 0;
    int _cullingMask = -1; // layer bits; -1 draws every layer
    bool _listed = false;
};

} // namespace platform
