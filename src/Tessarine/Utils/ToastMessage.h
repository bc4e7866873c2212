// A short message over every screen, from the template "ToastMessageCanvas": it shows its text,
// destroys itself after a few seconds or when its close button is tapped, and survives screen
// loads meanwhile. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace Tessarine::Utils {

class ToastMessage : public platform::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "ToastMessageCanvas";

    // The toast shown, or null (logged) when the template is missing.
    static ToastMessage* ShowMessage(const std::string& msg, float destroyAfterSec = 5);

    void SetMessage(const std::string& msg);
    platform::Text* GetText() const { return text.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Button> button; // optional; found among the children when empty
    platform::Ref<platform::Text> text;
};

} // namespace Tessarine::Utils
