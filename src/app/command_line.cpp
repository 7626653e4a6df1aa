#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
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

bool asksForHelpOrVersion(std::string_view argument) {
    return argument == "--help" || argument == "-h" || argument == "--version";
}

// The arguments as read before CLI11 sees them, in order, as getopt reads them.
struct FirstReading {
    // Why they are refused where CLI11's own wording would puzzle (a value given to
    // a flag, an option given twice, an argument after "--"), or empty text.
    std::string problem;
    // How many of them CLI11 is to parse: up to "--", or to a request for help or the version, which then wins.
    std::size_t count = 0;
};

FirstReading readFirst(std::span<const std::string_view> arguments) {
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (asksForHelpOrVersion(argument)) return {{}, i + 1};
        if (argument == "--") {
            if (i + 1 == arguments.size()) return {{}, i};
            return {quoted(arguments[i + 1]) + " follows \"--\", but the program takes only options", i};
        }
        if (!argument.starts_with("--")) continue;
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals).substr(2);
        const OptionDefinition* definition = optionNamed(name);
        if (!definition) continue;
        const std::string shown = "--" + std::string(name);
        if (definition->valueName.empty() && equals != std::string_view::npos) return {shown + " takes no value", i};
        if (std::find(given.begin(), given.end(), name) != given.end()) return {shown + " is given more than once", i};
        given.push_back(name);
    }
    return {{}, arguments.size()};
}

CommandLine usageError(const std::string& problem) {
    return {CommandLine::Action::UsageError, {}, std::string(programName) + ": " + problem + " (see --help)"};
}
}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    const FirstReading first = readFirst(arguments);
    if (!first.problem.empty()) return usageError(first.problem);
    arguments = arguments.first(first.count);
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
        line = usageError(error.what());
    }
    return line;
}
