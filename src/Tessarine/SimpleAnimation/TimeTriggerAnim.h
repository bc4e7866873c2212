// When an animated element starts its show by itself. Stored in authored data as an integer.
#pragma once

namespace Tessarine::SimpleAnimation {

enum class TimeTriggerAnim { NotSet = 0, OnEnable = 1, OnStart = 2 };

} // namespace Tessarine::SimpleAnimation
