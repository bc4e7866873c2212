// Logs a fixed analytics event when the button on its object is clicked, or one of two events
// when the toggle there is switched on or off. Set up in authored screens. Main thread only.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace Tessarine::FirebaseManagerNS {

class LogFirebaseEventOnClick : public platform::Component {
public:
    enum class UIType { Button = 0, Toggle = 1 };

    void Start() override;
    void OnDestroy() override;
    // Authoring check: the widget the type asks for is on the object.
    bool OnValidate() const;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    std::string eventName = "Unset";
    bool autoAddListener = true;
    std::string eventName_ToggleOff;
    UIType uiType = UIType::Button;
};

} // namespace Tessarine::FirebaseManagerNS
