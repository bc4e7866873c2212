#include "game/doll/AnimatorManager.h"

#include "game/common/Const.h"
#include "game/doll/AnimMotionDead.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using namespace platform;

REGISTER_COMPONENT(AnimatorManager);

namespace {

const Color WHITE{1, 1, 1, 1};
const Color BLACK{0, 0, 0, 1};

// A survived hit: the body's colour jumps to this and eases back over that many real seconds.
const Color HIT_FLASH{1, 0.55f, 0.45f, 1};
constexpr float HIT_FLASH_SECONDS = 0.3f;
// The hit that leaves one hit point: deep red, fading slower.
const Color LAST_HIT_FLASH{1, 0.08f, 0.05f, 1};
// What the body's colour tends to as bruises gather, and how far it goes.
const Color BRUISE{0.42f, 0.26f, 0.42f, 1};
constexpr float MAX_BRUISE = 0.8f;
// Impact speed (m/s) that reads as a full blow.
constexpr float HARD_HIT = 8;
// Real seconds a flinch lasts.
constexpr float FLINCH_SECONDS = 0.45f;
// One bump reaches the doll as a burst of contacts, one limb after another, each absorbed on its
// own: within this many real seconds of the contact before, a bump shows and sounds again only
// when it lands this many times harder than the last one shown, and not sooner than that after
// it (knocks closer together rattle).
constexpr double BUMP_MERGE_SECONDS = 0.3;
constexpr float BUMP_HARDER = 1.5f;
constexpr double KNOCK_GAP_SECONDS = 0.15;
// Sparks of metal on a cut, of a short on a shock; scorch of a blast or a shock, singe of a fire.
const Color SPARK_WARM{1, 0.72f, 0.12f, 1};
const Color SPARK_COLD{0.25f, 0.7f, 1, 1};
const Color SCORCH{0.09f, 0.08f, 0.075f, 1};
const Color SINGE{0.23f, 0.15f, 0.1f, 1};

const char* const KILL_CUES = "Doll/KillCues";

// Seconds of game time per half flash of the shock.
constexpr float TWINKLE_STEP = 0.08f;
// Seconds of game time between two limbs let go by the burn collapse.
constexpr float RELEASE_STEP = 0.07f;

template <class T>
void FillFromHierarchy(GameObject* root, std::vector<Ref<T>>& list) {
    // The result replaces the list instead of adding to it, so entries of a short list are dropped
    // unless the search finds them again.
    std::vector<T*> found;
    root->GetComponentsInChildren<T>(found, false);
    list.assign(found.begin(), found.end());
}

GameManager* Manager() {
    GamePlayController* gameplay = GamePlayController::Instance();
    return gameplay ? gameplay->GameManger() : nullptr;
}

void PlayClip(const AudioClipPtr& (*pick)(const GameManager::FXData&)) {
    GameManager* manager = Manager();
    if (!manager) return;
    const AudioClipPtr& clip = pick(manager->FXdata());
    if (clip) SoundAndVibration::Instance()->PlaySound(clip, 1, 0);
}

const AudioClipPtr& BreakClip(const GameManager::FXData& fx) { return fx.BreakAudio; }
const AudioClipPtr& BurnClip(const GameManager::FXData& fx) { return fx.BurnAudio; }

} // namespace

void AnimatorManager::Start() {
    if (Animator* anim = _anim.Get()) {
        anim->SetLayerWeight(static_cast<int>(_layerAnim), 1);
        // The limbs are driven toward this pose at each physics step, so it is posed there too:
        // posed per frame, the doll would stand and fall differently at each frame rate.
        anim->SetUpdateMode(Animator::UpdateMode::AnimatePhysics);
    }
    GameObject* doll = GetGameObject();
    // Short editor lists mean "everything the doll has"; longer ones were picked by hand.
    if (_meshs.size() <= MESHS_FROM_HIERARCHY) FillFromHierarchy(doll, _meshs);
    if (_skinMeshs.size() <= SKIN_MESHS_FROM_HIERARCHY) FillFromHierarchy(doll, _skinMeshs);
    // While whole the doll shows its smooth body; the pieces appear when it breaks.
    for (auto& mesh : _meshs)
        if (mesh) mesh->SetEnabled(false);
    if (_joints.size() <= JOINTS_FROM_HIERARCHY) FillFromHierarchy(doll, _joints);
    if (_rgbodies.size() <= BODIES_FROM_HIERARCHY) FillFromHierarchy(doll, _rgbodies);
    if (ActiveRagdoll* driver = _ragdollDriver.Get()) {
        driver->SetEnabled(true);
        driver->SetPinPower(3);
        driver->SetPinDistanceFalloff(5);
    }
}

