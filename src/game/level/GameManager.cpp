/*
 * Runs the gameplay screen: it turns touches into holding and dragging one object, counts the
 * attempt's drags and hints, and drives the HUD, camera, hints and win. A touch goes through Pick
 * to SelectItem, later finger updates feed the held controller, and a lift clears it. OnWinLevel
 * shows the result at once, while WinStep, after a delay, makes the win final and raises the
 * event. StatusGame is the shared gate: once it is WinGame, fingers are ignored. OnSetup has to
 * run before the buttons respond, and OnSetupCamera before anything can be picked.
 */
#include "game/level/GameManager.h"
#include "game/common/LogText.h"

#include "game/autoplay/AutoplayPlan.h"
#include "game/common/Const.h"
#include "game/level/GamePlayController.h"
#include "game/level/HintFinger.h"
#include "game/level/LevelStars.h"
#include "game/level/StarRule.h"
#include "game/level/WinCard.h"
#include "game/props/ObjectControllerBase.h"
#include "game/sound/SoundAndVibration.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "Tessarine/Utils/ToastMessage.h"
#include "VarkoGames/Common/RemoteConfigKey.h"
#include "VarkoGames/Common/TrackingName.h"
#include "VarkoGames/Common/TrackingParameter.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Layers.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Finger.h"
#include "platform/input/Fingers.h"
#include "platform/kit/CameraShaker.h"
#include "platform/kit/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTweens.h"
#include "platform/sdk/InvariantNumber.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <limits>

using namespace platform;
using Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper;
using Tessarine::ScenesManager::Manager;
using VarkoGames::Common::RemoteConfigKey;
using VarkoGames::Common::TrackingName;
using VarkoGames::Common::TrackingParameter;
using VarkoGames::UserSaveData::UserDataLevelManager;
namespace Ads = VarkoGames::VarkoAdsManager;

REGISTER_COMPONENT(GameManager);

namespace {

// Gives 0 when there is no gameplay controller, so callers can compare and log the level without a
// null check.
int CurrentLevel() {
    GamePlayController* gameplay = GamePlayController::Instance();
    return gameplay ? gameplay->CurrentLevelIndex() : 0;
}

Vector3 ScreenPoint(const Finger& finger) { return {finger.ScreenPosition.x, finger.ScreenPosition.y, 0}; }

GameObject* LevelOnScreen() {
    GamePlayController* gameplay = GamePlayController::Instance();
    return gameplay ? gameplay->CurrentLevel() : nullptr;
}

} // namespace

// The callback captures a bare this, so OnDestroy removes it from the fetch event under the same
// owner key.
void GameManager::Awake() {
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        [this](Object* sender, bool success) { OnRemoteConfigFetch(sender, success); }, this);
}

// Each subscription is keyed by this and has its match in OnDisable; a new finger event needs a
// line in both.
void GameManager::OnEnable() {
    Fingers::OnFingerDown().Add(this, [this](const Finger& f) { OnFingerDown(f); });
    Fingers::OnFingerUpdate().Add(this, [this](const Finger& f) { OnFingerUpdate(f); });
    Fingers::OnFingerUp().Add(this, [this](const Finger& f) { OnFingerUp(f); });
}

void GameManager::OnDisable() {
    Fingers::OnFingerDown().Remove(this);
    Fingers::OnFingerUpdate().Remove(this);
    Fingers::OnFingerUp().Remove(this);
}

void GameManager::OnDestroy() {
    FirebaseRemoteConfigHelper::onFetchComplete.Remove(this);
    // This list mirrors the buttons wired in OnSetup. The handlers capture this, so a button added
    // there must be added here too, or a click could reach a destroyed manager.
    for (Button* button : {_hintBtn.Get(), _replayBtn.Get(), _settingBtn.Get(), _btnComplete.Get(), _btnNextLevel.Get(), _debugMax.Get()})
        if (button) button->OnClick().Remove(this);
}

// ---- HUD ---------------------------------------------------------------------------------------

