// The progress slot ("USER_DATA_LEVEL") and level templates by number. A process-wide
// singleton created and loaded on first access. Main thread only.
#pragma once

#include "VarkoGames/UserSaveData/UserDataLevel.h"
#include "VarkoGames/UserSaveData/UserSaveManager.h"

#include <cstdint>

namespace platform {
class GameObject;
}

namespace VarkoGames::UserSaveData {

class UserDataLevelManager : public UserSaveManager<UserDataLevel> {
public:
    static constexpr const char* KEY = "USER_DATA_LEVEL";

    static UserDataLevelManager& Instance();
    // Drops the singleton so the next access loads again (tests, a new data folder).
    static void ResetInstance();

    std::string GetKey() const override { return KEY; }
    // The template "LevelData/LevelStage_{index}", or null when there is none.
    platform::GameObject* LoadLevel(int index) const;
    void CompleteLevel();
    std::int32_t GetIndexLevel() const;
    std::int32_t IsFreeHint() const;
    void UpdateFreeHint();
    // Stores the free hints left (a replayed play starts with the count it was recorded with).
    void SetFreeHint(std::int32_t count);
    // Stores a level number (the --level flag of the program).
    void SetLevelIndex(std::int32_t level);
};

} // namespace VarkoGames::UserSaveData
