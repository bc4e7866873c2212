// The doll's body and looks: holds it in the animated idle pose until grabbed, lets it go limp
// while dragged, and plays its three deaths (generic kill: flash, grey, falls apart; electric
// shock: flashes black and white, turns black, blown apart; burning: frozen in flames, charred,
// crumbles from the lowest limb up). On the doll's root. Main thread only; the kill delay, the
// flashes and the burn steps wait in game time, the shock finish and the burn collapse in real
// time.
#pragma once

#include "game/doll/LayerAnimator.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"

#include <utility>
#include <vector>

namespace platform {
class ActiveRagdoll;
class Animator;
class ConfigurableJoint;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Rigidbody;
class SkinnedMeshRenderer;
} // namespace platform

class AnimatorManager : public platform::Component {
public:
    // Lists this long or shorter are filled from the doll's own hierarchy at start-up.
    static constexpr size_t MESHS_FROM_HIERARCHY = 15;
    static constexpr size_t SKIN_MESHS_FROM_HIERARCHY = 15;
    static constexpr size_t JOINTS_FROM_HIERARCHY = 18;
    static constexpr size_t BODIES_FROM_HIERARCHY = 12;

    // Grabbed: the limbs hang loosely on their pins.
    virtual void EnableRagdoll();
    // Dragged: the idle pose lets go.
    void AnimDrag();
    // Generic kill; `delay` is seconds of game time between the flash and the break-up.
    void AnimDestroy(float delay);
    // Electric shock; finishes `timeDestroy` seconds later in real time.
    void AnimDestroyElectricShock(float timeDestroy);
    void AnimDestroyByFire();
    // A hit the doll survives: the body flashes warm and `_sfxHit` knocks, so the player sees
    // and hears that it landed. Any death stops the flash.
    void AnimHitSurvived();

    const std::vector<platform::Ref<platform::Rigidbody>>& Rgbodies() const { return _rgbodies; }
    const std::vector<platform::Ref<platform::ConfigurableJoint>>& Joints() const { return _joints; }
    const std::vector<platform::Ref<platform::MeshRenderer>>& Meshs() const { return _meshs; }
    const std::vector<platform::Ref<platform::SkinnedMeshRenderer>>& SkinMeshs() const { return _skinMeshs; }

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine Co_KillRagdoll(float delay);
    platform::Routine HandleAnimBurn();
    void DisableJoint();
    platform::Routine DisableConnectJoint();
    // Flashes the renderer's own material white and black `count` times, ending black.
    platform::Routine ChangeColorTwinkle(platform::Ref<platform::Renderer> material, int count);
    void FinishElectricShock();
    void FreeLinearMotion();
    void SetPinAndMuscle(float pin, float muscle);
    void StopHitFlash();

    LayerAnimator _layerAnim = LayerAnimator::Idle;
    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::ActiveRagdoll> _ragdollDriver;
    platform::Ref<platform::GameObject> _ObjectSkinMesh;
    std::vector<platform::Ref<platform::MeshRenderer>> _meshs;
    std::vector<platform::Ref<platform::SkinnedMeshRenderer>> _skinMeshs;
    std::vector<platform::Ref<platform::ConfigurableJoint>> _joints;
    platform::Ref<platform::MeshRenderer> _headMesh;
    std::vector<platform::Ref<platform::Rigidbody>> _rgbodies;
    platform::Ref<platform::ParticleSystem> _hitDestroy;
    platform::Ref<platform::ParticleSystem> _burnDogDoll;
    platform::Ref<platform::ParticleSystem> _electricSockDogDoll;
    platform::Ref<platform::ParticleSystem> _bodySmoke;
    platform::MaterialPtr _materialGrayBody;
    platform::MaterialPtr _materialGrayHead;
    platform::AudioClipPtr _sfxHit; // optional
    // Each body renderer's colour before the first flash, to come back to.
    std::vector<std::pair<platform::Ref<platform::SkinnedMeshRenderer>, platform::Color>> _colorsBeforeHit;
};