void GameManager::SetShown(Component* c, bool shown) {
    // Switches the whole object the component sits on, children included, and accepts null so that
    // a screen may leave parts unset.
    if (c) c->GetGameObject()->SetActive(shown);
}

void GameManager::OnSetup() {
    SetShown(_ImageNotice.Get(), false);
    PrepareHiddenUi();
    auto wire = [this](Button* button, void (GameManager::*handler)()) {
        if (button) button->OnClick().Add(this, [this, handler] { (this->*handler)(); });
    };
    wire(_hintBtn.Get(), &GameManager::OnClickHintButton);
    wire(_replayBtn.Get(), &GameManager::OnClickReplayBtn);
    wire(_settingBtn.Get(), &GameManager::OnClickSettingButton);
    wire(_btnComplete.Get(), &GameManager::OnClickCompleteLevel);
    wire(_btnNextLevel.Get(), &GameManager::OnClickNextLevelBtn);
    wire(_debugMax.Get(), &GameManager::DebugMax);
    RefreshIconAds();
}

bool GameManager::CheckIconAds() const {
    return UserDataLevelManager::Instance().IsFreeHint() != Const::TotalFreeHint;
}

void GameManager::PrepareHiddenUi() {
    // What first shows mid-level (the tutorial overlay, the win card) has its glyphs baked and
    // its pictures loaded while the screen is built, not in the frame it appears (the win card's
    // big stars took tens of milliseconds).
    GameObject* screen = GetTransform()->Root()->GetGameObject();
    std::vector<Image*> images;
    screen->GetComponentsInChildren<Image>(images, true);
    // The returned sprite is dropped on purpose; the call itself is what loads the picture.
    for (Image* image : images) image->GetSprite();
    std::vector<Text*> texts;
    screen->GetComponentsInChildren<Text>(texts, true);
    for (Text* text : texts) {
        Font* font = Font::Get(text->Bold());
        Canvas* canvas = text->GetGameObject()->GetComponentInParent<Canvas>(true);
        // Glyphs are baked at their on-screen size: font size 40 on a canvas scaled by 1.5 is
        // prepared at 60. A text without a font or a canvas is passed over.
        if (font && canvas)
            font->Prepare(static_cast<float>(text->FontSize()) * canvas->ScaleFactor(), text->GetText());
    }
}

// Looks at the whole hierarchy, so a win image that is switched on under a hidden parent does not
// count as shown.
bool GameManager::CompleteShown() const {
    const Image* image = _completeImage.Get();
    return image && image->GetGameObject()->ActiveInHierarchy();
}

void GameManager::RefreshIconAds() { SetShown(_iconAds.Get(), CheckIconAds()); }

void GameManager::LevelIndexUI(float index) {
    if (_levelText) _levelText->SetText("Level " + FloatText(index));
}

// The ads icon follows the hint count and not isOn, so it is refreshed the same way whether the
// controls are shown or hidden.
void GameManager::EnableUIControl(bool isOn) {
    RefreshIconAds();
    SetShown(_settingBtn.Get(), isOn);
    SetShown(_hintBtn.Get(), isOn);
    SetShown(_replayBtn.Get(), isOn);
    SetShown(_levelText.Get(), isOn);
}

void GameManager::UICompleteLevel(bool isOn) {
    EnableUIControl(!isOn);
    SetShown(_completeImage.Get(), isOn);
}

void GameManager::SetHintButton(int levelIndex) {
    // The first three levels teach the drag; no hints there.
    if (levelIndex >= 1 && levelIndex <= 3) SetShown(_hintBtn.Get(), false);
}

void GameManager::SetupTutorials(bool isOn) {
    if (GameObject* t = _tutorial.Get()) t->SetActive(isOn);
}

void GameManager::ShowBannerBg(const Ads::API::AdData& /*adData*/) {
    Debug::Log("Show Banner Bg");
    SetShown(_bannerBG.Get(), true);
}

