// The error the firebase services fail their tasks with: a service-specific code and message.
// Thrown and caught on any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::sdk {

class FirebaseException : public std::runtime_error {
public:
    FirebaseException(int errorCode, const std::string& message)
        : std::runtime_error(message), _errorCode(errorCode) {}
    int ErrorCode() const { return _errorCode; }

private:
    int _errorCode;
};

} // namespace platform::sdk
