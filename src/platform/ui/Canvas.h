// A UI canvas: the root of a tree of widgets drawn over the 3D scene in screen space, one draw
// list per frame at its sort order. A nested canvas draws with its parent unless it overrides
// sorting. Scaling comes from a CanvasScaler on the root canvas (none: 1 unit = 1 pixel).
// Main thread only.
//
// Drawn and hit-tested in ascending sort order (equal orders: the canvas enabled first below);
// within a canvas, in hierarchy order (a later sibling is on top). A disabled canvas draws
// nothing and blocks nothing. World-space canvases are not supported (drawn as screen space).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

class Camera;
class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Nested canvases only: draw at their own sort order instead of inside the parent's list.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    // The camera the canvas belongs to (screen space with a camera); kept for screens that pick
    // a UI camera, drawing does not depend on it.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }

    bool IsRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas* RootCanvas() const;
    // Pixels per canvas unit, from the root canvas's scaler and the current screen size.
    float ScaleFactor() const;
    // The root canvas's size in canvas units (screen size / scale).
    Vector2 CanvasSize() const;
    // The order this canvas's widgets draw at: its own for a root or overriding canvas,
    // otherwise its parent canvas's.
    int EffectiveSortOrder() const;
    RectTransform* GetRectTransform() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100;
};

} // namespace platform