void GameManager::OnRemoteConfigFetch(Object* /*sender*/, bool e) {
    // A failed fetch leaves the threshold as it was, either the authored value or the one from an
    // earlier fetch.
    if (e) _levelShowAd = FirebaseRemoteConfigHelper::GetInt(RemoteConfigKey::show_ad_stage_played, 2);
}

// ---- camera ------------------------------------------------------------------------------------

void GameManager::OnSetupCamera(Camera* camera) {
    // The level's camera is meant to be the main camera; one that is not tagged still plays.
    Camera* main = Camera::Main();
    _camera = main ? main : camera;
    // The shaker is looked up from the chosen camera and replaces the authored reference; with
    // none found, shakes are skipped.
    _cameraShake = _camera ? _camera->GetComponentInParent<CameraShaker>() : nullptr;
}

Camera* GameManager::GameCamera() const { return _camera.Get(); }

void GameManager::CameraZoom(Transform* dollTranform) {
    Camera* camera = _camera.Get();
    if (!camera || !dollTranform) return;
    Transform* t = camera->GetTransform();
    Debug::Log("distance Camera " + FloatText(Vector3::Distance(t->Position(), dollTranform->Position())));
    // Starting from a fixed 60 keeps repeated zooms alike, even when one begins during another.
    // The view narrows to 50 in 0.1 s and widens back in 0.5 s, 0.6 s in all.
    camera->SetFieldOfView(60);
    RenderTweens::FieldOfView(camera, 50, 0.1f).OnComplete([camera] {
        RenderTweens::FieldOfView(camera, 60, 0.5f);
    });
    // Aims one unit from the doll's origin along its own up axis: a doll standing at (0, 0, 0) is
    // looked at in (0, 1, 0), one lying down to its side. The point is worked out once, so the
    // camera does not follow a doll that moves on.
    Tweens::LookAt(t, dollTranform->Position() + dollTranform->Up(), 0.1f);
    // Later shakes centre on where the camera looks now (Euler angles, each in 0..360).
    if (CameraShaker* shaker = _cameraShake.Get()) shaker->SetRestRotationOffset(t->EulerAngles());
}

void GameManager::CameraShake(float magnitus, float roughtness, float fadeinTime, float fadeOuttime) {
    Debug::Log("Shake");
    if (CameraShaker* shaker = _cameraShake.Get()) shaker->ShakeOnce(magnitus, roughtness, fadeinTime, fadeOuttime);
}

// ---- fingers -----------------------------------------------------------------------------------

ObjectControllerBase* GameManager::HeldController() const { return _icontroller.Get(); }

void GameManager::OnFingerDown(const Finger& finger) {
    if (StatusGame == GameplayEventType::WinGame) return;
    // Any touch ends the tutorial freeze, a touch on the HUD as well.
    if (_isTutorialOn) {
        SetupTutorials(false);
        Time::SetTimeScale(1);
    }
    if (finger.StartedOverGui) {
        Debug::Log("OVer UI ");
        return;
    }
    RaycastHit hit;
    if (!Pick(finger.ScreenPosition, hit)) return;
    // One finger holds at a time.
    if (_icontroller) return;

    _transformSelect = hit.transform;
    Debug::Log("OnFingerDown " + hit.transform->Name());
    SelectItem(finger);
}

bool GameManager::Pick(Vector2 screen, RaycastHit& hit) const {
    // A layer name that is not defined gives a negative index. Each cast below checks for that
    // first, since shifting by a negative count is undefined.
    const int dollLayer = LayerMask::NameToLayer(Const::LayerDoll);
    const int obstacleLayer = LayerMask::NameToLayer(Const::LayerObstacle);
    Camera* camera = _camera.Get();
    if (!camera) return false;
    Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    // Props take a thin ray and come first; the doll takes a fat sweep where no prop is.
    bool picked = obstacleLayer >= 0 && Physics::Raycast(ray, hit, Physics::Infinity, 1u << obstacleLayer);
    // Each cast sees a single layer, so a prop standing behind the doll is still picked ahead of
    // it; distance only decides between hits in the same layer.
    if (!picked && dollLayer >= 0)
        picked = Physics::SphereCast(ray, _radiusSphereRaycast, hit, Physics::Infinity, 1u << dollLayer);
    return picked && hit.transform;
}

