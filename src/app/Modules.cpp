#include "app/Modules.h"

#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/ObjectPool.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/local/TestAdNetworkView.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {
// A phone build swaps the test network's view for its SDK bindings' modules.
const bool* const LINKED[] = {
    &platform::AUDIO_MODULE,  &platform::TWEEN_MODULE,    &platform::PHYSICS_MODULE,
    &platform::INPUT_MODULE,  &platform::UI_MODULE,       &platform::POOL_MODULE,
    &platform::RENDER_MODULE, &platform::sdk::SDK_MODULE, &platform::sdk::TEST_AD_NETWORK_VIEW_MODULE,
};
} // namespace

std::span<const bool* const> LinkedModules() {
    return LINKED;
}

} // namespace app
