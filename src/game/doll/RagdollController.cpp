#include "game/doll/RagdollController.h"

#include "game/doll/AnimatorManager.h"
#include "game/common/Const.h"
#include "game/tracking/DataTimeTracking.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/ItemController.h"
#include "game/props/PointClamp.h"
#include "game/doll/RagdollPart.h"
#include "game/level/SlowMotionEfx.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"

#include <optional>
#include <string>

using namespace platform;

REGISTER_COMPONENT(RagdollController);

namespace {

// Every layer but the doll's own, so the ground ray never stops at a limb.
std::uint32_t AllButDoll() { return Physics::AllLayers & ~(1u << LayerMask::NameToLayer(Const::LayerDoll)); }

// Survivors wait this long (game time) before they take the next contact.
constexpr float SURVIVE_WAIT = 0.05f;
// Real seconds the electric and burn kills play before the hand-off.
constexpr float ELECTRIC_WAIT = 5;
constexpr float BURN_WAIT = 7;
// What the electric kill hands to the shock animation, and when its shake lands (real time).
constexpr float SHOCK_TIME = 4;

// The object that hurt, the prop above it and which of its components did it.
RagdollController::KillRecord RecordOf(const GameObject* object, const std::string& component) {
    RagdollController::KillRecord r;
    if (!object) return r;
    r.object = object->Name();
    if (const ItemController* prop = object->GetComponentInParent<ItemController>())
        r.prop = prop->GetGameObject()->Name();
    r.component = component;
    return r;
}

void Vibrate() { SoundAndVibration::Instance()->Vibrate(HapticPreset::HeavyImpact); }

// An empty clip slot is skipped, so a missing sound does not stop the kill that asked for it.
void PlayClip(const AudioClipPtr& clip) {
    if (clip) SoundAndVibration::Instance()->PlaySound(clip, 1, 0);
}

} // namespace

// Null when no gameplay controller exists. Callers test for it, so shake, zoom and sounds drop out
// while damage and flags carry on.
GameManager* RagdollController::Manager() {
    GamePlayController* gameplay = GamePlayController::Instance();
    return gameplay ? gameplay->GameManger() : nullptr;
}

void RagdollController::Shake() {
    if (GameManager* m = Manager()) m->CameraShake(8, 8, 0.1f, 1);
}

void RagdollController::Zoom() {
    if (GameManager* m = Manager()) m->CameraZoom(GetTransform());
}

// ---- start-up and drag -------------------------------------------------------------------------

void RagdollController::Start() {
    ObjectControllerBase::Start();
    if (_isSetPosition) SetPosition();
    // A list of 18 entries is thrown away and rebuilt from the hierarchy, one of 19 is kept as it
    // was set up.
    if (_collidersPart.size() <= COLLIDERS_FROM_HIERARCHY) {
        std::vector<Collider*> found;
        GetGameObject()->GetComponentsInChildren<Collider>(found, false);
        _collidersPart.assign(found.begin(), found.end());
    }
    for (auto& collider : _collidersPart) {
        if (!collider) continue;
        GameObject* limb = collider->GetGameObject();
        // Added just where it is missing: a second forwarder on the same limb would report each
        // contact twice.
        if (!limb->GetComponent<RagdollPart>()) limb->AddComponent<RagdollPart>();
    }
    // Read once. Until then the width is 0 and AddforceRagdoll refuses to pull, which also keeps
    // it from dividing by zero.
    screenWidth = static_cast<float>(Screen::Width());
    // Remembered so that a blow absorbed by the endurance can put the drag setting back to what
    // the doll started with.
    _canDragDefaulValue = _canDrag;
}

void RagdollController::SetPosition() {
    RaycastHit hit;
    Transform* root = GetTransform();
    // With nothing below the root the doll stays where it was placed.
    if (!Physics::Raycast(root->Position(), {0, -1, 0}, hit, Physics::Infinity, AllButDoll())) return;
    Debug::Log("positon " + (hit.collider ? hit.collider->Name() : std::string()) + " hit.point " + hit.point.ToString());
    root->SetPosition(hit.point);
}

void RagdollController::OnSelect(Transform* transformSelect, Vector3 screenPoint) {
    ObjectControllerBase::OnSelect(transformSelect, screenPoint);
}

void RagdollController::OnDrag(Vector3 screenPoint) {
    ObjectControllerBase::OnDrag(screenPoint);
    // No _canDrag test: when the base skipped its update the last pull applies again (at each
    // physics step from here, as the base runs it).
    if (!IsGameWon() && _pointClamp) _pulling = true;
}

