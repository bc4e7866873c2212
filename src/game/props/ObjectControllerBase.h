// Base of everything a finger can pull (props and the doll): on select it finds the pull point
// and its body and makes the body heavy, on each drag it projects the finger into the world at
// the picked depth, draws the rubber band and the finger marker, and works out the pull that a
// subclass applies; on release the body keeps its momentum. Main thread only.
#pragma once

#include "game/props/FingerTrack.h"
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
    // Where the finger was when it lifted, just before OnRelease: the pull of the frames between
    // the last drag update and the lift is applied towards it.
    void OnFingerLifted(platform::Vector3 screenPoint);
    virtual void DeleteLine();

    // Set-up: subclasses call it first.
    void Start() override;
    // Runs the pull of a held object at each physics step (see PullStep).
    void FixedUpdate() override;
    // A grab or a let-go still waiting for its step is finished at once.
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;

    float DistanceBreak = 0; // world units from the pull point to the finger, last drag
    bool _canDrag = true;    // may be picked and pulled; hazards and the doll switch it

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
    // The pull is tuned as one push per finger update at 60 fps, each summed into the next
    // physics step. It is replayed as such: every physics step applies the pushes of the frames
    // of a steady 60 fps screen that would have been summed into it, each from the finger where it
    // was then (between the real finger updates) and the body where it is now. So at 60 fps it is
    // exactly one push per update, and at other frame rates, or with the uneven frames of a real
    // screen, the same gesture adds up to the same motion.
    static constexpr double PULL_REFERENCE_FRAME = 1.0 / 60.0; // seconds of real time
    // One push of the pull, from the pull point to the finger; subclasses add their force here.
    virtual void PullStep(platform::Vector3 /*directVector*/, float /*distance*/) {}

    float _force = 0;     // pull strength, authored per object
    float _dragForce = 1; // velocity damping while pulled
    platform::Ref<platform::LineRenderer> _lineRender;
    platform::Ref<AnimatorManager> _animManager; // the doll's looks; empty on props
    platform::Ref<platform::SpriteRenderer> _fingerPoint;
    platform::Ref<PointClamp> _pointClamp;
    platform::Ref<platform::Rigidbody> _rb;
    platform::Vector3 transformVector; // picked part on screen: pixels and depth
    float _tempMass = 0;
    platform::Vector3 _directVector; // pull point to finger, world
    float _distance = 0;
    std::vector<platform::Vector3> _pointLine = std::vector<platform::Vector3>(2); // finger, pull point
    bool _horizontalMove = false;
    bool _verticalMove = false;
    bool _depthMove = false;
    bool _pulling = false; // a subclass's drag step started the pull; off at release

private:
    FingerTrack _finger;       // the finger in the world since the select
    bool _fingerFresh = false; // the last drag update moved the pull; else it was skipped
    double _nextPush = 0;      // game time of the first 60 fps frame not pushed yet
    double _liftTime = 0;      // game time of the frame the finger lifted in

    // Pushes for the 60 fps frames due by `time` (a step's, or the last finger update's at release).
    void PushUntil(double time, bool stepping);

    // A press or a release comes in a frame, before the frame's physics steps. A long frame also
    // runs steps that a 60 fps screen would have run in an earlier frame, before the finger came
    // or went: on the doll those steps still see it as it was (pins, pose, mass, the depth the
    // finger moves at), and the grab or the let-go acts from the first step after them. At 60 fps
    // there are none, and it acts at once. Props take it at the frame: their pull lands alike at
    // every rate without, and the levels' plans are played with it as it is.
    static bool StepsBefore(double moment);
    void LoosenPins();
    void MakeHeavy();
    void RestoreMass();
    void FinishGrab(bool atStep);
    bool _grabPending = false;                  // the press waits for its first step
    bool _pinsLoose = false;                    // ...and the pins were let go for it already
    bool _dragWaiting = false;                  // ...and a drag update came meanwhile
    platform::Ref<platform::Transform> _picked; // the part pressed on, to take its depth at the step
    platform::Vector3 _pressScreen;             // the press and the last drag update while waiting
    platform::Vector3 _dragScreen;
    double _pressTime = 0;
    double _dragTime = 0;
    double _grabCut = 0;          // game time: steps up to here ran before the press
    bool _releasePending = false; // the release waits for its first step to give the mass back
    double _releaseCut = 0;       // game time: steps up to here ran before the release

    // The body made heavy at select; its mass goes back at release even if other code has
    // repointed _rb or switched dragging off meanwhile, so no body stays at HELD_MASS for good.
    platform::Ref<platform::Rigidbody> _heavyBody;
};
