/*
 * Answers the dependency check from the application settings: the caller's thread reads the flag
 * and registers the pending wait, and the worker thread gives the callback its status.
 */
#include "platform/sdk/local/LocalFirebaseApp.h"

#include "platform/core/AppSettings.h"
#include "platform/core/PendingIo.h"

#include <memory>

namespace platform::sdk {

namespace {
constexpr double CHECK_TIMEOUT_SECONDS = 5;
} // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached for a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

void LocalFirebaseApp::CheckAndFixDependenciesAsync(std::function<void(TaskResult<DependencyStatus>)> done) {
    // The settings belong to the main thread; the worker only gets the answer to give.
    const bool available = AppSettings::Current().firebaseAvailable;
    // Begun before the task is posted, so the wait is already counted while the check is still in
    // the queue.
    auto hold = std::make_shared<PendingIo::Token>(
        PendingIo::Begin("firebase dependency check", CHECK_TIMEOUT_SECONDS));
    _thread.Post([available, hold, done = std::move(done)] {
        done(TaskResult<DependencyStatus>::Completed(available ? DependencyStatus::Available
                                                               : DependencyStatus::UnavailableDisabled));
        // Ended only after the callback returned, so the wait covers what the callback does.
        hold->End();
    });
}

} // namespace platform::sdk
