// The pop-up "NoInternetPopup": a blocking notice that the game needs a connection. The player
// cannot dismiss it (the back key does nothing); the connection check closes it when the
// connection returns. Main thread only.
#pragma once

#include "Tessarine/ScenesManager/Controller.h"

#include <string>

class NoInternetPopupController : public Tessarine::ScenesManager::Controller {
public:
    static constexpr const char* NOINTERNETPOPUP_SCENE_NAME = "NoInternetPopup";

    // The pop-up created last, while it exists.
    static NoInternetPopupController* Instance() { return _instance.Get(); }

    std::string SceneName() const override { return NOINTERNETPOPUP_SCENE_NAME; }
    void OnKeyBack() override {}

    void Awake() override;
    void OnDestroy() override;

private:
    static platform::Ref<NoInternetPopupController> _instance;
};
