#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/scripted/scripted_platform.h"
#include "screen/screen.h"

// A screen on the scripted platform and one way to play a program on it to
// its end: the set-up that tests, tools and benchmarks share.
class ScriptedRun {
public:
    // Pages through the introduction without typing a speed.
    static constexpr std::string_view noSpeed{};

    // No key scripted yet.
    ScriptedRun() = default;
    // Pages through both introduction pages, then types the speed line unless it is empty.
    explicit ScriptedRun(std::string_view typedSpeed) { platform.pageThroughIntroduction(typedSpeed); }
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // Runs the program until it ends, giving its exit status, or until it
    // waits for a key past the end of the script, giving nothing.
    std::optional<int> play(const std::function<void(Screen&)>& program);

    ScriptedPlatform platform;
    Screen screen{platform};
};
