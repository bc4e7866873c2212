/*
 * Gathers the scene into a RenderFrame and hands it to Display's device. Render takes the UI lists
 * first, then builds, draws and times a frame if Display draws every frame, and last ages the
 * debug lines queued by the DebugDraw sink. Capture runs the same BuildFrame outside that cycle,
 * and Screenshot writes its pixels as a PNG. BuildFrame reads the tier from _quality, so a step
 * down after one frame shows from the next.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleDrawSources.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <chrono>

namespace platform {

const bool RENDER_MODULE = EngineModule::Register(
    "render", EnginePhase::Presentation, 10, [](Engine& e) { return std::make_unique<RenderSystem>(e); });

namespace {

// Debug lines are thin ribbons; world units.
constexpr float DEBUG_LINE_WIDTH = 0.02f;
} // namespace

RenderSystem::RenderSystem(Engine& engine) : _engine(engine) {
    // The sink holds this, so the destructor must clear it before the object goes. Gizmo lines are
    // dropped here.
    DebugDraw::SetSink([this](const DebugLine& line) {
        if (!line.gizmo) _debugLines.push_back(line);
    });
}

RenderSystem::~RenderSystem() { DebugDraw::SetSink(nullptr); }

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::PollEvents() {
    if (Display::IsWindow()) Display::Surface()->PumpEvents(_engine);
}

void RenderSystem::Render() {
    _lastUi = UiRenderQueue::Take();
    if (Display::DrawsEveryFrame()) {
        RenderFrame frame;
        BuildFrame(frame);
        if (Display::IsWindow()) {
            Display::Device()->DrawToScreen(frame);
            Display::Surface()->Present();
        } else {
            Display::Device()->DrawOffscreen(frame);
        }
        ++_framesDrawn;
        if (_quality.Adaptive()) {
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            // The first timed frame only records its end. Later ones measure end to end, so the
            // duration covers the whole loop, not just the drawing.
            if (_lastFrameEnd >= 0 && _quality.OnFrame(now, now - _lastFrameEnd))
                Debug::Log(std::string("Render quality stepped down to ") +
                           RenderQuality::Name(_quality.Tier()));
            _lastFrameEnd = now;
        }
    }
    // Lines with a duration stay until it runs out, in real time so pauses keep them visible.
    float dt = Time::UnscaledDeltaTime();
    // Runs after drawing, so a line of duration 0 is still drawn once; 0.05 s at 0.02 s a frame
    // lasts three frames. Without a context lines expire too, which keeps the list from growing.
    std::erase_if(_debugLines, [&](DebugLine& l) {
        l.duration -= dt;
        return l.duration <= 0;
    });
}

void RenderSystem::BuildFrame(RenderFrame& out) {
    out = RenderFrame();
    out.width = Screen::Width();
    out.height = Screen::Height();

    std::vector<Camera*> cameras = Camera::AllCameras();
    // Sorts a copy by rising depth; stable, so cameras of equal depth keep their listed order.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    for (Camera* c : cameras) {
        CameraView v;
        v.position = c->GetTransform()->Position();
        v.rotation = c->GetTransform()->Rotation();
        v.view = c->WorldToCameraMatrix();
        v.projection = c->ProjectionMatrix();
        v.fieldOfView = c->FieldOfView();
        v.nearClip = c->NearClipPlane();
        v.farClip = c->FarClipPlane();
        v.clearFlags = int(c->GetClearFlags());
        v.background = c->BackgroundColor();
        v.gradientTop = c->GradientTop();
        v.gradientBottom = c->GradientBottom();
        v.fogStart = c->FogStart();
        v.fogEnd = c->FogEnd();
        v.cullingMask = c->CullingMask();
        out.cameras.push_back(v);
    }

    Light::Gather(out.light);
    // Must follow Gather: the tier can take shadows away but never add them. Medium only zeroes
    // the softness, Low also switches shadows off.
    if (!_quality.ShadowsOn()) out.light.shadows = false;
    if (!_quality.SoftShadows()) out.light.shadowSoftness = 0;
    out.renderScale = _quality.RenderScale();
    for (const Renderer* r : Renderer::AllEnabled()) r->Collect(out);
    for (const Outline* o : Outline::AllEnabled()) o->Collect(out);
    ParticleDrawSources::CollectAll(out.billboards);
    for (auto& l : _debugLines) {
        LineDraw d;
        d.points = {l.from, l.to};
        d.startWidth = d.endWidth = DEBUG_LINE_WIDTH;
        d.startColor = d.endColor = l.color;
        out.lines.push_back(std::move(d));
    }
    // Borrowed, not copied: use the frame before the next Render replaces these lists.
    out.ui = &_lastUi;
}

bool RenderSystem::Capture(std::vector<unsigned char>& rgba, int& width, int& height, std::string* error) {
    if (!Display::IsOpen()) {
        if (error) *error = "no graphics context is open";
        return false;
    }
    RenderFrame frame;
    BuildFrame(frame);
    Display::Device()->DrawOffscreen(frame);
    // Captures count as drawn frames but neither age debug lines nor call OnFrame.
    ++_framesDrawn;
    if (!Display::Device()->ReadOffscreen(rgba, width, height)) {
        if (error) *error = "reading the frame back failed";
        return false;
    }
    return true;
}

bool RenderSystem::Screenshot(const std::string& pngPath, std::string* error) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!Capture(rgba, w, h, error)) return false;
    // A local string, because the caller's error may be null while WritePng needs a reference.
    std::string why;
    if (!WritePng(pngPath, w, h, rgba, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

} // namespace platform
