/*
 * Keeps the player's progress in one lazily created object and writes it to the preferences after
 * each change made here. The first Instance() call loads the record, and the setters then alter it
 * in memory and end in Save(), so a change survives a crash right after it.
 */
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

#include <limits>
#include <memory>

namespace VarkoGames::UserSaveData {

namespace {
// A function-local static is built on first use, so the order in which files initialise their
// globals does not matter.
std::unique_ptr<UserDataLevelManager>& Slot() {
    static std::unique_ptr<UserDataLevelManager> instance;
    return instance;
}
} // namespace

UserDataLevelManager& UserDataLevelManager::Instance() {
    auto& s = Slot();
    if (!s) s = MakeInstance<UserDataLevelManager>();
    return *s;
}

// References taken from Instance() dangle after this, so callers must fetch it again.
void UserDataLevelManager::ResetInstance() { Slot().reset(); }

platform::GameObject* UserDataLevelManager::LoadLevel(int index) const {
    return platform::Resources::Load("LevelData/LevelStage_" + std::to_string(index));
}

void UserDataLevelManager::CompleteLevel() {
    // At the largest level number the player stays there rather than wrapping to a negative one.
    if (data().LevelIndex < std::numeric_limits<std::int32_t>::max()) data().LevelIndex += 1;
    Save();
}

std::int32_t UserDataLevelManager::GetIndexLevel() const { return data().LevelIndex; }

// The result is the count of hints left, not a yes or no.
std::int32_t UserDataLevelManager::IsFreeHint() const {
    platform::Debug::Log(std::string("IsFreeHint ") +
                         (data().NumFreeHint == UserDataLevel::TotalFreeHint ? "True" : "False"));
    return data().NumFreeHint;
}

void UserDataLevelManager::UpdateFreeHint() {
    data().NumFreeHint -= 1;
    Save();
}

void UserDataLevelManager::SetFreeHint(std::int32_t count) {
    data().NumFreeHint = count;
    Save();
}

void UserDataLevelManager::SetLevelIndex(std::int32_t level) {
    data().LevelIndex = level;
    Save();
}

} // namespace VarkoGames::UserSaveData