void RagdollController::PullStep(Vector3 directVector, float distance) {
    AddforceRagdoll(directVector, distance);
}

void RagdollController::OnRelease() { ObjectControllerBase::OnRelease(); }

void RagdollController::DrawLine(const std::vector<Vector3>& pointLine) { ObjectControllerBase::DrawLine(pointLine); }

void RagdollController::DeleteLine() { ObjectControllerBase::DeleteLine(); }

Vector3 RagdollController::DirectContrain(Vector3 vectorDir) { return ObjectControllerBase::DirectContrain(vectorDir); }

void RagdollController::AddforceRagdoll(Vector3 directVector, float distance) {
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (!(distance > ItemController::DEAD_ZONE) || !_rb || screenWidth <= 0) return;
    // A direction of almost no length becomes zero and gives no pull, instead of being blown up by
    // the division.
    Vector3 d = directVector.Magnitude() > 1e-5f ? directVector.Normalized() : Vector3::zero();
    // The pull grows with the square of the distance. With a width of 1000, a distance of 200
    // gives 0.2 * 2000 * 2 = 800 times _force, and 400 gives 0.4 * 4000 * 2 = 3200 times.
    Vector3 v = DirectContrain(d);
    // Ten times the prop's pull and no velocity damping: the doll flies where it is flung.
    _rb->AddForce((distance / screenWidth) * (10 * distance) * (2 * _force * v), ForceMode::Acceleration);
}

// ---- contact route -----------------------------------------------------------------------------

void RagdollController::OnRagdollCollision(const Collision* other, GameObject* item) {
    if (_isCollision) return;
    _isCollision = true;
    _lastHitTime = Time::TimeSinceStart();
    if (other) {
        _itemInteract = other->gameObject ? other->gameObject->GetComponentInParent<ItemController>() : nullptr;
        if (ItemController* prop = _itemInteract.Get())
            StartRoutine(HandleDestroyRagdoll(
                prop->TypeDestroy(), other->relativeVelocity.Magnitude(), Ref<Transform>(other->transform),
                RecordOf(other->gameObject, other->collider ? other->collider->TypeName() : "")));
    }
    if (item) {
        ItemController* prop = item->GetComponentInParent<ItemController>();
        if (!prop) {
            // Particles that belong to no prop (decoration) neither hurt nor make the doll immune.
            _isCollision = false;
            return;
        }
        if (SlowMotionEfx* slow = _slowMotion.Get()) slow->SlowMotionHandle();
        _itemInteract = prop;
        StartRoutine(HandleDestroyRagdoll(prop->TypeDestroy(), 0, Ref<Transform>(item->GetTransform()),
                                          RecordOf(item, "ParticleSystem")));
    }
}

Routine RagdollController::HandleDestroyRagdoll(DestroyStatement typeDestroy, float forceImpact,
                                                Ref<Transform> itemInteract, KillRecord by) {
    if (ItemController* prop = _itemInteract.Get()) {
        prop->PlayVfxItemInteract();
        if (prop->_sfxItemInterract) SoundAndVibration::Instance()->PlaySoundFx(prop->_sfxItemInterract, 1, false);
    }
    if (typeDestroy == DestroyStatement::CollisionDestroy) {
        Debug::Log("CollisionDestroy Destroy");
        CalculatorImpactForce(forceImpact);
        if (_endurance > 0) {
            // The endurance took the blow: the doll and the prop can be dragged again. A kill
            // already under way (a burn in the oven, a drum's blast on the direct route) set
            // _isDestroy in its own routine, and this branch never did: clearing it would lose
            // that win.
            ShowHitLanded(forceImpact, false, itemInteract.Get());
            if (ItemController* prop = _itemInteract.Get()) prop->_canDrag = true;
            _isCollision = false;
            _canDrag = _canDragDefaulValue;
            co_await NextFrame();
            FinishContact(true);
            co_return;
        }
    }
    // A touch, or a blow past the endurance, costs a hit point; only the last one kills.
    if (typeDestroy == DestroyStatement::TouchDestroy || typeDestroy == DestroyStatement::CollisionDestroy) {
        _hpCount -= 1;
        if (_hpCount > 0) {
            ShowHitLanded(forceImpact, true, itemInteract.Get());
            co_await WaitForSeconds(SURVIVE_WAIT);
            _isCollision = false;
            FinishContact(true);
            co_return;
        }
    }
    if (std::optional<KillWait> wait = PlayKill(typeDestroy, false, itemInteract.Get(), by)) {
        if (wait->realtime)
            co_await WaitForSecondsRealtime(wait->seconds);
        else
            co_await WaitForSeconds(wait->seconds);
    }
    FinishContact(true);
}

