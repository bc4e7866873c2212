// Fits a UI panel into the device's safe area (the screen less notches and rounded corners) and
// tells listeners when the orientation or the resolution changes. On a canvas; the first live
// resizer does the per-frame checks for all of them. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace Tessarine::Utils {

class CanvasSafeAreaResizer : public platform::Component {
public:
    enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

    // Raised once per orientation or resolution change.
    static platform::Event<>& OnResolutionOrOrientationChanged();
    static const std::vector<platform::Ref<CanvasSafeAreaResizer>>& Helpers();

    platform::RectTransform* SafeAreaTransform() const { return safeAreaTransform.Get(); }
    void SetSafeAreaTransform(platform::RectTransform* rect) { safeAreaTransform = rect; }
    // Anchors the panel to the safe area's share of the canvas.
    void ApplySafeArea();
    // Authoring default: the first child's rect.
    void Reset();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // A new engine: no resizers, the last-known screen values forgotten.
    static void ResetRunState();

private:
    static ScreenOrientation CurrentOrientation();
    static void RecordScreen();

    platform::Ref<platform::Canvas> canvas;
    platform::Ref<platform::RectTransform> safeAreaTransform;
};

} // namespace Tessarine::Utils
