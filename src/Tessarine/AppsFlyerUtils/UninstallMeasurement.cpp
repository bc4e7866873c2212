/*
 * Waits for Firebase to be ready, then subscribes to messaging tokens and relays them to the
 * attribution SDK through the main-thread queue.
 */
#include "Tessarine/AppsFlyerUtils/UninstallMeasurement.h"

#include "Tessarine/AppsFlyerUtils/AppsFlyerWrapper.h"
#include "Tessarine/Firebase/FirebaseManager.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/Sdk.h"

namespace Tessarine::AppsFlyerWrapperNS {

using platform::sdk::Sdk;

void UninstallMeasurement::Init() {
    ListenToFCMEvent();
}

void UninstallMeasurement::ListenToFCMEvent() {
    FirebaseManager::CheckWaitForReady([](platform::Object*, bool ready) {
        if (!ready) return;
        // Captured when the listener is added, so a token that arrives or is still queued after a
        // reset finds a different Run() and is dropped.
        const unsigned run = AppsFlyerWrapper::Run();
        Sdk::GetMessaging()->AddTokenReceivedListener([run](const std::string& token) {
            // Tokens arrive on the messaging worker; the attribution SDK is called from the main thread.
            platform::MainThreadQueue::Post([run, token] {
                if (run != AppsFlyerWrapper::Run()) return;
                Sdk::GetAttribution()->UpdateServerUninstallToken(token);
            });
        });
    });
}

} // namespace Tessarine::AppsFlyerWrapperNS
