// The firebase platform itself: whether its services can run on this device. The game keeps
// the default app once the check says they can. Completion callbacks run on a worker thread.
#pragma once

#include "platform/sdk/SdkTask.h"

#include <functional>

namespace platform::sdk {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1, // turned off on this device (the local stand-in: by the settings file)
    UnavailableMissing = 2,  // a required component is not installed
    UnavailableUpdating = 3, // a required component is being updated
    UnavailableOther = 4,
};

const char* DependencyStatusName(DependencyStatus status);

class FirebaseApp {
public:
    virtual ~FirebaseApp() = default;
    // Checks, and where it can fixes, what the services need. `done` runs on a worker thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(TaskResult<DependencyStatus>)> done) = 0;
};

} // namespace platform::sdk
