#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/version.h"
#include "screen/translation.h"

namespace {
constexpr const char* programName = "twin-paradox";

void addOption(CLI::App& app, const OptionDefinition& definition, ProgramOptions& options) {
    const std::string name = "--" + std::string(definition.name);
    const std::string help(tr(definition.help));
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
            return {fillIn(tr("%s follows \"--\", but the program takes only options"), {quoted(arguments[i + 1])}), i};
        }
        if (!argument.starts_with("--")) continue;
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals).substr(2);
        const OptionDefinition* definition = optionNamed(name);
        if (!definition) continue;
        const std::string shown = "--" + std::string(name);
        if (definition->valueName.empty() && equals != std::string_view::npos)
            return {fillIn(tr("%s takes no value"), {shown}), i};
        if (std::find(given.begin(), given.end(), name) != given.end())
            return {fillIn(tr("%s is given more than once"), {shown}), i};
        given.push_back(name);
    }
    return {{}, arguments.size()};
}

// The values that fill the "%s" of a message to give the text, or none where the text is not of that form.
std::optional<std::vector<std::string>> valuesOf(std::string_view form, std::string_view text) {
    std::vector<std::string> values;
    for (std::size_t hole = form.find("%s"); hole != std::string_view::npos; hole = form.find("%s")) {
        if (!text.starts_with(form.substr(0, hole))) return std::nullopt;
        text.remove_prefix(hole);
        form.remove_prefix(hole + 2);
        // The value runs to the fixed text after it, or to the end.
        const std::string_view after = form.substr(0, form.find("%s"));
        const std::size_t end = after.empty() ? text.size() : text.find(after);
        if (end == std::string_view::npos) return std::nullopt;
        values.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    if (text != form) return std::nullopt;
    return values;
}

// CLI11's own wording of the usage errors it finds, in the language in use.
std::string translatedParseError(const std::string& what) {
    // Translators: the command line's usage errors in the words of CLI11, the library that reads it; %s is
    // what was given (an option, a value's name).
    static constexpr std::array<const char*, 3> forms{N_("The following argument was not expected: %s"),
                                                      N_("The following arguments were not expected: %s"),
                                                      N_("%s: 1 required %s missing")};
    for (const char* form : forms)
        if (const std::optional<std::vector<std::string>> values = valuesOf(form, what))
            return fillIn(tr(form), std::vector<std::string_view>(values->begin(), values->end()));
    return what;
}

CommandLine usageError(const std::string& problem) {
    // Translators: after a usage error of the command line.
    return {CommandLine::Action::UsageError, {}, std::string(programName) + ": " + problem + std::string(tr(" (see --help)"))};
}
}  // namespace

std::string_view languageAsked(std::span<const std::string_view> arguments) {
    constexpr std::string_view option = "--lang";
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
        const std::string_view argument = arguments[i];
        if (argument == option && i + 1 < arguments.size()) return arguments[i + 1];
        if (argument.starts_with(option) && argument.substr(option.size()).starts_with('='))
            return argument.substr(option.size() + 1);
    }
    return {};
}

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    const FirstReading first = readFirst(arguments);
    if (!first.problem.empty()) return usageError(first.problem);
    arguments = arguments.first(first.count);
    CommandLine line;
    // Translators: --help's description and footer: lines of at most 80 characters.
    CLI::App app(std::string(tr("A teaching animation of the twin paradox of special relativity: the traveller's\n"
                                "round trip at the speed you choose, as each twin observes it.")),
                 programName);
    // Translators: the headings of --help.
    app.get_formatter()->label("Usage", std::string(tr("Usage")));
    app.get_formatter()->label("OPTIONS", std::string(tr("OPTIONS")));
    app.option_defaults()->group(std::string(tr("Options")));
    app.set_help_flag("-h,--help", std::string(tr("show this help and exit")));
    app.set_version_flag("--version", std::string(programName) + " " + programVersion,
                         std::string(tr("show the version and exit")));
    app.footer(std::string(tr("Keys: any key pages through the introduction. At the pause and at the final prompt SPACE\n"
                              "ends the program; at the final prompt ENTER asks for a new speed and any other key repeats.")));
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
        line = usageError(translatedParseError(error.what()));
    }
    return line;
}
