/*
 * Finds a canvas's place among nested canvases by walking up the transform parents on each call,
 * so reparenting or disabling a canvas shows in the next result. Scale, size and sort order build
 * on that walk, while enabling and disabling add the canvas to the UiSystem or remove it.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

REGISTER_COMPONENT(Canvas);

namespace {
// Starts at the parent, so it never returns c itself. Disabled canvases are skipped, not treated
// as the end of the search.
Canvas* EnabledCanvasAbove(const Canvas* c) {
    for (Transform* t = c->GetTransform()->Parent(); t; t = t->Parent())
        if (auto* p = t->GetGameObject()->GetComponent<Canvas>(); p && p->Enabled()) return p;
    return nullptr;
}
} // namespace

bool Canvas::IsRootCanvas() const { return EnabledCanvasAbove(this) == nullptr; }

Canvas* Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = EnabledCanvasAbove(c)) c = p;
    return const_cast<Canvas*>(c);
}

float Canvas::ScaleFactor() const {
    Canvas* root = RootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1;
    return scaler->ScaleFor({float(Screen::Width()), float(Screen::Height())});
}

Vector2 Canvas::CanvasSize() const {
    return Vector2(float(Screen::Width()), float(Screen::Height())) / ScaleFactor();
}

// With a root at 2, a nested canvas set to 5 yields 5 when overriding and 2 otherwise.
int Canvas::EffectiveSortOrder() const {
    if (_overrideSorting) return _sortingOrder;
    Canvas* parent = EnabledCanvasAbove(this);
    return parent ? parent->EffectiveSortOrder() : _sortingOrder;
}

Camera* Canvas::WorldCamera() const { return _worldCamera.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { _worldCamera = camera; }

// Null when the object has a plain Transform.
RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

void Canvas::OnEnable() {
    if (auto* ui = UiSystem::Current()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = UiSystem::Current()) ui->RemoveCanvas(this);
}

void Canvas::OnDestroy() {
    if (auto* ui = UiSystem::Current()) ui->MarkDirty();
}

void Canvas::VisitFields(FieldVisitor& v) {
    v("_renderMode", _renderMode);
    v("_sortingOrder", _sortingOrder);
    v("_overrideSorting", _overrideSorting);
    v("_worldCamera", _worldCamera);
    v("_planeDistance", _planeDistance);
}

} // namespace platform
