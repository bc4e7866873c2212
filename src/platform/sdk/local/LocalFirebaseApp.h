// Local stand-in of the firebase platform: the dependency check answers on a worker thread,
// available unless the settings file says `"firebase_available": false`. The check holds the
// headless clock while it runs. Main thread calls; callbacks on the worker.
#pragma once

#include "platform/sdk/FirebaseApp.h"
#include "platform/sdk/local/TaskThread.h"

namespace platform::sdk {

class LocalFirebaseApp final : public FirebaseApp {
public:
    void CheckAndFixDependenciesAsync(std::function<void(TaskResult<DependencyStatus>)> done) override;

private:
    TaskThread _thread; // last: joins before anything else goes
};

} // namespace platform::sdk
