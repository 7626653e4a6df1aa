#pragma once
#include <span>
#include <string_view>

// A text of the web page itself: the element's id, the attribute that holds it
// (empty: the element's text) and the English, which is also what the page's HTML holds.
struct PageText {
    std::string_view elementId;
    std::string_view attribute;
    const char* english;
};

// The page's own texts, which the page shows in the language in use.
std::span<const PageText> pageTexts();
// The page's link to presenter mode, and from it to the normal mode, in English.
extern const char* const presenterLinkText;
extern const char* const normalLinkText;

// The labels and spoken names of the touch controls outside presenter mode (web/touch.js), in English.
std::span<const char* const> touchTexts();