// Goes through the same Pick as a real touch but changes no state, so PressPointOn can use it to
// try out points.
ObjectControllerBase* GameManager::ControllerAt(Vector2 screen) const {
    RaycastHit hit;
    if (!Pick(screen, hit)) return nullptr;
    return hit.transform->GetGameObject()->GetComponentInParent<ObjectControllerBase>(true);
}

void GameManager::SelectItem(const Finger& finger) {
    StatusGame = GameplayEventType::PlayGame;
    _canDrag = true;
    Transform* selected = _transformSelect.Get();
    // The hit may be on a child part, so the controller is searched for upwards from it. When
    // there is none nothing is held, and later finger updates end at their null check.
    _icontroller = selected ? selected->GetGameObject()->GetComponentInParent<ObjectControllerBase>(true) : nullptr;
    if (ObjectControllerBase* held = _icontroller.Get()) {
        // Must come before the press is counted, so that its drag goes to the level now on screen
        // and not to the previous one.
        SyncAttempt();
        _pressCounted = false;
        held->OnSelect(selected, ScreenPoint(finger));
    }
}

void GameManager::OnFingerUpdate(const Finger& finger) {
    if (StatusGame == GameplayEventType::WinGame || finger.StartedOverGui || !_canDrag) return;
    // Every finger on the screen drives the held object.
    ObjectControllerBase* held = _icontroller.Get();
    if (!held) return;
    // A press counts as one drag at most, and only once the finger is DRAG_PIXELS away from where
    // it started. The distance is a straight line: an offset of (3, 4) counts as 5, however long
    // the path was. Smaller moves still reach the held object below, they are just not counted.
    if (!_pressCounted &&
        Vector2::Distance(finger.ScreenPosition, finger.StartScreenPosition) >= DRAG_PIXELS) {
        _pressCounted = true;
        ++_drags;
    }
    held->OnDrag(ScreenPoint(finger));
}

// ---- the attempt's count -----------------------------------------------------------------------

void GameManager::SyncAttempt() {
    GameObject* level = LevelOnScreen();
    // The level object itself identifies the attempt. When a different one is on screen all counts
    // start over, without any event having to announce it; for the same object this returns and
    // keeps them.
    if (_attemptLevel.Get() == level) return;
    _attemptLevel = level;
    _drags = 0;
    _hintsGranted = 0;
    _winShown = false;
    _winStars = 0;
}

// Counts left from an earlier level read as 0 until SyncAttempt next runs, so a reader never needs
// to sync first.
int GameManager::Drags() const {
    return _attemptLevel.Get() == LevelOnScreen() ? _drags : 0;
}

int GameManager::HintsGranted() const {
    return _attemptLevel.Get() == LevelOnScreen() ? _hintsGranted : 0;
}

AutoplayPlan* GameManager::LevelPlan() const {
    GameObject* level = LevelOnScreen();
    return level ? level->GetComponent<AutoplayPlan>() : nullptr;
}

int GameManager::Par() const {
    return StarRule::Par(LevelPlan());
}

// Worked out afresh from the current counts on each call, so the value can still change while the
// player drags; OnWinLevel stores it to freeze it.
int GameManager::Stars() const {
    return StarRule::Stars(Drags(), Par(), HintsGranted());
}

void GameManager::OnFingerUp(const Finger& finger) {
    if (StatusGame == GameplayEventType::WinGame) return;
    // Lifting any finger lets go; with one finger down, its last stretch still pulls.
    if (ObjectControllerBase* held = _icontroller.Get()) {
        // The last stretch has to be passed on before OnRelease, while the object is still held.
        if (Fingers::Count() <= 1 && !finger.StartedOverGui) held->OnFingerLifted(ScreenPoint(finger));
        held->OnRelease();
    }
    _transformSelect = nullptr;
    _canDrag = false;
    _icontroller = nullptr;
    // True means there is nothing to count; SelectItem clears it when a new press takes hold of
    // something.
    _pressCounted = true;
}

