/*
 * Renders a frame description with OpenGL, either to the screen or to an offscreen target that can
 * be read back. Init must succeed with a current context before anything draws. Each frame passes
 * through Draw, which runs DrawCamera per camera (shadow map, opaque meshes, backdrop, blended
 * meshes and billboards, outlines), stretches a reduced-size scene if needed and puts the UI on
 * top. The passes share GL state and the members _width and _height, so each one relies on what
 * the step before it set or restored. Meshes, UI textures, shader variants and the shadow map are
 * cached between frames and refreshed by version number or content hash.
 */
#include "platform/backend/gl/GlRenderDevice.h"

#include "platform/backend/gl/GlShaderSources.h"
#include "platform/core/Debug.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/UiTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform {

namespace {
// Meshes not drawn for this many frames give their GPU buffers back.
constexpr std::uint64_t EVICT_AFTER_FRAMES = 600;
// Rows of the backdrop's gradient; its ease between them is piecewise linear.
constexpr int BACKDROP_BANDS = 24;

// Ten tightly packed floats, 40 bytes. The attribute pointers set up in Init take their offsets
// from this struct, so a changed field needs a matching change there and in the billboard shader's
// inputs.
struct DynVertex {
    float pos[3];
    float uv[3]; // uv + softness
    float color[4];
};

// Eight floats per vertex, with the layout described to GL through _uiVao in Init.
struct UiVertexGpu {
    float pos[2];
    float uv[2];
    float color[4];
};

void SetColor(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The Uniform helpers write to whichever program is in use, so Use() has to come first. A location
// of -1 is ignored by GL.
void Uniform(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void Uniform3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }
void Uniform(GLint loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); }
// GL_FALSE means no transpose: the matrix is handed over as column-major storage.
void Uniform(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

// The first three rows of a column, so columns 0 to 2 give the model's scaled axes and column 3
// its translation.
Vector3 Column(const Matrix4x4& m, int c) { return {m(0, c), m(1, c), m(2, c)}; }

// Inverse transpose of the model's 3×3 up to a positive factor (the shader normalises):
// the cofactor matrix, sign-corrected for mirrored transforms.
void NormalMatrix(const Matrix4x4& m, float out[9], bool& mirrored) {
    Vector3 a = Column(m, 0), b = Column(m, 1), c = Column(m, 2);
    // The cross products of the axes form the inverse transpose times the determinant. Scaling x
    // by 2 gives a diagonal of (1, 2, 2), which is 2 times (0.5, 1, 1). Nothing is divided, so a
    // mesh flattened to zero along one axis still gets finite numbers.
    Vector3 ca = Vector3::Cross(b, c), cb = Vector3::Cross(c, a), cc = Vector3::Cross(a, b);
    float det = Vector3::Dot(a, ca);
    mirrored = det < 0;
    // A negative determinant would turn every normal inwards, so the sign is taken out here. The
    // caller uses `mirrored` to swap the winding as well.
    float s = det < 0 ? -1.0f : 1.0f;
    Vector3 cols[3] = {ca * s, cb * s, cc * s};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
}

// Layers outside 0 to 31 pass every mask, and testing for them first keeps the shift in range.
// With mask 5 (binary 101), layer 2 passes and layer 1 does not.
bool InMask(std::uint32_t mask, int layer) { return layer < 0 || layer > 31 || (mask >> layer) & 1u; }

// A position as whole steps of 0.0001, so that vertices differing by float noise compare equal.
// 1.00004 and 1.0 both become 10000, while 0.00004 and 0.00006 fall on different sides of a
// rounding border and stay apart.
struct PosKey {
    std::int64_t x, y, z;
    bool operator==(const PosKey&) const = default;
};
// Collisions only cost time, because the map still compares whole keys.
struct PosHash {
    size_t operator()(const PosKey& k) const {
        return size_t(k.x * 73856093) ^ size_t(k.y * 19349663) ^ size_t(k.z * 83492791);
    }
};
PosKey KeyOf(Vector3 p) {
    return {std::llround(double(p.x) * 1e4), std::llround(double(p.y) * 1e4), std::llround(double(p.z) * 1e4)};
}

// Clamping the point into the box gives the box's nearest point, so the distance is 0 for a point
// inside.
float DistanceToBox(Vector3 p, const Bounds& b) {
    Vector3 lo = b.Min(), hi = b.Max();
    Vector3 q(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z));
    return Vector3::Distance(p, q);
}
} // namespace

// Returns null with `error` filled when Init fails. The half-built device is then destroyed
// normally, which works because GL ignores deletes of name 0.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(bool gles, std::string& error) {
    std::unique_ptr<GlRenderDevice> d(new GlRenderDevice);
    if (!d->Init(gles, error)) return nullptr;
    return d;
}

std::unique_ptr<RenderDevice> CreateGlDevice(bool gles, std::string& error) { return GlRenderDevice::Create(gles, error); }

