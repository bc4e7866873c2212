// OpenGL ES 3.0 / GL 3.3 core implementation of RenderDevice. Per camera: a shadow pass for the
// sun (depth texture fitted to the casters near the camera, redrawn only when a caster or the
// light moved), opaque lit meshes near to far, the gradient backdrop behind them, outline hulls,
// transparent meshes, then lines and billboards; the UI draw lists go on top once per frame.
// Supports: one directional light with soft, hard or no shadows, a reduced scene render scale,
// hemisphere ambient, distance fog, per-draw colour, one-channel UI textures. Does not: textures on meshes or
// particles, stretched billboards, point/spot lights, MSAA, frustum culling.
// The folder implements render/RenderDevice.h's CreateGlDevice for every platform (WritePng is
// backend/stb's).
#pragma once

#include "platform/backend/gl/GlProgram.h"
#include "platform/render/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace platform {

class Mesh;

class GlRenderDevice final : public RenderDevice {
public:
    static std::unique_ptr<GlRenderDevice> Create(bool gles, std::string& error);
    ~GlRenderDevice() override;

    void DrawToScreen(const RenderFrame& frame) override;
    void DrawOffscreen(const RenderFrame& frame) override;
    bool ReadOffscreen(std::vector<unsigned char>& rgba, int& width, int& height) override;
    void Finish() override;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        GLenum indexType = GL_UNSIGNED_INT;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct UiTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool alpha = false; // one channel, read as coverage
    };
    struct ShadowView {
        bool active = false;
        Matrix4x4 viewProj;
        float texelWorld = 0; // world size of one shadow-map texel
        int resolution = 0;
    };

    GlRenderDevice() = default;
    bool Init(bool gles, std::string& error);
    void Draw(const RenderFrame& frame, GLuint fbo);
    GLuint SceneTarget(int width, int height);
    void DrawCamera(const RenderFrame& frame, const CameraView& cam, GLuint fbo);
    ShadowView RenderShadowMap(const RenderFrame& frame, const CameraView& cam);
    void EnsureShadowTarget(int resolution);
    void DrawMeshes(const RenderFrame& frame, const CameraView& cam, const ShadowView& shadow, bool transparent);
    void DrawOutlines(const RenderFrame& frame, const CameraView& cam);
    void DrawBillboards(const RenderFrame& frame, const CameraView& cam);
    void DrawUi(const RenderFrame& frame);
    GlProgram* MeshProgram(int variant, std::string& error);
    GpuMesh* Upload(const Mesh& mesh);
    // `alpha`: the texture has one channel, the coverage.
    GLuint TextureFor(int uiTextureId, bool& alpha);
    void EvictUnused();

    bool _gles = true;
    std::uint64_t _frame = 0;
    // Mesh program variants: features are compiled in or out, since a software rasteriser pays
    // for both sides of every branch.
    enum Variant { VARIANT_UNLIT = 1, VARIANT_SHADOWS = 2, VARIANT_SOFT_SHADOWS = 4, VARIANT_FOG = 8, VARIANT_SPECULAR = 16 };
    std::unordered_map<int, std::unique_ptr<GlProgram>> _meshPrograms;
    std::unordered_set<int> _failedVariants;
    GlProgram _shadow, _backdrop, _outline, _billboard, _ui;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<int, UiTexture> _uiTextures;
    GLuint _white = 0;
    GLuint _emptyVao = 0;
    GLuint _dynamicVao = 0, _dynamicVbo = 0;
    GLuint _uiVao = 0, _uiVbo = 0;
    GLuint _shadowFbo = 0, _shadowTex = 0;
    int _shadowResolution = 0;
    std::uint64_t _shadowKey = 0; // what the map holds: light, fit and casters
    bool _shadowValid = false;
    GLuint _offFbo = 0, _offColor = 0, _offDepth = 0;
    int _offWidth = 0, _offHeight = 0;
    // The scene at a reduced render scale, before it is stretched over the frame.
    GLuint _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
    int _sceneWidth = 0, _sceneHeight = 0;
    int _width = 0, _height = 0; // of the frame being drawn
};

} // namespace platform
