#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Marks a message for the catalogues (po/) where it is looked up later, as a table's entry.
constexpr const char* N_(const char* english) { return english; }

// One message of a catalogue: the English (with its context: see messageKey) and its translation.
struct Message {
    std::string_view key;
    std::string_view translated;
};

// One language's messages, sorted by key.
struct Catalogue {
    std::string_view code;
    std::span<const Message> messages;
};

// The catalogues compiled in from po/*.po at build time, sorted by code.
std::span<const Catalogue> compiledCatalogues();
// The compiled catalogue of a language code ("de"), or nullptr (English has none).
const Catalogue* catalogueFor(std::string_view code);

// Makes the catalogue the one the messages are looked up in; nullptr for English.
void useCatalogue(const Catalogue* catalogue);
const Catalogue* catalogueInUse();
// The code of the language in use: "en" when no catalogue is.
std::string_view languageInUse();

// The message in the language in use; the English where the catalogue has no translation. Both end
// in a NUL when the English is a string literal, as every marked message is.
std::string_view tr(std::string_view english);
// The same for a message with a context (msgctxt): a word that means one thing here and another elsewhere.
std::string_view trc(std::string_view context, std::string_view english);
// The message with each "%s" filled by the next of the values, as a translated message places them.
std::string fillIn(std::string_view message, std::span<const std::string_view> values);
inline std::string fillIn(std::string_view message, std::initializer_list<std::string_view> values) {
    return fillIn(message, std::span<const std::string_view>(values.begin(), values.size()));
}
// The character the language in use writes between whole numbers and decimals: '.' or ','.
char decimalSeparator();
// A typed number as the number input reads it: where the language writes a decimal comma, each comma a point.
std::string withDecimalPoint(std::string_view typed);
