#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "screen/translation.h"

// A catalogue read from a .po file at run time, in the form the compiled ones take.
struct LoadedCatalogue {
    std::string code;
    std::vector<std::pair<std::string, std::string>> messages;  // key and translation, sorted by key
    std::vector<Message> views;
    Catalogue catalogue;
};

// The catalogue of a .po file's text (its translated, not fuzzy entries), named by
// the code; empty with the problem set where the text is no catalogue.
bool loadCatalogue(std::string_view poText, std::string_view code, LoadedCatalogue& loaded, std::string& problem);

// Plays the program's pictures and panels in the catalogue's language (English for nullptr)
// and says, one line each, where a text runs past column 80, overlaps another,
// uses a character the compiled font lacks, or breaks a number's template.
std::vector<std::string> layoutProblems(const Catalogue* catalogue);
