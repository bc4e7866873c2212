// Local stand-in of the installations service: a random 22-character identifier made on first
// request and kept in the data folder, so it is stable for the install. Any thread; requests
// answer on a worker thread.
#pragma once

#include "platform/sdk/Installations.h"
#include "platform/sdk/local/TaskThread.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace platform::sdk {

class LocalInstallations final : public Installations {
public:
    explicit LocalInstallations(std::filesystem::path file) : _file(std::move(file)) {}
    void GetIdAsync(std::function<void(TaskResult<std::string>)> done) override;
    // Blocking form for the other local services; empty (with the reason) when the file fails.
    std::optional<std::string> Id(std::string* error);

private:
    std::filesystem::path _file;
    std::mutex _mutex;
    std::optional<std::string> _id;
    TaskThread _thread; // last: joins before anything else goes
};

} // namespace platform::sdk
