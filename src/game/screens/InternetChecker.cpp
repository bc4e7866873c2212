/*
 * Polls reachability from Update, held back by a real-time deadline, and opens or closes the
 * pop-up when the state has changed. Whether a lost connection matters is decided by
 * checkInternet, which starts true, may be replaced by the remote-config answer and may be cleared
 * by OnLevelStart. Closing ignores that switch, so a pop-up already open still goes away. The
 * shared flag is also cleared by the pop-up's own OnDestroy.
 */
#include "game/screens/InternetChecker.h"

#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/Common/RemoteConfigKey.h"
#include "game/screens/NoInternetPopupController.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper;
using Tessarine::ScenesManager::Manager;

REGISTER_COMPONENT(InternetChecker);

bool InternetChecker::ShowingNoInternetPopup = false;

namespace {
// Exists only for its initialiser, which registers the reset during static initialisation; nothing
// reads the value.
[[maybe_unused]] const bool RESET_EACH_RUN = platform::Engine::OnRunStart(&InternetChecker::ResetRunState);
} // namespace

void InternetChecker::Awake() {
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        [this](platform::Object* sender, bool e) { OnRemoteConfigFetch(sender, e); }, this);
}

void InternetChecker::OnDestroy() {
    // The handler captures this, so it is removed under the same owner key before the object goes.
    FirebaseRemoteConfigHelper::onFetchComplete.Remove(this);
}

void InternetChecker::OnRemoteConfigFetch(platform::Object*, bool e) {
    if (!e) return;
    // The second argument is the fallback, so a missing setting still requires a connection.
    checkInternet =
        FirebaseRemoteConfigHelper::GetBool(VarkoGames::Common::RemoteConfigKey::require_internet, true);
}

void InternetChecker::OnLevelStart() {
    if (!ShowingNoInternetPopup) checkInternet = false;
}

void InternetChecker::Update() {
    const float now = platform::Time::RealtimeSinceStartup();
    if (now < timer) return;
    const bool reachable =
        platform::Application::InternetReachability() != platform::NetworkReachability::NotReachable;
    if (checkInternet && !reachable && !ShowingNoInternetPopup) {
        Manager::Add(NoInternetPopupController::NOINTERNETPOPUP_SCENE_NAME);
        // Set at once rather than by the pop-up, so the next check cannot add a second one.
        ShowingNoInternetPopup = true;
    } else if (reachable && ShowingNoInternetPopup) {
        if (NoInternetPopupController* popup = NoInternetPopupController::Instance()) Manager::Close(popup);
        ShowingNoInternetPopup = false;
    }
    timer = platform::Time::RealtimeSinceStartup() + checkInterval;
}

void InternetChecker::VisitFields(platform::FieldVisitor& v) {
    v("timer", timer);
    v("checkInterval", checkInterval);
    v("checkInternet", checkInternet);
}
