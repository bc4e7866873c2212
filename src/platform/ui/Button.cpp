#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/HookGuard.h"

namespace platform {

REGISTER_COMPONENT(Button);

void Button::Press() {
    if (!IsInteractable()) return;
    // A failing handler is logged; the click is over either way and the game goes on.
    CallHook(this, "OnClick", [this] { _onClick.Invoke(); });
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

} // namespace platform
