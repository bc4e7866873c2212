/*
 * Converts the record to JSON and checks its level: Validate returns an empty string when
 * LevelIndex is usable, otherwise the reason.
 */
#include "VarkoGames/UserSaveData/UserDataLevel.h"

#include "platform/core/JsonMapper.h"

namespace VarkoGames::UserSaveData {

std::string UserDataLevel::ToJson() const { return platform::JsonMapper::ToJson(*this); }

std::string UserDataLevel::Validate() const {
    if (LevelIndex < 1) return "LevelIndex: expected a level of 1 or more, got " + std::to_string(LevelIndex);
    return {};
}

} // namespace VarkoGames::UserSaveData
