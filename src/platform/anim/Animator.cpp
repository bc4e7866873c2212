/*
 * Plays keyframed clips on the transforms below an object, blending several layers of states into
 * one pose per step. Awake takes the layers from the fields or from a cached controller file, and
 * SetLayers puts each layer in its starting state. From then on Update or FixedUpdate calls
 * Evaluate, which binds curve names to transforms if the layers are new, takes triggered
 * transitions, advances each layer's time, blends from the rest pose, writes the transforms and
 * last of all calls the clip events. Play and SetTrigger only change what the next Evaluate starts
 * from.
 */
#include "platform/anim/Animator.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <fstream>
#include <map>

namespace platform {

REGISTER_COMPONENT(Animator);

namespace {

// Controller files hold no object references, so fix-ups run at once.
class PlainContext final : public LoadContext {
public:
    std::string error;
    // Runs the fix-up on the spot and keeps only the first failure; ReadController looks at it
    // after the codec returns, because the codec's own result does not include it.
    void AddFixup(std::function<std::string()> fixup, std::string path) override {
        auto e = fixup();
        if (!e.empty() && error.empty()) error = path + ": " + e;
    }
    GameObject* FindById(const std::string&) const override { return nullptr; }
    GameObject* FindResource(const std::string&) const override { return nullptr; }
    Component* FindComponent(GameObject*, const std::string&) const override { return nullptr; }
};

std::map<std::filesystem::path, std::vector<AnimatorLayer>>& Controllers() {
    static std::map<std::filesystem::path, std::vector<AnimatorLayer>> cache;
    return cache;
}

// Fills `out` with a copy of the cached layers, since each animator changes its own weights. Only
// a full success is cached, so a broken file is read again at the next attempt, while a good one
// is not reread after changes on disk. On failure `out` may be partly filled and must be dropped.
bool ReadController(const std::filesystem::path& file, std::vector<AnimatorLayer>& out, std::string& error) {
    auto& cache = Controllers();
    if (auto it = cache.find(file); it != cache.end()) {
        out = it->second;
        return true;
    }
    std::ifstream in(file);
    // The `false` turns parse exceptions off: a file that is unreadable, empty or malformed gives
    // a discarded value, which the next check reports.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("layers")) {
        error = "expected {\"layers\": [...]}";
        return false;
    }
    PlainContext ctx;
    error = FieldCodec<std::vector<AnimatorLayer>>::Read(j["layers"], out, ctx, "/layers");
    if (error.empty()) error = ctx.error;
    if (!error.empty()) return false;
    cache[file] = out;
    return true;
}

// Depth first, starting with `t` itself, so when names repeat the first one in child order wins.
Transform* FindByName(Transform* t, const std::string& name) {
    if (t->GetGameObject()->Name() == name) return t;
    for (Transform* c : t->Children())
        if (Transform* hit = FindByName(c, name)) return hit;
    return nullptr;
}

const std::string EMPTY;

// Events of `clip` whose time lies in (before, after] of the state's unwrapped time (an event at
// 0 also fires when the state starts), each loop of a looping clip.
void DueEvents(const AnimationClip& clip, float before, float after, std::vector<std::string>& due) {
    if (!(after > before)) return;
    const float length = clip.Length();
    const bool loops = clip.Loop() && length > 0;
    // Loop numbers the step touches. With length 2 and an event at 0.5, a step from 1.9 to 2.6
    // covers loops 0 and 1: 0.5 is already past, 2.5 is due. A clip that does not loop stays at 0,
    // so its events fire once per start of the state.
    const int first = loops ? static_cast<int>(std::floor(before / length)) : 0;
    const int last = loops ? static_cast<int>(std::floor(after / length)) : 0;
    for (int k = first; k <= last; ++k)
        for (const auto& e : clip.Events()) {
            const float t = e.Time + static_cast<float>(k) * (loops ? length : 0);
            if ((t > before || (before == 0 && t == 0)) && t <= after) due.push_back(e.Function);
        }
}

} // namespace

int Animator::GetLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].Name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[layer].Name : EMPTY;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[layer].Weight : 0.0f;
}

// The weight is clamped to 0..1. A bad index is logged here, while the getters quietly answer 0 or
// an empty name.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        Debug::LogError("Invalid layer index " + std::to_string(layer) + " on the animator of " + Name());
        return;
    }
    _layers[layer].Weight = Mathf::Clamp01(weight);
}

// A trigger stays set until a transition takes it or it is reset, so one that fits no transition
// now can still fire from a later state.
void Animator::SetTrigger(const std::string& name) { _triggers.insert(name); }
void Animator::ResetTrigger(const std::string& name) { _triggers.erase(name); }

int Animator::FindState(int layer, const std::string& name) const {
    const auto& states = _layers[layer].States;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].Name == name) return static_cast<int>(i);
    return -1;
}

// A negative `layer` searches all layers and starts the state in the first one that has it. The
// state restarts at 0 even when it is already playing, with no cross-fade.
void Animator::Play(const std::string& state, int layer) {
    for (int l = 0; l < LayerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        int s = FindState(l, state);
        if (s < 0) continue;
        _state[l] = {s, 0};
        return;
    }
    Debug::LogWarning("Animator of " + Name() + " has no state " + state);
}