// Both routes end here after their waits. The contact route also drops the line of the prop that
// hit; the doll's own line is dropped on either route.
void RagdollController::FinishContact(bool contactRoute) {
    if (!_isDestroy) return;
    if (contactRoute) {
        Debug::Log("_isDestroy True");
        if (ItemController* prop = _itemInteract.Get()) prop->DeleteLine();
    }
    DeleteLine();
    HandleWinGame();
}

ItemController* RagdollController::ItemInteract() const { return _itemInteract.Get(); }

void RagdollController::CalculatorImpactForce(float force) { _endurance -= force; }

// The first kill under way names the death; a later one only keeps the doll destroyed.
void RagdollController::MarkDestroyed(DestroyStatement kind, const KillRecord& by) {
    _isDestroy = true;
    if (_killKind != DestroyStatement::None) return;
    _killKind = kind;
    _killer = by;
    _killStep = Time::FixedStepCount();
    ItemController* killer = _itemInteract.Get();
    if (AnimatorManager* anim = _animManager.Get())
        anim->AnimKillCues(kind, killer ? killer->GetTransform() : nullptr);
}

void RagdollController::ShowHitLanded(float impact, bool costHitPoint, Transform* by) {
    // A bump on a doll already dying changes nothing the player needs to see.
    if (_killKind != DestroyStatement::None) return;
    using Cost = AnimatorManager::HitCost;
    const Cost cost = !costHitPoint ? Cost::Absorbed : _hpCount == 1 ? Cost::LastHitPoint : Cost::HitPoint;
    if (AnimatorManager* anim = _animManager.Get()) anim->AnimHitSurvived(impact, cost, by);
}

// ---- direct route ------------------------------------------------------------------------------

void RagdollController::TakeDame(DestroyStatement typeDestroy, Transform* ItemInteract, const Component* by) {
    KillRecord record;
    if (by)
        record = RecordOf(by->GetGameObject(), by->TypeName());
    else if (ItemInteract)
        record = RecordOf(ItemInteract->GetGameObject(), "ItemController");
    StartRoutine(HandleDestroyRagdoll(typeDestroy, Ref<Transform>(ItemInteract), std::move(record)));
}

Routine RagdollController::HandleDestroyRagdoll(DestroyStatement typeDestroy, Ref<Transform> itemInteract,
                                                KillRecord by) {
    // Without a node the prop that hit last stays, and its effect plays again.
    if (Transform* t = itemInteract.Get()) _itemInteract = t->GetGameObject()->GetComponentInParent<ItemController>();
    if (ItemController* prop = _itemInteract.Get()) prop->PlayVfxItemInteract();
    _canDrag = false;
    co_await EndOfFrame();
    if (std::optional<KillWait> wait = PlayKill(typeDestroy, true, itemInteract.Get(), by)) {
        if (wait->realtime)
            co_await WaitForSecondsRealtime(wait->seconds);
        else
            co_await WaitForSeconds(wait->seconds);
    }
    FinishContact(false);
}