// ---- buttons -----------------------------------------------------------------------------------

void GameManager::OnClickHintButton() {
    auto& progress = UserDataLevelManager::Instance();
    if (progress.IsFreeHint() > 0) {
        Debug::Log("Free");
        GrantHint();
        // The free hint is used up after it is granted and before RefreshIconAds below, so the
        // icon shows the new count.
        progress.UpdateFreeHint();
    } else {
        Ref<GameManager> self(this);
        Ads::API::VarkoAdsManager::Instance()->ShowReward(Ads::PlacementIDs::Reward_Hint, [self](bool success) {
            // The screen may have been rebuilt while the advertisement was up.
            GameManager* manager = self.Get();
            if (!manager) return;
            if (!success) {
                // No ad to watch (or it was cut short): tell the player rather than do nothing.
                Tessarine::Utils::ToastMessage::ShowMessage(NO_HINT_MESSAGE, 2.5f);
                return;
            }
            Debug::Log("Free dell");
            manager->GrantHint();
        });
    }
    RefreshIconAds();
    // From here on taps are counted, not hints: this runs at once, whether or not an advertisement
    // is watched to its end.
    if (GamePlayController* gameplay = GamePlayController::Instance()) gameplay->UserDataTracking.hint_id += 1;
    FirebaseManager::LogEvent(TrackingName::Hint_Tap, TrackingParameter::stage_id, CurrentLevel());
}

void GameManager::GrantHint() {
    // Without this, a hint taken before the level's first touch would be added to the old attempt
    // and wiped by the next sync, and the stars would not reflect it.
    SyncAttempt();
    ++_hintsGranted;
    OnHint.Invoke();
    ShowHintFinger();
}

void GameManager::ShowHintFinger() {
    HintFinger* finger = _hintFinger.Get();
    AutoplayPlan* plan = LevelPlan();
    Camera* camera = _camera.Get();
    // The hint has already been counted and OnHint raised by now; a level without a plan just gets
    // no finger.
    if (!finger || !plan || !camera) return;
    // The first drag that can still be made: a prop already broken or burnt cannot be shown.
    for (const AutoplayPlan::Step& step : plan->steps) {
        GameObject* object = step.object.Get();
        if (!object || !object->ActiveInHierarchy()) continue;
        finger->Play(camera, object, PressPointOn(object, step.press), step.target.Get(), step.point);
        return;
    }
}

HintFinger::Press GameManager::PressPointOn(GameObject* object, Vector3 authored) const {
    // Where the plan says to press, then the middle of what is drawn, else the middle of one of
    // its colliders (a hammer's middle is air between head and handle), biggest first: the first
    // one a press there picks.
    Camera* camera = _camera.Get();
    // The controller may sit above the planned object or below it. Parents are tried first, as
    // SelectItem does for a touch.
    ObjectControllerBase* wanted = object->GetComponentInParent<ObjectControllerBase>(true);
    if (!wanted) wanted = object->GetComponentInChildren<ObjectControllerBase>(true);
    auto picks = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        // A point behind the camera can still project to valid screen coordinates, so its depth
        // has to be positive before the pick means anything.
        return p.z > 0 && ControllerAt({p.x, p.y}) == wanted;
    };
    const Vector3 middle = HintFinger::Middle(object);
    // The authored point is an offset from the middle of the object, and zero means none was
    // given. A result with a null transform keeps that meaning, while the collider case below
    // returns a point local to that collider.
    if (authored != Vector3::zero() && picks(middle + authored)) return {nullptr, authored};
    if (picks(middle)) return {};
    std::vector<Collider*> colliders;
    object->GetComponentsInChildren<Collider>(colliders);
    // Disabled colliders cannot be hit by a ray, and triggers are left out as well, so only solid
    // parts are offered as places to press.
    std::erase_if(colliders, [](Collider* c) { return c->IsTrigger() || !c->Enabled(); });
    // Squared length is enough for ordering: extents (1, 1, 1) give 3 and come before (1.5, 0.5,
    // 0.5) with 2.75. The stable sort keeps colliders of equal size in the order they were found.
    std::stable_sort(colliders.begin(), colliders.end(), [](Collider* a, Collider* b) {
        return a->GetBounds().extents.SqrMagnitude() > b->GetBounds().extents.SqrMagnitude();
    });
    for (Collider* c : colliders) {
        const Vector3 centre = c->GetBounds().center;
        if (picks(centre)) return {c->GetTransform(), c->GetTransform()->InverseTransformPoint(centre)};
    }
    // No tried point picked the object, so the authored offset is used anyway; the finger is still
    // shown, though a press there may take something else.
    return {nullptr, authored};
}

