#pragma once
#include <span>
#include <optional>
#include <string>
#include <string_view>

#include "display/scale_rule.h"

// What the command line (or the page address) asks of the program. The defaults are the run with no options.
struct ProgramOptions {
    // A window instead of full screen.
    bool window = false;
    // Skips the introduction and the speed prompt and starts observation 1 at this beta.
    std::optional<float> speed;
    // How the picture is fitted to the screen or window.
    ScaleMode scale = ScaleMode::automatic;
    // During the observations the keys pause, step, seek and change the playback speed.
    bool presenter = false;
    // The spacetime diagram of the trip beside the picture, in step with it (presenter mode: shown at first; D toggles).
    bool diagram = false;
    // The language's code ("de"); empty: the locale's (the browser's on the page).
    std::string language = {};
};

// One option of the program, shared by the desktop's command line and the page address.
struct OptionDefinition {
    std::string_view name;       // without the leading "--"
    std::string_view valueName;  // empty for an option without a value
    std::string_view help;
    // Takes the value (empty for an option without one) into `options`; returns why
    // the value is refused, or empty text when it is taken.
    std::string (*take)(std::string_view value, ProgramOptions& options);
};

// Every option, in the order the help lists them.
std::span<const OptionDefinition> optionDefinitions();

// The option of that name (without "--"), or null.
const OptionDefinition* optionNamed(std::string_view name);

// A value as a message shows it: in double quotes, with quotes, backslashes and
// control characters escaped (\n, \x00), so that the message stays one line.
std::string quoted(std::string_view text);

// The command line or page address read: run with the options, or show `text` and exit.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, UsageError };
    Action action = Action::Run;
    ProgramOptions options;
    // Help or version text (ends with a newline); for a usage error one line naming the option, no newline.
    std::string text;
};

// The exit status for a command line the program cannot take.
inline constexpr int usageErrorStatus = 2;

// Reads a page address's query ("?speed=0.5&window"): each field is an option's
// name, with "=value" for an option that takes one; percent-escapes and '+' decoded.
// "touch" is the page's own field (its touch controls from the start): taken, and left to the page.
// A field given twice is refused. Gives Run or UsageError.
CommandLine parsePageQuery(std::string_view query);

// The query of the page's link to the other mode, for a query parsePageQuery takes:
// the same fields, each as written, without presenter, or with presenter added as
// the flag it is. "?" and the fields, or empty text when none are left.
std::string otherModeQuery(std::string_view query);