const std::string& Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount() || _state[layer].state < 0) return EMPTY;
    return _layers[layer].States[_state[layer].state].Name;
}

// Unwrapped seconds since the state started, scaled by both speeds: on a looping clip it grows
// past the clip's length.
float Animator::CurrentStateTime(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _state[layer].time : 0.0f;
}

void Animator::SetLayers(std::vector<AnimatorLayer> layers) {
    _layers = std::move(layers);
    _state.assign(_layers.size(), {});
    for (size_t l = 0; l < _layers.size(); ++l) {
        // An unnamed default means state 0. A name that is not found, or a layer without states,
        // ends as -1, which Evaluate skips.
        int s = _layers[l].DefaultState.empty() ? 0 : FindState(static_cast<int>(l), _layers[l].DefaultState);
        _state[l].state = s < static_cast<int>(_layers[l].States.size()) ? s : -1;
        _layers[l].Weight = Mathf::Clamp01(_layers[l].Weight);
    }
    // The bone tables are indexed by layer, state and curve, so new layers make them stale; the
    // next Evaluate rebuilds them.
    _bound = false;
}

Transform* Animator::FindBone(const std::string& nameOrPath) const {
    Transform* self = GetTransform();
    if (nameOrPath.empty()) return self;
    if (nameOrPath.find('/') != std::string::npos) return self->Find(nameOrPath);
    return FindByName(self, nameOrPath);
}

// The path is stored even when loading fails, but the layers then stay as they were. Success
// restarts every layer in its default state with the file's weights.
bool Animator::SetController(const std::string& resourcePath) {
    _controller = resourcePath;
    auto file = Resources::FindFile(resourcePath, ".controller");
    if (!file) {
        Debug::LogError("Animator of " + Name() + ": no controller " + resourcePath + ".controller in the resources");
        return false;
    }
    std::vector<AnimatorLayer> layers;
    std::string error;
    if (!ReadController(*file, layers, error)) {
        Debug::LogError("Cannot load animator controller " + file->string() + ": " + error);
        return false;
    }
    SetLayers(std::move(layers));
    return true;
}

// Resolves every curve of every state ahead of time, so changing state needs no new search. The
// rest pose is whatever the transforms hold at this moment, and all key values are applied
// relative to it.
void Animator::Bind() {
    _bound = true;
    _bones.clear();
    _curveBones.assign(_layers.size(), {});
    std::map<Transform*, int> index;
    std::set<std::string> missing;
    for (size_t l = 0; l < _layers.size(); ++l) {
        auto& states = _layers[l].States;
        _curveBones[l].resize(states.size());
        for (size_t s = 0; s < states.size(); ++s) {
            if (!states[s].Clip) continue;
            for (auto& curve : states[s].Clip->Curves()) {
                Transform* t = FindBone(curve.Bone);
                int b = -1;
                if (!t) missing.insert(curve.Bone);
                else if (auto it = index.find(t); it != index.end()) b = it->second;
                else {
                    b = static_cast<int>(_bones.size());
                    index[t] = b;
                    Bone bone;
                    bone.transform = t;
                    bone.rect = dynamic_cast<RectTransform*>(t);
                    bone.restPosition = t->LocalPosition();
                    // A UI element is moved by its anchored position, so its rest position is read
                    // from there too, with z unused.
                    if (bone.rect) {
                        Vector2 a = bone.rect->AnchoredPosition();
                        bone.restPosition = {a.x, a.y, 0};
                    }
                    bone.restRotation = t->LocalRotation();
                    bone.restScale = t->LocalScale();
                    _bones.push_back(bone);
                }
                // Pushed even when it is -1, because Evaluate pairs curves and bones by position
                // and a gap would shift all later ones.
                _curveBones[l][s].push_back(b);
            }
        }
    }
    if (!missing.empty()) {
        std::string names;
        for (auto& m : missing) names += (names.empty() ? "" : ", ") + m;
        Debug::LogWarning("Animator of " + Name() + " finds no transform for: " + names);
    }
}

// Takes at most one transition per layer, the first in list order that fits. The trigger is used
// up by it, so a later layer waiting for the same trigger does not see it. A transition to an
// unknown state is passed over and leaves the trigger set.
void Animator::TakeTransitions() {
    if (_triggers.empty()) return;
    for (int l = 0; l < LayerCount(); ++l) {
        const std::string& current = CurrentState(l);
        for (auto& t : _layers[l].Transitions) {
            if (!_triggers.count(t.Trigger)) continue;
            if (!t.From.empty() && t.From != "Any" && t.From != current) continue;
            int to = FindState(l, t.To);
            if (to < 0) continue;
            _state[l] = {to, 0};
            _triggers.erase(t.Trigger);
            break;
        }
    }
}

