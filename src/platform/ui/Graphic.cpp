/*
 * Looks up a graphic's rect and canvas through its transform, and marks the UI dirty when the
 * graphic is enabled, disabled or destroyed.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Canvas* Graphic::GetCanvas() const {
    // The search starts at the graphic's own object, and a disabled canvas is passed over for an
    // enabled one higher up.
    for (Transform* t = GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

void Graphic::OnEnable() {
    if (auto* ui = UiSystem::Current()) ui->MarkDirty();
}

void Graphic::OnDisable() {
    if (auto* ui = UiSystem::Current()) ui->MarkDirty();
}

void Graphic::OnDestroy() {
    if (auto* ui = UiSystem::Current()) ui->MarkDirty();
}

void Graphic::VisitFields(FieldVisitor& v) {
    v("_color", _color);
    v("_raycastTarget", _raycastTarget);
}

} // namespace platform
