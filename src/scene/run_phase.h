#pragma once
#include <functional>

// The parts of the observations that the run announces as it enters them. The
// pause between the observations counts as the last part of observation 1.
enum class RunPhase { OutTrip, TurnAround, WayBack, Pause, TurnToRest, TurnFromRest };

// Hears each part of the run as it begins, with its observation (1 or 2),
// before the part's first picture is presented.
using PhaseListener = std::function<void(int observation, RunPhase phase)>;

// Hears the run as it goes: each part as it begins, and each picture that the
// run presents between an erase and a draw, which the next picture completes.
struct RunListener {
    PhaseListener phaseBegins;
    std::function<void()> partialPictureNext;  // heard just before such a picture is presented
};
