/*
 * Takes the doll from its animated pose to a limp or broken one by changing the animator layers,
 * the ragdoll driver's pin and muscle weights, and the joints' linear motion. Start fills the
 * renderer, joint and body lists that the deaths walk, so it has to run before them. Each death
 * first cancels a running hit flash, then continues in routines or delayed calls, and ends with
 * the pieces shown in place of the skin and the joints freed. Some waits follow game time and
 * others real time, so slow motion shifts the stages of a death against each other.
 */
#include "game/doll/AnimatorManager.h"

#include "game/doll/AnimMotionDead.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <string>

using namespace platform;

REGISTER_COMPONENT(AnimatorManager);

namespace {

const Color WHITE{1, 1, 1, 1};
const Color BLACK{0, 0, 0, 1};

// A survived hit: the body's colour jumps to this and eases back over that many real seconds.
const Color HIT_FLASH{1, 0.55f, 0.45f, 1};
constexpr float HIT_FLASH_SECONDS = 0.3f;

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

// The clip is chosen through a function because the effect data can be reached only after the
// gameplay screen and its manager are found. If either is missing, or the clip is empty, no sound
// plays.
void PlayClip(const AudioClipPtr& (*pick)(const GameManager::FXData&)) {
    GamePlayController* gameplay = GamePlayController::Instance();
    GameManager* manager = gameplay ? gameplay->GameManger() : nullptr;
    if (!manager) return;
    const AudioClipPtr& clip = pick(manager->FXdata());
    if (clip) SoundAndVibration::Instance()->PlaySound(clip, 1, 0);
}

const AudioClipPtr& BreakClip(const GameManager::FXData& fx) { return fx.BreakAudio; }
const AudioClipPtr& BurnClip(const GameManager::FXData& fx) { return fx.BurnAudio; }

} // namespace

void AnimatorManager::Start() {
    // AnimDrag later sets this same layer back to 0.
    if (Animator* anim = _anim.Get()) anim->SetLayerWeight(static_cast<int>(_layerAnim), 1);
    GameObject* doll = GetGameObject();
    // Short editor lists mean "everything the doll has"; longer ones were picked by hand.
    if (_meshs.size() <= MESHS_FROM_HIERARCHY) FillFromHierarchy(doll, _meshs);
    if (_skinMeshs.size() <= SKIN_MESHS_FROM_HIERARCHY) FillFromHierarchy(doll, _skinMeshs);
    // While whole the doll shows its smooth body; the pieces appear when it breaks.
    for (auto& mesh : _meshs)
        if (mesh) mesh->SetEnabled(false);
    // The limit is inclusive: a list of 18 joints is replaced, one of 19 is kept.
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

void AnimatorManager::AnimHitSurvived() {
    // Colours are read once, before the first flash. A second hit 0.1 s into the 0.3 s fade would
    // otherwise record a half-faded flash colour as the one to return to.
    if (_colorsBeforeHit.empty())
        for (auto& skin : _skinMeshs)
            if (SkinnedMeshRenderer* r = skin.Get()) _colorsBeforeHit.emplace_back(skin, r->GetMaterial()->GetColor());
    for (auto& [skin, color] : _colorsBeforeHit) {
        SkinnedMeshRenderer* r = skin.Get();
        if (!r) continue;
        // The older fade has to go first, or two tweens would write the same material.
        Tweens::Kill(r);
        r->GetMaterial()->SetColor(HIT_FLASH);
        // Real time: the slow motion of the hit must not hold the flash.
        RenderTweens::MaterialColor(r, color, HIT_FLASH_SECONDS).SetUpdate(true);
    }
    if (_sfxHit) SoundAndVibration::Instance()->PlaySound(_sfxHit, 1, 0);
}

// Puts the stored colour back at once, since killing the tween alone would leave the skin partly
// tinted. Without an earlier survived hit the list is empty and nothing changes.
void AnimatorManager::StopHitFlash() {
    for (auto& [skin, color] : _colorsBeforeHit)
        if (SkinnedMeshRenderer* r = skin.Get()) {
            Tweens::Kill(r);
            r->GetMaterial()->SetColor(color);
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

// _colorsBeforeHit is left out because it is run-time state, filled by the first survived hit.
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
}
