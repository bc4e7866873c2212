/*
 * Connects the accept button to a handler that stores the answer, logs the tap and leaves through
 * the base class's back-key handling. Start and OnDestroy add and remove that handler under the
 * same owner, this. HasAcceptedPolicy is static, so the stored answer can be read without the
 * screen.
 */
#include "game/screens/PolicyAgreementController.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "VarkoGames/Common/TrackingName.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/PlayerPrefs.h"

REGISTER_COMPONENT(PolicyAgreementController);

bool PolicyAgreementController::HasAcceptedPolicy() {
    // With nothing stored the value is 0, so the policy counts as not accepted; only exactly 1 is
    // acceptance.
    return platform::PlayerPrefs::GetInt(PREF_HAS_ACCEPTED_POLICY, 0) == 1;
}

void PolicyAgreementController::Start() {
    if (auto* b = _acceptButton.Get()) b->OnClick().Add(this, [this] { OnAccept(); });
}

void PolicyAgreementController::OnDestroy() {
    if (auto* b = _acceptButton.Get()) b->OnClick().Remove(this);
}

void PolicyAgreementController::OnAccept() {
    platform::PlayerPrefs::SetInt(PREF_HAS_ACCEPTED_POLICY, 1);
    // Saved now: an acceptance must not be lost to a crash before the next orderly quit.
    platform::PlayerPrefs::Save();
    FirebaseManager::LogEvent(VarkoGames::Common::TrackingName::Policy_Btn_Accept_Tap);
    Controller::OnKeyBack();
}

void PolicyAgreementController::VisitFields(platform::FieldVisitor& v) {
    Controller::VisitFields(v);
    v("_acceptButton", _acceptButton);
}
