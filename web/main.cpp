#include <emscripten.h>

#include <cstdio>
#include <string>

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

// clang-format off
// The link to the other mode, and presenter mode's status line under the canvas;
// both stay hidden for an address the program refuses.
EM_JS(void, twinShowModeLink, (const char* query, int presenter), {
    const link = document.getElementById("presenter-link");
    link.href = UTF8ToString(query) || location.pathname;
    link.textContent = presenter ? "normal mode" : "presenter mode: pause, step, help (H)";
    link.hidden = false;
    document.getElementById("presenter-status").hidden = !presenter;
});
// clang-format on
}  // namespace

int main() {
    screen.onStageChange = &WebPlatform::showStage;
    const std::string query = emscripten_run_script_string("location.search");
    const CommandLine line = parsePageQuery(query);
    if (line.action == CommandLine::Action::UsageError) {
        platform.showMessage(line.text);
        return usageErrorStatus;
    }
    twinShowModeLink(otherModeQuery(query).c_str(), line.options.presenter);
    platform.setScaleMode(line.options.scale);
    // An unexpected failure is told on the browser's console, as on the desktop's standard error.
    return runProgramToEnd(screen, stderr, line.options, &pictures);
}
