// Logs a fixed analytics event, or a screen view, when its object starts. Set up in authored
// screens. Main thread only.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace Tessarine::FirebaseManagerNS {

class LogFirebaseOnStart : public platform::Component {
public:
    enum class Type { LogEvent = 0, ScreenName = 1 };

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    std::string eventName = "Unset";
    Type m_Type = Type::LogEvent;
    std::string screenClass = "Main";
};

} // namespace Tessarine::FirebaseManagerNS