void AnimatorManager::EnableRagdoll() {
    // Only the pin weight drops; the muscle weight stays as it was, which SetPinAndMuscle would
    // not allow.
    if (ActiveRagdoll* driver = _ragdollDriver.Get()) driver->SetPinWeight(0.2f);
}

void AnimatorManager::HoldPinsForGrab() {
    ActiveRagdoll* driver = _ragdollDriver.Get();
    if (!driver || !driver->Enabled()) return;
    driver->SetEnabled(false);
    _pinsWaiting = true;
}

void AnimatorManager::RunWaitingPins(bool runNow) {
    if (!_pinsWaiting) return;
    _pinsWaiting = false;
    ActiveRagdoll* driver = _ragdollDriver.Get();
    if (!driver) return;
    driver->SetEnabled(true);
    if (runNow && Time::InFixedTimeStep() && driver->IsActiveAndEnabled()) driver->FixedUpdate();
}

void AnimatorManager::AnimDrag() {
    Animator* anim = _anim.Get();
    if (!anim) return;
    anim->SetLayerWeight(static_cast<int>(_layerAnim), 0);
    anim->StopPlayback();
}

void AnimatorManager::SetPinAndMuscle(float pin, float muscle) {
    if (ActiveRagdoll* driver = _ragdollDriver.Get()) {
        driver->SetPinWeight(pin);
        driver->SetMuscleWeight(muscle);
    }
}

// ---- generic kill ------------------------------------------------------------------------------

void AnimatorManager::AnimDestroy(float delay) {
    StopHitFlash();
    StartRoutine(Co_KillRagdoll(delay));
}

