// Exceptions escaping component hooks and button callbacks are logged and the game goes on.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace {

// Throws from three hooks, each time a different type: a runtime_error from Start, a logic_error
// from the first Update and a plain int from OnDestroy.
class HookThrower : public Component {
public:
    int updates = 0;
    bool throwInStart = true;
    void Start() override {
        if (throwInStart) throw std::runtime_error("start failed");
    }
    void Update() override {
        // Counted before the throw, so the failed update is included: three frames give 3.
        ++updates;
        if (updates == 1) throw std::logic_error("first update failed");
    }
    // An int does not derive from std::exception, so it has no what() to log and needs a handler
    // of its own.
    void OnDestroy() override { throw 42; }
};

// A bystander on another object, which shows that a throw elsewhere does not cost it a frame.
class HookCounter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

} // namespace

REGISTER_COMPONENT(HookThrower);

namespace {

TEST(HookGuard, AThrowingHookIsLoggedWithWhereItHappenedAndTheFrameGoesOn) {
    Harness h;
    auto* go = GameObject::Create("Thrower");
    auto* thrower = go->AddComponent<HookThrower>();
    auto* counter = GameObject::Create("Counter")->AddComponent<HookCounter>();
    h.Frames(3);
    EXPECT_EQ(thrower->updates, 3) << "a failed Start still starts it";
    EXPECT_EQ(counter->updates, 3);
    EXPECT_TRUE(h.Log().Contains("std::runtime_error: start failed", LogType::Exception));
    EXPECT_TRUE(h.Log().Contains("std::logic_error: first update failed", LogType::Exception));
    // Only the first Update throws this message, so one entry decides the result. Its trace must
    // hold both the component's location and at least one stack frame.
    bool located = false;
    for (auto& m : h.Log().Messages())
        if (m.type == LogType::Exception && m.message == "std::logic_error: first update failed")
            located = m.stackTrace.find("in HookThrower.Update (object 'Thrower')") != std::string::npos &&
                      m.stackTrace.find("  at ") != std::string::npos;
    EXPECT_TRUE(located) << "names the component, the hook and the frames";
    // The frame after Destroy lets the destruction take place, and with it the throwing OnDestroy.
    Destroy(go);
    h.Frame();
    EXPECT_TRUE(h.Log().Contains("int: a non-standard exception", LogType::Exception));
    EXPECT_EQ(FindGameObject("Thrower"), nullptr) << "destroyed all the same";
}

TEST(HookGuard, AThrowingClickHandlerIsLoggedAndTheButtonStillWorks) {
    Harness h;
    auto* button = GameObject::Create("Button")->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] {
        ++clicks;
        throw std::runtime_error("Test");
    });
    // The exception must not escape Press, or the test would end here. The second press shows that
    // the handler stays registered after it threw.
    button->Press();
    button->Press();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(h.Log().Count(LogType::Exception), 2);
    EXPECT_TRUE(h.Log().Contains("std::runtime_error: Test", LogType::Exception));
    h.Frame();
}

} // namespace
