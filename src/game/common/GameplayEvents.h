// The gameplay event message, published on the engine's event bus. Main thread only.
#pragma once

#include <cstdint>

struct GameplayEvents {
    // Also the game manager's status.
    enum class GameplayEventType : std::int32_t { StartGame = 0, WinGame = 1, LoseGame = 2, PlayGame = 3 };

    GameplayEventType EventType = GameplayEventType::StartGame;
    const void* EventData = nullptr; // every publisher passes null

    // Overwrites the shared instance, then publishes a copy of it to every listener.
    static void Trigger(GameplayEventType type, const void* data = nullptr);
    static GameplayEvents e;
};

using GameplayEventType = GameplayEvents::GameplayEventType;
