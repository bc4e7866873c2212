// The best stars won on each level number, under a preference key of its own ("LEVEL_STARS")
// so the progress record keeps its two members: {"Best":{"1":3,"12":2}}. Each call loads the
// slot and writes through with a flush; it is used once per win. Main thread only.
#pragma once

#include "VarkoGames/UserSaveData/JsonSaveData.h"
#include "VarkoGames/UserSaveData/UserSaveManager.h"

#include <map>
#include <string>

struct LevelStarsData : VarkoGames::UserSaveData::JsonSaveData {
    std::map<std::string, int> Best; // level number in decimal -> stars, 1 to 3

    template <class V> void Fields(V& v) { v("Best", Best); }
    std::string ToJson() const override;
    // Keys are level numbers from 1, values 1 to 3; anything else is a damaged record.
    std::string Validate() const;
};

class LevelStars : public VarkoGames::UserSaveData::UserSaveManager<LevelStarsData> {
public:
    static constexpr const char* KEY = "LEVEL_STARS";

    std::string GetKey() const override { return KEY; }

    // 0 when the level number was never won.
    static int Best(int level);
    // Keeps the better of the saved count and `stars` (clamped to 1..3); true when it is a
    // new best. Level numbers below 1 are not stored.
    static bool Keep(int level, int stars);
};
