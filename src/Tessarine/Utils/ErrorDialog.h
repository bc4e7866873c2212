// A dialog that shows error text over every screen until closed; it survives screen loads.
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace Tessarine::Utils {

class ErrorDialog : public platform::Component {
public:
    void SetText(const std::string& value);
    void AddText(const std::string& value);
    // Destroys the dialog.
    void Close();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Text> errorText;
    platform::Ref<platform::Button> _closeButton; // optional
};

} // namespace Tessarine::Utils
