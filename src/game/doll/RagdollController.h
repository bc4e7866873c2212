// The doll on its root: draggable by a finger (a strong pull, no damping), its damage model
// (endurance against collisions, hit points against destroying hits), the destruction
// routines per DestroyStatement kind, and the hand-off that wins the level. Main thread only;
// several routines may be in flight, each checks _isDestroy only when it finishes.
//
// Contact latch (_isCollision), taken in by OnRagdollCollision:
// | state                | set by                      | cleared by                            |
// |----------------------|-----------------------------|---------------------------------------|
// | alive                | -                           | -                                     |
// | handling a contact   | contact intake              | survival: 0.05 s game time after a    |
// |                      |                             | hit point is lost, at once when the   |
// |                      |                             | endurance absorbs the hit             |
// | destroyed / ignored  | a kill, a None contact, a   | never: later contacts are ignored,    |
// |                      | contact with no prop        | TakeDame still works                  |
#pragma once

#include "game/common/DestroyStatement.h"
#include "game/props/ObjectControllerBase.h"

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Animator;
class Collider;
class GameObject;
class ParticleSystem;
struct Collision;
} // namespace platform

class GameManager;
class ItemController;
class SlowMotionEfx;

class RagdollController : public ObjectControllerBase {
public:
    // What made the first kill: the object whose contact, particles or call did it, the prop it
    // belongs to (empty when none), and the component type (a collider's, "ParticleSystem", or
    // the hazard's that called TakeDame).
    struct KillRecord {
        std::string object;
        std::string prop;
        std::string component;

        // "Prop/Part" when the part that hurt is not the prop's root, else the one name.
        std::string Name() const { return prop.empty() || prop == object ? object : prop + "/" + object; }
    };

    // An editor list this long or shorter is rebuilt from the doll's own colliders.
    static constexpr size_t COLLIDERS_FROM_HIERARCHY = 18;

    void OnSelect(platform::Transform* transformSelect, platform::Vector3 screenPoint) override;
    void OnDrag(platform::Vector3 screenPoint) override;
    // Hazards call it to drop a held doll.
    void OnRelease() override;
    void DeleteLine() override;

    // Destroys the doll whatever its hit points, endurance or latch; `ItemInteract` is the
    // prop's node or null (then the prop that hit last plays its effect again).
    // `by` is the hazard that calls, to name the killer; null: the prop's node names it.
    void TakeDame(DestroyStatement typeDestroy, platform::Transform* ItemInteract,
                  const platform::Component* by = nullptr);
    // From a limb: exactly one of a contact with a prop or a particle system's object.
    void OnRagdollCollision(const platform::Collision* other, platform::GameObject* item);

    const std::vector<platform::Ref<platform::Collider>>& CollidersPart() const { return _collidersPart; }
    int HpCount() const { return _hpCount; }
    float Endurance() const { return _endurance; }
    bool IsCollision() const { return _isCollision; }
    // Game time at which the last contact was taken in.
    float LastHitTime() const { return _lastHitTime; }
    bool IsDestroy() const { return _isDestroy; }
    // How the doll was first destroyed; None while it is whole. Never cleared.
    DestroyStatement KillKind() const { return _killKind; }
    // The engine's fixed step count when that kill began (0 while whole).
    std::uint64_t KillStep() const { return _killStep; }
    // Who made that kill; empty fields while the doll is whole. Never cleared.
    const KillRecord& Killer() const { return _killer; }
    ItemController* ItemInteract() const;

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void DrawLine(const std::vector<platform::Vector3>& pointLine) override;
    platform::Vector3 DirectContrain(platform::Vector3 vectorDir) override;

private:
    void AddforceRagdoll(platform::Vector3 directVector, float distance);
    void PullStep(platform::Vector3 directVector, float distance) override;
    // Contact route.
    platform::Routine HandleDestroyRagdoll(DestroyStatement typeDestroy, float forceImpact,
                                           platform::Ref<platform::Transform> itemInteract, KillRecord by);
    // Direct route (TakeDame).
    platform::Routine HandleDestroyRagdoll(DestroyStatement typeDestroy,
                                           platform::Ref<platform::Transform> itemInteract, KillRecord by);
    void CalculatorImpactForce(float force);
    void HandleTouchDestroy(platform::Transform* transformExplosive);
    void HandleDestroyExplosive(platform::Transform* transformExplosive);
    platform::Routine PlayParticleExploison(std::int32_t numberTime, platform::Ref<platform::ParticleSystem> fx,
                                            float timeInterval);
    void HandleDestroyBurn();
    void HandleDestroyByElectricSock();
    void HandleCollisionDestroy();
    // The kill once the doll is done for, as either route plays it from one table of kinds; the
    // wait before the win hand-off, none when the route ignores the kind.
    struct KillWait {
        float seconds;
        bool realtime;
    };
    std::optional<KillWait> PlayKill(DestroyStatement kind, bool directRoute, platform::Transform* by,
                                     const KillRecord& record);
    void SetPosition();
    void HandleWinGame();
    void SetDoneTutorials(std::int32_t levelIndex);
    void FinishContact(bool logFlag);
    // A hit that leaves the doll whole still shows what it cost.
    void ShowHitLanded(float impact, bool costHitPoint, platform::Transform* by);
    void MarkDestroyed(DestroyStatement kind, const KillRecord& by);

    static GameManager* Manager();
    void Shake();
    void Zoom();

    std::int32_t _hpCount = 1;
    float _delayBeforeDie = 0.1f;                      // seconds of game time
    platform::Ref<SlowMotionEfx> _slowMotion;
    float _endurance = 0;
    std::vector<platform::Ref<platform::Collider>> _collidersPart;
    float _timeDestroy = 0;                            // seconds before the win hand-off
    bool _isCollision = false;
    bool _isDestroy = false;
    bool _isSetPosition = true;
    platform::Ref<ItemController> _itemInteract;
    platform::Ref<platform::Animator> _animFlickLightning;
    float screenWidth = 0;                             // pixels
    bool _canDragDefaulValue = true;
    DestroyStatement _killKind = DestroyStatement::None;
    KillRecord _killer;
    std::uint64_t _killStep = 0;
    float _lastHitTime = -1e9f;
};
