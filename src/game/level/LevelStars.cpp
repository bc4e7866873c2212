/*
 * Stores star counts under decimal level keys and checks that a record holds only keys and counts
 * that Keep could have written.
 */
#include "game/level/LevelStars.h"

#include "game/level/StarRule.h"

#include "platform/core/JsonMapper.h"

#include <algorithm>
#include <charconv>

std::string LevelStarsData::ToJson() const {
    return platform::JsonMapper::ToJson(*this);
}

std::string LevelStarsData::Validate() const {
    for (const auto& [level, stars] : Best) {
        int n = 0;
        auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
        // The comparison with to_string refuses spellings such as "07", which parses as 7 but
        // would never be found by lookups that use "7".
        if (ec != std::errc() || end != level.data() + level.size() || n < 1 || level != std::to_string(n))
            return "Best: \"" + level + "\" is not a level number";
        if (stars < 1 || stars > StarRule::MAX_STARS)
            return "Best." + level + ": expected 1 to 3 stars, got " + std::to_string(stars);
    }
    return {};
}

int LevelStars::Best(int level) {
    auto slot = MakeInstance<LevelStars>();
    auto it = slot->Data().Best.find(std::to_string(level));
    return it == slot->Data().Best.end() ? 0 : it->second;
}

bool LevelStars::Keep(int level, int stars) {
    if (level < 1) return false;
    stars = std::clamp(stars, 1, StarRule::MAX_STARS);
    auto slot = MakeInstance<LevelStars>();
    // A new level is inserted with 0, which the clamped count of at least 1 beats, so a zero is
    // never saved for Validate to reject.
    int& best = slot->data().Best[std::to_string(level)];
    if (stars <= best) return false;
    best = stars;
    slot->Save();
    return true;
}
