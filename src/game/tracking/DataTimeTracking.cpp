/*
 * Gathers scaled frame time and moves it to the stage clock in fixed steps.
 */
#include "game/tracking/DataTimeTracking.h"

#include "platform/core/Time.h"

REGISTER_COMPONENT(DataTimeTracking);

void DataTimeTracking::Update() {
    _updateTimer += platform::Time::DeltaTime();
    if (_updateTimer >= _checkInterval) {
        // Subtracts rather than clears, keeping the remainder: 0.07 s counts 0.05 and carries
        // 0.02.
        _updateTimer -= _checkInterval;
        _timerStageSec += _checkInterval;
    }
}
