#pragma once
#include <functional>

// The parts of the observations that the run announces as it enters them. The
// pause between the observations counts as the last part of observation 1.
enum class RunPhase { OutTrip, TurnAround, WayBack, Pause, TurnToRest, TurnFromRest };

// Hears each part of the run as it begins, with its observation (1 or 2),
// before the part's first picture is presented.
using PhaseListener = std::function<void(int observation, RunPhase phase)>;
