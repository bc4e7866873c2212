// The screen manager's persistent companion: the input shield, the fade overlay, the UI camera
// given to screen canvases, the optional background camera, the back-key check and the fade
// timers. Made once per run from the template "ScenesManager/ManagerObject"; survives loads.
// Main thread only. Its states are tabled in Manager.h.
#pragma once

#include "Tessarine/ScenesManager/SceneTransitionShield.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace Tessarine::ScenesManager {

class ManagerObject : public platform::Component {
public:
    enum class State { SHIELD_OFF = 0, SHIELD_ON = 1, SHIELD_FADE_IN = 2, SHIELD_FADE_OUT = 3, SCENE_LOADING = 4 };

    bool ShieldActive() const { return m_ShieldActive; }
    State GetState() const { return m_State; }
    platform::GameObject* BgCamera() const { return m_BgCamera.Get(); }
    void SetBgCamera(platform::GameObject* camera) { m_BgCamera = camera; }
    platform::Camera* UICamera() const { return m_UiCamera.Get(); }
    int LayerSortOrderAddedEachCanvas() const { return _layerSortOrderAddedEachCanvas; }
    SceneTransitionShield* TransitionShield() const { return sceneTransitionShield.Get(); }

    // One fade at a time: a new fade-out replaces the fade running; a fade-in does not cut a
    // fade-out short.
    void FadeInScene();
    void FadeOutScene();
    void OnFadedIn();
    void OnFadedOut();
    // Only from SHIELD_OFF, and back only from SHIELD_ON, so a pop-up opened or closed during a
    // fade leaves the fade's shield alone.
    void ShieldOn();
    void ShieldOff();
    void ToggleBackgroundCamera(bool active);

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void SetShieldActive(bool active);
    platform::Routine WaitThen(float seconds, bool fadeOut);

    bool m_ShieldActive = false;
    State m_State = State::SHIELD_OFF;
    platform::Ref<platform::Image> m_Shield;
    platform::Ref<SceneTransitionShield> sceneTransitionShield;
    platform::Ref<platform::GameObject> m_BgCamera;
    platform::Ref<platform::Camera> m_UiCamera;
    int _layerSortOrderAddedEachCanvas = 10;
    bool createPersistentEventSystem = true;
    platform::RoutineHandle _fade;
};

} // namespace Tessarine::ScenesManager
