/*
 * Loads the plan's steps as one field, "steps", and checks them one by one, stopping at the first
 * fault with a message that names the step. An empty result means the plan passed.
 */
#include "game/autoplay/AutoplayPlan.h"

#include "platform/core/ComponentRegistry.h"

#include <cmath>

REGISTER_COMPONENT(AutoplayPlan);

// The empty string counts as known: it is a step without a wait. Matching is exact, case included.
bool AutoplayPlan::KnownWait(const std::string& kind) {
    for (const char* k :
         {"", "seconds", "destroyed", "spawned", "moved", "jointBroken", "inactive", "active"})
        if (kind == k) return true;
    return false;
}

void AutoplayPlan::VisitFields(platform::FieldVisitor& v) { v("steps", steps); }

std::string AutoplayPlan::ValidateFields() const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // Counts from 0, so a fault in the second step reads "steps[1]: ".
        const std::string at = "steps[" + std::to_string(i) + "]: ";
        if (!KnownWait(s.wait))
            return at + "wait '" + s.wait +
                   "' is none of seconds, destroyed, spawned, moved, jointBroken, inactive, active";
        if (s.wait == "spawned" && s.name.empty()) return at + "wait 'spawned' needs the object's name";
        const std::pair<const char*, float> times[] = {{"travel", s.travel},
                                                       {"hold", s.hold},
                                                       {"seconds", s.seconds},
                                                       {"timeout", s.timeout},
                                                       {"distance", s.distance}};
        // NaN compares false with everything, so `value < 0` alone would let it through.
        for (auto [key, value] : times)
            if (!std::isfinite(value) || value < 0) return at + key + " must be a number of at least 0";
        // The loop above accepts 0, which suits a hold but not the travel.
        if (!(s.travel > 0)) return at + "travel must be above 0 seconds";
        if (s.holdUntil && s.wait.empty()) return at + "holdUntil needs a wait";
    }
    return {};
}
