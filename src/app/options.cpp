#include "app/options.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "app/language.h"
#include "model/trip.h"
#include "screen/number_conversion.h"
#include "screen/translation.h"

namespace {
constexpr std::string_view presenterName = "presenter";

std::string takeWindow(std::string_view, ProgramOptions& options) {
    options.window = true;
    return {};
}

std::string takePresenter(std::string_view, ProgramOptions& options) {
    options.presenter = true;
    return {};
}

std::string takeDiagram(std::string_view, ProgramOptions& options) {
    options.diagram = true;
    return {};
}

// Checked as the speed prompt checks a typed line.
std::string takeSpeed(std::string_view text, ProgramOptions& options) {
    // The prompt reads a blank line as 0; here it is a value left out.
    // Translators: the usage errors of --speed (and the page's ?speed=); %s is the value given.
    if (text.find_first_not_of(' ') == std::string_view::npos) return std::string(tr("no number was given"));
    const Conversion speed = convertLine(withDecimalPoint(text));
    if (speed.result == Conversion::Result::Redo) return fillIn(tr("%s is not a number"), {quoted(text)});
    if (speed.result == Conversion::Result::Overflow || !speedAccepted(speed.value))
        return fillIn(tr("%s lies outside 0.1 to 0.9999"), {quoted(text)});
    options.speed = speed.value;
    return {};
}

std::string takeScale(std::string_view text, ProgramOptions& options) {
    const std::optional<ScaleMode> mode = scaleModeNamed(text);
    // Translators: a usage error of --scale; %s is the value given; auto, integer and fit are the values.
    if (!mode) return fillIn(tr("%s is not auto, integer or fit"), {quoted(text)});
    options.scale = *mode;
    return {};
}

// Translators: the help lines of the options in --help; keep the option names and values as they are.
std::string takeLanguage(std::string_view text, ProgramOptions& options) {
    std::string problem = languageRefused(text);
    if (problem.empty()) options.language = text;
    return problem;
}

constexpr std::array definitions{
    OptionDefinition{"window", "", N_("start in a window instead of full screen (Alt+Enter toggles)"), takeWindow},
    OptionDefinition{"speed", "BETA", N_("start observation 1 at once at BETA = v/c (0.1 to 0.9999), without the introduction"),
                     takeSpeed},
    OptionDefinition{"scale", "MODE",
                     N_("how the picture fills the screen: auto (a whole-number scale where it fills most of the "
                        "height, else the largest sharp fit; the default), integer, or fit"),
                     takeScale},
    OptionDefinition{presenterName, "",
                     N_("presenter mode: pause, step, jump and slow down the observations; H shows the keys"),
                     takePresenter},
    OptionDefinition{"diagram", "",
                     N_("show the spacetime diagram of the trip beside the picture, in step with it (D in "
                        "presenter mode shows or hides it)"),
                     takeDiagram},
    OptionDefinition{"lang", "CODE", N_("the language of the texts, such as de or fr (en: English); by default the locale's"),
                     takeLanguage},
};

// Fields that only the page itself reads (touch: its touch controls from the start).
constexpr std::array<std::string_view, 1> pageOnlyFields = {"touch"};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string fieldName(std::string_view field) { return percentDecoded(field.substr(0, field.find('='))); }

// The fields of a query, empty ones left out, each as written.
std::vector<std::string_view> fieldsOf(std::string_view query) {
    if (query.starts_with('?')) query.remove_prefix(1);
    std::vector<std::string_view> fields;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        if (const std::string_view field = query.substr(0, end); !field.empty()) fields.push_back(field);
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return fields;
}

// Why the field "name" or "name=value" is refused, or empty text once it is taken.
std::string takeField(std::string_view field, ProgramOptions& options) {
    const std::size_t equals = field.find('=');
    const std::string name = fieldName(field);
    const bool hasValue = equals != std::string_view::npos;
    // Translators: the usage errors of the command line and the page's address; %s is the option.
    const std::string_view noValue = tr("%s takes no value");
    if (std::find(pageOnlyFields.begin(), pageOnlyFields.end(), name) != pageOnlyFields.end())
        return hasValue ? fillIn(noValue, {name}) : std::string{};
    const OptionDefinition* definition = optionNamed(name);
    if (!definition) return fillIn(tr("unknown page option %s"), {quoted(name)});
    if (definition->valueName.empty() && hasValue) return fillIn(noValue, {name});
    // Translators: the second %s is the option with its value, as "speed=BETA".
    if (!definition->valueName.empty() && !hasValue)
        return fillIn(tr("%s needs a value: %s"), {name, name + "=" + std::string(definition->valueName)});
    const std::string problem = definition->take(hasValue ? percentDecoded(field.substr(equals + 1)) : "", options);
    return problem.empty() ? problem : name + ": " + problem;
}
}  // namespace

std::span<const OptionDefinition> optionDefinitions() { return definitions; }

const OptionDefinition* optionNamed(std::string_view name) {
    const auto definition = std::find_if(definitions.begin(), definitions.end(),
                                         [name](const OptionDefinition& d) { return d.name == name; });
    return definition == definitions.end() ? nullptr : &*definition;
}

std::string quoted(std::string_view text) {
    constexpr char digits[] = "0123456789abcdef";
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += digits[byte / 16];
            shown += digits[byte % 16];
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

CommandLine parsePageQuery(std::string_view query) {
    CommandLine line;
    std::vector<std::string> names;
    for (const std::string_view field : fieldsOf(query)) {
        std::string problem = takeField(field, line.options);
        std::string name = fieldName(field);
        if (problem.empty() && std::find(names.begin(), names.end(), name) != names.end())
            problem = fillIn(tr("%s is given more than once"), {name});
        if (!problem.empty()) return {CommandLine::Action::UsageError, {}, "twin-paradox: " + problem};
        names.push_back(std::move(name));
    }
    return line;
}

std::string otherModeQuery(std::string_view query) {
    std::string other;
    bool presenter = false;
    for (const std::string_view field : fieldsOf(query)) {
        if (fieldName(field) == presenterName) {
            presenter = true;
            continue;
        }
        other += (other.empty() ? "?" : "&") + std::string(field);
    }
    if (!presenter) other += (other.empty() ? "?" : "&") + std::string(presenterName);
    return other;
}
