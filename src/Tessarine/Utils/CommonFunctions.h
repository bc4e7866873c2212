// Small stateless helpers shared by the service packages: vector and colour edits, angles,
// layer masks, rich-text highlights, tolerant indexed access, random picks and shuffles.
// Main thread only (they read the engine's random generator and log).
#pragma once

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/SystemRandom.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Tessarine::Utils {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

class CommonFunctions {
public:
    static Vector3 SetX(Vector3 vector, float x) { return {x, vector.y, vector.z}; }
    static Vector3 SetY(Vector3 vector, float y) { return {vector.x, y, vector.z}; }
    static Vector3 SetZ(Vector3 vector, float z) { return {vector.x, vector.y, z}; }
    static Vector3 YToZ(Vector2 vect) { return {vect.x, 0, vect.y}; }
    static Color SetAlpha(Color col, float alpha) { return {col.r, col.g, col.b, alpha}; }
    static Color SetColorKeepAlpha(Color col, Color newCol) { return {newCol.r, newCol.g, newCol.b, col.a}; }
    static std::string HighlightText(const std::string& str, const std::string& color = "yellow");
    static void SetRootThenDontDestroy(platform::GameObject* gO);
    static bool IsInLayerMask(const platform::GameObject* obj, int mask);
    static int LayerMaskToLayer(int layerMask);
    static float GetAngle360(Vector3 from, Vector3 to);

    template <class List, class T = typename List::value_type>
    static T GetIndexOrHighest(const List& list, int index, bool showError = true, T p_Default = T{}) {
        const int count = static_cast<int>(std::size(list));
        if (index >= 0 && index < count) return list[index];
        if (showError) platform::Debug::LogError("Error: array out of bound, index " + std::to_string(index));
        if (count == 0) return p_Default;
        return index < 0 ? list[0] : list[count - 1];
    }
    template <class T, size_t N>
    static T GetIndexOrHighest(const T (&array)[N], int index, bool showError = true, T p_Default = T{}) {
        return GetIndexOrHighest(std::vector<T>(array, array + N), index, showError, p_Default);
    }

    template <class List, class T = typename List::value_type>
    static T GetArrayStartAtOne(const List& list, int id) {
        return GetIndexOrHighest(list, id - 1, true, T{});
    }

    template <class Map>
    static typename Map::mapped_type GetDict(const Map& dict, const typename Map::key_type& index,
                                             bool showError = true) {
        (void)showError; // the miss is always worth a line
        auto it = dict.find(index);
        if (it != dict.end()) return it->second;
        platform::Debug::LogError("Error: dictionary does not contain index " + Text(index));
        return typename Map::mapped_type{};
    }

    // An empty list has no element to pick: logged, and the default value comes back.
    template <class List, class T = typename List::value_type>
    static T GetRandom(const List& list) {
        const int count = static_cast<int>(std::size(list));
        if (count == 0) {
            platform::Debug::LogError("Error: cannot pick a random element of an empty list");
            return T{};
        }
        return list[platform::Random::Range(0, count)];
    }

    // Forward Fisher-Yates; without a generator, one is seeded from the engine's random value.
    template <class List>
        requires(!requires { typename List::mapped_type; })
    static void Shuffle(List& list, platform::SystemRandom* rnd = nullptr) {
        // A caller's generator is the only source drawn from, so its sequence stays repeatable.
        std::optional<platform::SystemRandom> own;
        if (!rnd) rnd = &own.emplace(static_cast<int>(platform::Random::Value() * 1000000));
        const int count = static_cast<int>(std::size(list));
        for (int i = 0; i < count - 1; ++i) Swap(list, i, rnd->Next(i, count));
    }

    // The entries of `source` in random order (a map keeps no order of its own here, so the
    // result is an ordered list of its entries).
    template <class K, class V>
    static std::vector<std::pair<K, V>> Shuffle(const std::map<K, V>& source) {
        platform::SystemRandom rnd(static_cast<int>(platform::Random::Value() * 1000000));
        std::vector<std::pair<int, std::pair<K, V>>> keyed;
        for (auto& e : source) keyed.push_back({rnd.Next(), e});
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<std::pair<K, V>> out;
        for (auto& k : keyed) out.push_back(k.second);
        return out;
    }

    template <class List>
    static void Swap(List& list, int i, int j) {
        std::swap(list[i], list[j]);
    }

    template <class List>
    static void LogElements(const List& list) {
        platform::Debug::Log("Begin List");
        for (auto& e : list) platform::Debug::Log(Text(e));
    }

private:
    template <class T>
    static std::string Text(const T& value) {
        if constexpr (std::is_convertible_v<T, std::string>) return std::string(value);
        else if constexpr (requires { value.ToString(); }) return value.ToString();
        else {
            std::ostringstream s;
            s << value;
            return s.str();
        }
    }
};

} // namespace Tessarine::Utils
