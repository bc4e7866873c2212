// Base of every record saved as one JSON text under one preference key.
#pragma once

#include <string>

namespace VarkoGames::UserSaveData {

class JsonSaveData {
public:
    virtual ~JsonSaveData() = default;
    // Set-up after creation; nothing in the base.
    virtual void Init() {}
    virtual std::string ToJson() const = 0;
};

} // namespace VarkoGames::UserSaveData
