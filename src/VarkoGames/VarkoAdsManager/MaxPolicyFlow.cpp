/*
 * Asks the mediation SDK for the user's consent region and opens its consent form, turning the
 * form's outcome into one yes-or-no callback on the main thread.
 */
#include "VarkoGames/VarkoAdsManager/MaxPolicyFlow.h"

#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/sdk/Sdk.h"

#include <atomic>
#include <memory>

namespace VarkoGames::VarkoAdsManager {

REGISTER_COMPONENT(MaxPolicyFlow);

using platform::sdk::ConsentGeography;

void MaxPolicyFlow::ShowConsentForm(std::function<void(bool)> onShown) {
    // A flow that reports its end twice, or from two threads, still answers the caller once.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    platform::sdk::Sdk::GetMediation()->ShowCmpForExistingUser(
        [onShown = std::move(onShown), answered](const std::optional<platform::sdk::MediationErrorInfo>& error) {
            // exchange returns the old value, so only the first report sees false and goes on. An
            // empty callback ends here too.
            if (!onShown || answered->exchange(true)) return;
            // No error means success. Only this bool is passed on, so the queued call does not
            // depend on the SDK's error object.
            const bool ok = !error.has_value();
            ThreadDispatcher::ExecuteOnMainThread([onShown, ok] { onShown(ok); });
        });
}

bool MaxPolicyFlow::IsUserInGDPRGeography() {
    const ConsentGeography geography = platform::sdk::Sdk::GetMediation()->ConsentFlowUserGeography();
    platform::Debug::LogError(std::string("Check User GDPR Area: ") + platform::sdk::ConsentGeographyName(geography));
    // Any other geography, including one not yet determined, gives false.
    return geography == ConsentGeography::Gdpr;
}

} // namespace VarkoGames::VarkoAdsManager
