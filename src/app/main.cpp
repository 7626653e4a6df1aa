#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/language.h"
#include "app/program.h"
#include "platform/sdl/picture_files.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/screen.h"
#include "screen/translation.h"

namespace {
// Help or the version on standard output; as in coreutils, a write that fails
// (a full disk, a closed pipe) is an error.
int showText(const std::string& text) {
    errno = 0;
    std::cout << text << std::flush;
    if (std::cout) return 0;
    // Translators: when --help or --version cannot be written out.
    std::cerr << "twin-paradox: " << tr("write error") << (errno ? std::string(": ") + std::strerror(errno) : "") << "\n";
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // The help and the usage errors are already in the language asked for.
    const std::string_view asked = languageAsked(arguments);
    const std::string_view language =
        languageRefused(asked).empty() ? asked : languageFromEnvironment([](const char* name) { return std::getenv(name); });
    useCatalogue(catalogueFor(language));
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
        case CommandLine::Action::ShowHelp:
        case CommandLine::Action::ShowVersion: return showText(line.text);
        case CommandLine::Action::UsageError: std::cerr << line.text << "\n"; return usageErrorStatus;
        case CommandLine::Action::Run: break;
    }
    std::string problem;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::open({.window = line.options.window, .scale = line.options.scale}, problem);
    if (!platform) {
        std::cerr << "twin-paradox: " << problem << "\n";
        return 1;
    }
    Screen screen(*platform);
    PictureFiles pictures;
    return runProgramToEnd(screen, std::cerr, line.options, &pictures);
}
