// The policy screen "PolicyAgreement": the privacy policy text and an accept button that stores
// the acceptance ("HasAcceptedPolicy" = 1), reports it and closes the screen. Opened by name as
// a pop-up; no startup step opens it. Main thread only.
#pragma once

#include "Tessarine/ScenesManager/Controller.h"

#include "platform/ui/Button.h"

#include <string>

class PolicyAgreementController : public Tessarine::ScenesManager::Controller {
public:
    static constexpr const char* POLICYAGREEMENT_SCENE_NAME = "PolicyAgreement";
    static constexpr const char* PREF_HAS_ACCEPTED_POLICY = "HasAcceptedPolicy"; // int, 1 = accepted

    static bool HasAcceptedPolicy();

    std::string SceneName() const override { return POLICYAGREEMENT_SCENE_NAME; }
    void OnAccept();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Button> _acceptButton;
};