void AnimatorManager::AnimHitSurvived(float impact, HitCost cost, Transform* by) {
    const bool last = cost == HitCost::LastHitPoint;
    // 0..1: how hard it landed; a hit that cost a hit point never reads as a graze.
    const float floor = cost == HitCost::Absorbed ? 0.15f : last ? 1.0f : 0.5f;
    const float strength = std::clamp(impact / HARD_HIT, floor, 1.0f);
    const double now = Time::UnscaledTimeAsDouble();
    const bool burst = now - _lastHitAt < BUMP_MERGE_SECONDS;
    _lastHitAt = now;
    if (cost == HitCost::Absorbed && burst &&
        (strength < _lastHitStrength * BUMP_HARDER || now - _lastHitShown < KNOCK_GAP_SECONDS))
        return;
    _lastHitShown = now;
    _lastHitStrength = strength;
    _bruise = std::min(MAX_BRUISE, _bruise + (cost == HitCost::Absorbed ? 0.1f : last ? 0.5f : 0.25f));

    if (_colorsBeforeHit.empty())
        for (auto& skin : _skinMeshs)
            if (SkinnedMeshRenderer* r = skin.Get()) _colorsBeforeHit.emplace_back(skin, r->GetMaterial()->GetColor());
    for (auto& [skin, color] : _colorsBeforeHit) {
        SkinnedMeshRenderer* r = skin.Get();
        if (!r) continue;
        Tweens::Kill(r);
        r->GetMaterial()->SetColor(last ? LAST_HIT_FLASH : HIT_FLASH);
        // Real time: the slow motion of the hit must not hold the flash. It fades to the bruise.
        RenderTweens::MaterialColor(r, Color::Lerp(color, BRUISE, _bruise), last ? 0.7f : HIT_FLASH_SECONDS)
            .SetUpdate(true);
    }

    // The flinch: the head winces. Drawn only; the body's physics stay as they were, so a hit
    // the doll lives through plays out as before.
    if (MeshRenderer* head = _headMesh.Get()) {
        Transform* t = head->GetTransform();
        if (_headScale.x < 0) _headScale = t->LocalScale();
        Tweens::Kill(t);
        t->SetLocalScale(_headScale);
        Tweens::PunchScale(t, Vector3{0.25f, -0.3f, 0.25f} * (0.4f + 0.6f * strength), FLINCH_SECONDS, 8,
                           0.6f)
            .SetUpdate(true);
    }
    const Vector3 centre = Centre();
    Vector3 away = by ? centre - by->Position() : Vector3::zero();
    away.y = 0;
    away = away.Magnitude() > 1e-3f ? away.Normalized() : Vector3::zero();
    // A few sparks of the hit flash where the prop struck; the flash itself stays where it was
    // authored for the kill.
    if (ParticleSystem* flash = _hitDestroy.Get()) {
        Transform* t = flash->GetTransform();
        const Vector3 at = t->LocalPosition();
        const Quaternion turn = t->LocalRotation();
        Burst(flash, by ? Vector3::Lerp(centre, by->Position(), 0.3f) : centre, away,
              4 + static_cast<int>(10 * strength));
        t->SetLocalPosition(at);
        t->SetLocalRotation(turn);
    }
    if (_sfxHit) SoundAndVibration::Instance()->PlaySound(_sfxHit, 0.3f + 0.7f * strength, 0);
    if (last) {
        if (_sfxLastHit) SoundAndVibration::Instance()->PlaySound(_sfxLastHit, 1, 0);
        SoundAndVibration::Instance()->Vibrate(HapticPreset::HeavyImpact);
    }
}

void AnimatorManager::StopHitFlash() {
    for (auto& [skin, color] : _colorsBeforeHit)
        if (SkinnedMeshRenderer* r = skin.Get()) {
            Tweens::Kill(r);
            r->GetMaterial()->SetColor(Color::Lerp(color, BRUISE, _bruise));
        }
    if (MeshRenderer* head = _headMesh.Get(); head && _headScale.x >= 0) {
        Tweens::Kill(head->GetTransform());
        head->GetTransform()->SetLocalScale(_headScale);
    }
}

Vector3 AnimatorManager::Centre() const {
    Vector3 sum = Vector3::zero();
    int n = 0;
    for (auto& rb : _rgbodies)
        if (const Rigidbody* body = rb.Get()) {
            sum += body->Position();
            ++n;
        }
    return n ? sum / static_cast<float>(n) : GetTransform()->Position();
}

void AnimatorManager::Burst(ParticleSystem* fx, Vector3 at, Vector3 toward, int count) {
    if (!fx) return;
    Transform* t = fx->GetTransform();
    t->SetPosition(at);
    // The system's cone opens along its +z.
    const Vector3 aim =
        toward.Magnitude() > 1e-3f ? (toward + Vector3::up() * 0.5f).Normalized() : Vector3::up();
    t->SetRotation(
        Quaternion::LookRotation(aim, std::abs(aim.y) > 0.99f ? Vector3::forward() : Vector3::up()));
    fx->Emit(count);
}

ParticleSystem* AnimatorManager::KillCue(const char* name) {
    if (!_killCues) {
        GameObject* proto = Resources::Load(KILL_CUES);
        if (!proto) return nullptr;
        _killCues = Instantiate(proto, GetTransform());
    }
    Transform* t = _killCues->GetTransform()->Find(name);
    return t ? t->GetGameObject()->GetComponent<ParticleSystem>() : nullptr;
}

