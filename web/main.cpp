#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/language.h"
#include "app/options.h"
#include "app/page_texts.h"
#include "app/program.h"
#include "platform/web/web_pictures.h"
#include "platform/web/web_platform.h"
#include "presenter/control_table.h"
#include "screen/screen.h"
#include "screen/translation.h"

namespace {
// Static: the raster is too large for the stack, and the key callback keeps a pointer to the platform.
WebPlatform platform;
Screen screen(platform);
WebPictureDownloads pictures;

// clang-format off
// The link to the other mode, and presenter mode's status line under the canvas;
// both stay hidden for an address the program refuses.
EM_JS(void, twinShowModeLink, (const char* query, const char* text, int presenter), {
    const link = document.getElementById("presenter-link");
    link.href = UTF8ToString(query) || location.pathname;
    link.textContent = UTF8ToString(text);
    link.hidden = false;
    document.getElementById("presenter-status").hidden = !presenter;
});

// One of the page's own texts: an element's text, or its attribute; with no element, the page's title.
EM_JS(void, twinSetPageText, (const char* id, const char* attribute, const char* text), {
    const value = UTF8ToString(text);
    const name = UTF8ToString(attribute);
    const element = document.getElementById(UTF8ToString(id));
    if (!element) document.title = value;
    else if (name) element.setAttribute(name, value);
    else element.textContent = value;
});

// A touch button's text as the touch controls (touch.js) show it in the language in use.
EM_JS(void, twinSetTouchText, (const char* english, const char* shown), {
    (window.twinTexts = window.twinTexts || {})[UTF8ToString(english)] = UTF8ToString(shown);
});

EM_JS(void, twinSetPageLanguage, (const char* code), { document.documentElement.lang = UTF8ToString(code); });
// clang-format on

void setTouchText(std::string_view english) {
    twinSetTouchText(std::string(english).c_str(), std::string(tr(english)).c_str());
}

// The page's texts and touch labels in the language in use.
void showPageInLanguage() {
    if (!catalogueInUse()) return;
    twinSetPageLanguage(std::string(languageInUse()).c_str());
    for (const PageText& text : pageTexts())
        twinSetPageText(std::string(text.elementId).c_str(), std::string(text.attribute).c_str(), tr(text.english).data());
    for (const char* english : touchTexts()) setTouchText(english);
    for (const ControlLine& line : controlTable())
        for (const TouchButton& button : line.buttons) {
            setTouchText(button.label);
            setTouchText(button.spoken);
        }
}
}  // namespace

int main() {
    screen.onStageChange = &WebPlatform::showStage;
    // The browser's languages first, so that a refused address is told in one of them.
    useCatalogue(catalogueFor(languageFromList(
        emscripten_run_script_string("(navigator.languages || [navigator.language || '']).join(':')"))));
    const std::string query = emscripten_run_script_string("location.search");
    const CommandLine line = parsePageQuery(query);
    if (line.action == CommandLine::Action::UsageError) {
        platform.showMessage(line.text);
        return usageErrorStatus;
    }
    if (!line.options.language.empty()) useCatalogue(catalogueFor(line.options.language));
    showPageInLanguage();
    twinShowModeLink(otherModeQuery(query).c_str(),
                     tr(line.options.presenter ? normalLinkText : presenterLinkText).data(), line.options.presenter);
    platform.setScaleMode(line.options.scale);
    // An unexpected failure is told on the browser's console, as on the desktop's standard error.
    return runProgramToEnd(screen, stderr, line.options, &pictures);
}
