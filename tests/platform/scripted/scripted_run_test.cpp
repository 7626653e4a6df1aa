/*
 * Runs small programs under a ScriptedRun and checks what play returns: the exit status of a
 * program that ended, or no value once the script has run out. The key-reading program in
 * collectKeys loops without end, so the run has to stop it from inside a platform call. What it
 * logged until then shows how many events came at which scripted time.
 */
#include "platform/scripted/scripted_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "screen/program_end.h"

namespace {
// When each wait for a key ended and how many key events it brought, until the script runs out.
using Arrivals = std::vector<std::pair<Ticks, std::size_t>>;

std::optional<int> collectKeys(ScriptedRun& run, Arrivals& arrivals) {
    return run.play([&](Screen& screen) {
        for (;;) {
            screen.platform.waitUntil(forever);
            KeyEvents events;
            screen.platform.pumpEvents(events);
            // The entry is added once both the wait and the pump have returned, so a call that
            // ends the run leaves no entry behind.
            arrivals.push_back({screen.platform.now(), events.size()});
        }
    });
}
}  // namespace

TEST(ScriptedRun, AProgramEndGivesItsExitStatusAndTheScriptRunningOutGivesNone) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> program;
        std::optional<int> outcome;
    };
    // An optional holding 0 is not equal to nullopt, so ending with status 0 and running out of
    // script stay two different outcomes.
    const Case cases[] = {
        {"ends with a status", [](Screen&) { throw ProgramEnd{3}; }, 3},
        {"ends with status 0", [](Screen&) { endProgram(); }, 0},
        {"waits for a key past the script", [](Screen& screen) { screen.platform.waitUntil(forever); }, std::nullopt},
    };
    for (const Case& c : cases) {
        ScriptedRun run;
        EXPECT_EQ(c.outcome, run.play(c.program)) << c.name;
    }
}

TEST(ScriptedRun, AWindowClosedInTheScriptEndsTheRunWithStatusZeroThere) {
    ScriptedRun run;
    run.platform.quitAt(seconds(2.5));
    Arrivals arrivals;
    EXPECT_EQ(std::optional<int>(0), collectKeys(run, arrivals));
    EXPECT_EQ(seconds(2.5), run.platform.now());
}

TEST(ScriptedRun, PagesThroughTheIntroductionAndTypesTheSpeedLine) {
    struct Case {
        const char* name;
        std::optional<std::string> typedSpeed;
        Arrivals arrivals;
    };
    // In the last case the line "0.5\r" has four characters and comes as four events in one batch
    // at 3 s.
    const Case cases[] = {
        {"nothing scripted", std::nullopt, {}},
        {"introduction only", std::string(ScriptedRun::noSpeed), {{seconds(1), 1}, {seconds(2), 1}}},
        {"and a speed", "0.5\r", {{seconds(1), 1}, {seconds(2), 1}, {seconds(3), 4}}},
    };
    for (const Case& c : cases) {
        std::optional<ScriptedRun> run;
        // The optional keeps no argument at all apart from passing noSpeed, which is itself a
        // string argument.
        if (c.typedSpeed)
            run.emplace(*c.typedSpeed);
        else
            run.emplace();
        Arrivals arrivals;
        EXPECT_EQ(std::nullopt, collectKeys(*run, arrivals)) << c.name;
        EXPECT_EQ(c.arrivals, arrivals) << c.name;
    }
}

TEST(ScriptedRun, OtherFailuresPassThrough) {
    ScriptedRun run;
    EXPECT_THROW(run.play([](Screen&) { throw std::runtime_error("the display went away"); }), std::runtime_error);
}