bool GlRenderDevice::Init(bool gles, std::string& error) {
    // Set before any program is built, since MeshProgram passes it on to choose the shader header.
    _gles = gles;
    // Starts at 0 because a context too old to know this query raises an error and leaves the
    // variable alone, which then fails the version test.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        error = "needs OpenGL ES 3.0 or GL 3.3";
        return false;
    }
    // The mesh programs build when first needed; the plain lit one now, to check the dialect.
    if (!MeshProgram(0, error)) return false;
    if (!_shadow.Build(gles, glsl::SHADOW_VS, glsl::SHADOW_FS, "shadow", error)) return false;
    if (!_backdrop.Build(gles, glsl::BACKDROP_VS, glsl::BACKDROP_FS, "backdrop", error)) return false;
    if (!_outline.Build(gles, glsl::OUTLINE_VS, glsl::FLAT_FS, "outline", error)) return false;
    if (!_billboard.Build(gles, glsl::BILLBOARD_VS, glsl::BILLBOARD_FS, "billboard", error)) return false;
    if (!_ui.Build(gles, glsl::UI_VS, glsl::UI_FS, "ui", error)) return false;

    // One white texel that TextureFor hands out for id 0 and for ids without usable pixels, so UI
    // draws have a texture to sample in either case.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Has no attributes enabled. The backdrop draws without vertex buffers, but a core profile
    // still demands a bound vertex array.
    glGenVertexArrays(1, &_emptyVao);

    // The vertex array remembers both the layout and the buffer bound when each pointer is set.
    // DrawBillboards later refills the same buffer name, so the layout never has to be declared
    // again.
    glGenVertexArrays(1, &_dynamicVao);
    glGenBuffers(1, &_dynamicVbo);
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex), (void*)offsetof(DynVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex), (void*)offsetof(DynVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex), (void*)offsetof(DynVertex, color));

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertexGpu), (void*)offsetof(UiVertexGpu, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertexGpu), (void*)offsetof(UiVertexGpu, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertexGpu), (void*)offsetof(UiVertexGpu, color));
    glBindVertexArray(0);
    // GL errors stay pending until read, so this one check covers the object setup above as well
    // as any error left from earlier calls.
    if (glGetError() != GL_NO_ERROR) {
        error = "setting up GL objects failed";
        return false;
    }
    return true;
}

// Needs the context that created the objects to be current.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _uiTextures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &_white);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_dynamicVao);
    glDeleteBuffers(1, &_dynamicVbo);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_uiVbo);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTex) glDeleteTextures(1, &_shadowTex);
    if (_offFbo) glDeleteFramebuffers(1, &_offFbo);
    if (_offColor) glDeleteRenderbuffers(1, &_offColor);
    if (_offDepth) glDeleteRenderbuffers(1, &_offDepth);
    if (_sceneFbo) glDeleteFramebuffers(1, &_sceneFbo);
    if (_sceneColor) glDeleteRenderbuffers(1, &_sceneColor);
    if (_sceneDepth) glDeleteRenderbuffers(1, &_sceneDepth);
}

// ---- frame ------------------------------------------------------------------------------------

void GlRenderDevice::DrawToScreen(const RenderFrame& frame) { Draw(frame, 0); }

