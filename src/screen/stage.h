#pragma once
#include <string_view>

// Where the program is waiting for the user, so that a front end can offer
// the controls that act there (the browser's touch controls). Running covers
// everything else: the animation and the moments between waits. Presenting:
// presenter mode's observations and the pause between them, where keys are
// its controls. Ended: the platform's, once the program has ended.
enum class ProgramStage { Running, IntroPage, SpeedPrompt, Pause, FinalPrompt, AnyKeyMessage, Presenting, Ended };

// The stage as a short lowercase word: "running", "intro", "speed", "pause",
// "final", "message", "presenting", "ended".
std::string_view stageName(ProgramStage stage);
