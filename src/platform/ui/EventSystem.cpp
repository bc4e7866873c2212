/*
 * The static calls forward to the current UiSystem, which keeps the enabled event systems, does
 * the raycasts and knows the focused field. Without a UiSystem they answer null, false or an empty
 * list, and selecting does nothing. Enabling and disabling a component adds it to and removes it
 * from the UiSystem, which picks the one Current returns.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace platform {

REGISTER_COMPONENT(EventSystem);

EventSystem* EventSystem::Current() {
    auto* ui = UiSystem::Current();
    return ui ? ui->FirstEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    if (auto* ui = UiSystem::Current()) ui->AddEventSystem(this);
}

void EventSystem::OnDisable() {
    if (auto* ui = UiSystem::Current()) ui->RemoveEventSystem(this);
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) {
    auto* ui = UiSystem::Current();
    return ui && ui->IsOverUI(screenPoint);
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
    auto* ui = UiSystem::Current();
    Graphic* g = ui ? ui->RaycastTop(screenPoint) : nullptr;
    return g ? g->GetGameObject() : nullptr;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    // Cleared before the UiSystem check, so a reused vector keeps no hits from an earlier call.
    results.clear();
    if (auto* ui = UiSystem::Current()) ui->RaycastAll(screenPoint, results);
}

GameObject* EventSystem::CurrentSelectedGameObject() {
    auto* ui = UiSystem::Current();
    InputField* f = ui ? ui->FocusedField() : nullptr;
    return f ? f->GetGameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    auto* ui = UiSystem::Current();
    if (!ui) return;
    InputField* field = object ? object->GetComponent<InputField>() : nullptr;
    // An object without an InputField acts like null: the field being edited loses focus.
    if (field) field->ActivateInputField();
    else if (InputField* old = ui->FocusedField()) old->DeactivateInputField();
}

void EventSystem::VisitFields(FieldVisitor& v) { v("_pixelDragThreshold", _pixelDragThreshold); }

} // namespace platform
