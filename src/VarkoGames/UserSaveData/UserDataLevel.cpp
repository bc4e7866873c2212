#include "VarkoGames/UserSaveData/UserDataLevel.h"

#include "platform/core/JsonMapper.h"

namespace VarkoGames::UserSaveData {

std::string UserDataLevel::ToJson() const { return platform::JsonMapper::ToJson(*this); }

} // namespace VarkoGames::UserSaveData
