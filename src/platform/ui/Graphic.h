// Base of every drawn UI element (Image, Text): colour, whether it catches pointers, and the
// mesh it adds to its canvas's draw list. Lives on an object under a Canvas. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Rect.h"

namespace platform {

class Canvas;
class RectTransform;
class UiMesh;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Whether pointers stop here (and count as over UI); on for images and text by default.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // Tint a selectable lays over the colour (pressed, disabled), and an extra opacity a toggle
    // fades its check mark with; both multiply at draw time and are not saved.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    float CrossFadeAlpha() const { return _crossFadeAlpha; }
    void SetCrossFadeAlpha(float alpha) { _crossFadeAlpha = alpha; }

    // Null when the object has a plain Transform (it then fills its parent's rect).
    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas above, or null.
    Canvas* GetCanvas() const;

    // UI system: adds this graphic's triangles in its local rect space.
    virtual void PopulateMesh(UiMesh& mesh, const Rect& rect) = 0;
    // UI system: whether a point of its local rect space catches the pointer.
    virtual bool HitTest(Vector2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Color _color = Color::white();
    bool _raycastTarget = true;
    Color _tint = Color::white();
    float _crossFadeAlpha = 1;
};

} // namespace platform
