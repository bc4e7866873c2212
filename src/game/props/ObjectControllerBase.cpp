#include "game/props/ObjectControllerBase.h"
#include "game/common/LogText.h"

#include "game/doll/AnimatorManager.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/PointClamp.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using namespace platform;

namespace {
// Frames closer than this count as the same moment (times are sums of frame lengths).
constexpr double SAME_TIME = 1e-5;
// At most this many pushes in one step: a stalled frame does not turn into a fling.
constexpr int MAX_PUSHES_PER_STEP = 8;
} // namespace

void ObjectControllerBase::FixedUpdate() {
    const double step = Time::FixedTimeAsDouble();
    if (_grabPending) {
        if (step <= _grabCut + SAME_TIME) {
            // The last step before the press: the pins, which act before this component in a step,
            // let go for the next one, and wait in it for the body to be made heavy.
            if (!_pinsLoose && step + Time::FixedDeltaTime() > _grabCut + SAME_TIME) {
                LoosenPins();
                if (AnimatorManager* anim = _animManager.Get()) anim->HoldPinsForGrab();
            }
            return;
        }
        FinishGrab(true);
    }
    if (_releasePending && step > _releaseCut + SAME_TIME) RestoreMass();
    if (!_pulling || !_pointClamp || !_rb || IsGameWon()) return;
    PushUntil(step, true);
}

bool ObjectControllerBase::StepsBefore(double moment) {
    if (Time::InFixedTimeStep() || Time::TimeScale() <= 0) return false;
    const double next = Time::FixedTimeAsDouble() + Time::FixedDeltaTime();
    // The engine's own tolerance for a step due this frame.
    return next <= Time::TimeAsDouble() + 1e-9 && next <= moment + SAME_TIME;
}

void ObjectControllerBase::LoosenPins() {
    _pinsLoose = true;
    if (AnimatorManager* anim = _animManager.Get()) anim->EnableRagdoll();
}

void ObjectControllerBase::MakeHeavy() {
    if (!_rb) return;
    // A second select while still heavy would take HELD_MASS for the body's own mass.
    if (_heavyBody.Get() != _rb.Get()) {
        if (_heavyBody) _heavyBody->SetMass(_tempMass);
        _tempMass = _rb->Mass();
    }
    _rb->SetMass(HELD_MASS);
    _heavyBody = _rb;
}

void ObjectControllerBase::RestoreMass() {
    _releasePending = false;
    if (_heavyBody) {
        _heavyBody->SetMass(_tempMass);
        _heavyBody = nullptr;
    }
}

void ObjectControllerBase::FinishGrab(bool atStep) {
    _grabPending = false;
    // The finger moves at the depth the part had when a 60 fps screen saw the press, after the
    // steps before it.
    Camera* camera = Camera::Main();
    if (Transform* picked = _picked.Get(); atStep && picked && camera) {
        transformVector = camera->WorldToScreenPoint(picked->Position());
        const float depth = transformVector.z;
        _finger.Reset(camera->ScreenToWorldPoint({_pressScreen.x, _pressScreen.y, depth}), _pressTime);
        if (_dragWaiting)
            _finger.Add(camera->ScreenToWorldPoint({_dragScreen.x, _dragScreen.y, depth}), _dragTime);
    }
    if (!_pinsLoose) LoosenPins();
    MakeHeavy();
    if (AnimatorManager* anim = _animManager.Get()) anim->RunWaitingPins(atStep);
    if (_dragWaiting)
        if (AnimatorManager* anim = _animManager.Get()) anim->AnimDrag();
    _dragWaiting = false;
}

void ObjectControllerBase::OnDisable() {
    // A grab or let-go waiting for its step never gets one: the pins come back, the mass too.
    if (_grabPending) {
        _grabPending = false;
        if (AnimatorManager* anim = _animManager.Get()) anim->RunWaitingPins(false);
    }
    if (_releasePending) RestoreMass();
}

void ObjectControllerBase::PushUntil(double time, bool stepping) {
    // A 60 fps frame's length in game time.
    const double frame = PULL_REFERENCE_FRAME * Time::TimeScale();
    if (frame <= 0) return;
    for (int pushes = 0; pushes < MAX_PUSHES_PER_STEP; ++pushes) {
        // A step takes the pushes of every frame up to the one it would have run in (one a little
        // ahead of the last finger update finds the finger along its way); at release, those of
        // the frames before the one the finger lifted in.
        const bool due = stepping ? _nextPush - frame < time - SAME_TIME : _nextPush < time - SAME_TIME;
        if (!due) return;
        if (_fingerFresh) {
            const Vector3 direct =
                _finger.At(_nextPush, PULL_REFERENCE_FRAME) - _pointClamp->GetTransform()->Position();
            PullStep(direct, direct.Magnitude());
        } else {
            // Dragging was switched off while held: the last pull goes on until release.
            PullStep(_directVector, _distance);
        }
        _nextPush += frame;
    }
    // Too far behind (a long stall): the rest is dropped.
    if (stepping) _nextPush = std::max(_nextPush, time);
}

void ObjectControllerBase::OnFingerLifted(Vector3 screenPoint) {
    _liftTime = Time::TimeAsDouble();
    Camera* camera = Camera::Main();
    if (!_pulling || !_fingerFresh || !camera) return;
    _finger.Add(camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, transformVector.z}), _liftTime);
}

bool ObjectControllerBase::IsGameWon() {
    GamePlayController* gameplay = GamePlayController::Instance();
    GameManager* manager = gameplay ? gameplay->GameManger() : nullptr;
    return manager && manager->StatusGame == GameplayEventType::WinGame;
}

void ObjectControllerBase::Start() {
    _lineRender = GetComponent<LineRenderer>();
    if (_lineRender) _lineRender->SetEnabled(false);
}