void Animator::Evaluate(float seconds) {
    if (!_bound) Bind();
    TakeTransitions();
    // Each step starts again from rest, so offsets do not pile up from frame to frame.
    for (auto& b : _bones) {
        b.position = b.restPosition;
        b.rotation = b.restRotation;
        b.scale = b.restScale;
    }
    // Which channels of which bones some state writes: only those are touched.
    std::vector<unsigned char> written(_bones.size(), 0);
    std::vector<std::string> due;
    for (int l = 0; l < LayerCount(); ++l) {
        auto& st = _state[l];
        if (st.state < 0) continue;
        const auto& state = _layers[l].States[st.state];
        const float before = st.time;
        // Time runs on even in a silent layer or a state without a clip, so a layer faded in later
        // is already part way through.
        st.time += seconds * _speed * state.Speed;
        float w = _layers[l].Weight;
        if (!state.Clip) continue;
        // A silent layer (weight 0) plays no events either.
        if (w > 0 && !state.Clip->Events().empty()) DueEvents(*state.Clip, before, st.time, due);
        const auto& curves = state.Clip->Curves();
        const auto& bones = _curveBones[l][st.state];
        for (size_t c = 0; c < curves.size() && c < bones.size(); ++c) {
            int bi = bones[c];
            if (bi < 0) continue;
            Bone& b = _bones[bi];
            // Marked before the weight check: a layer faded to 0 still gets its bones written,
            // which returns them to rest instead of leaving them in the last pose. The bits are 1
            // for rotation, 2 for position and 4 for scale.
            written[bi] |= static_cast<unsigned char>(1 << static_cast<int>(curves[c].Kind));
            if (w <= 0) continue;
            Vector3 v = state.Clip->Sample(c, st.time);
            switch (curves[c].Kind) {
            case AnimationClip::Channel::Rotation: {
                // About the parent's axes, whatever way the bone itself is turned.
                Quaternion target = Quaternion::Euler(v) * b.restRotation;
                b.rotation = w >= 1 ? target : Quaternion::Slerp(b.rotation, target, w);
                break;
            }
            case AnimationClip::Channel::Position:
                // Layers blend in order, each over the result so far. From rest 0, a full layer
                // with offset 10 gives 10, and a second with offset 20 at weight 0.5 then gives
                // 15.
                b.position = Vector3::Lerp(b.position, b.restPosition + v, w);
                break;
            case AnimationClip::Channel::Scale:
                b.scale = Vector3::Lerp(b.scale, Vector3::Scale(b.restScale, v), w);
                break;
            }
        }
    }
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform* t = _bones[i].transform.Get();
        // The transform may have been destroyed since Bind.
        if (!t) continue;
        if (written[i] & 1) t->SetLocalRotation(_bones[i].rotation);
        if (written[i] & 2) {
            if (_bones[i].rect) _bones[i].rect->SetAnchoredPosition({_bones[i].position.x, _bones[i].position.y});
            else t->SetLocalPosition(_bones[i].position);
        }
        if (written[i] & 4) t->SetLocalScale(_bones[i].scale);
    }
    // After the pose is written: an event may look at it, or destroy this object.
    Ref<Animator> self(this);
    for (const std::string& function : due) {
        if (!self) return;
        GameObject* go = GetGameObject();
        bool received = false;
        // By index with the size read anew each time, because an operation may add or remove
        // components and would break an iterator.
        for (size_t i = 0; i < go->Components().size(); ++i) {
            Component* c = go->Components()[i].get();
            if (c->IsDestroyMarked() || !c->IsActiveAndEnabled()) continue;
            // The call stands first so that it is made even after another component has answered;
            // every active component with the operation gets the event.
            received = ComponentRegistry::CallOperation(*c, function) || received;
            if (!self) return;
        }
        // Warns once per function name on this animator, not at every loop of the clip.
        if (!received && _unreceived.insert(function).second)
            Debug::LogWarning("Animation event " + function + " on " + Name() + " has no receiver");
    }
}

void Animator::Awake() {
    // Inline layers win over a controller; a copy of a live animator has both.
    if (!_layers.empty()) {
        // Sizes differ when the layers came in as fields and have no states yet; equal sizes mean
        // they are already set up and keep their positions.
        if (_state.size() != _layers.size()) SetLayers(std::move(_layers));
    } else if (!_controller.empty()) {
        SetController(_controller);
    }
}

// The update mode lets only one of FixedUpdate and Update evaluate, so time is not advanced twice.
// While stopped, neither runs and the pose and time hold.
void Animator::FixedUpdate() {
    if (_stopped || _updateMode != UpdateMode::AnimatePhysics) return;
    Evaluate(Time::FixedDeltaTime());
}

void Animator::Update() {
    if (_stopped || _updateMode == UpdateMode::AnimatePhysics) return;
    Evaluate(_updateMode == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Only the setup is visited. State times, triggers and bone bindings are left out and are built
// again from the layers.
void Animator::VisitFields(FieldVisitor& v) {
    v("_controller", _controller);
    v("_layers", _layers);
    v("_updateMode", _updateMode);
    v("_speed", _speed);
}

} // namespace platform
