// The player's progress: the level to play next and the free hints left.
#pragma once

#include "VarkoGames/UserSaveData/JsonSaveData.h"

#include <cstdint>

namespace VarkoGames::UserSaveData {

class UserDataLevel : public JsonSaveData {
public:
    static constexpr std::int32_t TotalFreeHint = 1;

    std::int32_t LevelIndex = 1;      // grows by one per won level; never wraps
    std::int32_t NumFreeHint = TotalFreeHint;

    template <class V>
    void Fields(V& v) {
        v("LevelIndex", LevelIndex);
        v("NumFreeHint", NumFreeHint);
    }
    std::string ToJson() const override;
    // Levels count from 1; a saved 0 or less is a damaged record, not a level.
    std::string Validate() const;
};

} // namespace VarkoGames::UserSaveData
