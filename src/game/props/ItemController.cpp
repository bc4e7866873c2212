/*
 * Adds sounds, a hint outline and the actual pulling force to the drag handling of
 * ObjectControllerBase. A drag only records the finger and sets _pulling; the base class later
 * calls PullStep from its physics step or at release, which leads through AddforceItem and
 * DirectContrain to the body. Separately, the game manager's hint event switches the outline on,
 * Update pulses it, and a pick switches it off.
 */
#include "game/props/ItemController.h"

#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Outline.h"
#include "platform/render/Screen.h"

#include <cmath>

using namespace platform;

REGISTER_COMPONENT(ItemController);

void ItemController::Start() {
    ObjectControllerBase::Start();
    // OnEnable does nothing until this is set, so the first subscription is made here.
    _started = true;
    SubscribeHint();
    // Read once: a later change of screen width does not alter the pull.
    screenWidth = static_cast<float>(Screen::Width());
    if (_sfxItemDefault) {
        Debug::Log("Play sfx" + _sfxItemDefault->Name());
        SoundAndVibration::Instance()->PlaySoundFx(_sfxItemDefault, 1, true);
    }
}

void ItemController::OnEnable() {
    // A prop switched off and on again still answers hints.
    if (_started) SubscribeHint();
}

void ItemController::OnDisable() {
    ObjectControllerBase::OnDisable();
    UnsubscribeHint();
    // The instance is tested first because a prop may be disabled when no sound manager exists, as
    // during shutdown.
    if (_sfxItemDefault && SoundAndVibration::HasInstance()) SoundAndVibration::Instance()->StopSound(_sfxItemDefault);
}

// Removing first keeps one handler per prop, however often this runs. Without a manager the prop
// stays deaf to hints until it is next enabled.
void ItemController::SubscribeHint() {
    UnsubscribeHint();
    GamePlayController* gameplay = GamePlayController::Instance();
    GameManager* manager = gameplay ? gameplay->GameManger() : nullptr;
    if (!manager) return;
    manager->OnHint.Add(this, [this] { EnableOutline(); });
    _hintSource = manager;
}

// Removes from the remembered manager, which need not be the one the gameplay controller holds
// now.
void ItemController::UnsubscribeHint() {
    if (GameManager* manager = _hintSource.Get()) manager->OnHint.Remove(this);
    _hintSource = nullptr;
}

// What follows the base call runs even if the base turned the pick down, for example with dragging
// off, so IsSelected means touched, not pulled.
void ItemController::OnSelect(Transform* transformSelect, Vector3 screenPoint) {
    ObjectControllerBase::OnSelect(transformSelect, screenPoint);
    IsSelected = true;
    if (_outLine) _outLine->SetEnabled(false);
    if (_sfxItemActive) SoundAndVibration::Instance()->PlaySound(_sfxItemActive, 1, 0);
}

// The base call comes first: it stores the finger position and pull vector that the later pushes
// use.
void ItemController::OnDrag(Vector3 screenPoint) {
    ObjectControllerBase::OnDrag(screenPoint);
    if (IsGameWon()) return;
    if (_canDrag && _rb) {
        // Forces do not move a kinematic body, so the first drag frees it; release does not make
        // it kinematic again.
        if (_rb->IsKinematic()) {
            Debug::Log("Kinematic " + _rb->Name());
            _rb->SetKinematic(false);
        }
        IsDrag = true;
    }
    // From here the pull runs at each physics step; with dragging switched off the last pull
    // still applies until release.
    _pulling = true;
}

// Called once per 60 fps frame of game time, so one physics step may bring no push or several.
void ItemController::PullStep(Vector3 directVector, float distance) {
    AddforceItem(directVector, distance);
}

void ItemController::OnRelease() {
    ObjectControllerBase::OnRelease();
    IsDrag = false;
}

void ItemController::DrawLine(const std::vector<Vector3>& pointLine) { ObjectControllerBase::DrawLine(pointLine); }

void ItemController::DeleteLine() { ObjectControllerBase::DeleteLine(); }

void ItemController::AddforceItem(Vector3 directVector, float distance) {
    // The dead zone also keeps a zero vector from being normalized, and the width test prevents a
    // division by zero before Start has run.
    if (distance <= DEAD_ZONE || !_rb || screenWidth <= 0) return;
    // Locked axes are cut after normalizing, so their share is lost: a pull along (0.6, 0.8) on a
    // prop that moves only sideways keeps 0.6 of its strength.
    Vector3 constrained = DirectContrain(directVector.Normalized());
    // Grows with the square of the distance; wider screens (more pixels) pull more gently.
    Vector3 acceleration = (distance / screenWidth) * (_force * 2 * constrained * distance) - _rb->Velocity() * _dragForce;
    // Acceleration mode ignores mass, so the held mass set by the base class does not weaken the
    // pull. With _force 10 and width 1000, distance 2 gives 0.08 before damping and distance 4
    // gives 0.32.
    _rb->AddForce(acceleration, ForceMode::Acceleration);
}

Vector3 ItemController::DirectConstrain() { return Vector3::zero(); }

// Depth follows the vertical part, not z: with only depth allowed, (0.6, 0.8, 0) becomes (0, 0,
// 0.8).
Vector3 ItemController::DirectContrain(Vector3 vectorDir) {
    return {_horizontalMove ? vectorDir.x : 0.0f, _verticalMove ? vectorDir.y : 0.0f,
            _depthMove ? vectorDir.y : 0.0f};
}

void ItemController::Update() {
    Outline* outline = _outLine.Get();
    if (!outline) return;
    if (!outline->Enabled()) {
        // Off again: the next hint starts from the authored width.
        if (_outlineWidth >= 0) outline->SetOutlineWidth(_outlineWidth);
        return;
    }
    // Negative means not read yet. It must be taken before the first pulse overwrites the width.
    if (_outlineWidth < 0) _outlineWidth = outline->OutlineWidth();
    // Real time: the hint also pulses while the tutorial or slow motion holds the game.
    constexpr float PERIOD = 0.9f, DEPTH = 0.35f;
    const float phase = std::sin(Time::UnscaledTime() * (2 * Mathf::PI / PERIOD));
    // Swings between 0.65 and 1.35 times the authored width: 4 goes from 2.6 to 5.4. Scaling the
    // stored width keeps the pulses from adding up.
    outline->SetOutlineWidth(_outlineWidth * (1 + DEPTH * phase));
}

// Does not look at IsSelected, so a new hint lights a prop that was picked before.
void ItemController::EnableOutline() {
    if (_outLine) _outLine->SetEnabled(true);
}

void ItemController::PlayVfxItemInteract() {
    if (!_vfxItem) return;
    Debug::Log("PlayVFX");
    _vfxItem->Play();
}

void ItemController::VisitFields(FieldVisitor& v) {
    ObjectControllerBase::VisitFields(v);
    v("_typeDestroy", _typeDestroy);
    v("_outLine", _outLine);
    v("_vfxItem", _vfxItem);
    v("_sfxItemInterract", _sfxItemInterract);
    v("_sfxItemDefault", _sfxItemDefault);
    v("_sfxItemActive", _sfxItemActive);
}
