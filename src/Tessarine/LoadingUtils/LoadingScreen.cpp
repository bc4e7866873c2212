/*
 * Switches a loading overlay on and off, and holds each hide back until a frame-driven timer has
 * reached the minimum. Show resets the timer, Update adds the frame time to it, and Hide starts a
 * routine that waits on it before the callback runs.
 */
#include "Tessarine/LoadingUtils/LoadingScreen.h"

#include "Tessarine/LoadingUtils/LoadingAnywhere.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Tessarine::Utils {

REGISTER_COMPONENT(LoadingScreen);

float LoadingScreen::MinimumLoadingTime() const {
    // Zero is a valid minimum of its own and means no wait; a negative value such as the default
    // -1 falls through to the global one.
    return minimumLoadingTime >= 0 ? minimumLoadingTime : LoadingAnywhere::MinimumLoadTime();
}

void LoadingScreen::SetProgress(float value) {
    _progress = value;
    if (platform::Slider* bar = loadingBar.Get()) bar->SetValue(value);
}

void LoadingScreen::Show(Callback onShown) {
    timerLoad = 0;
    GetGameObject()->SetActive(true);
    if (onShown) onShown();
}

void LoadingScreen::Hide(Callback onHide) {
    // An overlay that is not on screen has no minimum to wait out, so the callback runs before
    // Hide returns.
    if (!GetGameObject()->ActiveInHierarchy()) {
        if (onHide) onHide();
        return;
    }
    StartRoutine(HideAfterMinimum(std::move(onHide)));
}

platform::Routine LoadingScreen::HideAfterMinimum(Callback onHide) {
    while (timerLoad < MinimumLoadingTime()) co_await platform::NextFrame();
    // The callback is kept before the object goes inactive: that ends this routine.
    Callback done = std::move(onHide);
    GetGameObject()->SetActive(false);
    if (done) done();
}

void LoadingScreen::Update() { timerLoad += platform::Time::DeltaTime(); }

void LoadingScreen::VisitFields(platform::FieldVisitor& v) {
    v("loadingBar", loadingBar);
    v("_progress", _progress);
    v("minimumLoadingTime", minimumLoadingTime);
}

} // namespace Tessarine::Utils
