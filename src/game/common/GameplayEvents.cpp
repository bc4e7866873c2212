/*
 * Publishes each event as a copy, so a listener triggering another leaves this one intact.
 */
#include "game/common/GameplayEvents.h"

#include "platform/core/EventBus.h"

GameplayEvents GameplayEvents::e;

void GameplayEvents::Trigger(GameplayEventType type, const void* data) {
    e.EventType = type;
    e.EventData = data;
    GameplayEvents copy = e;
    platform::EventBus<GameplayEvents>::Trigger(copy);
}
