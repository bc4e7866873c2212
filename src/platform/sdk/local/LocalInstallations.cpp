/*
 * Gives the install one random identifier, taken from memory, else from its file, else newly made
 * and stored. The asynchronous request runs the blocking lookup on the worker thread and turns a
 * failure into an exception result. Both ways share the cached value under one mutex.
 */
#include "platform/sdk/local/LocalInstallations.h"

#include "platform/core/Debug.h"
#include "platform/core/PendingIo.h"
#include "platform/sdk/FirebaseException.h"
#include "platform/sdk/local/LocalFiles.h"

#include <memory>
#include <random>

namespace platform::sdk {

namespace {

constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t ID_LENGTH = 22;
constexpr double REQUEST_TIMEOUT_SECONDS = 5;

bool WellFormed(const std::string& id) {
    return id.size() == ID_LENGTH && id.find_first_not_of(ALPHABET) == std::string::npos;
}

// The alphabet has 64 characters, so the remainder picks each evenly and gives 6 bits; 22
// characters make 132 bits.
std::string NewId() {
    std::random_device device;
    std::string id;
    for (size_t i = 0; i < ID_LENGTH; ++i)
        id.push_back(ALPHABET[device() % 64]);
    return id;
}

} // namespace

std::optional<std::string> LocalInstallations::Id(std::string* error) {
    // Held through the file access, so two first requests at once cannot make two different ids.
    std::lock_guard lock(_mutex);
    if (_id) return _id;
    if (auto text = LocalFiles::Read(_file)) {
        std::string stored = *text;
        while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r'))
            stored.pop_back();
        if (WellFormed(stored)) return _id = stored;
        Debug::LogWarning("Installations: " + _file.string() +
                          " does not hold an installation id; making a new one");
    }
    std::string id = NewId();
    // Cached only once stored: after a failed write the next call starts over instead of handing
    // out an id that a restart would lose.
    if (!LocalFiles::Replace(_file, id + "\n", error)) return std::nullopt;
    return _id = id;
}

void LocalInstallations::GetIdAsync(std::function<void(TaskResult<std::string>)> done) {
    auto hold =
        std::make_shared<PendingIo::Token>(PendingIo::Begin("installation id", REQUEST_TIMEOUT_SECONDS));
    _thread.Post([this, hold, done = std::move(done)] {
        std::string error;
        if (auto id = Id(&error))
            done(TaskResult<std::string>::Completed(*id));
        else
            done(TaskResult<std::string>::Failed(std::make_exception_ptr(FirebaseException(1, error))));
        hold->End();
    });
}

} // namespace platform::sdk
