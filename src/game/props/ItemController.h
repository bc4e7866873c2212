// A prop the player drags: pulled toward the finger with a spring that grows with the square of
// the distance (no pull inside half a unit), damped by its velocity, on the axes it may move
// along. Carries how it destroys the doll, its sounds and effect, and the outline a hint
// switches on. Main thread only.
#pragma once

#include "game/common/DestroyStatement.h"
#include "game/props/ObjectControllerBase.h"

#include "platform/audio/AudioClip.h"
#include "platform/physics/ParticleSystem.h"

namespace platform {
class Outline;
} // namespace platform

class GameManager;

class ItemController : public ObjectControllerBase {
public:
    // No pull while the finger is this close to the pull point, world units.
    static constexpr float DEAD_ZONE = 0.5f;

    void OnSelect(platform::Transform* transformSelect, platform::Vector3 screenPoint) override;
    void OnDrag(platform::Vector3 screenPoint) override;
    void OnRelease() override;
    void DeleteLine() override;
    // The doll plays this prop's effect when the prop destroys it.
    void PlayVfxItemInteract();

    DestroyStatement TypeDestroy() const { return _typeDestroy; }
    platform::ParticleSystem* VfxItem() const { return _vfxItem.Get(); }

    void Start() override;
    // Pulses the hint outline while it is on, so it catches the eye on any background.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::AudioClipPtr _sfxItemInterract; // the doll plays it when this prop destroys it
    bool IsDrag = false;      // from the first pulling drag to release
    bool IsSelected = false;  // picked at least once; never cleared

protected:
    void DrawLine(const std::vector<platform::Vector3>& pointLine) override;
    virtual void AddforceItem(platform::Vector3 directVector, float distance);
    void PullStep(platform::Vector3 directVector, float distance) override;
    virtual platform::Vector3 DirectConstrain();
    platform::Vector3 DirectContrain(platform::Vector3 vectorDir) override;
    virtual void EnableOutline();

    DestroyStatement _typeDestroy = DestroyStatement::None;
    platform::Ref<platform::Outline> _outLine;
    platform::Ref<platform::ParticleSystem> _vfxItem;
    platform::AudioClipPtr _sfxItemDefault; // loops while the prop exists
    platform::AudioClipPtr _sfxItemActive;  // once when picked
    float screenWidth = 0;                  // pixels, read at set-up

private:
    void SubscribeHint();
    void UnsubscribeHint();
    // The game manager whose hint event this prop listens to.
    platform::Ref<GameManager> _hintSource;
    bool _started = false;
    float _outlineWidth = -1; // the outline's authored width, read when it first shows
};
