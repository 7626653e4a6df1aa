/*
 * Settles which language the texts appear in, from locale variables or a preference list. Both
 * routes end in languageFromList, which tries its entries in order and reduces each locale name
 * step by step until a catalogue matches; English is the fallback throughout.
 */
#include "app/language.h"

#include "screen/translation.h"

namespace {
constexpr std::string_view english = "en";

// The catalogue's code for one locale name (de_AT.UTF-8@euro, de-AT, de), "en" for English, or empty for none.
std::string_view languageOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tries the whole name first, then drops the last part: "de_AT" without a catalogue of its own
    // becomes "de". With no separator left the name turns empty, which ends the loop.
    for (std::string_view name = locale; !name.empty();) {
        if (name == english) return english;
        if (const Catalogue* catalogue = catalogueFor(name)) return catalogue->code;
        const std::size_t cut = name.find_last_of("_-");
        name = cut == std::string_view::npos ? std::string_view{} : name.substr(0, cut);
    }
    return {};
}

const char* firstSet(const std::function<const char*(const char*)>& variable,
                     std::initializer_list<const char*> names) {
    // A variable set to empty text counts as unset, so an empty LC_ALL lets LANG decide.
    for (const char* name : names)
        if (const char* value = variable(name); value && *value) return value;
    return nullptr;
}
}  // namespace

std::string_view languageFromList(std::string_view preferences) {
    while (!preferences.empty()) {
        const std::size_t end = preferences.find(':');
        // An empty entry, as in "de_AT::fr", yields no language and is passed over.
        if (const std::string_view found = languageOfLocale(preferences.substr(0, end)); !found.empty()) return found;
        if (end == std::string_view::npos) break;
        preferences.remove_prefix(end + 1);
    }
    return english;
}

std::string_view languageFromEnvironment(const std::function<const char*(const char*)>& variable) {
    const char* locale = firstSet(variable, {"LC_ALL", "LC_MESSAGES", "LANG"});
    if (!locale) return english;
    const std::string_view name = std::string_view(locale).substr(0, std::string_view(locale).find_first_of(".@"));
    // Compared after the cut, so "C.UTF-8" also means English, and LANGUAGE is then not consulted.
    if (name == "C" || name == "POSIX") return english;
    if (const char* list = firstSet(variable, {"LANGUAGE"})) return languageFromList(list);
    return languageFromList(locale);
}

std::string languageRefused(std::string_view code) {
    if (code == english || catalogueFor(code)) return {};
    std::string known(english);
    for (const Catalogue& catalogue : compiledCatalogues()) known += ", " + std::string(catalogue.code);
    // Translators: a usage error of --lang (and the page's ?lang=): %s is the code given, then the codes there are.
    return fillIn(tr("%s is not a language of the program (%s)"), {"\"" + std::string(code) + "\"", known});
}
