#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(Button);

void Button::Press() {
    if (!IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

} // namespace platform