void AnimatorManager::MarkFloor(Vector3 above, float size, Color tint, float darkness) {
    MeshRenderer* mark = _floorMark.Get();
    if (!mark) return;
    RaycastHit hit;
    const std::uint32_t notDoll = Physics::AllLayers & ~(1u << LayerMask::NameToLayer(Const::LayerDoll));
    if (!Physics::Raycast(above + Vector3::up() * 0.5f, Vector3::down(), hit, 4, notDoll,
                          QueryTriggerInteraction::Ignore))
        return;
    // The surface it lies on, darkened: a burn on that floor, not a hole in it.
    Color surface{0.6f, 0.6f, 0.6f, 1};
    if (hit.collider)
        if (auto* floor = hit.collider->GetComponent<MeshRenderer>(); floor && floor->SharedMaterial())
            surface = floor->SharedMaterial()->GetColor();
    const Color burnt = Color::Lerp(surface, tint, darkness);
    Transform* t = mark->GetTransform();
    // Just above the floor, so the two never flicker through each other.
    t->SetPositionAndRotation(hit.point + hit.normal * 0.012f,
                              Quaternion::FromToRotation(Vector3::up(), hit.normal));
    t->SetLocalScale({size, 1, size});
    mark->GetMaterial()->SetColor({burnt.r, burnt.g, burnt.b, 1});
    mark->SetEnabled(true);
}

void AnimatorManager::AnimKillCues(DestroyStatement kind, Transform* killer) {
    const Vector3 centre = Centre();
    Vector3 away = killer ? centre - killer->Position() : Vector3::zero();
    away.y = 0;
    away = away.Magnitude() > 1e-3f ? away.Normalized() : Vector3::zero();
    auto play = [](const AudioClipPtr& clip, float volume) {
        if (clip) SoundAndVibration::Instance()->PlaySound(clip, volume, 0);
    };
    switch (kind) {
    case DestroyStatement::TouchDestroy:
        // Cut or pierced: metal sparks where the edge went in, bits flung on through.
        if (ParticleSystem* sparks = KillCue("Sparks")) sparks->SetStartColor(SPARK_WARM);
        Burst(KillCue("Sparks"), centre - away * 0.2f, away, 45);
        Burst(KillCue("Debris"), centre, away, 24);
        play(_sfxCut, 1);
        break;
    case DestroyStatement::CollisionDestroy:
        // Crushed: a dust cloud off the floor and chips thrown away from the blow.
        Burst(KillCue("Dust"), {centre.x, centre.y * 0.3f, centre.z}, away, 30);
        Burst(KillCue("Debris"), centre, away, 30);
        play(_sfxThud, 1);
        break;
    case DestroyStatement::ElectricDestroy:
        if (ParticleSystem* sparks = KillCue("Sparks")) sparks->SetStartColor(SPARK_COLD);
        Burst(KillCue("Sparks"), centre, Vector3::up(), 90);
        MarkFloor(centre, 1.1f, SCORCH, 0.6f);
        play(_sfxSizzle, 1);
        break;
    case DestroyStatement::Explosion:
        Burst(KillCue("Debris"), centre, away, 40);
        Burst(KillCue("Smoke"), centre, Vector3::up(), 26);
        MarkFloor(centre, 1.9f, SCORCH, 0.7f);
        break;
    case DestroyStatement::BurnDestroy:
        Burst(KillCue("Smoke"), centre, Vector3::up(), 18);
        MarkFloor(centre, 1.0f, SINGE, 0.55f);
        play(_sfxSinge, 0.8f);
        break;
    default:
        break;
    }
}

Routine AnimatorManager::Co_KillRagdoll(float delay) {
    if (ParticleSystem* hit = _hitDestroy.Get()) hit->Play();
    // Muscles at half keep the limbs from folding at once while the pins let go.
    SetPinAndMuscle(0, 0.5f);
    // During this wait the smooth skin is still shown and the muscles stay at 0.5; DisableJoint
    // takes them to 0 once the pieces are visible.
    co_await WaitForSeconds(delay);
    if (GameObject* skin = _ObjectSkinMesh.Get()) skin->SetActive(false);
    // Own copies, so a later colour change of one piece never greys or blackens another.
    if (MeshRenderer* head = _headMesh.Get(); head && _materialGrayHead) head->SetMaterial(_materialGrayHead->Clone());
    for (auto& mesh : _meshs) {
        if (!mesh) continue;
        mesh->SetEnabled(true);
        if (_materialGrayBody) mesh->SetMaterial(_materialGrayBody->Clone());
    }
    DisableJoint();
}

