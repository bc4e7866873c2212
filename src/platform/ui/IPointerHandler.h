// Mixed into a component that wants pointer events from the UI (buttons, toggles, sliders,
// text fields, or a game's own "tap to continue" panel). The event system sends them to the
// nearest handler at or above the topmost raycast target under the pointer. Main thread only.
//
// | pointer                          | calls                                           |
// |----------------------------------|-------------------------------------------------|
// | goes down over the handler       | OnPointerDown (the handler is now pressed)      |
// | moves while pressed              | OnDrag every frame it moves                     |
// | enters / leaves while pressed    | OnPointerEnter / OnPointerExit                  |
// | lifts                            | OnPointerUp on the pressed handler, then        |
// |                                  | OnPointerClick if it lifted over that handler   |
// | lifted by focus loss             | OnPointerUp only                                |
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
};

} // namespace platform
