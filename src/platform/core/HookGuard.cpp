/*
 * Turns an exception that escaped a hook into one log entry giving its type, message, origin and a
 * backtrace. Nothing thrown while building the entry gets out, as that would end the program
 * through noexcept.
 */
#include "platform/core/HookGuard.h"

#include "platform/core/Backtrace.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

#include <string>

namespace platform {

void ReportHookException(const Component* component, const char* hook, std::exception_ptr error) noexcept {
    try {
        std::string what;
        std::string type = CurrentExceptionTypeName();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "a non-standard exception";
        }
        std::string where;
        if (component) {
            // An Update hook of type Door on object 'Gate' reads "Door.Update (object 'Gate')";
            // without a component, the hook text stands alone.
            const std::string& name = component->TypeName();
            where = (name.empty() ? std::string("Component") : name) + "." + hook;
            if (const GameObject* go = component->GetGameObject()) where += " (object '" + go->Name() + "')";
        } else {
            where = hook;
        }
        Debug::Write(LogType::Exception, (type.empty() ? std::string("Exception") : type) + ": " + what,
                     "  in " + where + "\n" + CurrentBacktrace(1));
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

} // namespace platform
