// Hands the messaging registration token to the attribution SDK so it can measure uninstalls,
// once firebase is ready. The token is a credential: it is passed on, never logged.
// Main thread only.
#pragma once

namespace Tessarine::AppsFlyerWrapperNS {

class UninstallMeasurement {
public:
    static void Init();
    static void ListenToFCMEvent();
};

} // namespace Tessarine::AppsFlyerWrapperNS
