#include "screen/keyboard.h"

#include <algorithm>

#include "screen/line_editor.h"
#include "screen/number_conversion.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "screen/translation.h"

namespace {
constexpr double ticksPerSecond = 18.2065;
constexpr int unlimitedSeconds = 131072;

// Whole seconds as ticks of the 18.2 Hz system clock: 18 per second plus one per
// five seconds, a remainder of three or four fifths counting up (1 s is 18 ticks, 3 s is 55).
Ticks waitLength(int seconds) {
    const long long ticks = 18LL * seconds + (seconds + 2) / 5;
    return Ticks(static_cast<long long>(static_cast<double>(ticks) * 1e9 / ticksPerSecond));
}

// The next key for the line editor. Keys queued before come first; after them
// the key events are taken one at a time, as the editor asks, so that a burst
// of typing larger than the queue loses nothing.
std::string nextTypedKey(Screen& screen) {
    for (;;) {
        presentIfChanged(screen);
        if (std::string key = screen.keys.poll(); !key.empty()) return key;
        if (takeKeyEvent(screen)) continue;
        fetchKeyEvents(screen);
        if (screen.keyEvents.empty()) screen.platform.waitUntil(forever);
    }
}

// The typed line as it stands on the screen, from the cell after the prompt on.
struct LineEcho {
    int row = 1;
    int column = 1;
    std::size_t cellsShown = 0;

    void show(Screen& screen, const std::string& line) {
        TextState& text = screen.text;
        const int scrollsBefore = text.scrollCount;
        text.row = row;
        text.column = column;
        if (screen.onTextPrinted) screen.onTextPrinted(PrintedText{row, column, line});
        for (char c : line) printCharacter(screen, c);
        const int endRow = text.row;
        const int endColumn = text.column;
        const int scrollsAtEnd = text.scrollCount;
        for (std::size_t i = line.size(); i < cellsShown; ++i) printCharacter(screen, ' ');
        cellsShown = line.size();
        // Scrolling moves the start of the line up with the rows.
        row -= text.scrollCount - scrollsBefore;
        text.row = endRow - (text.scrollCount - scrollsAtEnd);
        text.column = endColumn;
    }
};
}  // namespace

std::string pollKey(Screen& screen) {
    serviceEvents(screen);
    return screen.keys.poll();
}

void waitSecondsOrKey(Screen& screen, int seconds) {
    if (seconds < 0) illegalFunctionCall();
    // Key-downs that happened before the call must not end it.
    serviceEvents(screen);
    screen.keys.lowerSignal();
    screen.frameDeadline.reset();
    Ticks deadline = forever;
    if (seconds >= 1 && seconds < unlimitedSeconds) deadline = screen.platform.now() + waitLength(seconds);
    while (!screen.keys.signalRaised() && screen.platform.now() < deadline) {
        screen.platform.waitUntil(deadline);
        serviceEvents(screen);
    }
}

float readNumber(Screen& screen, std::string_view prompt) {
    screen.frameDeadline.reset();
    for (;;) {
        printPrompt(screen, prompt);
        LineEcho echo{screen.text.row, screen.text.column, 0};
        LineEditor editor;
        for (bool finished = false; !finished;) {
            switch (editor.apply(nextTypedKey(screen))) {
                case LineEditor::Outcome::Edited: echo.show(screen, editor.text()); break;
                case LineEditor::Outcome::Refused: screen.platform.bell(); break;
                case LineEditor::Outcome::Finished:
                    echo.show(screen, editor.text());
                    finished = true;
                    break;
                case LineEditor::Outcome::Break:
                    echo.show(screen, editor.text());
                    lineBreak(screen);
                    // Translators: the message when Ctrl+C stops the program at the speed prompt.
                    throw StopWithMessage{tr("*Break*").data(), 0};
            }
        }
        lineBreak(screen);
        const Conversion conversion = convertLine(withDecimalPoint(editor.text()));
        switch (conversion.result) {
            case Conversion::Result::Number: return conversion.value;
            case Conversion::Result::Overflow:
                lineBreak(screen);
                // Translators: a typed number too large for the program.
                printLine(screen, tr("Overflow"));
                // Translators: after a typed line that is no number: the prompt is asked again.
                printLine(screen, tr("Redo from start"));
                break;
            case Conversion::Result::Redo:
                lineBreak(screen);
                printLine(screen, tr("Redo from start"));
                break;
        }
    }
}
