/*
 * Makes the dialog outlive screen loads from Start on and routes a click on the close button to
 * Close, which destroys the dialog's object. Setting or appending text does nothing when the text
 * reference resolves to null.
 */
#include "Tessarine/Utils/ErrorDialog.h"

#include "Tessarine/Utils/CommonFunctions.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Tessarine::Utils {

REGISTER_COMPONENT(ErrorDialog);

void ErrorDialog::SetText(const std::string& value) {
    if (platform::Text* t = errorText.Get()) t->SetText(value);
}

void ErrorDialog::AddText(const std::string& value) {
    if (platform::Text* t = errorText.Get()) t->SetText(t->GetText() + value);
}

void ErrorDialog::Close() {
    platform::Destroy(GetGameObject());
}

void ErrorDialog::Start() {
    CommonFunctions::SetRootThenDontDestroy(GetGameObject());
    if (platform::Button* b = _closeButton.Get()) b->OnClick().Add(this, [this] { Close(); });
}

void ErrorDialog::OnDestroy() {
    // The handler added in Start captures this, so it is removed, by the same key, before the
    // component goes.
    if (platform::Button* b = _closeButton.Get()) b->OnClick().Remove(this);
}

void ErrorDialog::VisitFields(platform::FieldVisitor& v) {
    v("errorText", errorText);
    v("_closeButton", _closeButton);
}

} // namespace Tessarine::Utils
