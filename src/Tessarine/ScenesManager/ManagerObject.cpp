/*
 * Times the fades between base screens and blocks input during transitions, on an object that
 * survives scene loads. A fade raises the shield, starts the overlay and waits in a routine, whose
 * end is reported back to Manager; that may in turn start the next fade. The state decides who may
 * touch the shield: ShieldOn and ShieldOff act only between SHIELD_OFF and SHIELD_ON, so a pop-up
 * cannot end the block of a running fade.
 */
#include "Tessarine/ScenesManager/ManagerObject.h"

#include "Tessarine/ScenesManager/Controller.h"
#include "Tessarine/ScenesManager/Manager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Input.h"
#include "platform/core/Resources.h"

namespace Tessarine::ScenesManager {

REGISTER_COMPONENT(ManagerObject);

void ManagerObject::Awake() {
    // Made a root object before it is marked to survive loads, so it does not hang from a parent
    // that a load may destroy.
    GetTransform()->SetParent(nullptr);
    platform::DontDestroyOnLoad(GetGameObject());
    SetShieldActive(m_ShieldActive);
    if (createPersistentEventSystem) {
        const std::string path = std::string("ScenesManager") + "/" + "PersistentEventSystem";
        if (platform::GameObject* prefab = platform::Resources::Load(path)) {
            if (platform::GameObject* events = platform::Instantiate(prefab)) platform::DontDestroyOnLoad(events);
        }
    }
}

void ManagerObject::Update() {
    // The device back key goes to the top screen, never into a transition.
    if (!platform::Input::GetKeyDown(platform::KeyCode::Escape) || m_ShieldActive) return;
    if (Controller* top = Manager::TopController()) top->OnKeyBack();
}

void ManagerObject::SetShieldActive(bool active) {
    m_ShieldActive = active;
    if (platform::Image* shield = m_Shield.Get()) shield->GetGameObject()->SetActive(active);
}

platform::Routine ManagerObject::WaitThen(float seconds, bool fadeOut) {
    co_await platform::WaitForSecondsRealtime(seconds);
    // Cleared before the handlers run, because a fade-out that fails to load goes straight into
    // FadeInScene, which would otherwise stop this very routine.
    _fade = {};
    if (fadeOut) OnFadedOut();
    else OnFadedIn();
}

void ManagerObject::FadeOutScene() {
    // The newer request replaces a fade still in progress, whose end handler then does not run.
    if (_fade) StopRoutine(_fade);
    _fade = {};
    const float duration = Manager::SceneFadeDuration();
    if (duration <= 0) {
        OnFadedOut();
        return;
    }
    SetShieldActive(true);
    if (SceneTransitionShield* overlay = sceneTransitionShield.Get()) overlay->Show();
    m_State = State::SHIELD_FADE_OUT;
    _fade = StartRoutine(WaitThen(duration, true));
}

void ManagerObject::FadeInScene() {
    // A screen that arrives while the next change is already fading out is never shown: the
    // newer request wins.
    if (m_State == State::SHIELD_FADE_OUT && _fade) return;
    if (_fade) StopRoutine(_fade);
    _fade = {};
    const float duration = Manager::SceneFadeDuration();
    if (duration <= 0) {
        OnFadedIn();
        return;
    }
    SetShieldActive(true);
    if (SceneTransitionShield* overlay = sceneTransitionShield.Get()) overlay->Hide();
    m_State = State::SHIELD_FADE_IN;
    _fade = StartRoutine(WaitThen(duration, false));
}

void ManagerObject::OnFadedOut() {
    // Set before the call, since the manager may start the fade-in from inside it and a later
    // write would overwrite SHIELD_FADE_IN.
    m_State = State::SCENE_LOADING;
    Manager::OnFadedOut();
}

void ManagerObject::OnFadedIn() {
    // State and shield are released before the screen hears of it, so an OnShown handler that adds
    // a pop-up can raise the shield again.
    m_State = State::SHIELD_OFF;
    SetShieldActive(false);
    Manager::OnFadedIn();
}

void ManagerObject::ShieldOn() {
    if (m_State != State::SHIELD_OFF) return;
    m_State = State::SHIELD_ON;
    SetShieldActive(true);
}

void ManagerObject::ShieldOff() {
    // A pop-up that finishes hiding while a fade-out runs ends here, and input stays blocked.
    if (m_State != State::SHIELD_ON) return;
    m_State = State::SHIELD_OFF;
    SetShieldActive(false);
}

void ManagerObject::ToggleBackgroundCamera(bool active) {
    if (platform::GameObject* camera = m_BgCamera.Get()) camera->SetActive(active);
}

void ManagerObject::VisitFields(platform::FieldVisitor& v) {
    v("m_Shield", m_Shield);
    v("sceneTransitionShield", sceneTransitionShield);
    v("m_BgCamera", m_BgCamera);
    v("m_UiCamera", m_UiCamera);
    v("_layerSortOrderAddedEachCanvas", _layerSortOrderAddedEachCanvas);
    v("createPersistentEventSystem", createPersistentEventSystem);
}

} // namespace Tessarine::ScenesManager