void ObjectControllerBase::OnSelect(Transform* transformSelect, Vector3 screenPoint) {
    Debug::Log("OnSelect" + (transformSelect ? transformSelect->Name() : std::string()));
    if (!_canDrag || IsGameWon() || !transformSelect) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    transformVector = camera->WorldToScreenPoint(transformSelect->Position());
    _pulling = false;
    _fingerFresh = false;
    const double now = Time::TimeAsDouble();
    _finger.Reset(camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, transformVector.z}), now);
    // The finger's first update comes in the frame of the select. The 60 fps frames keep to the
    // grid of real time a 60 fps screen has, so a gesture meets them alike at any frame rate.
    const double sinceGrid = std::fmod(Time::UnscaledTimeAsDouble() + 1e-7, PULL_REFERENCE_FRAME) - 1e-7;
    _nextPush = now - std::max(0.0, sinceGrid) * Time::TimeScale();
    _liftTime = now + PULL_REFERENCE_FRAME * Time::TimeScale();

    _pointClamp = transformSelect->GetGameObject()->GetComponentInChildren<PointClamp>();
    // A body found at an earlier pick must not be pulled through a part that has no pull point.
    _rb = nullptr;
    if (!_pointClamp) {
        Debug::Log("transformSelect" + transformSelect->Name());
    } else {
        Debug::Log("_pointClamp" + _pointClamp->Name());
        _rb = _pointClamp->GetGameObject()->GetComponentInChildren<Rigidbody>();
    }
    // A let-go still waiting for its step is done with: this grab takes over.
    if (_releasePending) RestoreMass();
    _dragWaiting = false;
    _pinsLoose = false;
    _grabCut = now - PULL_REFERENCE_FRAME * Time::TimeScale();
    _picked = transformSelect;
    _pressScreen = screenPoint;
    _pressTime = now;
    _grabPending = StepsBefore(_grabCut) && _animManager;
    if (_grabPending) return;
    // The doll goes loose on its pins as soon as it is grabbed, pulled or not.
    LoosenPins();
    MakeHeavy();
}

void ObjectControllerBase::OnDrag(Vector3 screenPoint) {
    _fingerFresh = false;
    if (!_canDrag || IsGameWon() || !_pointClamp || !_rb) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    // The finger moves in the plane at the picked part's depth.
    Vector3 finger = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, transformVector.z});
    _finger.Add(finger, Time::TimeAsDouble());
    _fingerFresh = true;
    // Until told otherwise, the finger lifts in the next frame.
    _liftTime = Time::TimeAsDouble() + PULL_REFERENCE_FRAME * Time::TimeScale();
    Vector3 pullPoint = _pointClamp->GetTransform()->Position();
    _directVector = finger - pullPoint;
    _distance = _directVector.Magnitude();
    DistanceBreak = _distance;
    _pointLine = {finger, pullPoint};
    if (_fingerPoint) {
        if (!_fingerPoint->Enabled()) _fingerPoint->SetEnabled(true);
        _fingerPoint->GetTransform()->SetPosition(finger + FINGER_POINT_OFFSET);
    }
    DrawLine(_pointLine);
    // The pose lets go with the grab, at its step.
    if (_grabPending) {
        _dragWaiting = true;
        _dragScreen = screenPoint;
        _dragTime = Time::TimeAsDouble();
    } else if (AnimatorManager* anim = _animManager.Get())
        anim->AnimDrag();
}

void ObjectControllerBase::OnRelease() {
    DeleteLine();
    // The pushes of the last frames that no step has taken yet wait for the next one.
    if (_pulling && _pointClamp && _rb && !IsGameWon()) PushUntil(_liftTime, false);
    _pulling = false;
    // Let go in the same frame as the press: the grab is over before its step.
    if (_grabPending) FinishGrab(false);
    _releaseCut = Time::TimeAsDouble() - PULL_REFERENCE_FRAME * Time::TimeScale();
    _releasePending = _heavyBody && _animManager && StepsBefore(_releaseCut);
    if (!_releasePending) RestoreMass();
    if (_canDrag && _rb && !IsGameWon()) {
        _pointClamp = nullptr;
        if (_fingerPoint) _fingerPoint->SetEnabled(false);
    }
}

void ObjectControllerBase::DrawLine(const std::vector<Vector3>& pointLine) {
    if (!_lineRender) return;
    // Needed on every drag, because Start and DeleteLine both leave the line switched off.
    _lineRender->SetEnabled(true);
    _lineRender->SetStartWidth(0.1f);
    _lineRender->SetPositionCount(static_cast<int>(pointLine.size()));
    _lineRender->SetPositions(pointLine);
}

void ObjectControllerBase::DeleteLine() {
    if (_lineRender) {
        _lineRender->SetEnabled(false);
        _lineRender->SetPositionCount(0);
    }
    if (_fingerPoint) _fingerPoint->SetEnabled(false);
    Debug::Log("DeleteLine");
}

Vector3 ObjectControllerBase::DirectContrain(Vector3 vectorDir) {
    if (_depthMove) Debug::Log("vectorDir" + FloatText(vectorDir.z));
    // Depth takes the vertical part of the pull: dragging up pushes the object away.
    return {_horizontalMove ? vectorDir.x : 0.0f, _verticalMove ? vectorDir.y : 0.0f,
            _depthMove ? vectorDir.y : 0.0f};
}

void ObjectControllerBase::VisitFields(FieldVisitor& v) {
    v("_force", _force);
    v("_dragForce", _dragForce);
    v("_animManager", _animManager);
    v("_fingerPoint", _fingerPoint);
    v("_canDrag", _canDrag);
    v("_horizontalMove", _horizontalMove);
    v("_verticalMove", _verticalMove);
    v("_depthMove", _depthMove);
}
