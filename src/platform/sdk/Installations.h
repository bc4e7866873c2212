// The installation identifier: stable for one install of the app (one data folder), created on
// first request. Completion callbacks run on a worker thread.
#pragma once

#include "platform/sdk/SdkTask.h"

#include <functional>
#include <string>

namespace platform::sdk {

class Installations {
public:
    virtual ~Installations() = default;
    virtual void GetIdAsync(std::function<void(TaskResult<std::string>)> done) = 0;
};

} // namespace platform::sdk
