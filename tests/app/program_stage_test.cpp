/*
 * Records the changes of program stage during scripted runs and checks their order and their
 * times. The hook set by StagedRun::run answers a stage by typing keys half a second later, so the
 * program's own progress drives the script and a wait should last exactly that long. The last test
 * opens StageScope objects directly, without a hook, and reads the stage from the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"
#include "screen/key_table.h"
#include "screen/stage_scope.h"

namespace {
struct StageChange {
    std::string stage;
    Ticks at;
};

// A run at 0.5 on the scripted platform that records every change of stage;
// `answer` gives the keys typed 0.5 s after each change, empty for none.
struct StagedRun : ScriptedRun {
    std::vector<StageChange> changes;
    // Stays -1 in effect when the script runs out before the program ends, as run() then gets no
    // status from play().
    int exitStatus = -1;

    template <typename Answer>
    std::vector<StageChange>& run(Answer answer) {
        // The hook holds its own copy of answer, so counters that must outlive a call have to be
        // captured by reference, as the first test does. It must be set before play(), or the
        // early changes would be lost.
        screen.onStageChange = [this, answer](ProgramStage stage) {
            changes.push_back({std::string(stageName(stage)), platform.now()});
            const std::string key = answer(stage);
            if (!key.empty()) platform.typeAt(platform.now() + seconds(0.5), key);
        };
        exitStatus = play([](Screen& s) { runProgram(s); }).value_or(-1);
        return changes;
    }
};

std::vector<std::string> namesOf(const std::vector<StageChange>& changes) {
    std::vector<std::string> names;
    for (const StageChange& change : changes) names.push_back(change.stage);
    return names;
}
}  // namespace

TEST(ProgramStage, EachWaitForTheUserIsItsOwnStageAndLastsUntilItsKey) {
    StagedRun r;
    int pauses = 0;
    int finals = 0;
    const auto& changes = r.run([&](ProgramStage stage) -> std::string {
        switch (stage) {
            case ProgramStage::IntroPage: return "a";
            case ProgramStage::SpeedPrompt: return "0.5\r";
            // The first pause is cut short by x, and r at the final prompt starts a repeat; the
            // second pause then gets a space, which ends the program.
            case ProgramStage::Pause: return ++pauses == 1 ? "x" : " ";
            case ProgramStage::FinalPrompt: return ++finals == 1 ? "r" : "";
            default: return "";
        }
    });
    EXPECT_EQ(0, r.exitStatus);
    const std::vector<std::string> expected = {"intro",   "running", "intro",   "running", "speed",   "running",
                                               "pause",   "running", "final",   "running", "pause",   "running"};
    // The loop below relies on this order: waits stand at even indices, and the change that leaves
    // them follows at the odd ones.
    ASSERT_EQ(expected, namesOf(changes));
    // Each wait ends on the key typed half a second after it began, so it is left then.
    for (std::size_t i = 0; i + 1 < changes.size(); i += 2)
        EXPECT_EQ(seconds(0.5), changes[i + 1].at - changes[i].at) << changes[i].stage << " at change " << i;
}

TEST(ProgramStage, MessageAfterBreakAtTheSpeedPromptFollowsItsEndAndEndingLeavesIt) {
    StagedRun r;
    const auto& changes = r.run([](ProgramStage stage) -> std::string {
        switch (stage) {
            case ProgramStage::IntroPage: return "a";
            case ProgramStage::SpeedPrompt: return keys::ctrlC;
            case ProgramStage::AnyKeyMessage: return "z";
            default: return "";
        }
    });
    EXPECT_EQ(0, r.exitStatus);
    const std::vector<std::string> expected = {"intro", "running", "intro", "running",
                                               "speed", "running", "message", "running"};
    ASSERT_EQ(expected, namesOf(changes));
    EXPECT_EQ(seconds(0.5), changes[5].at - changes[4].at);
    // Both changes carry the same time: the speed prompt is left before the message stage begins,
    // with no virtual time between them.
    EXPECT_EQ(changes[5].at, changes[6].at);
    EXPECT_EQ(seconds(0.5), changes[7].at - changes[6].at);
}

TEST(ProgramStage, WithoutAnObserverTheStageIsStillKept) {
    ScriptedPlatform platform;
    Screen screen{platform};
    EXPECT_EQ(ProgramStage::Running, screen.stage);
    {
        // The scope needs a name to last until the closing brace. Leaving the inner one must bring
        // back SpeedPrompt, the stage it found, and not Running.
        const StageScope prompt(screen, ProgramStage::SpeedPrompt);
        EXPECT_EQ(ProgramStage::SpeedPrompt, screen.stage);
        {
            const StageScope message(screen, ProgramStage::AnyKeyMessage);
            EXPECT_EQ(ProgramStage::AnyKeyMessage, screen.stage);
        }
        EXPECT_EQ(ProgramStage::SpeedPrompt, screen.stage);
    }
    EXPECT_EQ(ProgramStage::Running, screen.stage);
}
