#include <emscripten.h>

#include <iostream>

#include "app/options.h"
#include "app/program.h"
#include "platform/web/web_pictures.h"
#include "platform/web/web_platform.h"
#include "screen/screen.h"

namespace {
// Static: the raster is too large for the stack, and the key callback keeps a pointer to the platform.
WebPlatform platform;
Screen screen(platform);
WebPictureDownloads pictures;
}  // namespace

int main() {
    screen.onStageChange = &WebPlatform::showStage;
    const CommandLine line = parsePageQuery(emscripten_run_script_string("location.search"));
    if (line.action == CommandLine::Action::UsageError) {
        platform.showMessage(line.text);
        return usageErrorStatus;
    }
    platform.setScaleMode(line.options.scale);
    // An unexpected failure is told on the browser's console, as on the desktop's standard error.
    return runProgramToEnd(screen, std::cerr, line.options, &pictures);
}
