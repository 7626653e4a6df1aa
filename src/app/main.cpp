#include <exception>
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
    } catch (const std::exception& failure) {
        // Not expected to happen; the display is given back all the same.
        platform->restoreDisplay();
        std::cerr << "twin-paradox: " << failure.what() << "\n";
        return 1;
    }
}
