/*
 * Turns finger events into a pull vector and leaves applying it to subclasses. OnSelect must come
 * first: it stores the picked depth, the pull point and the body, and OnDrag does nothing until
 * both pull point and body are set. OnDrag then rewrites _directVector, _distance and
 * DistanceBreak from the finger's world position. OnRelease hides the visuals and gives the body
 * its mass back. Each step tests IsGameWon, so a won level stops new picks and pulls but still
 * lets a held body go.
 */
#include "game/props/ObjectControllerBase.h"
#include "game/common/LogText.h"

#include "game/doll/AnimatorManager.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/PointClamp.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <charconv>
#include <string>

using namespace platform;

bool ObjectControllerBase::IsGameWon() {
    GamePlayController* gameplay = GamePlayController::Instance();
    GameManager* manager = gameplay ? gameplay->GameManger() : nullptr;
    return manager && manager->StatusGame == GameplayEventType::WinGame;
}

void ObjectControllerBase::Start() {
    _lineRender = GetComponent<LineRenderer>();
    if (_lineRender) _lineRender->SetEnabled(false);
}

void ObjectControllerBase::OnSelect(Transform* transformSelect, Vector3 /*screenPoint*/) {
    Debug::Log("OnSelect" + (transformSelect ? transformSelect->Name() : std::string()));
    if (!_canDrag || IsGameWon() || !transformSelect) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    // OnDrag reuses the z of this result as the depth for the finger, so the depth stays as it was
    // at the pick.
    transformVector = camera->WorldToScreenPoint(transformSelect->Position());

    _pointClamp = transformSelect->GetGameObject()->GetComponentInChildren<PointClamp>();
    // A body found at an earlier pick must not be pulled through a part that has no pull point.
    _rb = nullptr;
    if (!_pointClamp) {
        Debug::Log("transformSelect" + transformSelect->Name());
    } else {
        Debug::Log("_pointClamp" + _pointClamp->Name());
        // The search starts at the pull point's own object, so the body pulled may differ from the
        // one the finger hit.
        _rb = _pointClamp->GetGameObject()->GetComponentInChildren<Rigidbody>();
    }
    // The doll goes loose on its pins as soon as it is grabbed, pulled or not.
    if (AnimatorManager* anim = _animManager.Get()) anim->EnableRagdoll();
    if (!_rb) return;
    // A second select while still heavy would take HELD_MASS for the body's own mass.
    if (_heavyBody.Get() != _rb.Get()) {
        // Picking a second body without a release gives the first its mass back before _tempMass
        // is overwritten: with A of 3 kg held, picking B of 8 kg returns 3 to A, stores 8 and sets
        // B to HELD_MASS.
        if (_heavyBody) _heavyBody->SetMass(_tempMass);
        _tempMass = _rb->Mass();
    }
    _rb->SetMass(HELD_MASS);
    _heavyBody = _rb;
}

void ObjectControllerBase::OnDrag(Vector3 screenPoint) {
    if (!_canDrag || IsGameWon() || !_pointClamp || !_rb) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    // The finger moves in the plane at the picked part's depth.
    Vector3 finger = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, transformVector.z});
    Vector3 pullPoint = _pointClamp->GetTransform()->Position();
    // Points from the object to the finger: a pull point at (0, 0, 0) and a finger at (3, 4, 0)
    // give a distance of 5.
    _directVector = finger - pullPoint;
    _distance = _directVector.Magnitude();
    // The public copy that HangContainer and LadderAction poll. Release does not clear it, so they
    // go on seeing the last drag.
    DistanceBreak = _distance;
    _pointLine = {finger, pullPoint};
    if (_fingerPoint) {
        if (!_fingerPoint->Enabled()) _fingerPoint->SetEnabled(true);
        _fingerPoint->GetTransform()->SetPosition(finger + FINGER_POINT_OFFSET);
    }
    DrawLine(_pointLine);
    if (AnimatorManager* anim = _animManager.Get()) anim->AnimDrag();
}

void ObjectControllerBase::OnRelease() {
    // Runs before any test, so the line and marker vanish even if the level was won or dragging
    // was switched off mid-drag.
    DeleteLine();
    if (_heavyBody) {
        // The mass is restored outside the condition below, which can fail while a body is still
        // heavy.
        _heavyBody->SetMass(_tempMass);
        _heavyBody = nullptr;
    }
    if (_canDrag && _rb && !IsGameWon()) {
        // Without a pull point the base OnDrag returns early until the next OnSelect finds one.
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
