/*
 * Reads keyframe clips from JSON, checks them, and evaluates their curves at a given time. Load
 * resolves a resource path to a file and goes through the cache, while FromJson parses without it;
 * both rely on Parse for validation. The constructor sorts keys and events by time, which Sample
 * depends on when it looks for the keys around a moment.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace platform {

namespace {

// Keyed by the resolved file, so resource paths that lead to the same file share one clip, which
// keeps the name and resource path of its first load.
std::map<std::filesystem::path, AnimationClipPtr>& Cache() {
    static std::map<std::filesystem::path, AnimationClipPtr> cache;
    return cache;
}

bool ReadVector(const Json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!j[i].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the slope at those ends.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

} // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop, bool linear, std::vector<Curve> curves,
                             std::vector<Event> events)
    : _name(std::move(name)), _length(length), _loop(loop), _linear(linear), _curves(std::move(curves)),
      _events(std::move(events)) {
    // Stable sorting keeps the given order for equal times, so simultaneous events stay in file
    // order and two keys at one time make a jump from the first to the second.
    std::stable_sort(_events.begin(), _events.end(), [](const Event& a, const Event& b) { return a.Time < b.Time; });
    for (auto& c : _curves)
        std::stable_sort(c.Keys.begin(), c.Keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

AnimationClipPtr AnimationClip::FromJson(const Json& j, std::string name, std::string* error) {
    return Parse(j, std::move(name), error);
}

// Stops at the first error and names its place in the JSON. Returns a non-const clip so that Load
// can still set the resource path before sharing it.
std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& j, std::string name, std::string* error) {
    auto fail = [error](std::string text) -> std::shared_ptr<AnimationClip> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (!j.is_object()) return fail("expected an object");
    float length = 0;
    bool loop = true, linear = false;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("loop: expected true or false");
        loop = j["loop"].get<bool>();
    }
    if (j.contains("interpolation")) {
        auto mode = j["interpolation"].is_string() ? j["interpolation"].get<std::string>() : "";
        if (mode != "smooth" && mode != "linear") return fail("interpolation: expected \"smooth\" or \"linear\"");
        linear = mode == "linear";
    }
    if (!j.contains("curves") || !j["curves"].is_object()) return fail("curves: expected an object of bones");
    std::vector<Curve> curves;
    for (auto bone = j["curves"].begin(); bone != j["curves"].end(); ++bone) {
        if (!bone->is_object()) return fail("curves/" + bone.key() + ": expected an object of channels");
        for (auto ch = bone->begin(); ch != bone->end(); ++ch) {
            std::string where = "curves/" + bone.key() + "/" + ch.key();
            Curve c;
            c.Bone = bone.key();
            if (ch.key() == "rotation") c.Kind = Channel::Rotation;
            else if (ch.key() == "position") c.Kind = Channel::Position;
            else if (ch.key() == "scale") c.Kind = Channel::Scale;
            else return fail(where + ": unknown channel (rotation, position, scale)");
            // An empty list is refused because Sample reads the first key without checking that
            // there is one.
            if (!ch->is_array() || ch->empty()) return fail(where + ": expected a list of [seconds, [x, y, z]] keys");
            for (size_t i = 0; i < ch->size(); ++i) {
                const Json& k = (*ch)[i];
                Key key;
                if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadVector(k[1], key.Value))
                    return fail(where + "/" + std::to_string(i) + ": expected [seconds, [x, y, z]]");
                key.Time = k[0].get<float>();
                if (key.Time < 0) return fail(where + "/" + std::to_string(i) + ": negative time");
                // Without a "length" field the clip ends at its latest key: curves ending at 1 and
                // 2 s give 2.
                length = std::max(length, key.Time);
                c.Keys.push_back(key);
            }
            curves.push_back(std::move(c));
        }
    }
    std::vector<Event> events;
    if (j.contains("events")) {
        if (!j["events"].is_array()) return fail("events: expected a list of {\"time\": seconds, \"function\": name}");
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const Json& e = j["events"][i];
            std::string where = "events/" + std::to_string(i);
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || e["time"].get<float>() < 0)
                return fail(where + "/time: expected seconds");
            if (!e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty())
                return fail(where + "/function: expected an operation name");
            events.push_back({e["time"].get<float>(), e["function"].get<std::string>()});
        }
    }
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0) return fail("length: expected seconds");
        // An explicit length replaces the derived one even when it is shorter than the keys; a
        // looping clip then wraps before reaching the later ones.
        length = j["length"].get<float>();
    }
    // Checked last, because "length" can move the end either way. An event exactly at the end is
    // accepted.
    for (auto& e : events)
        if (e.Time > length) return fail("events: " + e.Function + " at " + std::to_string(e.Time) + " s is past the clip's end");
    return std::make_shared<AnimationClip>(std::move(name), length, loop, linear, std::move(curves), std::move(events));
}

AnimationClipPtr AnimationClip::Load(const std::string& resourcePath) {
    auto file = Resources::FindFile(resourcePath, ".anim");
    if (!file) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(*file); it != cache.end()) return it->second;
    std::ifstream in(*file);
    // With exceptions turned off, bad input yields a discarded value, for which the preset error
    // text below is the one logged.
    Json j = Json::parse(in, nullptr, false);
    std::string error = "not valid JSON";
    auto slash = resourcePath.find_last_of('/');
    std::string name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    auto clip = j.is_discarded() ? nullptr : Parse(j, name, &error);
    if (!clip) {
        Debug::LogError("Cannot load animation " + file->string() + ": " + error);
        return nullptr;
    }
    clip->_resourcePath = resourcePath;
    // Only a successful load is stored, so a broken file is read and reported again on the next
    // call.
    cache[*file] = clip;
    return clip;
}

// Drops only the cache's own references: clips held elsewhere stay alive, and a later Load makes a
// separate object.
void AnimationClip::ClearCache() { Cache().clear(); }

// The index must be that of an existing curve with at least one key. Times before the first key or
// after the last hold that key's value, even within a loop.
Vector3 AnimationClip::Sample(size_t index, float time) const {
    const auto& keys = _curves[index].Keys;
    if (keys.size() == 1) return keys[0].Value;
    if (_loop && _length > 0) {
        time = std::fmod(time, _length);
        // fmod keeps the sign of the time: with length 2, 5 becomes 1, while -0.5 stays negative
        // and needs the added length to become 1.5.
        if (time < 0) time += _length;
    }
    if (time <= keys.front().Time) return keys.front().Value;
    if (time >= keys.back().Time) return keys.back().Value;
    // The two returns above leave a time strictly between the first and last key, so this scan
    // stops inside the list.
    size_t i = 1;
    while (keys[i].Time < time) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float span = b.Time - a.Time;
    float u = span > 0 ? (time - a.Time) / span : 1.0f;
    if (_linear) return Vector3::LerpUnclamped(a.Value, b.Value, u);
    // Looping curves whose last key repeats the first see across the seam.
    size_t n = keys.size();
    // The last key duplicates the first, so the neighbour across the seam is one key further in.
    // For values 0, 6, 0 at 0, 1, 2 s, the first segment takes p0 = 6 from the middle key; the
    // slope at the seam is then zero from both sides, and 0.5 s gives 3. Without wrapping, the end
    // key stands in for its missing neighbour.
    bool wraps = _loop && n > 2 && Vector3::Approximately(keys.front().Value, keys.back().Value);
    Vector3 p0 = i >= 2 ? keys[i - 2].Value : (wraps ? keys[n - 2].Value : a.Value);
    Vector3 p3 = i + 1 < n ? keys[i + 1].Value : (wraps ? keys[1].Value : b.Value);
    return CatmullRom(p0, a.Value, b.Value, p3, u);
}

} // namespace platform
