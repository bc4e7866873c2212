// Plays animation clips on the transforms below its object: layers in order, each in one
// state at a time and blended over the layers below it by its weight, starting from the rest
// pose read at the first update. Triggers move a layer to another state. The doll's idle and
// death poses are layers of one controller ("Anim/Doll"); the active ragdoll follows the local
// rotations written to the named target bones. Clip events call their operation on the
// components of this object once the pose of that update is written. Main thread only; writes in
// Update (game time, or real time with UpdateMode::UnscaledTime, so it runs while the time scale
// is 0), or with UpdateMode::AnimatePhysics at each physics step by the step's length, before the
// step: a pose that bodies follow (a kinematic swing, an active ragdoll's targets) then moves them
// alike at any frame rate.
//
// Every bone the layers' current states animate is written each update, so a layer whose
// weight drops to 0 gives its bones back to the layers below (down to the rest pose). StopPlayback holds the
// pose as it is: nothing advances or is written until StartPlayback. A disabled animator
// writes nothing either. On UI elements position keys move the anchored position, so the
// layout keeps them where the animation puts them.
#pragma once

#include "platform/anim/AnimatorLayer.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

#include <set>
#include <string>
#include <vector>

namespace platform {

class RectTransform;

class Animator : public Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1, AnimatePhysics = 2 };

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    // -1 for an unknown name.
    int GetLayerIndex(const std::string& name) const;
    const std::string& GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    // Clamped to 0..1; an index out of range logs an error and changes nothing.
    void SetLayerWeight(int layer, float weight);

    // Stays set until a transition takes it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return _triggers.count(name) > 0; }

    // Starts a state from its beginning (layer -1: the first layer that has it). Unknown
    // states log a warning.
    void Play(const std::string& state, int layer = -1);
    // "" when the layer has no state.
    const std::string& CurrentState(int layer) const;
    float CurrentStateTime(int layer) const; // seconds since the state started

    void StopPlayback() { _stopped = true; }
    void StartPlayback() { _stopped = false; }
    bool IsStopped() const { return _stopped; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    UpdateMode GetUpdateMode() const { return _updateMode; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }

    // Set-up in code; replaces the layers and reads the rest pose again at the next update.
    void SetLayers(std::vector<AnimatorLayer> layers);
    // Layers from a controller file ("Anim/Doll"); false, with the reason logged, if it fails.
    bool SetController(const std::string& resourcePath);
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    // A transform below the animator by name or path ("" is the animator's own).
    Transform* FindBone(const std::string& nameOrPath) const;

    // Takes triggers, advances by `seconds` and writes the pose: what Update does with the
    // frame's time. For tests and for code that drives the animator itself.
    void Evaluate(float seconds);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct Bone {
        Ref<Transform> transform;
        RectTransform* rect = nullptr; // UI elements move by anchored position
        Vector3 restPosition, restScale;
        Quaternion restRotation;
        Vector3 position, scale; // the pose being built
        Quaternion rotation;
    };
    struct LayerState {
        int state = -1;
        float time = 0;
    };
    void Bind();
    void TakeTransitions();
    int FindState(int layer, const std::string& name) const;

    // Authored.
    std::string _controller; // "Anim/Doll": layers from assets/Resources/Anim/Doll.controller
    std::vector<AnimatorLayer> _layers;
    UpdateMode _updateMode = UpdateMode::Normal;
    float _speed = 1;

    std::vector<LayerState> _state;
    std::set<std::string> _triggers;
    std::vector<Bone> _bones;
    std::vector<std::vector<std::vector<int>>> _curveBones; // [layer][state][curve] -> bone
    bool _bound = false;
    bool _stopped = false;
    std::set<std::string> _unreceived; // event names already reported as unreceived
};

} // namespace platform
