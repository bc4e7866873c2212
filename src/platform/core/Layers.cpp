/*
 * Maps layer numbers 0 to 31 to names and back through one shared table that starts with seven
 * names filled in. SetLayerName changes the same table the lookups read, so a rename also affects
 * later masks.
 */
#include "platform/core/Layers.h"

#include <array>

namespace platform {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[LayerMask::Default] = "Default";
        n[LayerMask::TransparentFX] = "TransparentFX";
        n[LayerMask::IgnoreRaycast] = "Ignore Raycast";
        n[LayerMask::Water] = "Water";
        n[LayerMask::UI] = "UI";
        n[LayerMask::Doll] = "Doll";
        n[LayerMask::Obstacle] = "Obstacle";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = Names();
    // The lowest number wins when two layers share a name. Unnamed slots hold empty strings, so an
    // empty name must not match them.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[layer];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit; "Water" and "UI" give 1 << 4 | 1 << 5 = 0x30.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

} // namespace platform
