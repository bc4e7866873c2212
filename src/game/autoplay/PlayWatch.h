// What a recorded or replayed play watches of its level: the moment a new gameplay screen is up
// with its level not built yet (the play starts there, where the bot seeds a level), then after
// every frame the physics steps since, the doll's kill and the win card. Owned by the recorder or
// the replayer; main thread only.
#pragma once

#include "game/autoplay/PlayRecording.h"

#include <cstdint>

class PlayWatch {
public:
    // A gameplay screen is up and its level is not built yet: the next frame builds it.
    static bool LevelAboutToBuild();

    // From here on the steps count; call just before the frame that builds the level.
    void Begin();
    bool Begun() const { return _begun; }
    // After each frame: takes in the steps, the kill and the win card.
    void AfterFrame();

    // The play so far; won once the win card has shown.
    const PlayRecording::Outcome& Outcome() const { return _outcome; }

private:
    bool _begun = false;
    std::uint64_t _firstStep = 0; // the engine's step count before the level's first frame
    PlayRecording::Outcome _outcome;
};
