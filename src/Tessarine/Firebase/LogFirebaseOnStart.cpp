/*
 * Makes one FirebaseManager call when Start runs: m_Type selects either a screen view, which uses
 * eventName as the screen name along with screenClass, or a plain event, which ignores
 * screenClass.
 */
#include "Tessarine/Firebase/LogFirebaseOnStart.h"

#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/ComponentRegistry.h"

namespace Tessarine::FirebaseManagerNS {

REGISTER_COMPONENT(LogFirebaseOnStart);

void LogFirebaseOnStart::Start() {
    if (m_Type == Type::ScreenName) FirebaseManager::LogScreenView(eventName, screenClass);
    else FirebaseManager::LogEvent(eventName);
}

void LogFirebaseOnStart::VisitFields(platform::FieldVisitor& v) {
    v("eventName", eventName);
    v("m_Type", m_Type);
    v("screenClass", screenClass);
}

} // namespace Tessarine::FirebaseManagerNS
