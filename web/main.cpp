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
    try {
        runProgram(screen);
    } catch (const ProgramEnd& end) {
        platform.restoreDisplay();
        return end.exitStatus;
    }
}
