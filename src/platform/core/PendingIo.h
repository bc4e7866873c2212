// Real I/O in flight (a dependency check, a configuration fetch) that holds the virtual clock.
// Begin anywhere; a Token may be ended on any thread; WaitAll runs on the main loop's thread.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Headless frames advance a virtual clock far faster than wall time; before advancing it, the
// loop calls WaitAll so a worker finishing in wall time is not outrun into a false time-out.
class PendingIo {
public:
    // Ends its hold when ended or destroyed; move-only.
    class Token {
    public:
        Token() = default;
        ~Token() { End(); }
        Token(Token&& other) noexcept : _id(other._id) { other._id = 0; }
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

        void End() noexcept; // idempotent
        bool Active() const { return _id != 0; }

    private:
        friend class PendingIo;
        explicit Token(std::uint64_t id) : _id(id) {}
        std::uint64_t _id = 0;
    };

    // `what` names the task in the warning logged when WaitAll gives up on it.
    // timeoutSeconds: wall time from now after which it no longer holds (0 or less: never holds).
    [[nodiscard]] static Token Begin(std::string what, double timeoutSeconds);

    // Blocks in wall time until every active token has ended or passed its own time-out.
    static void WaitAll();
    // Tokens not ended yet, timed-out ones included.
    static int ActiveCount();
};

} // namespace platform