// ---- electric shock ----------------------------------------------------------------------------

void AnimatorManager::AnimDestroyElectricShock(float timeDestroy) {
    // Must precede the twinkle, because a fade still running would write the skins' colours
    // against it.
    StopHitFlash();
    if (Animator* anim = _anim.Get()) anim->SetLayerWeight(static_cast<int>(AnimMotionDead::ShockWave), 1);
    if (ParticleSystem* sparks = _electricSockDogDoll.Get()) sparks->Play();
    if (ParticleSystem* smoke = _bodySmoke.Get()) smoke->Play();
    // Twenty rounds of two 0.08 s steps last about 3.2 s of game time, whatever timeDestroy is.
    if (_headMesh) StartRoutine(ChangeColorTwinkle(Ref<Renderer>(_headMesh.Get()), 20));
    for (auto& skin : _skinMeshs)
        if (skin) StartRoutine(ChangeColorTwinkle(Ref<Renderer>(skin.Get()), 20));
    // Real time: the finish lands on time even under the slow motion of the hit.
    Tweens::DelayedCall(timeDestroy, [self = Ref<AnimatorManager>(this)] {
        if (self) self->FinishElectricShock();
    }, true, this);
    if (ParticleSystem* hit = _hitDestroy.Get()) hit->Play();
}

// The renderer is looked up again after each wait, as it may be destroyed in between; the
// countdown then simply runs out. A count of zero or less changes no colour.
Routine AnimatorManager::ChangeColorTwinkle(Ref<Renderer> material, int count) {
    while (count > 0) {
        if (Renderer* r = material.Get()) r->GetMaterial()->SetColor(WHITE);
        co_await WaitForSeconds(TWINKLE_STEP);
        if (Renderer* r = material.Get()) r->GetMaterial()->SetColor(BLACK);
        co_await WaitForSeconds(TWINKLE_STEP);
        count -= 1;
        Debug::Log("count" + std::to_string(count));
    }
}

void AnimatorManager::FinishElectricShock() {
    for (auto& mesh : _meshs) {
        if (!mesh) continue;
        mesh->SetEnabled(true);
        mesh->GetMaterial()->SetColor(BLACK);
    }
    for (auto& skin : _skinMeshs)
        if (skin) skin->SetEnabled(false);
    // The joints are freed before the push, so that they do not hold the pieces together against
    // the impulse.
    DisableJoint();
    SetPinAndMuscle(0, 0);
    // Walking the joints rather than _rgbodies means that a body without a listed joint gets no
    // push, and one with two listed joints gets two.
    for (auto& joint : _joints) {
        if (!joint) continue;
        Rigidbody* rb = joint->GetComponent<Rigidbody>();
        if (!rb) continue;
        // Centred on the body itself, the upwards modifier makes the push point straight up.
        rb->AddExplosionForce(10, rb->Position(), 5, 3, ForceMode::Impulse);
    }
    PlayClip(BreakClip);
    // The smoke started along with the sparks is left running.
    if (ParticleSystem* sparks = _electricSockDogDoll.Get()) sparks->Stop();
}

// ---- burning -----------------------------------------------------------------------------------

void AnimatorManager::AnimDestroyByFire() {
    StopHitFlash();
    StartRoutine(HandleAnimBurn());
}

