/*
 * Keeps one manager alive for the mediation SDK and starts the SDK through it. Instance() creates
 * the object on demand, but only Awake stores the static reference and OnDestroy clears it, so
 * every way of creating the manager passes the same duplicate check.
 */
#include "VarkoGames/VarkoAdsManager/MaxAdsManager.h"

#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/sdk/Sdk.h"

namespace VarkoGames::VarkoAdsManager::API {

REGISTER_COMPONENT(MaxAdsManager);

platform::Ref<MaxAdsManager> MaxAdsManager::instance;

MaxAdsManager* MaxAdsManager::Instance() {
    if (MaxAdsManager* live = instance.Get()) return live;
    if (platform::GameObject* prefab = platform::Resources::Load(RESOURCE_PATH)) platform::Instantiate(prefab);
    // The new manager is found here only if its Awake ran inside Instantiate.
    if (MaxAdsManager* made = instance.Get()) return made;
    platform::Debug::LogError(std::string("Network manager template '") + RESOURCE_PATH +
                              "' is missing; ads run without format controllers.");
    platform::GameObject::Create("MAX_AdsManager")->AddComponent<MaxAdsManager>();
    return instance.Get();
}

void MaxAdsManager::Awake() {
    if (instance && instance.Get() != this) {
        // A second manager removes its whole game object, with the other components on it, and the
        // first stays.
        platform::Destroy(GetGameObject());
        return;
    }
    instance = this;
    // Detached first, so the object is a root when it is marked persistent.
    GetTransform()->SetParent(nullptr);
    platform::DontDestroyOnLoad(GetGameObject());
}

void MaxAdsManager::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the reference to the live manager.
    if (instance.Get() == this) instance.Reset();
}

void MaxAdsManager::Initialize() {
    auto sdk = platform::sdk::Sdk::GetMediation();
    // Runs on an SDK thread, possibly after this manager is gone: it only sets the shared flag.
    sdk->AddInitializationCompleteHandler([flag = _initCompleted] { flag->store(true, std::memory_order_release); });
    VarkoAdsManager::Instance()->AdsSetting();
    sdk->SetUserId(USER_ID);
    // Started last, so the completion handler and the user id are already set.
    sdk->InitializeSdk();
}

void MaxAdsManager::OpenDebuggerMenu() { platform::sdk::Sdk::GetMediation()->ShowMediationDebugger(); }

} // namespace VarkoGames::VarkoAdsManager::API
