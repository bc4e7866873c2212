// The doll's body and looks: holds it in the animated idle pose until grabbed, lets it go limp
// while dragged, and plays its three deaths (generic kill: flash, grey, falls apart; electric
// shock: flashes black and white, turns black, blown apart; burning: frozen in flames, charred,
// crumbles from the lowest limb up). On the doll's root. Main thread only; the kill delay, the
// flashes and the burn steps wait in game time, the shock finish and the burn collapse in real
// time.
#pragma once

#include "game/common/DestroyStatement.h"
#include "game/doll/LayerAnimator.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

#include <utility>
#include <vector>

namespace platform {
class ActiveRagdoll;
class Transform;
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
    // A grab that acts from the next physics step, decided after the pins ran in this one: in
    // that step the pins wait until the grab has made the body heavy, then run (`runNow`, inside
    // the step) or just come back for the next one.
    void HoldPinsForGrab();
    void RunWaitingPins(bool runNow);
    // Dragged: the idle pose lets go.
    void AnimDrag();
    // Generic kill; `delay` is seconds of game time between the flash and the break-up.
    void AnimDestroy(float delay);
    // Electric shock; finishes `timeDestroy` seconds later in real time.
    void AnimDestroyElectricShock(float timeDestroy);
    void AnimDestroyByFire();
    // What a hit the doll lives through cost it.
    enum class HitCost { Absorbed, HitPoint, LastHitPoint };
    // A hit the doll survives, `impact` m/s, from the prop at `by` (may be null): the body flashes
    // and keeps a bruise that deepens hit by hit, the head winces, a knock sounds as loud as the
    // hit and sparks of the hit flash fly where it struck. The hit that leaves one hit point
    // flashes red and cracks. Drawn and heard only: the hit plays out in physics as before. Any
    // death stops the flash. A bump right after another shows only if much harder: the limbs
    // touching a prop one after another are one bump.
    void AnimHitSurvived(float impact, HitCost cost, platform::Transform* by);
    // On top of a death's own effects: what the kind of kill leaves (sparks, debris, dust, smoke,
    // a scorch or singe mark on the floor) and its sound, aimed away from `killer` (may be null).
    void AnimKillCues(DestroyStatement kind, platform::Transform* killer);
    // How deep the bruise is, 0 (none) to 1.
    float Bruise() const { return _bruise; }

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
    platform::Vector3 Centre() const;
    void Burst(platform::ParticleSystem* fx, platform::Vector3 at, platform::Vector3 toward, int count);
    platform::ParticleSystem* KillCue(const char* name);
    // A dark disc on what lies below `above`: its own colour taken `darkness` of the way to `tint`.
    void MarkFloor(platform::Vector3 above, float size, platform::Color tint, float darkness);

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
    // Optional cues, ours on top of the deaths.
    platform::AudioClipPtr _sfxHit;
    platform::AudioClipPtr _sfxLastHit;
    platform::AudioClipPtr _sfxCut;
    platform::AudioClipPtr _sfxThud;
    platform::AudioClipPtr _sfxSizzle;
    platform::AudioClipPtr _sfxSinge;
    // The kill's own particles, made from the "Doll/KillCues" template at the first kill: every
    // particle system made takes the next random stream, so one made before the kill would
    // change how the level's own effects play.
    platform::Ref<platform::GameObject> _killCues;
    platform::Ref<platform::MeshRenderer> _floorMark;
    bool _pinsWaiting = false;
    float _bruise = 0;
    double _lastHitAt = -1e9;                 // real time of the last survived contact
    double _lastHitShown = -1e9;              // and of the last one shown
    float _lastHitStrength = 0;               // how hard that one was
    platform::Vector3 _headScale{-1, -1, -1}; // the head's own scale, once a flinch has run
    // Each body renderer's colour before the first flash, to come back to.
    std::vector<std::pair<platform::Ref<platform::SkinnedMeshRenderer>, platform::Color>> _colorsBeforeHit;
};
