/*
 * Reads gettext catalogues line by line into entries and builds the key a message is looked up by.
 * parsePo handles comments and continuation strings itself and passes other lines to takeKeyword;
 * both work on one Reading, whose field pointer says which text a continuation extends. An entry
 * is stored only when the next one begins, an obsolete "#~" line comes or the text ends.
 */
#include "screen/po_file.h"

#include <optional>
#include <utility>

namespace {
std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// The value of a C string literal as .po files write it, or nothing where the line holds none.
std::optional<std::string> literalValue(std::string_view line) {
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        if (line[i] != '\\') {
            value += line[i];
            continue;
        }
        // A backslash just before the closing quote has nothing to escape: in "a\" the index moves
        // from 2 to 3, the closing quote, and 4 > 3 refuses the line.
        if (++i + 1 > line.size() - 1) return std::nullopt;
        switch (line[i]) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case '"': value += '"'; break;
            case '\\': value += '\\'; break;
            default: return std::nullopt;
        }
    }
    return value;
}

// The entry being built. field points into entry itself, so a Reading must not be copied or moved
// while in use; null means that no string may continue.
struct Reading {
    std::vector<PoEntry> entries;
    PoEntry entry;
    std::string* field = nullptr;
    bool started = false;
    bool nextFuzzy = false;

    // Stores the entry unless its English text is empty, as the header's is, and resets all but
    // nextFuzzy, which belongs to the entry still to come.
    void finish() {
        if (started && !entry.english.empty()) entries.push_back(entry);
        entry = {};
        field = nullptr;
        started = false;
    }
};

// Takes a keyword line ("msgid \"...\""); false where it is none the catalogues use.
bool takeKeyword(Reading& r, std::string_view line, int lineNumber, std::string& problem) {
    const std::size_t space = line.find(' ');
    const std::string_view keyword = line.substr(0, space);
    const std::optional<std::string> value =
        space == std::string_view::npos ? std::nullopt : literalValue(trimmed(line.substr(space)));
    if (!value) return false;
    // A msgid right after msgctxt belongs to the entry that msgctxt opened; any other msgid opens
    // a new one.
    const bool startsEntry = keyword == "msgctxt" || (keyword == "msgid" && r.field != &r.entry.context);
    if (startsEntry) {
        r.finish();
        r.started = true;
        r.entry.fuzzy = std::exchange(r.nextFuzzy, false);
    }
    if (keyword == "msgctxt") {
        r.entry.context = *value;
        r.field = &r.entry.context;
    } else if (keyword == "msgid") {
        r.entry.english = *value;
        r.entry.line = lineNumber;
        r.field = &r.entry.english;
    } else if (keyword == "msgstr") {
        // Accepted only after msgid and its continuations, so a second msgstr in an entry is
        // refused too.
        if (!r.started || r.field != &r.entry.english) {
            problem = "line " + std::to_string(lineNumber) + ": msgstr without msgid";
            return true;
        }
        r.entry.translated = *value;
        r.field = &r.entry.translated;
    } else {
        // Plural forms such as msgid_plural end up here.
        problem = "line " + std::to_string(lineNumber) + ": " + std::string(keyword) + " is not used in these catalogues";
    }
    return true;
}
}  // namespace

std::vector<PoEntry> parsePo(std::string_view text, std::string& problem) {
    problem.clear();
    Reading r;
    int lineNumber = 0;
    while (!text.empty() && problem.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty()) continue;
        if (line.starts_with("#,")) {
            if (line.find("fuzzy") != std::string_view::npos) r.nextFuzzy = true;
            continue;
        }
        if (line.starts_with("#~")) {
            r.finish();
            continue;
        }
        if (line.starts_with('#')) continue;
        if (line.starts_with('"')) {
            const std::optional<std::string> value = literalValue(line);
            if (!value || !r.field) {
                problem = "line " + std::to_string(lineNumber) + ": a string that continues nothing";
                break;
            }
            *r.field += *value;
            continue;
        }
        if (!takeKeyword(r, line, lineNumber, problem) && problem.empty())
            problem = "line " + std::to_string(lineNumber) + ": not a line of a .po file";
    }
    r.finish();
    // One bad line discards the entries read before it as well.
    return problem.empty() ? r.entries : std::vector<PoEntry>{};
}

std::string poLanguage(std::string_view text) {
    constexpr std::string_view field = "\"Language: ";
    const std::size_t at = text.find(field);
    if (at == std::string_view::npos) return {};
    const std::size_t start = at + field.size();
    // Stops at the backslash of the header's newline escape, so "Language: de\n" gives "de"; with
    // no stop found, substr takes the rest.
    const std::size_t end = text.find_first_of("\\\"\n", start);
    return std::string(trimmed(text.substr(start, end - start)));
}

std::string messageKey(std::string_view context, std::string_view english) {
    // Without a context the key has no separator.
    if (context.empty()) return std::string(english);
    return std::string(context) + '\4' + std::string(english);
}
