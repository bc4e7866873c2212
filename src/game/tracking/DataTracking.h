// The level screen's timing record, in seconds of the game-time clock (DataTimeTracking):
// when the level started and was first won, and how many hints were taken.
#pragma once

class DataTracking {
public:
    float play_time_sec = 0;       // time_complete - time_start_level
    float total_play_time_sec = 0; // clock now - time_start_level
    float hint_id = 0;             // hint taps in the current level
    float time_complete = 0;       // clock when the level was first won; 0 while not won
    float time_start_level = 0;    // clock when the level started
};
