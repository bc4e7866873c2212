// Layout of a UI element inside its parent's rect: anchors (fractions of the parent), pivot,
// anchored position and size delta in canvas units, as `"transform": {"type": "RectTransform",
// "_anchorMin": [0, 0], ...}` in templates. Draw order follows sibling order. Main thread only.
//
// The UI system lays every canvas out once per frame (and again before hit tests when stale).
// It writes LocalPosition (the pivot relative to the parent's pivot) and honours LocalRotation
// (about z) and LocalScale (about the pivot). Moving LocalPosition by hand moves AnchoredPosition
// by the same amount at the next layout, so position tweens work either way.
#pragma once

#include "platform/core/Transform.h"
#include "platform/render/Rect.h"
#include "platform/ui/UiAffine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Canvas;
class CanvasGroup;
class Graphic;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // A new object on the UI layer with a RectTransform, under `parent` (local pose kept).
    static RectTransform* CreateObject(std::string name, Transform* parent = nullptr);

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) { _anchorMin = min; _anchorMax = max; }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v) { _pivot = v; }
    // The pivot's offset from the anchors' reference point, canvas units.
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
    // Size minus the anchors' span of the parent, canvas units.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Anchors (0,0)-(1,1) with the given offsets: fills the parent less a margin.
    void Stretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in its own space (x, y = -pivot * size), canvas units, computed now from the
    // parent chain.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().size(); }

    // From the latest layout: local rect space to screen pixels, and the rect's bounding box
    // on screen.
    const UiAffine& LocalToScreen() const { return _toScreen; }
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // False when the element is squashed to nothing (scale 0).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;

    void VisitFields(FieldVisitor& v) override;

    // UI system: lays this element out in its parent's rect (parent's local space).
    void Layout(const UiAffine& parentToScreen, const Rect& parentRect);
    // UI system: a root canvas covers the screen at `scale` pixels per canvas unit.
    void LayoutAsRoot(Vector2 screenSize, float scale);
    const Rect& LaidOutRect() const { return _rect; }

private:
    friend class UiSystem;
    // The UI components of this object, as the UI system last sorted them out; valid while its
    // epoch matches (any UI component enabled, disabled or destroyed starts a new one).
    struct UiComponents {
        std::uint64_t epoch = 0;
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
        Canvas* canvas = nullptr;
    };

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};

    Rect _rect;                   // last layout, own space
    UiAffine _toScreen;           // last layout
    Vector3 _writtenPosition;     // LocalPosition as the last layout wrote it
    bool _laidOut = false;
    UiComponents _ui;
};

} // namespace platform
