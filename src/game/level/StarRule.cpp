#include "game/level/StarRule.h"

#include "game/autoplay/AutoplayPlan.h"

#include <algorithm>

int StarRule::Stars(int drags, int par, int hintsGranted) {
    drags = std::max(drags, 0);
    par = std::max(par, 0);
    hintsGranted = std::max(hintsGranted, 0);
    int stars = drags <= par ? MAX_STARS : drags <= par + SLACK ? MAX_STARS - 1 : 1;
    // A hint shows the way; the star it costs is what makes asking a choice.
    stars -= std::min(hintsGranted, MAX_STARS);
    return std::max(stars, 1);
}

int StarRule::Par(const AutoplayPlan* plan) {
    if (!plan) return PAR_WITHOUT_PLAN;
    // An authored object stays counted after it broke or burnt: the slot outlives its target.
    return static_cast<int>(
        std::count_if(plan->steps.begin(), plan->steps.end(),
                      [](const AutoplayPlan::Step& s) { return s.object.Slot() != nullptr; }));
}
