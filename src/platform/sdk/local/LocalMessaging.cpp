/*
 * Derives a registration token from the installation id by plain arithmetic and hands it to each
 * listener on the worker thread. The same id gives the same token, so nothing is stored here. When
 * the id cannot be had, the listener is not called and a warning is logged.
 */
#include "platform/sdk/local/LocalMessaging.h"

#include "platform/core/Debug.h"
#include "platform/core/PendingIo.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform::sdk {

std::string LocalMessaging::TokenFor(const std::string& installationId) {
    // FNV-1a over the id, stretched with splitmix steps into 64 hex digits.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : installationId)
        h = (h ^ c) * 1099511628211ull;
    std::string token = installationId + ":";
    for (int i = 0; i < 4; ++i) {
        h += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = h;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        // Sixteen zero-padded digits and the terminator; four rounds give 64 digits, so a
        // 22-character id yields 22 + 1 + 64 = 87 characters.
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(z));
        token += buf;
    }
    return token;
}

void LocalMessaging::AddTokenReceivedListener(std::function<void(const std::string& token)> listener) {
    if (!listener) return;
    auto hold = std::make_shared<PendingIo::Token>(PendingIo::Begin("messaging token", 5));
    // The task shares ownership of the installations object and does not use this.
    _thread.Post([installations = _installations, hold, listener = std::move(listener)] {
        std::string error;
        if (auto id = installations->Id(&error))
            listener(TokenFor(*id));
        else
            Debug::LogWarning("Messaging: no registration token (" + error + ")");
        hold->End();
    });
}

} // namespace platform::sdk
