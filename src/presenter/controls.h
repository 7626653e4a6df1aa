#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "presenter/timeline.h"

// What a key does in presenter mode during the observations and the pause.
enum class Control {
    PlayOrPause,
    NextPicture,
    PreviousPicture,
    SecondForward,
    SecondBack,
    NextPhase,
    EarlierPhase,
    ObservationStart,
    ObservationEnd,
    SweepOnward,
    SweepBack,
    QuarterSpeed,
    HalfSpeed,
    NormalSpeed,
    DoubleSpeed,
    SavePicture,
    ToggleHelp,
    Finish,
    ShowIntroduction,
    ToggleLegend,
    ToggleDiagram,
};

enum class PlaybackSpeed { Quarter, Half, Normal, Double };

struct PlaybackState {
    std::size_t picture = 0;
    bool paused = false;
    PlaybackSpeed speed = PlaybackSpeed::Normal;
    bool helpShown = false;
    bool legendShown = false;  // the legend and the help share one panel: one at a time
    bool diagramShown = false;  // the spacetime diagram beside the picture
    bool finished = false;  // leave for the final prompt
};

// The state after a control. Picture steps work only while paused; the rest at any time.
// The introduction pauses on the picture it comes back to.
PlaybackState applyControl(const Timeline& timeline, PlaybackState state, Control control);

// How long a picture recorded for `duration` stays at a playback speed.
Ticks shownFor(Ticks duration, PlaybackSpeed speed);

// One line: paused or playing, the playback speed, the observation, its phase and the time in it;
// during a turn-around the momentary system's speed, in place of observation 2's phase.
std::string statusText(const Timeline& timeline, const PlaybackState& state);

// The name of a saved picture: the traveller's speed, the observation and the
// time in it, and from the second attempt on a number that keeps it new.
std::string pictureFileName(float beta, const TimelineEntry& entry, int attempt);