// Draws into a renderbuffer target that ReadOffscreen can fetch afterwards. Storage is allocated
// again only when the frame size changes.
void GlRenderDevice::DrawOffscreen(const RenderFrame& frame) {
    // The same lower limit of 1 as in Draw, so the storage and the viewport agree even for a frame
    // of size 0.
    int w = std::max(frame.width, 1), h = std::max(frame.height, 1);
    if (!_offFbo || w != _offWidth || h != _offHeight) {
        if (!_offFbo) {
            glGenFramebuffers(1, &_offFbo);
            glGenRenderbuffers(1, &_offColor);
            glGenRenderbuffers(1, &_offDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, _offColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, _offDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, _offFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _offColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _offDepth);
        _offWidth = w;
        _offHeight = h;
    }
    Draw(frame, _offFbo);
    // Nothing presents an offscreen frame: without waiting for it a run that draws every frame
    // queues frame after frame (and every buffer they use) in the driver.
    glFinish();
}

// Fetches the image left by the last DrawOffscreen as RGBA rows from top to bottom. It returns
// false if none was drawn yet; after a failed read, width and height are already set but rgba is
// untouched.
bool GlRenderDevice::ReadOffscreen(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!_offFbo) return false;
    width = _offWidth;
    height = _offHeight;
    std::vector<unsigned char> raw(size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _offFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows start at the bottom; images start at the top. Blending leaves alpha below 1 where
    // transparent things drew over the backdrop, so it is forced opaque like the screen shows.
    rgba.resize(raw.size());
    size_t row = size_t(width) * 4;
    // Row y lands at height - 1 - y, so with a height of 3 the rows 0, 1, 2 go to 2, 1, 0.
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[size_t(height - 1 - y) * row], &raw[size_t(y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void GlRenderDevice::Finish() { glFinish(); }

// Draws all cameras in list order and then the UI into `fbo`, where 0 is the window. While cameras
// draw, _width and _height hold the scene size, and they return to the full frame size before the
// UI.
void GlRenderDevice::Draw(const RenderFrame& frame, GLuint fbo) {
    // Counted up before any drawing, because Upload stamps meshes with this number and EvictUnused
    // measures their age by it.
    ++_frame;
    const int fullWidth = std::max(frame.width, 1), fullHeight = std::max(frame.height, 1);
    // A reduced render scale draws the scene into a smaller target, then stretches it over the
    // frame; the UI goes on top at the full size so text stays sharp.
    const float scale = std::clamp(frame.renderScale, 0.25f, 1.0f);
    // Scales from 0.999 up count as full size and save the extra target and the blit. Without
    // cameras there is no scene to shrink, so the black clear goes straight to the output.
    const bool scaled = scale < 0.999f && !frame.cameras.empty();
    // A 1920×1080 frame at scale 0.5 gives 960×540, and a requested 0.1 is clamped to 0.25, giving
    // 480×270. The lower limit matters for tiny frames: width 1 at 0.25 would round to 0.
    _width = scaled ? std::max(1, int(std::lround(float(fullWidth) * scale))) : fullWidth;
    _height = scaled ? std::max(1, int(std::lround(float(fullHeight) * scale))) : fullHeight;
    const GLuint sceneFbo = scaled ? SceneTarget(_width, _height) : fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, _width, _height);
    // Scissor and write masks also limit glClear and the blit, so state left over from earlier
    // drawing must not reach them.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (frame.cameras.empty()) {
        // Nothing to look through: black, like a device with no camera rendering.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (auto& cam : frame.cameras)
        DrawCamera(frame, cam, sceneFbo);
    // Only colour is copied, since linear filtering is not allowed for depth. The output's own
    // depth buffer keeps its old content, which is harmless to the UI because DrawUi turns the
    // depth test off.
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, fullWidth, fullHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // DrawUi reads these to map its coordinates, so they must be back at full size before it
        // runs.
        _width = fullWidth;
        _height = fullHeight;
        glViewport(0, 0, _width, _height);
    }
    DrawUi(frame);
    glBindVertexArray(0);
    // Runs after all drawing, when no pass still holds a GpuMesh pointer that eviction would leave
    // dangling.
    if (_frame % 300 == 0) EvictUnused();
}

// Provides the target for reduced render scales, reallocated when the size changes. It is separate
// from the offscreen target because a scaled offscreen frame reads from this one while writing to
// that one. It may change the framebuffer binding, so the caller binds afterwards.
GLuint GlRenderDevice::SceneTarget(int width, int height) {
    if (!_sceneFbo) {
        glGenFramebuffers(1, &_sceneFbo);
        glGenRenderbuffers(1, &_sceneColor);
        glGenRenderbuffers(1, &_sceneDepth);
    }
    if (width != _sceneWidth || height != _sceneHeight) {
        glBindRenderbuffer(GL_RENDERBUFFER, _sceneColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
        _sceneWidth = width;
        _sceneHeight = height;
    }
    return _sceneFbo;
}

// Draws one camera's view into `fbo`. The order matters: opaque meshes fill the depth buffer, the
// backdrop goes behind them, and blended things come after both so that they have something to
// blend with.
void GlRenderDevice::DrawCamera(const RenderFrame& frame, const CameraView& cam, GLuint fbo) {
    ShadowView shadow = RenderShadowMap(frame, cam);

    // RenderShadowMap may have left its own framebuffer and viewport in place, so both are set
    // again here.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, _width, _height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // 0 clears to a solid colour, 1 clears to the gradient's bottom colour and has the backdrop
    // drawn later, 2 keeps the colours of earlier cameras but clears depth, and other values clear
    // nothing.
    switch (cam.clearFlags) {
    case 0:
        glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case 1:
        glClearColor(cam.gradientBottom.r, cam.gradientBottom.g, cam.gradientBottom.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case 2: glClear(GL_DEPTH_BUFFER_BIT); break;
    default: break;
    }

    glEnable(GL_DEPTH_TEST);
    // LEQUAL instead of LESS lets a fragment at depth 1.0 pass over a freshly cleared buffer.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles are the front faces here. The mesh and outline passes flip this for
    // mirrored models and put it back when done.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawMeshes(frame, cam, shadow, false);

    if (cam.clearFlags == 1) {
        // The depth test stays on while writes are off, so drawing the backdrop leaves the depth
        // values for the blended pass as they were.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        _backdrop.Use();
        Uniform(_backdrop.Uniform("uTop"), cam.gradientTop);
        Uniform(_backdrop.Uniform("uBottom"), cam.gradientBottom);
        glUniform1f(_backdrop.Uniform("uBands"), float(BACKDROP_BANDS));
        glBindVertexArray(_emptyVao);
        // Each gradient row has two vertices and 24 bands need 25 rows, so the strip has 50
        // vertices.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, (BACKDROP_BANDS + 1) * 2);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so a near one cannot
    // cut out another that is drawn after it.
    glDepthMask(GL_FALSE);
    DrawMeshes(frame, cam, shadow, true);
    DrawBillboards(frame, cam);
    // Must be on again before DrawOutlines, whose depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Last, over the scene: it replaces the depth buffer.
    DrawOutlines(frame, cam);
}

// ---- shadows ----------------------------------------------------------------------------------

void GlRenderDevice::EnsureShadowTarget(int resolution) {
    // A call with the same size must leave the texture alone, because its content may be the
    // cached map.
    if (_shadowTex && resolution == _shadowResolution) return;
    // New storage has undefined content, so the cached map is marked unusable and RenderShadowMap
    // will draw it again.
    _shadowValid = false;
    if (!_shadowTex) {
        glGenTextures(1, &_shadowTex);
        glGenFramebuffers(1, &_shadowFbo);
    }
    glBindTexture(GL_TEXTURE_2D, _shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison gives hardware 2×2 percentage-closer filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now compares a reference depth with the stored one and returns how much of it
    // passes, not the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
    // The framebuffer has only a depth attachment, so drawing to and reading from colour are
    // switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    _shadowResolution = resolution;
}

// Fits an orthographic view along the sun around the casters near the camera and draws their
// depth, unless the stored map already matches. The result becomes active only when there is a sun
// with shadows and at least one caster, and DrawMeshes checks that flag. It leaves the shadow
// framebuffer bound and culling off when it draws, which DrawCamera then resets.
GlRenderDevice::ShadowView GlRenderDevice::RenderShadowMap(const RenderFrame& frame, const CameraView& cam) {
    ShadowView sv;
    const LightSetup& light = frame.light;
    if (!light.hasSun || !light.shadows) return sv;

    Vector3 fwd = light.sunDirection.Normalized();
    // Within about 8 degrees of vertical the usual up vector is almost parallel to the light and
    // gives no stable sideways axis, so the forward axis takes its place.
    Vector3 up = std::fabs(fwd.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // Placed at the world origin, not at the camera. Light space therefore stays put when the
    // camera moves, and the same casters give the same matrix and cache key.
    Matrix4x4 view = Matrix4x4::WorldToCamera(Vector3::zero(), Quaternion::LookRotation(fwd, up));

    // Light space: x, y across the map, depth = -z along the light.
    float inf = 1e30f;
    // Starting with reversed limits makes the first corner replace them.
    float minX = inf, minY = inf, maxX = -inf, maxY = -inf, minD = inf, maxD = -inf, recvMaxD = -inf;
    std::vector<const MeshDraw*> casters;
    for (auto& m : frame.meshes) {
        if (!InMask(cam.cullingMask, m.layer) || !m.mesh) continue;
        // Uses the same 0.999 alpha limit as DrawMeshes, so meshes drawn in the transparent pass
        // cast no shadow.
        bool cast = m.castShadows && m.color.a >= 0.999f;
        if (!cast && !m.receiveShadows) continue;
        Bounds wb = TransformBounds(m.mesh->GetBounds(), m.model);
        // Measured to the nearest point of the box, so a huge floor under the camera counts as
        // near even when its centre is far away.
        if (DistanceToBox(cam.position, wb) > light.shadowDistance) continue;
        Vector3 lo = wb.Min(), hi = wb.Max();
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the low or high side per axis: i = 5 (binary 101) is high x, low
            // y, high z.
            Vector3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            Vector3 l = view.MultiplyPoint3x4(c);
            float d = -l.z;
            if (cast) {
                minX = std::min(minX, l.x);
                maxX = std::max(maxX, l.x);
                minY = std::min(minY, l.y);
                maxY = std::max(maxY, l.y);
                minD = std::min(minD, d);
                maxD = std::max(maxD, d);
            } else {
                // Meshes that only receive extend the far depth and nothing else. Light rays run
                // parallel, so a point beside all casters or nearer the sun than all of them
                // cannot be shadowed.
                recvMaxD = std::max(recvMaxD, d);
            }
        }
        if (cast) casters.push_back(&m);
    }
    if (casters.empty()) return sv;
    // Pushes the far plane out to the deepest receiver. Casters between depths 2 and 5 with a
    // receiver reaching 9 give planes at 1 and 10 after the margin of 1 on each side.
    maxD = std::max(maxD, recvMaxD);

    int res = light.shadowResolution;
    // A square map whose size and origin move in whole texels, so moving objects do not make
    // the shadow edges of still ones crawl.
    float size = std::max(maxX - minX, maxY - minY);
    // Rounds up to whole world units after adding a margin that leaves room for snapping the
    // centre. An extent of 7.2 becomes 8 and 7.6 becomes 9, so small movements of a caster mostly
    // keep the texel size unchanged.
    size = std::ceil((size + 0.5f) / 1.0f) * 1.0f;
    float texel = size / float(res);
    // Snaps the centre to a multiple of the texel size. For size 8 and resolution 1024 a texel is
    // 0.0078125 units, and the map shifts only in steps of that.
    float cx = std::round((minX + maxX) * 0.5f / texel) * texel;
    float cy = std::round((minY + maxY) * 0.5f / texel) * texel;
    Matrix4x4 proj = Matrix4x4::Ortho(cx - size * 0.5f, cx + size * 0.5f, cy - size * 0.5f, cy + size * 0.5f,
                                      minD - 1.0f, maxD + 1.0f);
    sv.viewProj = proj * view;
    sv.texelWorld = texel;
    sv.resolution = res;
    sv.active = true;

    // A map of the same casters under the same light is the one already drawn: levels stand
    // still most of the time, and re-drawing it is a large share of a software frame.
    std::uint64_t key = 1469598103934665603ull;
    // Mixes in one byte at a time, xor and then multiply, so the order counts too: the same
    // casters listed in another order give a different key and a redraw.
    auto mix = [&](const void* data, size_t bytes) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) key = (key ^ p[i]) * 1099511628211ull;
    };
    mix(sv.viewProj.m, sizeof sv.viewProj.m);
    for (const MeshDraw* m : casters) {
        // The version covers edits to a mesh's geometry and the model matrix covers movement. The
        // sun's direction and the map's extent are already in viewProj.
        std::uint64_t id[2] = {m->mesh->Id(), m->mesh->Version()};
        mix(id, sizeof id);
        mix(m->model.m, sizeof m->model.m);
    }
    // Has to run before the cache test, since a change of resolution clears _shadowValid.
    EnsureShadowTarget(res);
    // The returned view is complete even when nothing is redrawn. There is one stored map, so two
    // cameras whose keys differ redraw it in turn, each just before its own meshes use it.
    if (_shadowValid && key == _shadowKey) return sv;
    _shadowKey = key;
    _shadowValid = true;
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, res, res);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces cast, so open shapes (planes, discs) shadow too; the offset keeps surfaces
    // from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first value scales with the triangle's slope to the light and the second is a constant
    // step, so surfaces at a grazing angle are pushed back more.
    glPolygonOffset(1.5f, 3.0f);
    _shadow.Use();
    Uniform(_shadow.Uniform("uLightViewProj"), sv.viewProj);
    GLint model = _shadow.Uniform("uModel");
    for (const MeshDraw* m : casters) {
        if (!m->castShadows || m->color.a < 0.999f) continue;
        GpuMesh* g = Upload(*m->mesh);
        if (!g) continue;
        Uniform(model, m->model);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, g->indexType, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return sv;
}

// ---- meshes -----------------------------------------------------------------------------------

void GlRenderDevice::DrawMeshes(const RenderFrame& frame, const CameraView& cam, const ShadowView& shadow,
                                bool transparent) {
    std::vector<const MeshDraw*> draws;
    for (auto& m : frame.meshes) {
        if (!m.mesh || !InMask(cam.cullingMask, m.layer)) continue;
        // The alpha limit puts each visible mesh into exactly one of the two passes that
        // DrawCamera makes.
        if ((m.color.a < 0.999f) != transparent) continue;
        draws.push_back(&m);
    }
    if (draws.empty()) return;
    if (transparent) {
        auto depth = [&](const MeshDraw* m) { return Vector3::Distance(m->model.GetPosition(), cam.position); };
        // Distance is taken to the model's origin, and the stable sort keeps frame order for equal
        // distances so the result does not change from frame to frame.
        std::stable_sort(draws.begin(), draws.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });
    } else {
        // Near to far by each mesh's farthest extent, so small props go before the floor under
        // them and the floor before the ground: hidden pixels then fail the depth test before
        // they are shaded, which is most of the frame time on a software rasteriser.
        std::vector<std::pair<float, const MeshDraw*>> keyed;
        keyed.reserve(draws.size());
        for (const MeshDraw* m : draws) {
            Bounds b = TransformBounds(m->mesh->GetBounds(), m->model);
            // Centre distance plus the length of the extents. A crate 10 away with extents of 0.5
            // gets about 10.9, while a ground plane 5 away with extents (50, 0, 50) gets about
            // 75.7 and draws later.
            keyed.emplace_back(Vector3::Distance(b.center, cam.position) + b.extents.Magnitude(), m);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) draws[i] = keyed[i].second;
    }

    const LightSetup& light = frame.light;
    // An empty or reversed fog range compiles fog out altogether.
    int common = cam.fogEnd > cam.fogStart ? VARIANT_FOG : 0;
    int shadowed = VARIANT_SHADOWS | (light.shadowSoftness > 0 ? VARIANT_SOFT_SHADOWS : 0);
    // Picks the smallest shader a mesh needs. Unlit meshes take at most fog, and a lit receiver
    // with smoothness 0.5 under hard shadows gets shadows plus specular, and fog if that is on.
    // The answer depends only on the mesh and values fixed for this call, so asking repeatedly is
    // consistent.
    auto variantOf = [&](const MeshDraw* m) {
        if (m->unlit) return common | VARIANT_UNLIT;
        int v = common | (shadow.active && m->receiveShadows ? shadowed : 0);
        // Matte surfaces (floors, most of the screen) skip the highlight entirely.
        return m->smoothness > 0.05f ? v | VARIANT_SPECULAR : v;
    };
    // Collects the distinct variants in order of first appearance. Drawing one variant at a time
    // means the program and its shared uniforms are set once per group, not per mesh.
    std::vector<int> variants;
    for (const MeshDraw* m : draws)
        if (std::find(variants.begin(), variants.end(), variantOf(m)) == variants.end()) variants.push_back(variantOf(m));
    Matrix4x4 viewProj = cam.projection * cam.view;
    for (int variant : variants) {
        std::string error;
        GlProgram* program = MeshProgram(variant, error);
        if (!program) {
            // Once per variant: the failed slot stays empty and is tried again, so say it once.
            if (_failedVariants.insert(variant).second) Debug::LogError("Renderer: " + error);
            continue;
        }
        GlProgram& p = *program;
        p.Use();
        // Uniform values belong to a program, so every variant needs the full set again.
        Uniform(p.Uniform("uViewProj"), viewProj);
        Uniform(p.Uniform("uToSun"), -light.sunDirection.Normalized());
        // Without a sun its colour is black, which leaves the ambient colours as the light.
        Color sun = light.hasSun ? light.sunColor * light.sunIntensity : Color(0, 0, 0, 1);
        Uniform3(p.Uniform("uSunColor"), sun);
        Uniform3(p.Uniform("uSkyColor"), light.ambientSky);
        Uniform3(p.Uniform("uGroundColor"), light.ambientGround);
        Uniform(p.Uniform("uCameraPos"), cam.position);
        bool gradient = cam.clearFlags == 1;
        // Fog takes the colours that the camera clears to, so distant meshes fade towards what is
        // behind them.
        Uniform(p.Uniform("uFogTop"), gradient ? cam.gradientTop : cam.background);
        Uniform(p.Uniform("uFogBottom"), gradient ? cam.gradientBottom : cam.background);
        glUniform2f(p.Uniform("uFog"), cam.fogStart, cam.fogEnd);
        glUniform1f(p.Uniform("uInvHeight"), 1.0f / float(_height));
        glUniform1f(p.Uniform("uShadowStrength"), shadow.active ? light.shadowStrength : 0.0f);
        // This bit is set only when the shadow view is active, so its matrix and resolution are
        // valid here.
        if (variant & VARIANT_SHADOWS) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, _shadowTex);
            glUniform1i(p.Uniform("uShadowMap"), 1);
            // Unit 0 becomes active again because later glBindTexture calls act on the active unit
            // and would replace the shadow map on unit 1.
            glActiveTexture(GL_TEXTURE0);
            Uniform(p.Uniform("uLightViewProj"), shadow.viewProj);
            float texel = 1.0f / float(shadow.resolution);
            glUniform2f(p.Uniform("uShadowTexel"), texel, texel);
            glUniform1f(p.Uniform("uShadowSoftness"), std::max(light.shadowSoftness, 0.0f));
            // One and a half texels in world units, so a coarser map gets a larger offset. A texel
            // of 0.0078 gives about 0.012.
            glUniform1f(p.Uniform("uNormalOffset"), shadow.texelWorld * 1.5f);
        }
        GLint uModel = p.Uniform("uModel"), uNormal = p.Uniform("uNormalMatrix"), uColor = p.Uniform("uColor");
        GLint uSmooth = p.Uniform("uSmoothness");
        for (const MeshDraw* m : draws) {
            if (variantOf(m) != variant) continue;
            GpuMesh* g = Upload(*m->mesh);
            if (!g) continue;
            float nm[9];
            bool mirrored = false;
            NormalMatrix(m->model, nm, mirrored);
            // Mirroring reverses the triangles' winding on screen. Without the swap, culling would
            // remove the outside of the mesh and show the inside.
            glFrontFace(mirrored ? GL_CCW : GL_CW);
            Uniform(uModel, m->model);
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, nm);
            Uniform(uColor, m->color);
            glUniform1f(uSmooth, std::clamp(m->smoothness, 0.0f, 1.0f));
            // Bound after Upload, which unbinds the vertex array whenever it has to send data.
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, g->count, g->indexType, nullptr);
        }
    }
    glFrontFace(GL_CW);
}

