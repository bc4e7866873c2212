// A prop hitting the dog sounds like what it is made of, and a solid one's hit is short and
// modest next to the music.
#include "game/props/ItemController.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace platform;

namespace {

TEST(PropSound, EachPropHitsWithTheSoundOfItsMaterial) {
    Harness h;
    struct Case {
        const char* prop;
        const char* material;
        const char* clip;
        bool solid; // a knock, clang or cut: short and modest
    } cases[] = {
        {"Anvil", "metal", "MetalClang", true},   {"CarDraggable", "metal", "MetalClang", true},
        {"Bat", "wood", "WoodKnock", true},       {"Ladder", "wood", "WoodKnock", true},
        {"HangContainer", "wood", "Break", true}, {"Boulder", "stone", "StoneThud", true},
        {"Blade", "blade", "BladeSlice", true},   {"Saw", "blade", "SawCut", true},
        {"Spikes", "blade", "SpikeStab", true},   {"LiveWire", "electric", "Electric", false},
        {"Taser", "electric", "Electric", false}, {"Torch", "fire", "Burn", false},
        {"Campfire", "fire", "Crackle", false},   {"FlameThrower", "fire", "FlameJet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + ", " + c.material);
        GameObject* proto = Resources::Load(std::string("Props/") + c.prop);
        ASSERT_NE(proto, nullptr);
        GameObject* go = Instantiate(proto);
        auto* item = go->GetComponentInChildren<ItemController>();
        ASSERT_NE(item, nullptr);
        const AudioClipPtr& clip = item->_sfxItemInterract;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.clip);
        if (!c.solid) continue;
        EXPECT_LE(clip->Length(), 1.0f);
        int peak = 0;
        for (auto v : clip->Data())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LE(peak, static_cast<int>(0.9 * 32767)); // a hit need not go near full scale
    }
    AudioClip::ClearCache();
}

} // namespace
