#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/sdl_platform.h"
#include "screen/scale_rule.h"
#include "screen/screen.h"

namespace {
constexpr int badUsage = 2;

// The scale mode of --scale MODE or --scale=MODE, automatic when not given; empty for a bad command line.
std::optional<ScaleMode> scaleModeOf(int argc, char** argv, std::string& problem) {
    ScaleMode mode = ScaleMode::automatic;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        std::string_view value;
        if (argument == "--scale" && i + 1 < argc) {
            value = argv[++i];
        } else if (argument.starts_with("--scale=")) {
            value = argument.substr(8);
        } else {
            problem = "unknown option " + std::string(argument) + " (try --scale auto|integer|fit)";
            return std::nullopt;
        }
        const std::optional<ScaleMode> named = scaleModeNamed(value);
        if (!named) {
            problem = "--scale takes auto, integer or fit, not \"" + std::string(value) + "\"";
            return std::nullopt;
        }
        mode = *named;
    }
    return mode;
}
}  // namespace

int main(int argc, char** argv) {
    std::string problem;
    const std::optional<ScaleMode> scaleMode = scaleModeOf(argc, argv, problem);
    if (!scaleMode) {
        std::cerr << "twin-paradox: " << problem << "\n";
        return badUsage;
    }
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::open(*scaleMode, problem);
    if (!platform) {
        std::cerr << "twin-paradox: " << problem << "\n";
        return 1;
    }
    Screen screen(*platform);
    return runProgramToEnd(screen, std::cerr);
}