// Draws coloured rims in two passes over the outlined meshes: first their depth alone, then a
// widened hull in colour. It relies on the depth test and depth writes that DrawCamera left on.
// With no outlines it returns before the clear and the scene's depth survives.
void GlRenderDevice::DrawOutlines(const RenderFrame& frame, const CameraView& cam) {
    if (frame.outlines.empty()) return;
    _outline.Use();
    Uniform(_outline.Uniform("uViewProj"), cam.projection * cam.view);
    GLint uModel = _outline.Uniform("uModel"), uColor = _outline.Uniform("uColor");
    GLint uPix = _outline.Uniform("uPixelToClip");
    // The rim shows whole, over the floor a prop lies on and whatever stands in front of it; only
    // the outlined objects themselves hide it. So the depth buffer holds just them.
    glClear(GL_DEPTH_BUFFER_BIT);
    // This pass fills only the depth buffer, so the scene's colours stay as they are.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // No widening in this pass, so the depth written matches the object itself and not its hull.
    glUniform2f(uPix, 0, 0);
    for (auto& o : frame.outlines) {
        if (!o.mesh || !InMask(cam.cullingMask, o.layer)) continue;
        GpuMesh* g = Upload(*o.mesh);
        if (!g) continue;
        float nm[9];
        bool mirrored = false;
        NormalMatrix(o.model, nm, mirrored);
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        Uniform(uModel, o.model);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, g->indexType, nullptr);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only the hull's back faces draw, so the object itself hides all but the rim.
    glCullFace(GL_FRONT);
    for (auto& o : frame.outlines) {
        if (!o.mesh || !InMask(cam.cullingMask, o.layer)) continue;
        GpuMesh* g = Upload(*o.mesh);
        if (!g) continue;
        float nm[9];
        bool mirrored = false;
        NormalMatrix(o.model, nm, mirrored);
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        Uniform(uModel, o.model);
        Uniform(uColor, o.color);
        // Clip space is 2 units wide over _width pixels, so a rim of 3 pixels on a 1200 pixel wide
        // target is 0.005. Separate factors for x and y keep the rim equally thick on targets that
        // are not square.
        glUniform2f(uPix, 2.0f * o.width / float(_width), 2.0f * o.width / float(_height));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, g->indexType, nullptr);
    }
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

