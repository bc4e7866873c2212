#include "game/screens/NoInternetPopupController.h"

#include "game/screens/InternetChecker.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(NoInternetPopupController);

platform::Ref<NoInternetPopupController> NoInternetPopupController::_instance;

void NoInternetPopupController::Awake() {
    Controller::Awake();
    _instance = this;
}

void NoInternetPopupController::OnDestroy() {
    // A screen load destroys the pop-up without closing it; the flag must follow, or the next
    // screen's checker would believe it still blocks play. An older pop-up still hiding while a
    // newer one shows leaves the flag to the newer one.
    if (_instance.Get() == this) InternetChecker::ShowingNoInternetPopup = false;
}
