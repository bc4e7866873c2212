// A push button: raises OnClick when a pointer goes down and comes up on it while it is
// interactable; tints its target graphic while pressed. Main thread only.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
public:
    Event<>& OnClick() { return _onClick; }
    // Clicks it as a player would (nothing when not interactable or inactive): for bots and tests.
    void Press();

    void OnPointerClick(const PointerEventData& e) override;

private:
    Event<> _onClick;
};

} // namespace platform