// ---- lines, sprites, particles ----------------------------------------------------------------

void GlRenderDevice::DrawBillboards(const RenderFrame& frame, const CameraView& cam) {
    if (frame.lines.empty() && frame.billboards.empty()) return;
    Vector3 right = cam.rotation * Vector3::right();
    Vector3 up = cam.rotation * Vector3::up();
    Vector3 forward = cam.rotation * Vector3::forward();
    // Filled in the order lines, alpha billboards, additive billboards. The first two share a
    // blend mode, so two draw calls from one buffer are enough.
    std::vector<DynVertex> verts;
    auto push = [&](Vector3 p, float u, float v, float soft, Color c) {
        DynVertex d;
        d.pos[0] = p.x;
        d.pos[1] = p.y;
        d.pos[2] = p.z;
        d.uv[0] = u;
        d.uv[1] = v;
        d.uv[2] = soft;
        SetColor(d.color, c);
        verts.push_back(d);
    };

    for (auto& line : frame.lines) {
        if (line.points.size() < 2 || !InMask(cam.cullingMask, line.layer)) continue;
        const auto& pts = line.points;
        size_t n = pts.size();
        // Running length up to each point, so width and colour change with distance and not with
        // point count. Points at 0, 1 and 4 along a straight line get t = 0, 0.25 and 1.
        std::vector<float> along(n, 0);
        for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(pts[i], pts[i - 1]);
        // If all points coincide the length is 0, and dividing by 1 instead gives t = 0
        // everywhere.
        float total = along[n - 1] > 0 ? along[n - 1] : 1;
        std::vector<Vector3> left(n), rightSide(n);
        std::vector<Color> colors(n);
        for (size_t i = 0; i < n; ++i) {
            // Runs from the previous to the next point, which turns corners evenly. At either end
            // the missing neighbour is the point itself.
            Vector3 tangent = (pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]).Normalized();
            Vector3 toCam = (cam.position - pts[i]).Normalized();
            Vector3 side = Vector3::Cross(tangent, toCam).Normalized();
            // A usable side vector has length 1. A much shorter one means the line points straight
            // at the camera or its points coincide, so the camera's right axis stands in.
            if (side.SqrMagnitude() < 0.5f) side = right;
            float t = along[i] / total;
            float half = (line.startWidth + (line.endWidth - line.startWidth) * t) * 0.5f;
            left[i] = pts[i] - side * half;
            rightSide[i] = pts[i] + side * half;
            colors[i] = Color::LerpUnclamped(line.startColor, line.endColor, t);
        }
        // Two triangles per segment. Neighbouring segments reuse the same corner pair at their
        // shared point, so a bend leaves no gap.
        for (size_t i = 0; i + 1 < n; ++i) {
            push(left[i], 0.5f, 0.5f, 0, colors[i]);
            push(rightSide[i], 0.5f, 0.5f, 0, colors[i]);
            push(rightSide[i + 1], 0.5f, 0.5f, 0, colors[i + 1]);
            push(left[i], 0.5f, 0.5f, 0, colors[i]);
            push(rightSide[i + 1], 0.5f, 0.5f, 0, colors[i + 1]);
            push(left[i + 1], 0.5f, 0.5f, 0, colors[i + 1]);
        }
    }

    // Far to near, so blended edges composite correctly.
    std::vector<const BillboardDraw*> boards;
    boards.reserve(frame.billboards.size());
    for (auto& b : frame.billboards)
        if (InMask(cam.cullingMask, b.layer) && b.size > 0 && b.color.a > 0) boards.push_back(&b);
    // Compares depth along the view direction, not straight-line distance, in keeping with quads
    // that all face parallel to the camera plane.
    std::sort(boards.begin(), boards.end(), [&](auto* a, auto* b) {
        return Vector3::Dot(a->position - cam.position, forward) > Vector3::Dot(b->position - cam.position, forward);
    });
    // Additive ones last: their order does not matter, and they must not be covered by alpha ones.
    std::stable_partition(boards.begin(), boards.end(), [](auto* b) { return !b->additive; });
    // Marks where the additive vertices begin. A line with 3 points gives 12 vertices, two alpha
    // billboards add 12 more, and one additive one makes the total 30 with the border at 24.
    size_t alphaVerts = verts.size();
    for (const BillboardDraw* b : boards) {
        if (!b->additive) alphaVerts += 6;
        // `size` is the full edge length, so each corner lies half of it from the centre along
        // both camera axes.
        Vector3 r = right * (b->size * 0.5f), u = up * (b->size * 0.5f);
        Vector3 p00 = b->position - r - u, p10 = b->position + r - u, p11 = b->position + r + u, p01 = b->position - r + u;
        float s = std::clamp(b->softness, 0.0f, 1.0f);
        push(p00, 0, 0, s, b->color);
        push(p01, 0, 1, s, b->color);
        push(p11, 1, 1, s, b->color);
        push(p00, 0, 0, s, b->color);
        push(p11, 1, 1, s, b->color);
        push(p10, 1, 0, s, b->color);
    }
    if (verts.empty()) return;

    // Quads and ribbons must show whichever way their triangles wind.
    glDisable(GL_CULL_FACE);
    _billboard.Use();
    Uniform(_billboard.Uniform("uViewProj"), cam.projection * cam.view);
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    // Fresh storage on each call lets the driver keep the old data for draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(DynVertex)), verts.data(), GL_STREAM_DRAW);
    if (alphaVerts > 0) glDrawArrays(GL_TRIANGLES, 0, GLsizei(alphaVerts));
    if (alphaVerts < verts.size()) {
        // Adds the source colour on top of what is there and leaves the target's alpha unchanged.
        // The normal blend mode is put back afterwards.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDrawArrays(GL_TRIANGLES, GLint(alphaVerts), GLsizei(verts.size() - alphaVerts));
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnable(GL_CULL_FACE);
}