void GameManager::OnClickReplayBtn() {
    EnableUIControl(false);
    // Makes a WinStep that is still waiting do nothing, so replaying within the delay neither
    // keeps the stars nor raises the win event.
    IsReload = true;
    const int level = CurrentLevel();
    // The comparison is strict here but not in WinStep: with a threshold of 2, replays show an
    // advertisement from level 3 and wins from level 2. The load below does not wait for it to
    // close.
    if (_levelShowAd < level)
        Ads::API::VarkoAdsManager::Instance()->ShowInterstitial(Ads::PlacementIDs::Inter_Replay, [] {});
    Manager::Load(GamePlayController::GAMEPLAY_SCENE_NAME);
    Debug::Log("OnClickReplayBtn");
    FirebaseManager::LogEvent(TrackingName::Gameplay_RePlay_Tap, TrackingParameter::stage_id, level);
}

void GameManager::OnClickSettingButton() { Manager::Add("PopupSetting"); }

// Takes the same path as a real win, with the card, the stars and the delayed WinStep.
void GameManager::OnClickCompleteLevel() { OnWinLevel(); }

void GameManager::OnClickNextLevelBtn() {
    std::string text = _inputField ? _inputField->GetText() : std::string();
    Debug::Log("Text input" + text);
    if (text.empty()) return;
    std::int64_t n = 0;
    try {
        n = sdk::InvariantNumber::ParseInt64(text);
    } catch (const sdk::FormatError&) {
        return;
    }
    // Checked before the cast to int: 3000000000 parses as a 64-bit number but does not fit, and
    // is dropped like malformed text.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return;
    Debug::Log("Text input " + std::to_string(n));
    if (GamePlayController* gameplay = GamePlayController::Instance()) gameplay->SetupLevel(static_cast<int>(n));
}

void GameManager::DebugMax() { Ads::API::VarkoAdsManager::Instance()->OpenDebuggerMenu(); }

// ---- win and tutorial --------------------------------------------------------------------------

void GameManager::OnWinLevel() {
    auto* sound = SoundAndVibration::Instance();
    if (_fxData.CompleteAudio) sound->PlaySound(_fxData.CompleteAudio, 0.5f, 0);
    UICompleteLevel(true);
    // Has to precede the _winShown test, or the flag left by an earlier level would keep this
    // level's card from showing.
    SyncAttempt();
    if (!_winShown) {
        // The card keeps what this first win earned; later touches in the second do not change it.
        _winShown = true;
        _winStars = Stars();
        if (WinCard* card = _winCard.Get()) card->Show(_winStars, Drags(), Par(), HintsGranted());
        if (HintFinger* finger = _hintFinger.Get()) finger->Stop();
    }
    sound->Vibrate(HapticPreset::Success);
    // Real time, so slow motion on the last hit does not stretch it; dies with the screen.
    Invoke([this] { WinStep(); }, WIN_DELAY, true);
}

