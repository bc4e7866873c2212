// Base of everything a finger can pull (props and the doll): on select it finds the pull point
// and its body and makes the body heavy, on each drag it projects the finger into the world at
// the picked depth, draws the rubber band and the finger marker, and works out the pull that a
// subclass applies; on release the body keeps its momentum. Main thread only.
#pragma once

#include "game/props/IController.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {
class LineRenderer;
class Rigidbody;
class SpriteRenderer;
class Transform;
} // namespace platform

class AnimatorManager;
class PointClamp;

class ObjectControllerBase : public platform::Component, public IController {
public:
    // Mass of a body while a finger holds it, kg.
    static constexpr float HELD_MASS = 50;
    // Where the finger marker sits from the finger's world point.
    static constexpr platform::Vector3 FINGER_POINT_OFFSET{0.1f, -0.2f, -0.1f};

    void OnSelect(platform::Transform* transformSelect, platform::Vector3 screenPoint) override;
    void OnDrag(platform::Vector3 screenPoint) override;
    void OnRelease() override;
    virtual void DeleteLine();

    // Set-up: subclasses call it first.
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    float DistanceBreak = 0;   // world units from the pull point to the finger, last drag
    bool _canDrag = true;      // may be picked and pulled; hazards and the doll switch it

    // The axes the pull may act along.
    bool HorizontalMove() const { return _horizontalMove; }
    bool VerticalMove() const { return _verticalMove; }
    bool DepthMove() const { return _depthMove; }

protected:
    virtual void DrawLine(const std::vector<platform::Vector3>& pointLine);
    // Keeps the pull on the axes this object may move along; depth follows the vertical pull.
    virtual platform::Vector3 DirectContrain(platform::Vector3 vectorDir);
    // The game manager's status says the level is won (no manager: not won).
    static bool IsGameWon();

    float _force = 0;          // pull strength, authored per object
    float _dragForce = 1;      // velocity damping while pulled
    platform::Ref<platform::LineRenderer> _lineRender;
    platform::Ref<AnimatorManager> _animManager; // the doll's looks; empty on props
    platform::Ref<platform::SpriteRenderer> _fingerPoint;
    platform::Ref<PointClamp> _pointClamp;
    platform::Ref<platform::Rigidbody> _rb;
    platform::Vector3 transformVector;   // picked part on screen: pixels and depth
    float _tempMass = 0;
    platform::Vector3 _directVector;     // pull point to finger, world
    float _distance = 0;
    std::vector<platform::Vector3> _pointLine = std::vector<platform::Vector3>(2); // finger, pull point
    bool _horizontalMove = false;
    bool _verticalMove = false;
    bool _depthMove = false;

private:
    // The body made heavy at select; its mass goes back at release even if other code has
    // repointed _rb or switched dragging off meanwhile, so no body stays at HELD_MASS for good.
    platform::Ref<platform::Rigidbody> _heavyBody;
};