// ---- UI ---------------------------------------------------------------------------------------

GLuint GlRenderDevice::TextureFor(int id, bool& alpha) {
    // Returns the GL texture for a UI texture id, uploading pixels when their version has changed.
    // `alpha` reports a single-channel texture, and the white fallback counts as a normal one.
    alpha = false;
    if (id == 0) return _white;
    const UiTextures::Texture* t = UiTextures::Find(id);
    if (!t || t->width <= 0 || t->height <= 0) {
        // The source is gone or empty, so its GPU copy is released at the moment the id is next
        // drawn.
        if (auto it = _uiTextures.find(id); it != _uiTextures.end()) {
            glDeleteTextures(1, &it->second.id);
            _uiTextures.erase(it);
        }
        return _white;
    }
    UiTexture& gpu = _uiTextures[id];
    if (!gpu.id) glGenTextures(1, &gpu.id);
    if (gpu.version != t->version) {
        const bool alpha = t->format == UiTextures::Format::Alpha8;
        // Core profiles have no alpha-only texture format, so coverage is stored in the red
        // channel and the uAlphaOnly uniform tells the shader.
        const GLenum format = alpha ? GL_RED : GL_RGBA;
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        // Rows are packed without padding. With GL's default alignment of 4, a single-channel row
        // 5 texels wide would be read as 8 bytes and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Same size: the storage stays and only the pixels go up (glyph pages grow a glyph at a time).
        if (gpu.width == t->width && gpu.height == t->height && gpu.alpha == alpha) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, format, GL_UNSIGNED_BYTE,
                            t->pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->width, t->height, 0, format,
                         GL_UNSIGNED_BYTE, t->pixels.data());
            // The default minifying filter expects mipmaps. None are made here, so without this
            // larger textures would count as incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gpu.width = t->width;
            gpu.height = t->height;
            gpu.alpha = alpha;
        }
        gpu.version = t->version;
    }
    alpha = gpu.alpha;
    return gpu.id;
}

