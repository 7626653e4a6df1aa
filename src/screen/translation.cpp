/*
 * Looks messages up through one process-wide catalogue pointer and falls back to the English when
 * no catalogue is set or the key is absent. Plain and context lookups share one binary search. The
 * decimal separator is itself a looked-up message, so shown and typed numbers follow the same
 * language.
 */
#include "screen/translation.h"

#include <algorithm>

#include "screen/po_file.h"

namespace {
// Not owned: the catalogue must outlive its use here.
const Catalogue* inUse = nullptr;

std::string_view lookUp(std::string_view key, std::string_view english) {
    if (!inUse) return english;
    // Finds the first key not less than the wanted one, so a match still needs the equality test
    // below.
    const auto found = std::lower_bound(inUse->messages.begin(), inUse->messages.end(), key,
                                        [](const Message& m, std::string_view k) { return m.key < k; });
    return found != inUse->messages.end() && found->key == key ? found->translated : english;
}
}  // namespace

const Catalogue* catalogueFor(std::string_view code) {
    for (const Catalogue& catalogue : compiledCatalogues())
        if (catalogue.code == code) return &catalogue;
    return nullptr;
}

void useCatalogue(const Catalogue* catalogue) { inUse = catalogue; }

const Catalogue* catalogueInUse() { return inUse; }

std::string_view languageInUse() { return inUse ? inUse->code : "en"; }

std::string_view tr(std::string_view english) { return lookUp(english, english); }

std::string_view trc(std::string_view context, std::string_view english) {
    return lookUp(messageKey(context, english), english);
}

std::string fillIn(std::string_view message, std::span<const std::string_view> values) {
    std::string text(message);
    std::size_t at = 0;
    for (const std::string_view value : values) {
        at = text.find("%s", at);
        // Surplus values are dropped; a surplus "%s" stays in the text.
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        // Steps past the inserted value, so a "%s" inside it is not filled in turn.
        at += value.size();
    }
    return text;
}

char decimalSeparator() {
    // Translators: the character your language writes between the whole number and its decimals, "." or ",".
    const std::string_view separator = trc("decimal separator", ".");
    return separator == "," ? ',' : '.';
}

std::string withDecimalPoint(std::string_view typed) {
    std::string line(typed);
    if (decimalSeparator() == ',') std::replace(line.begin(), line.end(), ',', '.');
    return line;
}
