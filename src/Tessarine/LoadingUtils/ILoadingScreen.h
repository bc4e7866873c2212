// What LoadingAnywhere needs of an overlay: a progress value, show and hide with end callbacks,
// and the overlay's object. Implemented by overlay components. Main thread only.
#pragma once

#include <functional>

namespace platform {
class GameObject;
}

namespace Tessarine::Utils {

class ILoadingScreen {
public:
    using Callback = std::function<void()>;

    virtual ~ILoadingScreen() = default;
    virtual float GetProgress() = 0;
    virtual void SetProgress(float value) = 0;
    virtual void Show(Callback onShown) = 0;
    virtual void Hide(Callback onHide) = 0;
    virtual platform::GameObject* LoadingObject() = 0;
};

} // namespace Tessarine::Utils
