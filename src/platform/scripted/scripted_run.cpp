/*
 * Turns the end of a scripted program into a value: an exit status from ProgramEnd, otherwise
 * nothing, also when the program simply returns.
 */
#include "platform/scripted/scripted_run.h"

#include "screen/program_end.h"

std::optional<int> ScriptedRun::play(const std::function<void(Screen&)>& program) {
    try {
        program(screen);
    } catch (const ProgramEnd& end) {
        return end.exitStatus;
    } catch (const ScriptedPlatform::ScriptExhausted&) {
    }
    return std::nullopt;
}