// Each kind of kill as the two routes play it: a line, the effect and the mark (in the order
// the row gives), the finishing touches, then the wait before the win hand-off.
std::optional<RagdollController::KillWait> RagdollController::PlayKill(DestroyStatement kind,
                                                                       bool directRoute, Transform* by,
                                                                       const KillRecord& record) {
    using Effect = void (*)(RagdollController&, Transform*);
    constexpr float TIME_DESTROY = -1; // the doll's own _timeDestroy
    struct Row {
        DestroyStatement kind;
        bool direct = false;                            // the direct route plays it too
        const char* lineBefore[2] = {nullptr, nullptr}; // ahead of the effect: contact, direct route
        const char* lineAfter = nullptr;                // once the effect played, on both routes
        bool markFirst = false;                         // the blast reads the kill already marked
        Effect effect = nullptr;
        bool flickAndHold = false; // contact route: lightning flicker, and no more dragging
        bool slowAndZoom = false;
        float wait = TIME_DESTROY;   // seconds of real time
        bool directGameTime = false; // the direct route waits game time instead
    };
    static const Row ROWS[] = {
        {.kind = DestroyStatement::TouchDestroy,
         .direct = true,
         .lineBefore = {"Touch Destroy", "Touch Destoy"},
         .effect = [](RagdollController& d, Transform* t) { d.HandleTouchDestroy(t); },
         .flickAndHold = true,
         .slowAndZoom = true},
        {.kind = DestroyStatement::CollisionDestroy,
         .effect = [](RagdollController& d, Transform*) { d.HandleCollisionDestroy(); },
         .slowAndZoom = true},
        {.kind = DestroyStatement::ElectricDestroy,
         .lineAfter = "TimeDestroy Destroy",
         .effect =
             [](RagdollController& d, Transform*) {
                 if (Animator* flick = d._animFlickLightning.Get()) flick->SetEnabled(true);
                 d.HandleDestroyByElectricSock();
             },
         .wait = ELECTRIC_WAIT},
        // Game time on the direct route: the slow motion of the blast stretches the wait.
        {.kind = DestroyStatement::Explosion,
         .direct = true,
         .lineBefore = {"Explosion Destroy", "Explosion Destroy"},
         .markFirst = true,
         .effect = [](RagdollController& d, Transform* t) { d.HandleDestroyExplosive(t); },
         .directGameTime = true},
        {.kind = DestroyStatement::BurnDestroy,
         .direct = true,
         .lineBefore = {nullptr, "Burn"},
         .lineAfter = "Burn Destroy",
         .effect = [](RagdollController& d, Transform*) { d.HandleDestroyBurn(); },
         .wait = BURN_WAIT},
    };
    const Row* row = nullptr;
    for (const Row& r : ROWS)
        if (r.kind == kind) row = &r;
    if (!row || (directRoute && !row->direct)) return std::nullopt;

    if (const char* line = row->lineBefore[directRoute ? 1 : 0]) Debug::Log(line);
    if (row->markFirst) MarkDestroyed(kind, record);
    row->effect(*this, by);
    if (row->lineAfter) Debug::Log(row->lineAfter);
    if (!row->markFirst) MarkDestroyed(kind, record);
    const bool contact = !directRoute;
    if (contact && row->flickAndHold)
        if (Animator* flick = _animFlickLightning.Get()) flick->SetEnabled(true);
    if (row->slowAndZoom) {
        if (SlowMotionEfx* slow = _slowMotion.Get()) slow->SlowMotionHandle();
        Zoom();
    }
    if (contact && row->flickAndHold) _canDrag = false;
    const float seconds = row->wait == TIME_DESTROY ? _timeDestroy : row->wait;
    return KillWait{seconds, !(directRoute && row->directGameTime)};
}

// ---- kill effects ------------------------------------------------------------------------------

// A blow past the endurance: like a touch, without the push.
void RagdollController::HandleCollisionDestroy() {
    if (AnimatorManager* anim = _animManager.Get()) anim->AnimDestroy(_delayBeforeDie);
    Shake();
    Vibrate();
    if (GameManager* m = Manager()) PlayClip(m->FXdata().BreakAudio);
}

void RagdollController::HandleTouchDestroy(Transform* transformExplosive) {
    if (AnimatorManager* anim = _animManager.Get()) anim->AnimDestroy(_delayBeforeDie);
    Shake();
    if (GameManager* m = Manager()) PlayClip(m->FXdata().BreakAudio);
    Vibrate();
    // A rope break passes no node: the doll dies where it hangs, without a push.
    for (auto& collider : _collidersPart) {
        // Colliders that share a rigidbody each push it, so such a body gets the impulse once per
        // collider.
        _rb = collider ? collider->AttachedRigidbody() : nullptr;
        if (_rb && transformExplosive) _rb->AddExplosionForce(20, transformExplosive->Position(), 500, 3, ForceMode::Impulse);
    }
}

void RagdollController::HandleDestroyExplosive(Transform* transformExplosive) {
    if (AnimatorManager* anim = _animManager.Get()) anim->AnimDestroy(_delayBeforeDie);
    GameManager* manager = Manager();
    if (manager) PlayClip(manager->FXdata().ExplosionAudio);
    Shake();
    Vibrate();
    // Without a prop there is no effect to play; the blast itself still happens.
    if (ItemController* prop = _itemInteract.Get())
        StartRoutine(PlayParticleExploison(1, Ref<ParticleSystem>(prop->VfxItem()), 0.5f));

    // The search is centred on the doll, while the push below starts from the bomb. An obstacle
    // beside the bomb but outside 100 units of the doll is not thrown.
    std::vector<Collider*> near = Physics::OverlapSphere(GetTransform()->Position(), 100,
                                                         LayerMask::GetMask({Const::LayerObstacle}));
    Debug::Log("HandleDestroyExplosive" + std::to_string(near.size()));
    Debug::Log("_collidersPart" + std::to_string(_collidersPart.size()));
    // Without a node there is no centre to push from: animation, sound and shake have run, and no
    // body is moved.
    if (!transformExplosive) return;
    const Vector3 centre = transformExplosive->Position();
    for (Collider* collider : near) {
        _rb = collider->GetComponentInParent<Rigidbody>();
        // VelocityChange leaves mass out, so light and heavy obstacles are thrown alike; the limbs
        // below get an Impulse, which moves heavy ones less.
        if (_rb) _rb->AddExplosionForce(20, centre, 500, 3, ForceMode::VelocityChange);
    }
    for (auto& collider : _collidersPart) {
        _rb = collider ? collider->AttachedRigidbody() : nullptr;
        if (_rb) _rb->AddExplosionForce(100, centre, 500, 3, ForceMode::Impulse);
    }
    // The bomb is gone.
    transformExplosive->GetGameObject()->SetActive(false);
}

