/*
 * Plays the program against keys given on the command line and saves the last picture presented as
 * a PNG. main settles the language first, then the options, then queues the keys of the remaining
 * arguments on the run's platform before it starts to play. Bad arguments therefore end with
 * status 2 before the program runs or a picture is written, while a PngError ends with 1.
 */
#include <iostream>
#include <string>
#include <string_view>

#include "app/language.h"
#include "app/program.h"
#include "app/version.h"
#include "platform/scripted/scripted_run.h"
#include "display/png_image.h"
#include "screen/key_table.h"
#include "screen/translation.h"

namespace {
constexpr const char* usage =
    "usage: twin-paradox-screenshot [--lang CODE] OUT.png [KEYS...]\n"
    "       twin-paradox-screenshot --help | --version\n"
    "Runs the program on a virtual clock and writes the last picture it showed, once it\n"
    "waits for a key that the script does not hold, or ends.\n"
    "Each KEYS argument is typed one virtual second after the one before, one key per\n"
    "character; \\r is ENTER, \\e Esc, \\b Backspace, \\t Tab, \\\\ a backslash.\n"
    "An empty argument presses Shift alone.\n"
    "With --lang, the texts are in that language (default en, English).\n"
    "Example, the title screen with the speed prompt: twin-paradox-screenshot title.png x x\n";

// The keys of one argument, or false for an unknown escape.
bool scriptKeys(ScriptedPlatform& platform, Ticks at, std::string_view text) {
    // The loop below would queue nothing for an empty argument, so it is handled apart.
    if (text.empty()) {
        platform.modifierAt(at);
        return true;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            platform.keyAt(at, std::string(1, text[i]));
            continue;
        }
        // Steps on to the character that names the escape; a lone backslash at the end of the
        // argument is refused.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case 'r': platform.keyAt(at, keys::enter); break;
            case 'e': platform.keyAt(at, keys::escape); break;
            case 'b': platform.keyAt(at, keys::backspace); break;
            case 't': platform.keyAt(at, keys::tab); break;
            case '\\': platform.keyAt(at, "\\"); break;
            default: return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "--lang") {
        if (const std::string refused = languageRefused(argv[2]); !refused.empty()) {
            std::cerr << "twin-paradox-screenshot: --lang: " << refused << "\n";
            return 2;
        }
        useCatalogue(catalogueFor(argv[2]));
        // Drops the two language arguments while keeping the program's name in argv[0]: with
        // "--lang de out.png x", argc goes from 5 to 3 and argv[1] is out.png.
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    // With no argument left, argv[1] is a null pointer, from which no string_view may be made.
    const std::string_view first = argc < 2 ? "" : argv[1];
    if (first == "--help" || first == "-h") {
        std::cout << usage;
        return 0;
    }
    if (first == "--version") {
        std::cout << "twin-paradox-screenshot " << programVersion << "\n";
        return 0;
    }
    if (argc < 2 || first.starts_with("-")) {
        std::cerr << "twin-paradox-screenshot: "
                  << (argc < 2 ? std::string("expects an output file") : "unknown option " + std::string(first))
                  << " (see --help)\n";
        return 2;
    }
    const std::string outputPath = argv[1];
    ScriptedRun run;
    // Arguments after the output file are keys even when they start with a dash. The first,
    // argv[2], falls at second 1, and all characters of one argument share its time.
    for (int i = 2; i < argc; ++i) {
        if (!scriptKeys(run.platform, seconds(i - 1), argv[i])) {
            std::cerr << "twin-paradox-screenshot: unknown escape in \"" << argv[i] << "\" (see --help)\n";
            return 2;
        }
    }
    run.play([](Screen& screen) { runProgram(screen); });
    try {
        writePng(run.platform.lastPresented, outputPath);
    } catch (const PngError& error) {
        std::cerr << "twin-paradox-screenshot: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
