#include "app/page_texts.h"

#include <array>

#include "screen/program_title.h"
#include "screen/translation.h"

namespace {
// Translators: the web page's own texts around the picture.
constexpr std::array texts{
    PageText{"", "title", programTitle},
    PageText{"screen", "title", N_("Double-click for full screen")},
    PageText{"closing", "", N_("The program has ended. Reload the page to start again.")},
    PageText{"hint", "", N_("Click the picture, then type")},
    PageText{"fullscreen", "", N_("full screen")},
    PageText{"fullscreen", "title", N_("Full screen (a double-click on the picture does the same)")},
};

// Translators: the page's touch buttons: short labels (at most 12 characters) and what a screen reader says.
// In "Start at %s" the %s is a speed such as 0.5.
constexpr std::array<const char*, 10> touch{
    N_("Go on"), N_("Next page"), N_("Backspace"), N_("Point"),  N_("ENTER"),
    N_("Enter"), N_("End"),       N_("Repeat"),    N_("New velocity"), N_("Start at %s"),
};
}  // namespace

std::span<const PageText> pageTexts() { return texts; }

// Translators: the page's link into presenter mode, and back out of it.
const char* const presenterLinkText = N_("presenter mode: pause, step, help (H)");
const char* const normalLinkText = N_("normal mode");

std::span<const char* const> touchTexts() { return touch; }
