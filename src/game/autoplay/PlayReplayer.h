// --replay: plays a PlayRecording back. The save gets the recorded level, tutorials and hints
// before the start; when the level is about to be built, the random stream and the physics step
// phase become the recorded ones; from then on each frame steps the clock by its recorded time
// and the input system takes that frame's recorded finger events instead of any live ones.
// Owned by the program's loop; main thread only: StepBefore() before the clock is advanced,
// AfterFrame() after each frame.
#pragma once

#include "game/autoplay/PlayRecording.h"
#include "game/autoplay/PlayWatch.h"

#include <cstddef>

class PlayReplayer {
public:
    explicit PlayReplayer(PlayRecording recording);
    ~PlayReplayer();
    PlayReplayer(const PlayReplayer&) = delete;
    PlayReplayer& operator=(const PlayReplayer&) = delete;

    // Writes the recorded level, tutorial flags and free hints into the save (before the start).
    static void PrepareSave(const PlayRecording::Header& header);

    // The time step of the coming frame: `fallback` until the level is about to be built, then the
    // recorded one.
    double StepBefore(double fallback);
    void AfterFrame();
    // Every recorded frame has been played.
    bool Done() const { return _watch.Begun() && _next >= _recording.frames.size(); }

    const PlayRecording& Recording() const { return _recording; }
    const PlayRecording::Outcome& Outcome() const { return _watch.Outcome(); }

private:
    PlayRecording _recording;
    PlayWatch _watch;
    std::size_t _next = 0; // the recorded frame played next
};
