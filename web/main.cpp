#include <emscripten.h>

#include "app/options.h"
#include "app/program.h"
#include "platform/web_platform.h"
#include "screen/program_end.h"
#include "screen/screen.h"

namespace {
// Static: the raster is too large for the stack, and the key callback keeps a pointer to the platform.
WebPlatform platform;
Screen screen(platform);
}  // namespace

int main() {
    screen.onStageChange = &WebPlatform::showStage;
    const CommandLine line = parsePageQuery(emscripten_run_script_string("location.search"));
    if (line.action == CommandLine::Action::UsageError) {
        platform.showMessage(line.text);
        return usageErrorStatus;
    }
    try {
        runProgram(screen, line.options);
    } catch (const ProgramEnd& end) {
        platform.restoreDisplay();
        return end.exitStatus;
    }
}
