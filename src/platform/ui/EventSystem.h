// Routes fingers and the mouse to UI widgets and answers whether a screen point is over UI.
// A pointer goes to the topmost raycast target under it (highest canvas sort order, then last in
// hierarchy order), skipping inactive objects, disabled canvases and graphics, non-raycast
// graphics and groups that do not block raycasts; the nearest IPointerHandler at or above that
// target gets the events (a non-interactable widget still swallows them). Works with or
// without an EventSystem component in the scene; the component holds the settings.
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RaycastResult.h"

#include <vector>

namespace platform {

class EventSystem : public Component {
public:
    // The first enabled EventSystem component, or null.
    static EventSystem* Current();

    // Whether a pointer at this point (pixels, origin bottom-left) would hit UI.
    static bool IsPointerOverUI(Vector2 screenPoint);
    // The topmost raycast target's object, or null.
    static GameObject* Raycast(Vector2 screenPoint);
    // Every raycast target under the point, topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);

    // The focused widget (a text field being edited), or null.
    static GameObject* CurrentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* object);

    // Pixels a pointer must move before it counts as dragging.
    int PixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels; }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    int _pixelDragThreshold = 10;
};

} // namespace platform
