#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/sdl_platform.h"
#include "screen/screen.h"

int main() {
    std::string problem;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::open(problem);
    if (!platform) {
        std::cerr << "twin-paradox: " << problem << "\n";
        return 1;
    }
    Screen screen(*platform);
    return runProgramToEnd(screen, std::cerr);
}
