#include "layout_check/layout_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "app/program.h"
#include "presenter/control_table.h"
#include "presenter/legend.h"
#include "screen/font.h"
#include "screen/key_table.h"
#include "screen/number_template.h"
#include "screen/po_file.h"
#include "screen/text.h"
#include "screen/utf8.h"
#include "platform/scripted/scripted_run.h"

namespace {
constexpr int rows = 30;
constexpr int columns = 80;
// Presenter mode's panels (help, legend) stay as narrow as the English ones,
// so that they keep to the bands beside the picture at its own text size.
constexpr int panelColumns = 64;

// Problems in the order found, each once: a problem met again (in the next
// frame, with another number in it) under the same key is told only the first time.
class Findings {
public:
    void add(const std::string& key, const std::string& line) {
        if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) return;
        keys_.push_back(key);
        lines_.push_back(line);
    }
    void add(const std::string& line) { add(line, line); }
    std::vector<std::string> lines() const { return lines_; }

private:
    std::vector<std::string> keys_;
    std::vector<std::string> lines_;
};

std::string codePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

void checkGlyphs(std::string_view text, Findings& found) {
    for (const char32_t c : decodeUtf8(text))
        if (!glyphFor(c))
            found.add("glyph " + codePointName(c), "the font has no " + codePointName(c) + " (" + encodeUtf8(c) +
                                                      "), first met in \"" + std::string(text) + "\"");
}

// The grid of text cells, each knowing which text last painted it since the screen was cleared.
class TextGrid {
public:
    void watch(Screen& screen, Findings& found) {
        screen.onTextPrinted = [this, &screen, &found](const PrintedText& printed) { take(screen, printed, found); };
    }

private:
    struct Owner {
        int row = 0, column = 0;
        std::string text;
    };

    void follow(const Screen& screen) {
        if (screen.text.clearCount != clears_) {
            clears_ = screen.text.clearCount;
            scrolls_ = screen.text.scrollCount;
            for (auto& row : cells_) row.fill(-1);
            owners_.clear();
        }
        for (; scrolls_ < screen.text.scrollCount; ++scrolls_) {
            // Rows 2..29 move up; row 29 is blank, row 30 stays.
            std::move(cells_.begin() + 1, cells_.begin() + rows - 1, cells_.begin());
            cells_[rows - 2].fill(-1);
            for (Owner& owner : owners_) --owner.row;
        }
    }

    void take(const Screen& screen, const PrintedText& printed, Findings& found) {
        follow(screen);
        const std::string text(printed.text);
        checkGlyphs(text, found);
        const int cells = textCells(text);
        const int last = printed.column + cells - 1;
        const std::string place = "row " + std::to_string(printed.row) + ", column " + std::to_string(printed.column);
        if (last > columns)
            found.add("past " + place, place + ": \"" + text + "\" runs past column 80 (to " + std::to_string(last) + ")");
        const int self = static_cast<int>(owners_.size());
        owners_.push_back({printed.row, printed.column, text});
        auto& row = cells_[static_cast<std::size_t>(printed.row - 1)];
        for (int c = printed.column; c <= std::min(last, columns); ++c) {
            int& cell = row[static_cast<std::size_t>(c - 1)];
            if (cell >= 0) {
                const Owner& other = owners_[static_cast<std::size_t>(cell)];
                if (other.row == printed.row && other.column != printed.column)
                    found.add("overlap " + place + " " + std::to_string(other.column),
                              "row " + std::to_string(printed.row) + ": \"" + text + "\" (from column " +
                                  std::to_string(printed.column) + ") overlaps \"" + other.text + "\" (from column " +
                                  std::to_string(other.column) + ")");
            }
            cell = self;
        }
    }

    std::array<std::array<int, columns>, rows> cells_{};
    std::vector<Owner> owners_;
    int clears_ = -1;
    int scrolls_ = 0;
};

// The keys of the runs the check plays: every picture with text, and each way
// the program ends with a message.
using Script = void (*)(ScriptedPlatform&);
const std::array<Script, 3> scripts{
    // Both introduction pages, the longest speed, both observations and the final prompt.
    [](ScriptedPlatform& p) { p.pageThroughIntroduction("0.9999\r"); },
    // A line that is no number, one too large, then a speed.
    [](ScriptedPlatform& p) { p.pageThroughIntroduction("x\r1e99\r0.5\r"); },
    // Ctrl+C at the speed prompt.
    [](ScriptedPlatform& p) {
        p.pageThroughIntroduction("0.99");
        p.keyAt(std::chrono::seconds(4), keys::ctrlC);
    },
};

void playScripts(Findings& found) {
    for (const Script script : scripts) {
        ScriptedRun run;
        script(run.platform);
        TextGrid grid;
        grid.watch(run.screen, found);
        run.play([](Screen& screen) { runProgram(screen, {}, nullptr); });
    }
}

void checkPanel(const std::vector<std::string>& lines, Findings& found) {
    for (const std::string& line : lines) {
        checkGlyphs(line, found);
        if (textCells(line) > panelColumns)
            found.add("\"" + line + "\": longer than the " + std::to_string(panelColumns) +
                      " characters of presenter mode's panels");
    }
}

// Presenter mode played through at 0.5 with its panels, a pause and a refused
// save: every status line it shows, each phase's, drawn with the same font.
void playPresenter(Findings& found) {
    ScriptedRun run;
    std::chrono::seconds at(0);
    for (const char* key : {"h", "h", "l", "l", " ", "s", " "}) run.platform.keyAt(++at, key);
    run.platform.onOverlay = [&found](const ScreenOverlay& overlay) {
        checkGlyphs(overlay.status, found);
        checkPanel(overlay.help, found);
    };
    ProgramOptions options;
    options.presenter = true;
    options.speed = 0.5f;
    run.play([&options](Screen& screen) { runProgram(screen, options, nullptr); });
}

// The numbers' templates (English messages with a field of "#"): a
// translation keeps the English field, or the number cannot be printed.
void checkTemplates(const Catalogue& catalogue, Findings& found) {
    for (const Message& message : catalogue.messages) {
        NumericTemplate wanted, given;
        if (!parseTemplate(message.key, wanted)) continue;
        if (!parseTemplate(message.translated, given) || given.integerPlaces != wanted.integerPlaces ||
            given.decimalPlaces != wanted.decimalPlaces)
            found.add("\"" + std::string(message.translated) + "\": keep the number's field of \"" +
                      std::string(message.key) + "\"");
    }
}
}  // namespace

bool loadCatalogue(std::string_view poText, std::string_view code, LoadedCatalogue& loaded, std::string& problem) {
    const std::vector<PoEntry> entries = parsePo(poText, problem);
    if (!problem.empty()) return false;
    loaded.code = code;
    loaded.messages.clear();
    for (const PoEntry& entry : entries)
        if (!entry.fuzzy && !entry.translated.empty())
            loaded.messages.emplace_back(messageKey(entry.context, entry.english), entry.translated);
    std::sort(loaded.messages.begin(), loaded.messages.end());
    loaded.views.clear();
    for (const auto& [key, translated] : loaded.messages) loaded.views.push_back({key, translated});
    loaded.catalogue = {loaded.code, loaded.views};
    return true;
}

std::vector<std::string> layoutProblems(const Catalogue* catalogue) {
    const Catalogue* before = catalogueInUse();
    useCatalogue(catalogue);
    Findings found;
    if (catalogue) checkTemplates(*catalogue, found);
    playScripts(found);
    playPresenter(found);
    checkPanel(helpLines(), found);
    checkPanel(legendLines(), found);
    useCatalogue(before);
    return found.lines();
}
