#include "game/screens/MainController.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/Common/AppSession.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"

using Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper;

REGISTER_COMPONENT(MainController);

void MainController::OnFirebaseReady(platform::Object*, bool isready) { _firebaseInitSuccess = isready; }

void MainController::OnFirebaseRemoteConfigReady(platform::Object*, bool firebaseSuccess) {
    _firebaseRemoteConfigFetched = firebaseSuccess;
}

void MainController::Start() { StartRoutine(Startup()); }

void MainController::OnDestroy() {
    // The services outlive this screen; their answers must not reach it once it is gone.
    FirebaseManager::handleOnReady.Remove(this);
    FirebaseRemoteConfigHelper::onFetchComplete.Remove(this);
}

void MainController::SetBar(float value) {
    if (platform::ProgressBar* bar = _mmLoadingBar.Get()) bar->SetValue(value);
}

platform::Routine MainController::Startup() {
    platform::Application::SetTargetFrameRate(60);
    FirebaseManager::CheckWaitForReady([this](platform::Object* s, bool ready) { OnFirebaseReady(s, ready); }, this);
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        [this](platform::Object* s, bool success) { OnFirebaseRemoteConfigReady(s, success); }, this);
    SetBar(0.3f);

    // Only the arrival of the two reports matters, not what they say. The single-precision
    // count-down allows 31 waits of 0.1 s.
    float timeout = 3.0f;
    while (!_firebaseInitSuccess.has_value() || !_firebaseRemoteConfigFetched.has_value()) {
        co_await platform::WaitForSecondsRealtime(0.1);
        timeout -= 0.1f;
        if (!(timeout > 0)) break;
    }
    platform::Debug::Log("Finish Load Firebase");
    SetBar(0.5f);
    SetBar(0.7f);

    // The facade always calls back from its first Initialize, after any splash ad; it may take
    // long (remote configuration, network start, the ad itself), so there is no time-out here.
    _adsInitialized = false;
    VarkoGames::VarkoAdsManager::API::VarkoAdsManager::Instance()->Initialize(
        [self = platform::Ref<MainController>(this)](bool) {
            if (MainController* me = self.Get()) me->_adsInitialized = true;
        });
    while (!_adsInitialized) {
        platform::Debug::Log("Load Policy False");
        co_await platform::WaitForSecondsRealtime(0.1);
    }

    SetBar(1);
    VarkoGames::Common::AppSession::IncreaseSessionNumber();
    Tessarine::ScenesManager::Manager::Load(GAMEPLAY_SCENE_NAME);
}

void MainController::VisitFields(platform::FieldVisitor& v) {
    Controller::VisitFields(v);
    v("_mmLoadingBar", _mmLoadingBar);
}
