/*
 * Turns anchors, pivot, anchored position and size delta into a rect and a transform to screen
 * pixels. GetRect works the size out afresh by walking up the parents, while Layout and
 * LayoutAsRoot store _rect and _toScreen, which the screen queries read. A new size delta
 * therefore shows in GetRect at once, but in ScreenRect and the hit tests only after the next
 * layout. Parents must be laid out before their children, since Layout takes the parent's finished
 * transform and rect.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(RectTransform);

namespace {
// The rect a transform's children are laid out in, own space: a plain Transform passes its
// parent's through; the top of the tree (no canvas) is the screen.
Rect RectOf(const Transform* t) {
    if (!t) {
        Vector2 s{float(Screen::Width()), float(Screen::Height())};
        return Rect(-s.x * 0.5f, -s.y * 0.5f, s.x, s.y);
    }
    if (auto* rt = dynamic_cast<const RectTransform*>(t)) return rt->GetRect();
    return RectOf(t->Parent());
}

UiAffine LocalAffine(Vector2 pivotPosition, Quaternion rotation, Vector3 scale) {
    UiAffine m;
    if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0) {
        m = UiAffine::Scale({scale.x, scale.y});
    } else {
        // The turned axes are flattened onto the x-y plane, so a tilt of 60 degrees about x halves
        // the height.
        Vector3 xAxis = rotation * Vector3(scale.x, 0, 0);
        Vector3 yAxis = rotation * Vector3(0, scale.y, 0);
        m = UiAffine::FromAxes({xAxis.x, xAxis.y}, {yAxis.x, yAxis.y});
    }
    m.tx = pivotPosition.x;
    m.ty = pivotPosition.y;
    return m;
}
} // namespace

RectTransform* RectTransform::CreateObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name));
    go->SetLayer(LayerMask::UI);
    auto* rt = go->ReplaceTransform<RectTransform>();
    if (parent) rt->SetParent(parent, false);
    return rt;
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves only the lower-left corner: with a pivot of 0.5, raising the offset by 10 takes 10 off
    // the size and shifts the pivot by 5, which leaves OffsetMax as it was.
    Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::one() - _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case: the shift is weighted by the pivot itself, so OffsetMin stays put.
    Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vector2::Scale(offset, _pivot);
}

void RectTransform::Stretch(Vector2 offsetMin, Vector2 offsetMax) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    // Offsets of (10, 10) and (-10, -10) give a size delta of (-20, -20) and, with a centred
    // pivot, an anchored position of zero.
    _sizeDelta = offsetMax - offsetMin;
    _anchoredPosition = offsetMin + Vector2::Scale(_sizeDelta, _pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize = RectOf(Parent()).size();
    // In a parent 400 wide, anchors 0.25 to 0.75 span 200, so a size of 300 stores a delta of 100.
    // The size holds only while the parent's size and the anchors stay the same.
    if (axis == Axis::Horizontal) _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
}

Rect RectTransform::GetRect() const {
    Vector2 size;
    auto* canvas = GetGameObject() ? GetGameObject()->GetComponent<Canvas>() : nullptr;
    // An enabled root canvas sets the size itself, whatever its anchors say, and this ends the
    // walk up the parents.
    if (canvas && canvas->Enabled() && canvas->IsRootCanvas()) {
        size = canvas->CanvasSize();
    } else {
        Vector2 parentSize = RectOf(Parent()).size();
        size = Vector2::Scale(_anchorMax - _anchorMin, parentSize) + _sizeDelta;
    }
    return Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

Rect RectTransform::ScreenRect() const {
    Vector2 corners[4] = {
        _toScreen.Apply({_rect.xMin(), _rect.yMin()}), _toScreen.Apply({_rect.xMax(), _rect.yMin()}),
        _toScreen.Apply({_rect.xMax(), _rect.yMax()}), _toScreen.Apply({_rect.xMin(), _rect.yMax()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    return _toScreen.TryInverse(screenPoint, local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocal(screenPoint, local) && _rect.Contains(local);
}

void RectTransform::Layout(const UiAffine& parentToScreen, const Rect& parentRect) {
    Vector2 pMin = parentRect.position(), pSize = parentRect.size();
    Vector2 aMin = pMin + Vector2::Scale(_anchorMin, pSize);
    Vector2 aMax = pMin + Vector2::Scale(_anchorMax, pSize);
    Vector2 size = (aMax - aMin) + _sizeDelta;
    Vector3 lp = LocalPosition();
    // Someone moved LocalPosition since the last layout: carry it into the anchored position.
    if (_laidOut && (lp.x != _writtenPosition.x || lp.y != _writtenPosition.y))
        _anchoredPosition += Vector2(lp.x - _writtenPosition.x, lp.y - _writtenPosition.y);
    Vector2 pivotPos = aMin + Vector2::Scale(aMax - aMin, _pivot) + _anchoredPosition;
    _rect = Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
    _toScreen = parentToScreen * LocalAffine(pivotPos, LocalRotation(), LocalScale());
    // Keeping what was written lets the next layout tell a hand move from its own: written 10 and
    // found 15 adds 5 to the anchored position.
    _writtenPosition = Vector3(pivotPos.x, pivotPos.y, lp.z);
    SetLocalPosition(_writtenPosition);
    // Before this is set there is no earlier layout to compare with, so an x or y put in
    // LocalPosition before the first layout is overwritten.
    _laidOut = true;
}

void RectTransform::LayoutAsRoot(Vector2 screenSize, float scale) {
    if (scale <= 0) scale = 1;
    // A 1920 by 1080 screen at scale 2 makes a rect of 960 by 540 units; the position below stays
    // in pixels, because the scale acts about the pivot and not on the position.
    Vector2 size = screenSize / scale;
    _anchorMin = _anchorMax = {0, 0};
    _pivot = {0.5f, 0.5f};
    _sizeDelta = size;
    _anchoredPosition = screenSize * 0.5f;
    _rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    _toScreen = UiAffine::Translate(screenSize * 0.5f) * UiAffine::Scale({scale, scale});
    _writtenPosition = Vector3(screenSize.x * 0.5f, screenSize.y * 0.5f, LocalPosition().z);
    SetLocalPosition(_writtenPosition);
    SetLocalScale(Vector3(scale, scale, 1));
    SetLocalRotation(Quaternion::identity());
    _laidOut = true;
}

void RectTransform::VisitFields(FieldVisitor& v) {
    v("_anchorMin", _anchorMin);
    v("_anchorMax", _anchorMax);
    v("_pivot", _pivot);
    v("_anchoredPosition", _anchoredPosition);
    v("_sizeDelta", _sizeDelta);
}

} // namespace platform
