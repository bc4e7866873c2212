// The startup screen "Main": from its first frame it waits (at most about 3 s of real time) for
// the analytics and remote-configuration services to answer, then for the advertising layer to
// initialise (splash ad included, no time-out), filling the progress bar, counts the app start
// and replaces itself with the gameplay screen. Main thread only.
#pragma once

#include "Tessarine/ScenesManager/Controller.h"

#include "platform/ui/ProgressBar.h"

#include <optional>
#include <string>

class MainController : public Tessarine::ScenesManager::Controller {
public:
    static constexpr const char* MAIN_SCENE_NAME = "Main";
    static constexpr const char* GAMEPLAY_SCENE_NAME = "GamePlay";

    std::string SceneName() const override { return MAIN_SCENE_NAME; }
    // The service reports; holding a value means the report arrived.
    void OnFirebaseReady(platform::Object* sender, bool isready);
    void OnFirebaseRemoteConfigReady(platform::Object* sender, bool firebaseSuccess);

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine Startup();
    void SetBar(float value);

    platform::Ref<platform::ProgressBar> _mmLoadingBar;
    std::optional<bool> _firebaseInitSuccess;
    std::optional<bool> _firebaseRemoteConfigFetched;
    bool _adsInitialized = false; // the ads facade has called back
};
