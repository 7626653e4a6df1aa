#pragma once
#include <string_view>
#include <vector>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"

// The virtual time of every frame pause of one repeat at the typed speed, with
// no key pressed after the speed; the run stops at the final prompt.
inline std::vector<Ticks> frameTimesOfOneRepeat(std::string_view typedSpeed) {
    ScriptedRun run(typedSpeed);
    std::vector<Ticks> times;
    run.screen.onFramePause = [&] { times.push_back(run.platform.now()); };
    run.play([](Screen& screen) { runProgram(screen); });
    return times;
}

// Indices of the frames after which the program waited more than half a second:
// at 0.5, observation 1's wait at the turn-around, the pause between the
// observations and observation 2's three waits.
inline std::vector<std::size_t> longWaitsAfter(const std::vector<Ticks>& frameTimes) {
    std::vector<std::size_t> frames;
    for (std::size_t i = 1; i < frameTimes.size(); ++i)
        if (frameTimes[i] - frameTimes[i - 1] > seconds(0.5)) frames.push_back(i - 1);
    return frames;
}