void GameManager::WinStep() {
    // Only the first step of a screen acts; none after replay was pressed.
    if (StatusGame == GameplayEventType::WinGame || IsReload) return;
    const int level = CurrentLevel();
    GamePlayController* gameplay = GamePlayController::Instance();
    std::string name = TrackingName::Gameplay_Complete_Stage;
    // The template must contain {0}: find would otherwise return npos and replace would throw. For
    // level 12, a name like stage_{0} becomes stage_12.
    name.replace(name.find("{0}"), 3, std::to_string(level));
    FirebaseManager::LogEvent(name, gameplay ? gameplay->CreateGameTrackingParameters() : std::vector<sdk::Parameter>{});
    // Set before the event or the advertisement, so that a further WinStep returns at its first
    // check. Touches also stop here, not at OnWinLevel, which is why the held object can still
    // move during the delay.
    StatusGame = GameplayEventType::WinGame;
    // Kept only for a win that stands: a replay in the second before takes it back.
    if (_winStars > 0) LevelStars::Keep(level, _winStars);
    if (level < _levelShowAd) {
        GameplayEvents::Trigger(GameplayEventType::WinGame);
        return;
    }
    Ref<GameManager> self(this);
    // The win event waits for the callback, so whatever listens to it does not run under the
    // advertisement. If the screen is gone by then, the event is not raised.
    Ads::API::VarkoAdsManager::Instance()->ShowInterstitial(Ads::PlacementIDs::Inter_NextLevel, [self] {
        if (self) GameplayEvents::Trigger(GameplayEventType::WinGame);
    });
}

Routine GameManager::TutorialEnable() {
    // The coroutine can resume after the screen was destroyed, so it holds a Ref and tests it
    // before touching any member.
    Ref<GameManager> self(this);
    co_await WaitForSeconds(0.2);
    if (!self) co_return;
    // A stored 0 or a missing key means that tutorial is still due. The first one has precedence,
    // the second is tried only when the first is done, and with both done nothing freezes. The
    // keys are only read here.
    if (PlayerPrefs::GetInt(Const::Tutorial_Level_1, 0) == 0) {
        _isTutorialOn = true;
        SetupTutorials(true);
        // Game time stands still until OnFingerDown sees _isTutorialOn and sets the scale back to
        // 1, so the flag and the freeze must be set together.
        Time::SetTimeScale(0);
    } else if (PlayerPrefs::GetInt(Const::Tutorial_Level_2, 0) == 0) {
        _isTutorialOn = true;
        SetupTutorials(true);
        if (Animator* anim = _animTutorial.Get()) anim->SetTrigger(TUTORIAL_LVL2_TRIGGER);
        // An empty authored caption leaves the text already in the overlay.
        if (Text* caption = _tutorialCaption.Get(); caption && !_tutorialCaptionLvl2.empty()) caption->SetText(_tutorialCaptionLvl2);
        Time::SetTimeScale(0);
    }
}

// Lists what is authored on the screen. Run-time state such as the chosen camera, the held
// controller and the attempt's counts is left out and is built up during play.
void GameManager::VisitFields(FieldVisitor& v) {
    v("_cameraShake", _cameraShake);
    v("_ImageNotice", _ImageNotice);
    v("_levelText", _levelText);
    v("_replayBtn", _replayBtn);
    v("_settingBtn", _settingBtn);
    v("_hintBtn", _hintBtn);
    v("_completeImage", _completeImage);
    v("_iconAds", _iconAds);
    v("_bannerBG", _bannerBG);
    v("_radiusSphereRaycast", _radiusSphereRaycast);
    v("_inputField", _inputField);
    v("_btnComplete", _btnComplete);
    v("_btnNextLevel", _btnNextLevel);
    v("_debugMax", _debugMax);
    v("_tutorial", _tutorial);
    v("_animTutorial", _animTutorial);
    v("_tutorialCaption", _tutorialCaption);
    v("_tutorialCaptionLvl2", _tutorialCaptionLvl2);
    v("_winCard", _winCard);
    v("_hintFinger", _hintFinger);
    v("_levelShowAd", _levelShowAd);
    v("_fxData", _fxData);
}
