// The default loading overlay: shown at once, kept up for at least a minimum time once shown
// (its own, or LoadingAnywhere's global one) so a quick operation does not make it flash, with
// an optional progress bar. Created once by LoadingAnywhere and kept across loads.
// Main thread only; the minimum counts game time.
#pragma once

#include "Tessarine/LoadingUtils/ILoadingScreen.h"

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"

namespace Tessarine::Utils {

class LoadingScreen : public platform::Component, public ILoadingScreen {
public:
    float GetProgress() override { return _progress; }
    // Also moves the bar when there is one.
    void SetProgress(float value) override;
    void Show(Callback onShown) override;
    // Waits out the minimum time (at once when it has passed), then hides and calls back.
    void Hide(Callback onHide) override;
    platform::GameObject* LoadingObject() override { return GetGameObject(); }

    // Its own minimum when 0 or more, else the global one.
    float MinimumLoadingTime() const;
    void SetMinimumLoadingTime(float seconds) { minimumLoadingTime = seconds; }
    float TimerLoad() const { return timerLoad; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine HideAfterMinimum(Callback onHide);

    platform::Ref<platform::Slider> loadingBar;
    float _progress = 0;
    float minimumLoadingTime = -1; // seconds; negative: the global minimum
    float timerLoad = 0;           // seconds since last shown
};

} // namespace Tessarine::Utils
