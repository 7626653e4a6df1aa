#pragma once
#include <functional>
#include <string>
#include <string_view>

// The language a list of preferences asks for, as LANGUAGE ("de_AT:fr") or the
// browser's navigator.languages ("de-AT:en") give it: the first entry whose
// language has a catalogue (de_AT and de-AT fall back to de), or "en" where an
// entry is English or none has one.
std::string_view languageFromList(std::string_view preferences);

// The language of the desktop's locale, as gettext picks it: the messages'
// locale is the first of LC_ALL, LC_MESSAGES and LANG that is set; where it is
// C or POSIX the language is English, else LANGUAGE's list if set, else the
// locale's own language ("de_DE.UTF-8" gives de), English where it has no catalogue.
std::string_view languageFromEnvironment(const std::function<const char*(const char*)>& variable);

// Why a language code is refused, or empty text: "en" and the codes of the catalogues compiled in are taken.
std::string languageRefused(std::string_view code);
