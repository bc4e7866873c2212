/*
 * Checks that a listener on the event bus receives each trigger once with its own type, even when
 * the same type repeats or a listener triggers another event.
 */
#include "game/common/GameplayEvents.h"

#include "platform/core/EventBus.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GameplayEvents, EachListenerGetsTheValuesOfItsOwnTriggerEvenWhenRepeated) {
    std::vector<GameplayEventType> seen;
    int key = 0;
    platform::EventBus<GameplayEvents>::Add(&key, [&](const GameplayEvents& ev) {
        // Recorded before the nested trigger, so PlayGame comes ahead of the StartGame it sets
        // off.
        seen.push_back(ev.EventType);
        // A nested trigger overwrites the shared instance, not the copy we hold.
        if (ev.EventType == GameplayEventType::PlayGame) GameplayEvents::Trigger(GameplayEventType::StartGame);
        EXPECT_EQ(ev.EventData, nullptr);
    });
    GameplayEvents::Trigger(GameplayEventType::WinGame);
    GameplayEvents::Trigger(GameplayEventType::WinGame);
    GameplayEvents::Trigger(GameplayEventType::PlayGame);
    // The lambda refers to locals of this test, so it must leave the bus before they go.
    platform::EventBus<GameplayEvents>::Remove(&key);
    GameplayEvents::Trigger(GameplayEventType::WinGame); // no listener: nothing
    EXPECT_EQ(seen, (std::vector<GameplayEventType>{GameplayEventType::WinGame, GameplayEventType::WinGame,
                                                    GameplayEventType::PlayGame, GameplayEventType::StartGame}));
}