// Copies all commands' triangles into one buffer and then issues one draw per command in list
// order, so later commands cover earlier ones. The ranges point into the frame's own command
// lists, which must stay unchanged during the call.
void GlRenderDevice::DrawUi(const RenderFrame& frame) {
    if (!frame.ui || frame.ui->empty()) return;
    struct Range {
        GLint first;
        GLsizei count;
        int texture;
        const UiDrawCmd* cmd;
    };
    std::vector<UiVertexGpu> verts;
    std::vector<Range> ranges;
    for (auto& list : *frame.ui)
        for (auto& cmd : list.cmds) {
            // Drops a trailing incomplete triangle: 8 vertices become 6. A command with fewer than
            // 3 draws nothing.
            size_t n = cmd.vertices.size() / 3 * 3;
            if (n == 0) continue;
            // Recorded before its vertices are appended, so the current size is the index of the
            // first one.
            ranges.push_back({GLint(verts.size()), GLsizei(n), cmd.textureId, &cmd});
            for (size_t i = 0; i < n; ++i) {
                const UiVertex& v = cmd.vertices[i];
                UiVertexGpu g;
                g.pos[0] = v.pos.x;
                g.pos[1] = v.pos.y;
                g.uv[0] = v.uv.x;
                g.uv[1] = v.uv.y;
                SetColor(g.color, v.color);
                verts.push_back(g);
            }
        }
    if (verts.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _ui.Use();
    glUniform2f(_ui.Uniform("uScreen"), float(_width), float(_height));
    glUniform1i(_ui.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(UiVertexGpu)), verts.data(), GL_STREAM_DRAW);
    // A value that no texture is expected to have, which forces a bind for the first range.
    // uAlphaOnly depends on the texture alone, so it changes together with it.
    GLuint bound = ~0u;
    GLint alphaOnly = _ui.Uniform("uAlphaOnly");
    for (auto& r : ranges) {
        bool alpha = false;
        GLuint tex = TextureFor(r.texture, alpha);
        if (tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            glUniform1f(alphaOnly, alpha ? 1.0f : 0.0f);
            bound = tex;
        }
        if (r.cmd->scissor) {
            const Rect& s = *r.cmd->scissor;
            glEnable(GL_SCISSOR_TEST);
            // The rectangle goes to GL as it is, with y counted from the bottom of the target.
            // Negative sizes become 0, which clips everything, because glScissor rejects them and
            // would keep the previous rectangle.
            glScissor(GLint(std::floor(s.x)), GLint(std::floor(s.y)), GLsizei(std::max(0.0f, std::ceil(s.width))),
                      GLsizei(std::max(0.0f, std::ceil(s.height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    // A scissor left on would also clip the next clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// ---- mesh cache -------------------------------------------------------------------------------

GlProgram* GlRenderDevice::MeshProgram(int variant, std::string& error) {
    // Returns the cached program for a set of variant flags, or builds it on first use. The cache
    // keeps ownership of the returned pointer.
    auto& slot = _meshPrograms[variant];
    if (slot) return slot.get();
    std::string defines;
    // Each flag adds one define, so fog plus specular compiles the shared sources with just those
    // two features.
    if (variant & VARIANT_UNLIT) defines += "#define UNLIT 1\n";
    if (variant & VARIANT_SHADOWS) defines += "#define SHADOWS 1\n";
    if (variant & VARIANT_SOFT_SHADOWS) defines += "#define SOFT_SHADOWS 1\n";
    if (variant & VARIANT_FOG) defines += "#define FOG 1\n";
    if (variant & VARIANT_SPECULAR) defines += "#define SPECULAR 1\n";
    auto p = std::make_unique<GlProgram>();
    if (!p->Build(_gles, glsl::LIT_VS, glsl::LIT_FS, "mesh", error, defines.c_str())) {
        // Removes the empty entry made by the lookup above. `slot` no longer refers to anything
        // after this, so the function must return without touching it.
        _meshPrograms.erase(variant);
        return nullptr;
    }
    slot = std::move(p);
    return slot.get();
}

// Returns the GPU copy of a mesh, sending its data only when it is new or its version has changed.
// Null means there is nothing to draw, and callers skip the mesh.
GlRenderDevice::GpuMesh* GlRenderDevice::Upload(const Mesh& mesh) {
    if (mesh.Indices.empty() || mesh.Vertices.empty()) return nullptr;
    GpuMesh& g = _meshes[mesh.Id()];
    // Stamped before the early return, so a mesh that is drawn without changing is not evicted.
    g.lastUsed = _frame;
    // The vertex array test catches new entries, whose initial version might happen to equal the
    // mesh's.
    if (g.vao && g.version == mesh.Version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    size_t n = mesh.Vertices.size();
    // Hull normals: the average over vertices sharing a position, so hard-edged shapes like the
    // box get a closed outline instead of one split at every edge.
    std::unordered_map<PosKey, Vector3, PosHash> sums;
    for (size_t i = 0; i < n; ++i) {
        Vector3 nrm = i < mesh.Normals.size() ? mesh.Normals[i] : Vector3::up();
        // At a box corner the normals (1,0,0), (0,1,0) and (0,0,1) add up to a diagonal, about
        // 0.577 on each axis once normalised. All three copies of the corner then move the same
        // way. Vertices without a normal count as pointing up.
        sums[KeyOf(mesh.Vertices[i])] += nrm;
    }
    std::vector<float> data(n * 9);
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = mesh.Vertices[i];
        Vector3 nrm = i < mesh.Normals.size() ? mesh.Normals[i] : Vector3::up();
        Vector3 s = sums[KeyOf(p)].Normalized();
        // Opposite normals at one position, as on a two-sided sheet, cancel to zero, so the vertex
        // falls back on its own normal.
        if (s.SqrMagnitude() < 0.5f) s = nrm;
        // Nine floats per vertex: position, shading normal, hull normal. The three attribute
        // offsets below follow this order.
        float* d = &data[i * 9];
        d[0] = p.x, d[1] = p.y, d[2] = p.z;
        d[3] = nrm.x, d[4] = nrm.y, d[5] = nrm.z;
        d[6] = s.x, d[7] = s.y, d[8] = s.z;
    }
    // The element buffer binding is stored in the vertex array, so the array must be bound before
    // the index buffer is attached.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), (void*)(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // 16-bit indices when they fit: half the index traffic, and the faster path in GL drivers.
    if (n <= 0xffff) {
        // With 65535 vertices the highest valid index is 65534, which fits. One vertex more
        // switches to 32-bit indices.
        std::vector<std::uint16_t> shortIndices(mesh.Indices.begin(), mesh.Indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shortIndices.size() * sizeof(std::uint16_t)),
                     shortIndices.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices.size() * sizeof(std::uint32_t)),
                     mesh.Indices.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
    }
    // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    g.count = GLsizei(mesh.Indices.size());
    g.version = mesh.Version();
    return &g;
}

// Frees meshes that have not been drawn for more than 600 frames. Draw calls it every 300 frames,
// so one last used in frame 1 survives the check at 600 with an age of 599 and goes at 900. If it
// is drawn again, Upload simply builds a new entry.
void GlRenderDevice::EvictUnused() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (_frame - it->second.lastUsed > EVICT_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the loop advances the iterator itself only when it
            // keeps one.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform
