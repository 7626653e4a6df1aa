#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "app/version.h"

namespace {
constexpr const char* programName = "twin-paradox";

void addOption(CLI::App& app, const OptionDefinition& definition, ProgramOptions& options) {
    const std::string name = "--" + std::string(definition.name);
    const std::string help(definition.help);
    if (definition.valueName.empty()) {
        app.add_flag_callback(name, [&definition, &options] { definition.take("", options); }, help)
            ->disable_flag_override();
        return;
    }
    // The check takes the value as well, so a refused one never reaches the options.
    app.add_option(name, help)
        ->type_name(std::string(definition.valueName))
        ->check(CLI::Validator([&definition, &options](std::string& text) { return definition.take(text, options); },
                               "", std::string(definition.name)));
}
}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine line;
    CLI::App app(std::string("A teaching animation of the twin paradox of special relativity: the traveller's\n"
                             "round trip at the speed you choose, as each twin observes it."),
                 programName);
    app.set_help_flag("-h,--help", "show this help and exit");
    app.set_version_flag("--version", std::string(programName) + " " + programVersion, "show the version and exit");
    app.footer("Keys: any key pages through the introduction. At the pause and at the final prompt SPACE\n"
               "ends the program; at the final prompt ENTER asks for a new speed and any other key repeats.");
    for (const OptionDefinition& definition : optionDefinitions()) addOption(app, definition, line.options);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        line = {CommandLine::Action::ShowHelp, {}, app.help()};
    } catch (const CLI::CallForVersion& version) {
        line = {CommandLine::Action::ShowVersion, {}, std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        line = {CommandLine::Action::UsageError, {}, std::string(programName) + ": " + error.what() + " (see --help)"};
    }
    return line;
}
