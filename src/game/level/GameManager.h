// The gameplay screen's hub for what the player touches: picks props by a thin ray (they come
// first) and the doll by a fat sphere sweep, forwards select, drag and release to the held
// object; runs the HUD, hints (one free per install, then a rewarded ad; the props' outline and
// the plan's first drag shown by a ghost finger), replay, the tutorial freeze and the win flow
// (the card's stars for this attempt at once; a second later in real time: the best stars kept,
// analytics, the WinGame event, from a remote-configured level on behind an interstitial). One
// per gameplay screen; main thread only.
// Ad callbacks and delayed steps that arrive after the screen is gone do nothing.
#pragma once

#include "game/common/GameplayEvents.h"
#include "game/level/HintFinger.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <string>

namespace platform {
class Animator;
class Button;
class Camera;
class CameraShaker;
class Image;
class InputField;
class Text;
class Transform;
struct Finger;
struct RaycastHit;
} // namespace platform

namespace VarkoGames::VarkoAdsManager::API {
class AdData;
}

class AutoplayPlan;
class ObjectControllerBase;
class WinCard;

class GameManager : public platform::Component {
public:
    // The clips every gameplay class plays; authored in the gameplay screen, each may be absent.
    struct FXData {
        platform::AudioClipPtr BreakAudio;
        platform::AudioClipPtr ExplosionAudio;
        platform::AudioClipPtr BgMusic;       // at volume 0.5
        platform::AudioClipPtr CompleteAudio; // at volume 0.5
        platform::AudioClipPtr BurnAudio;
        platform::AudioClipPtr ThurnderStorm;

        template <class V>
        void Fields(V& v) {
            v("BreakAudio", BreakAudio);
            v("ExplosionAudio", ExplosionAudio);
            v("BgMusic", BgMusic);
            v("CompleteAudio", CompleteAudio);
            v("BurnAudio", BurnAudio);
            v("ThurnderStorm", ThurnderStorm);
        }
    };

    // Seconds of real time between the win and its confirmation.
    static constexpr float WIN_DELAY = 1;
    // Shown when a hint was asked for with no free hint left and no rewarded ad came.
    static constexpr const char* NO_HINT_MESSAGE = "No hint right now. Try again soon!";
    static constexpr const char* TUTORIAL_LVL2_TRIGGER = "PlayLvl2";
    // Screen pixels a held finger travels before the press counts as a drag: a tap that moves
    // nothing costs nothing.
    static constexpr float DRAG_PIXELS = 12;

    void OnSetup();
    void OnSetupCamera(platform::Camera* camera);
    void LevelIndexUI(float index);
    void EnableUIControl(bool isOn);
    void UICompleteLevel(bool isOn);
    void SetHintButton(int levelIndex);
    platform::Routine TutorialEnable();
    void OnWinLevel();
    void CameraZoom(platform::Transform* dollTranform);
    void CameraShake(float magnitus, float roughtness, float fadeinTime, float fadeOuttime);
    void ShowBannerBg(const VarkoGames::VarkoAdsManager::API::AdData& adData);
    void OnRemoteConfigFetch(platform::Object* sender, bool e);
    bool CheckIconAds() const;
    void SetupTutorials(bool isOn);

    void OnClickHintButton();
    void OnClickReplayBtn();
    void OnClickSettingButton();
    void OnClickCompleteLevel();
    void OnClickNextLevelBtn();
    void DebugMax();

    void OnFingerDown(const platform::Finger& finger);
    void OnFingerUpdate(const platform::Finger& finger);
    void OnFingerUp(const platform::Finger& finger);

    const FXData& FXdata() const { return _fxData; }
    // The held object, or null.
    ObjectControllerBase* HeldController() const;
    platform::Camera* GameCamera() const;
    int LevelShowAd() const { return _levelShowAd; }
    // The win card (completion image) is on screen.
    bool CompleteShown() const;
    // This attempt so far (a replay or a jumped-to level starts a new one): drags (presses on a
    // draggable that pulled it past DRAG_PIXELS) and hints granted (taps that got nothing do not
    // count); the level's par; and the stars those earn (StarRule).
    int Drags() const;
    int HintsGranted() const;
    int Par() const;
    int Stars() const;
    // The level's plan, or null.
    AutoplayPlan* LevelPlan() const;
    // What a press at this screen point would take hold of (props first, then the doll), or null.
    ObjectControllerBase* ControllerAt(platform::Vector2 screen) const;
    // Where on `object` the hint's finger presses: a point where a press takes hold of it when
    // there is one in view, the plan's own (`authored`, from the drawn middle) first.
    HintFinger::Press PressPointOn(platform::GameObject* object, platform::Vector3 authored = {}) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    GameplayEventType StatusGame = GameplayEventType::StartGame;
    platform::Event<> OnHint;   // a hint was granted
    bool IsReload = false;      // replay pressed; the screen is being rebuilt

private:
    void PrepareHiddenUi();
    bool Pick(platform::Vector2 screen, platform::RaycastHit& hit) const;
    void SelectItem(const platform::Finger& finger);
    void RefreshIconAds();
    static void SetShown(platform::Component* c, bool shown);
    void WinStep();
    void GrantHint();
    void ShowHintFinger();
    // Starts a new count when the level on screen is not the one counted so far.
    void SyncAttempt();

    platform::Ref<platform::Camera> _camera;
    platform::Ref<platform::Transform> _transformSelect;
    platform::Ref<ObjectControllerBase> _icontroller;
    bool _canDrag = false;
    platform::Ref<platform::CameraShaker> _cameraShake;
    platform::Ref<platform::Image> _ImageNotice;
    platform::Ref<platform::Text> _levelText;
    platform::Ref<platform::Button> _replayBtn;
    platform::Ref<platform::Button> _settingBtn;
    platform::Ref<platform::Button> _hintBtn;
    platform::Ref<platform::Image> _completeImage;
    platform::Ref<platform::Image> _iconAds;
    platform::Ref<platform::Image> _bannerBG;
    float _radiusSphereRaycast = 2; // world units
    platform::Ref<platform::InputField> _inputField;
    platform::Ref<platform::Button> _btnComplete;
    platform::Ref<platform::Button> _btnNextLevel;
    platform::Ref<platform::Button> _debugMax;
    platform::Ref<platform::GameObject> _tutorial;
    platform::Ref<platform::Animator> _animTutorial;
    // The overlay's caption, and what it says while the second tutorial's hand plays (it shows
    // a different move from the first).
    platform::Ref<platform::Text> _tutorialCaption;
    std::string _tutorialCaptionLvl2;
    platform::Ref<WinCard> _winCard;
    platform::Ref<HintFinger> _hintFinger;
    platform::Ref<platform::GameObject> _attemptLevel; // the level instance the counts belong to
    int _drags = 0;
    int _hintsGranted = 0;
    bool _pressCounted = true; // the press held now was counted as a drag (or holds nothing)
    bool _winShown = false;
    int _winStars = 0; // what the card showed, stored once the win stands
    bool _isTutorialOn = false;
    int _levelShowAd = 0;
    FXData _fxData;
};