Routine AnimatorManager::HandleAnimBurn() {
    // Kinematic bodies ignore gravity and forces, so the doll keeps its pose in the flames until
    // DisableConnectJoint releases them one by one.
    for (auto& rb : _rgbodies)
        if (rb) rb->SetKinematic(true);
    // An empty reference counts as height 0, so the sorts can compare it without a null access.
    // The order given to _rgbodies here is the order in which the bodies are released later.
    auto height = [](Component* c) { return c ? c->GetTransform()->Position().y : 0.0f; };
    // Lowest first; limbs at the same height keep their list order.
    std::stable_sort(_rgbodies.begin(), _rgbodies.end(),
                     [&](const Ref<Rigidbody>& a, const Ref<Rigidbody>& b) { return height(a.Get()) < height(b.Get()); });
    for (auto& mesh : _meshs)
        if (mesh) mesh->SetEnabled(true);
    for (auto& skin : _skinMeshs)
        if (skin) skin->SetEnabled(false);
    std::stable_sort(_joints.begin(), _joints.end(), [&](const Ref<ConfigurableJoint>& a, const Ref<ConfigurableJoint>& b) {
        return height(a.Get()) < height(b.Get());
    });
    if (ParticleSystem* fire = _burnDogDoll.Get()) fire->Play();
    PlayClip(BurnClip);

    co_await WaitForSeconds(2);
    for (auto& mesh : _meshs)
        if (mesh) RenderTweens::MaterialColor(mesh.Get(), BLACK, 0.3f);
    // The head is faded through its own field, so it chars even when _meshs does not list it.
    if (_headMesh) RenderTweens::MaterialColor(_headMesh.Get(), BLACK, 0.3f);
    // At normal speed the 0.3 s charring is over well before these 1.5 s end. The pin weights are
    // cleared before the crumbling starts, so the driver does not hold bodies that are about to
    // drop.
    Tweens::DelayedCall(1.5f, [self = Ref<AnimatorManager>(this)] {
        AnimatorManager* me = self.Get();
        if (!me) return;
        if (ActiveRagdoll* driver = me->_ragdollDriver.Get()) driver->SetMusclePinWeights(0);
        me->StartRoutine(me->DisableConnectJoint());
    }, true, this);
}

// ---- freeing the joints ------------------------------------------------------------------------

void AnimatorManager::FreeLinearMotion() {
    for (auto& joint : _joints) {
        if (!joint) continue;
        joint->SetXMotion(ConfigurableJointMotion::Free);
        joint->SetYMotion(ConfigurableJointMotion::Free);
        joint->SetZMotion(ConfigurableJointMotion::Free);
    }
}

void AnimatorManager::DisableJoint() {
    FreeLinearMotion();
    SetPinAndMuscle(0, 0);
}

Routine AnimatorManager::DisableConnectJoint() {
    // Freeing every joint at once does not drop the doll yet, because its listed bodies are still
    // kinematic.
    FreeLinearMotion();
    // Copies: the list may be re-sorted by a second burn while this one crumbles.
    std::vector<Ref<Rigidbody>> bodies = _rgbodies;
    for (auto& rb : bodies) {
        // The wait comes before each body, the first included: the lowest falls after about 0.07 s
        // and the twelfth after about 0.84 s of game time.
        co_await WaitForSeconds(RELEASE_STEP);
        // Checked after the wait, since the body may have been destroyed during it.
        if (Rigidbody* body = rb.Get()) body->SetKinematic(false);
    }
}

void AnimatorManager::VisitFields(FieldVisitor& v) {
    v("_layerAnim", _layerAnim);
    v("_anim", _anim);
    v("_ragdollDriver", _ragdollDriver);
    v("_ObjectSkinMesh", _ObjectSkinMesh);
    v("_meshs", _meshs);
    v("_skinMeshs", _skinMeshs);
    v("_joints", _joints);
    v("_headMesh", _headMesh);
    v("_rgbodies", _rgbodies);
    v("_hitDestroy", _hitDestroy);
    v("_burnDogDoll", _burnDogDoll);
    v("_electricSockDogDoll", _electricSockDogDoll);
    v("_bodySmoke", _bodySmoke);
    v("_materialGrayBody", _materialGrayBody);
    v("_materialGrayHead", _materialGrayHead);
    v("_sfxHit", _sfxHit);
    v("_sfxLastHit", _sfxLastHit);
    v("_sfxCut", _sfxCut);
    v("_sfxThud", _sfxThud);
    v("_sfxSizzle", _sfxSizzle);
    v("_sfxSinge", _sfxSinge);
    v("_floorMark", _floorMark);
}
