#pragma once
#include <string>
#include <string_view>
#include <vector>

// One entry of a gettext catalogue (.po file): the English message, its
// context (msgctxt, empty for none) and its translation (empty: not yet translated).
struct PoEntry {
    std::string context;
    std::string english;
    std::string translated;
    bool fuzzy = false;
    int line = 0;  // where the entry's msgid stands in the file
};

// The entries of a .po file's text, the header (empty msgid) left out.
// Where the text is not a catalogue it sets `problem` to one line saying why.
std::vector<PoEntry> parsePo(std::string_view text, std::string& problem);

// The language a .po file's header names ("Language: de"), or empty text.
std::string poLanguage(std::string_view text);

// The key a catalogue looks a message up by: as gettext does, the context and the message joined by '\4'.
std::string messageKey(std::string_view context, std::string_view english);
