#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/sdl_platform.h"
#include "screen/program_end.h"
#include "screen/screen.h"

int main() {
    std::string problem;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::open(problem);
    if (!platform) {
        std::cerr << "twin-paradox: " << problem << "\n";
        return 1;
    }
    Screen screen(*platform);
    try {
        runProgram(screen);
    } catch (const ProgramEnd& end) {
        platform->restoreDisplay();
        return end.exitStatus;
    }
}
