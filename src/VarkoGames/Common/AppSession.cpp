#include "VarkoGames/Common/AppSession.h"

#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/PlayerPrefs.h"

#include <string>

namespace VarkoGames::Common {

std::int32_t AppSession::GetSessionNumber() { return platform::PlayerPrefs::GetInt(PREF_OPEN_COUNT, 0); }

void AppSession::IncreaseSessionNumber() {
    const std::int32_t n = platform::PlayerPrefs::IncrementInt(PREF_OPEN_COUNT);
    if (n > 5) return;
    // Whatever readiness says: the gateway drops the event itself when analytics cannot run.
    FirebaseManager::CheckWaitForReady([](platform::Object*, bool) {
        std::string name = EVENT_NAME;
        name.replace(name.find("{0}"), 3, std::to_string(GetSessionNumber()));
        FirebaseManager::LogEvent(name);
    });
}

} // namespace VarkoGames::Common