Routine RagdollController::PlayParticleExploison(std::int32_t numberTime, Ref<ParticleSystem> fx, float timeInterval) {
    for (std::int32_t i = 0; i < numberTime; ++i) {
        // The wait comes before each play. Called with 1 and 0.5, the effect plays once, half a
        // second of game time after the blast, with a second explosion sound.
        co_await WaitForSeconds(timeInterval);
        ParticleSystem* system = fx.Get();
        // The prop and its effect may have been destroyed during the wait; the remaining repeats
        // are then dropped.
        if (!system) co_return;
        system->Play();
        if (GameManager* m = Manager()) PlayClip(m->FXdata().ExplosionAudio);
    }
}

void RagdollController::HandleDestroyBurn() {
    Vibrate();
    if (AnimatorManager* anim = _animManager.Get()) anim->AnimDestroyByFire();
}

void RagdollController::HandleDestroyByElectricSock() {
    if (GameManager* m = Manager()) PlayClip(m->FXdata().BurnAudio);
    if (AnimatorManager* anim = _animManager.Get()) anim->AnimDestroyElectricShock(SHOCK_TIME);
    // Lands with the shock finish, in real time.
    Tweens::DelayedCall(SHOCK_TIME, [self = Ref<RagdollController>(this)] {
        // The doll may be gone when the four seconds are up, so the callback holds a Ref and tests
        // it instead of relying on this.
        if (!self) return;
        self->Shake();
        Vibrate();
    }, true, this);
}

// ---- win hand-off ------------------------------------------------------------------------------

void RagdollController::HandleWinGame() {
    if (ItemController* prop = _itemInteract.Get(); prop && prop->_sfxItemInterract)
        SoundAndVibration::Instance()->StopSound(prop->_sfxItemInterract);
    GamePlayController* gameplay = GamePlayController::Instance();
    // Zero stands for not recorded yet: the first finish writes the time, and a later one does not
    // overwrite it.
    if (gameplay && gameplay->UserDataTracking.time_complete == 0)
        gameplay->UserDataTracking.time_complete = DataTimeTracking::Instance()->TimerStageSec();
    GameManager* manager = Manager();
    // During a reload only the time counts; the flag stays set.
    if (manager && manager->IsReload) return;
    if (gameplay) SetDoneTutorials(gameplay->CurrentLevelIndex());
    // Cleared before the win is reported, so a second routine that ends later, such as a burn
    // still waiting out its 7 seconds, stops in FinishContact and does not report it again.
    _isDestroy = false;
    Debug::Log("Dispatch ");
    if (manager) manager->OnWinLevel();
}

void RagdollController::SetDoneTutorials(std::int32_t levelIndex) {
    // The stored value is the level's number, so level 2 writes 2. Other levels store nothing.
    if (levelIndex == 1) PlayerPrefs::SetInt(Const::Tutorial_Level_1, 1);
    else if (levelIndex == 2) PlayerPrefs::SetInt(Const::Tutorial_Level_2, 2);
}

// The latch, _isDestroy, _killKind, the screen width and the saved drag setting are left out:
// Start and the routines set them at run time.
void RagdollController::VisitFields(FieldVisitor& v) {
    ObjectControllerBase::VisitFields(v);
    v("_hpCount", _hpCount);
    v("_delayBeforeDie", _delayBeforeDie);
    v("_slowMotion", _slowMotion);
    v("_endurance", _endurance);
    v("_collidersPart", _collidersPart);
    v("_timeDestroy", _timeDestroy);
    v("_isSetPosition", _isSetPosition);
    v("_itemInteract", _itemInteract);
    v("_animFlickLightning", _animFlickLightning);
}
