// Everything one frame draws, gathered from the scene by the render system and handed to the
// GL device. Plain data valid for the Render call that built it (meshes are borrowed from their
// renderers). Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace platform {

class Mesh;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    Color color;              // main colour of the material
    float smoothness = 0.2f;  // 0..1
    bool unlit = false;
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;
};

// An inverted hull around a mesh, in a flat colour.
struct OutlineDraw {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    Color color;
    float width = 4; // pixels
    int layer = 0;
};

// A camera-facing ribbon through the points.
struct LineDraw {
    std::vector<Vector3> points; // world space
    float startWidth = 0.1f;     // world units
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int layer = 0;
};

// A camera-facing round marker: sprites and particles.
struct BillboardDraw {
    Vector3 position;
    float size = 1;  // world units across
    Color color = Color::white();
    float softness = 0.5f; // 0 hard edge .. 1 fades from the centre
    bool additive = false; // adds light (sparks, fire) instead of covering
    int layer = 0;
};

struct CameraView {
    Vector3 position;
    Quaternion rotation;
    Matrix4x4 view;
    Matrix4x4 projection;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    int clearFlags = 1; // Camera::ClearFlags
    Color background;
    Color gradientTop;
    Color gradientBottom;
    float fogStart = 0; // world units; no fog while fogEnd <= fogStart
    float fogEnd = 0;
    std::uint32_t cullingMask = 0xffffffffu;
};

struct LightSetup {
    bool hasSun = false;
    Vector3 sunDirection{0.3f, -1, 0.4f}; // unit, the way the light travels
    Color sunColor = Color::white();
    float sunIntensity = 1;
    bool shadows = false;
    float shadowStrength = 0.6f;  // 0 no darkening .. 1 black
    float shadowSoftness = 1;     // filter radius in shadow-map texels
    int shadowResolution = 2048;
    float shadowDistance = 40;    // world units from the camera covered by the map
    Color ambientSky{0.55f, 0.6f, 0.7f, 1};
    Color ambientGround{0.35f, 0.32f, 0.3f, 1};
};

struct RenderFrame {
    int width = 0;   // pixels
    int height = 0;
    // The 3D scene is drawn at this share of the frame's pixels and stretched to fill it; the UI
    // always at the full size.
    float renderScale = 1;
    std::vector<CameraView> cameras; // in drawing order
    LightSetup light;
    std::vector<MeshDraw> meshes;
    std::vector<OutlineDraw> outlines;
    std::vector<LineDraw> lines;
    std::vector<BillboardDraw> billboards;
    const std::vector<UiDrawList>* ui = nullptr; // on top, in order
};

} // namespace platform
