/*
 * Turns an object in steps, checking the chosen clock on every Update.
 */
#include "Tessarine/Utils/AutoRotate.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Tessarine::Utils {

using namespace platform;

REGISTER_COMPONENT(AutoRotate);

void AutoRotate::VisitFields(FieldVisitor& v) {
    v("anglePerRotation", anglePerRotation);
    v("rotateInterval", rotateInterval);
    v("ignoreTimeScale", ignoreTimeScale);
}

void AutoRotate::Update() {
    const float t = ignoreTimeScale ? Time::RealtimeSinceStartup() : Time::TimeSinceStart();
    if (t > timeNextRotate) {
        GetTransform()->Rotate({0, 0, anglePerRotation});
        // Counted from now, not from the missed due time, so a long frame gives one step and no
        // catch-up: at t = 0.05 with interval 0.03 the next step waits until after 0.08.
        timeNextRotate = t + rotateInterval;
    }
}

} // namespace Tessarine::Utils
