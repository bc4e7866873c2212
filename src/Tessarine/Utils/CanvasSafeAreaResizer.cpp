/*
 * Keeps UI panels anchored inside the screen's safe area and reports screen changes. Awake enters
 * each resizer in a shared list and anchors its panel; from then on the front entry's Update
 * compares the screen with the last recorded values on behalf of the whole list. A changed safe
 * area re-anchors every live panel, and a changed orientation or resolution raises the shared
 * event. OnDestroy takes the entry out, which hands the checks to the next one.
 */
#include "Tessarine/Utils/CanvasSafeAreaResizer.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

#include <algorithm>

namespace Tessarine::Utils {

REGISTER_COMPONENT(CanvasSafeAreaResizer);

namespace {

struct State {
    std::vector<platform::Ref<CanvasSafeAreaResizer>> helpers; // in creation order
    bool screenChangeVarsInitialized = false;
    CanvasSafeAreaResizer::ScreenOrientation lastOrientation = CanvasSafeAreaResizer::ScreenOrientation::LandscapeLeft;
    platform::Vector2 lastResolution;
    platform::Rect lastSafeArea;
};

State& S() {
    // A function-local static is built on first use, so it is ready whatever the order of static
    // initialisation.
    static State s;
    return s;
}

// Initialised for its side effect: it registers ResetRunState with the engine.
[[maybe_unused]] const bool RESET_EACH_RUN =
    platform::Engine::OnRunStart(&CanvasSafeAreaResizer::ResetRunState);

platform::Vector2 ScreenSize() {
    return {static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height())};
}

} // namespace

platform::Event<>& CanvasSafeAreaResizer::OnResolutionOrOrientationChanged() {
    static platform::Event<> e;
    return e;
}

const std::vector<platform::Ref<CanvasSafeAreaResizer>>& CanvasSafeAreaResizer::Helpers() { return S().helpers; }

void CanvasSafeAreaResizer::ResetRunState() {
    S() = State{};
    OnResolutionOrOrientationChanged().Clear();
}

// The platform reports no orientation of its own; the screen's shape stands for it.
CanvasSafeAreaResizer::ScreenOrientation CanvasSafeAreaResizer::CurrentOrientation() {
    // A square screen counts as Portrait. Only these two values come back, so a half turn that
    // keeps width and height is not seen as an orientation change.
    return platform::Screen::Width() > platform::Screen::Height() ? ScreenOrientation::LandscapeLeft
                                                                  : ScreenOrientation::Portrait;
}

void CanvasSafeAreaResizer::RecordScreen() {
    State& s = S();
    s.lastOrientation = CurrentOrientation();
    s.lastResolution = ScreenSize();
    s.lastSafeArea = platform::Screen::SafeArea();
}

void CanvasSafeAreaResizer::Awake() {
    State& s = S();
    auto it = std::find_if(s.helpers.begin(), s.helpers.end(), [&](auto& r) { return r.Get() == this; });
    if (it == s.helpers.end()) s.helpers.emplace_back(this);
    canvas = GetComponent<platform::Canvas>();
    // Only the first resizer records the screen. Recording again for a later one could overwrite
    // the old values before Update had compared them, and that change would go unreported.
    if (!s.screenChangeVarsInitialized) {
        RecordScreen();
        s.screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void CanvasSafeAreaResizer::OnDestroy() {
    auto& helpers = S().helpers;
    // Dead references go too: one left at the front would match no resizer in Update and stop the
    // checks for all.
    std::erase_if(helpers, [&](auto& r) { return !r || r.Get() == this; });
}

void CanvasSafeAreaResizer::ApplySafeArea() {
    platform::RectTransform* panel = safeAreaTransform.Get();
    if (!panel) return;
    const platform::Rect sa = platform::Screen::SafeArea();
    platform::Vector2 px = ScreenSize();
    if (platform::Canvas* c = canvas.Get()) {
        const platform::Vector2 size = c->CanvasSize();
        const float scale = c->ScaleFactor();
        // Canvas size times scale gives pixels, the unit of the safe area. Without a usable canvas
        // the screen size stands in.
        if (size.x > 0 && size.y > 0 && scale > 0) px = {size.x * scale, size.y * scale};
    }
    if (px.x <= 0 || px.y <= 0) return;
    // On a 1000 by 2000 canvas, a safe area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05)
    // and (1, 0.95).
    panel->SetAnchorMin({sa.xMin() / px.x, sa.yMin() / px.y});
    panel->SetAnchorMax({(sa.xMin() + sa.width) / px.x, (sa.yMin() + sa.height) / px.y});
}

void CanvasSafeAreaResizer::Update() {
    State& s = S();
    if (s.helpers.empty() || s.helpers.front().Get() != this) return;
    if (platform::Application::IsMobilePlatform() && CurrentOrientation() != s.lastOrientation) {
        s.lastOrientation = CurrentOrientation();
        // Storing the resolution here as well keeps the check at the end from raising the event a
        // second time for the same turn.
        s.lastResolution = ScreenSize();
        OnResolutionOrOrientationChanged().Invoke();
    }
    const platform::Rect sa = platform::Screen::SafeArea();
    if (sa != s.lastSafeArea) {
        s.lastSafeArea = sa;
        // Loops over a copy, so a change to the shared list during the calls cannot invalidate the
        // iteration.
        auto helpers = s.helpers;
        for (auto& h : helpers)
            if (CanvasSafeAreaResizer* r = h.Get()) r->ApplySafeArea();
    }
    const platform::Vector2 res = ScreenSize();
    if (res.x != s.lastResolution.x || res.y != s.lastResolution.y) {
        s.lastResolution = res;
        OnResolutionOrOrientationChanged().Invoke();
    }
}

void CanvasSafeAreaResizer::Reset() {
    const auto& children = GetTransform()->Children();
    // A first child without a RectTransform gives null, and ApplySafeArea then does nothing.
    safeAreaTransform = children.empty() ? nullptr : dynamic_cast<platform::RectTransform*>(children.front());
}

void CanvasSafeAreaResizer::VisitFields(platform::FieldVisitor& v) { v("safeAreaTransform", safeAreaTransform); }

} // namespace Tessarine::Utils
