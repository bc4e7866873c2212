// A keyframed motion of named transforms, loaded once from "Anim/Name" (the JSON file
// assets/Resources/Anim/Name.anim) and shared:
//   {"length": 2, "loop": true, "interpolation": "smooth",
//    "curves": {"Chest": {"rotation": [[0, [0, 0, 0]], [1, [6, 0, 0]], [2, [0, 0, 0]]]},
//               "": {"position": [[0, [0, 0, 0]], [1, [300, 0, 0]]], "scale": [[0, [1, 1, 1]]]}}}
// Keys are [seconds, [x, y, z]]. Rotation keys are Euler degrees that turn the bone from its
// rest pose about its parent's axes; position keys are offsets from the rest position; scale
// keys multiply the rest scale. "events": [{"time": 0.5, "function": "SoundHammer"}] call that
// operation (ComponentRegistry::RegisterOperation) on the animator's own object when playback
// passes the time, once per loop. A curve's name is a transform name found below the animator
// (a path "Pelvis/Chest" also works); "" is the animator's own transform. Immutable once made,
// so any thread may read it; loading is main thread only.
#pragma once

#include "platform/core/Fields.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class AnimationClip {
public:
    enum class Channel { Rotation = 0, Position = 1, Scale = 2 };
    struct Key {
        float Time = 0;  // seconds
        Vector3 Value;
    };
    struct Event {
        float Time = 0;        // seconds into the clip
        std::string Function;  // operation name on the animator's object
    };
    struct Curve {
        std::string Bone;
        Channel Kind = Channel::Rotation;
        std::vector<Key> Keys; // sorted by time
    };

    // Loaded on first use and kept; null when missing (quietly) or broken (logged with the file).
    static AnimationClipPtr Load(const std::string& resourcePath);
    // Parses the JSON form above; null with a reason on error.
    static AnimationClipPtr FromJson(const Json& json, std::string name, std::string* error);
    static void ClearCache();

    AnimationClip(std::string name, float length, bool loop, bool linear, std::vector<Curve> curves,
                  std::vector<Event> events = {});

    const std::string& Name() const { return _name; }
    const std::string& ResourcePath() const { return _resourcePath; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<Curve>& Curves() const { return _curves; }
    const std::vector<Event>& Events() const { return _events; } // sorted by time

    // Value of curve `index` at `time` seconds (wrapped when looping, else held at the ends).
    Vector3 Sample(size_t index, float time) const;

private:
    static std::shared_ptr<AnimationClip> Parse(const Json& json, std::string name, std::string* error);

    std::string _name;
    std::string _resourcePath;
    float _length = 0;
    bool _loop = true;
    bool _linear = false;
    std::vector<Curve> _curves;
    std::vector<Event> _events;
};

// Clip fields: "@Anim/Name" or "Anim/Name", or null.
template <>
struct FieldCodec<AnimationClipPtr> {
    static std::string Read(const Json& j, AnimationClipPtr& v, LoadContext&, const std::string&) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected an animation resource path (\"@Anim/Name\") or null";
        std::string path = j.get<std::string>();
        if (!path.empty() && path[0] == '@') path.erase(0, 1);
        v = AnimationClip::Load(path);
        if (!v) return "no animation " + path + ".anim in the resources";
        return {};
    }
    static Json Write(const AnimationClipPtr& v, SaveContext&) {
        if (!v || v->ResourcePath().empty()) return nullptr;
        return "@" + v->ResourcePath();
    }
    static void Copy(AnimationClipPtr& d, const AnimationClipPtr& s, const CloneContext&) { d = s; }
};

} // namespace platform
