// Cloud messaging: the registration token this install receives pushes with. Listeners are
// called on a worker thread, once the token is known and again whenever it changes. The token
// is a credential: never log it.
#pragma once

#include <functional>
#include <string>

namespace platform::sdk {

class Messaging {
public:
    virtual ~Messaging() = default;
    virtual void AddTokenReceivedListener(std::function<void(const std::string& token)> listener) = 0;
};

} // namespace platform::sdk
