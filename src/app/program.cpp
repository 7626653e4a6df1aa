#include "app/program.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/intro_pages.h"
#include "screen/picture_saver.h"
#include "presenter/diagram_beside.h"
#include "presenter/playback.h"
#include "app/title_block.h"
#include "model/scene_state.h"
#include "model/trip.h"
#include "scene/clocks.h"
#include "scene/observation_sequence.h"
#include "scene/prompts.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/stage_scope.h"
#include "screen/text.h"
#include "screen/translation.h"

namespace {
constexpr std::string_view newSpeedKey = "\r";
}  // namespace

void startUp(SceneState& s, Screen& screen, Introduction intro) {
    setStartUpConstants(s);
    setGraphicsMode(screen);
    if (intro == Introduction::Show) showIntroPages(screen);
    setWorldWindow(screen, -320, 240, 320, -240);
}

void promptSpeed(SceneState& s, Screen& screen) {
    const StageScope typing(screen, ProgramStage::SpeedPrompt);
    printTitleBlock(screen);
    setTextColour(screen, promptColour);
    setTextCursor(screen, 8, 1);
    // Translators: the speed prompt, from column 12; the typed number follows it on the same row, so
    // leave it at most 62 characters. Keep the numbers as they are (your decimal comma is accepted too).
    s.beta = readNumber(screen, std::string(11, ' ') + std::string(tr("-> velocity beta (=v/c, between +.1 and +.9999, 0=END) : ")));
    if (!speedAccepted(s.beta)) endProgram();
    clearScreen(screen);
}

namespace {
std::string askFinalKey(Screen& screen) {
    setTextColour(screen, promptColour);
    setTextCursor(screen, 1, 1);
    // Translators: the final prompt, on the top row over the last picture: at most 80 characters.
    // SPACE and ENTER are the keys; "Else" is any other key.
    printLine(screen, tr("-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)"));
    waitSecondsOrKey(screen, 0);
    return pollKey(screen);
}

FinalAnswer answerFinalKey(SceneState& s, Screen& screen, const std::string& answer) {
    if (answer == endKey) endProgram();
    eraseClockHands(s, screen);
    return answer == newSpeedKey ? FinalAnswer::NewSpeed : FinalAnswer::Repeat;
}
}  // namespace

FinalAnswer finalPrompt(SceneState& s, Screen& screen) {
    const StageScope waiting(screen, ProgramStage::FinalPrompt);
    return answerFinalKey(s, screen, askFinalKey(screen));
}

namespace {
// Presenter mode's S without a place for pictures.
class NoPictureSaver : public PictureSaver {
public:
    std::string save(const Raster&, const SidePicture*, const std::function<std::string(int)>&) override {
        // Translators: presenter mode's answer to S where pictures cannot be saved (the status line).
        return std::string(tr("Not saved: no place for pictures"));
    }
};

// Presenter mode's observations and final prompt, whose presenter keys lead
// back into the pictures or show a panel, and ask again.
FinalAnswer presentAndAsk(SceneState& state, Screen& screen, PictureSaver* pictures, DiagramBeside* diagram) {
    NoPictureSaver nowhere;
    Presentation shown(state, screen, pictures ? *pictures : nowhere, [&screen] { showIntroPages(screen); }, diagram);
    shown.play();
    const StageScope waiting(screen, ProgramStage::FinalPrompt);
    for (;;) {
        const std::string answer = askFinalKey(screen);
        if (answer == endKey || answer == newSpeedKey || !shown.takeFinalPromptKey(answer)) {
            shown.leaveFinalPrompt();
            return answerFinalKey(state, screen, answer);
        }
    }
}

// Observation 1, the pause and observation 2, with the diagram beside them in step when there is one.
void observe(SceneState& state, Screen& screen, DiagramBeside* diagram) {
    if (!diagram) {
        runObservationSequence(state, screen);
        return;
    }
    DiagramFeed feed(diagram->diagram, state, screen);
    runObservationSequence(state, screen, feed.listener());
}

// Observation 1, the pause, observation 2 and the final prompt; in presenter
// mode played under the presenter's keys.
FinalAnswer observeAndAsk(SceneState& state, Screen& screen, const ProgramOptions& options, PictureSaver* pictures,
                          DiagramBeside* diagram) {
    if (options.presenter) return presentAndAsk(state, screen, pictures, diagram);
    observe(state, screen, diagram);
    return finalPrompt(state, screen);
}

// The diagram of a new speed's trip; outside presenter mode, shown beside the picture from now on.
void startDiagram(const SceneState& state, Screen& screen, const ProgramOptions& options, DiagramBeside* diagram) {
    if (!diagram) return;
    diagram->diagram.startTrip(state);
    if (!options.presenter) screen.platform.setSidePicture(diagram);
}

[[noreturn]] void playProgram(Screen& screen, const ProgramOptions& options, PictureSaver* pictures) {
    SceneState state;
    // Presenter mode has the diagram at hand for D, shown at first with --diagram.
    std::unique_ptr<DiagramBeside> diagram;
    if (options.diagram || options.presenter) {
        diagram = std::make_unique<DiagramBeside>();
        diagram->shown = options.diagram;
    }
    startUp(state, screen, options.speed ? Introduction::Skip : Introduction::Show);
    std::optional<float> givenSpeed = options.speed;
    for (;;) {
        if (givenSpeed)
            state.beta = *std::exchange(givenSpeed, std::nullopt);
        else
            promptSpeed(state, screen);
        deriveTrip(state);
        startDiagram(state, screen, options, diagram.get());
        do {
            resetScene(state);
        } while (observeAndAsk(state, screen, options, pictures, diagram.get()) == FinalAnswer::Repeat);
    }
}
}  // namespace

void endAfterMessage(Screen& screen, const StopWithMessage& stop) {
    if (screen.text.column != 1) lineBreak(screen);
    printLine(screen, stop.message);
    // Translators: under a message that ends the program (such as "*Break*"): at most 80 characters.
    printLine(screen, tr("Hit any key to return to system"));
    const StageScope waiting(screen, ProgramStage::AnyKeyMessage);
    waitSecondsOrKey(screen, 0);
    throw ProgramEnd{stop.exitStatus};
}

void runProgram(Screen& screen, const ProgramOptions& options, PictureSaver* pictures) {
    try {
        playProgram(screen, options, pictures);
    } catch (const StopWithMessage& stop) {
        endAfterMessage(screen, stop);
    }
}

namespace {
// Runs the program to its end; a failure other than the program's end leaves its
// line in `failure` and gives status 1.
int runTellingFailure(Screen& screen, const ProgramOptions& options, PictureSaver* pictures, std::string& failure) {
    try {
        runProgram(screen, options, pictures);
    } catch (const ProgramEnd& end) {
        screen.platform.restoreDisplay();
        return end.exitStatus;
    } catch (const std::exception& e) {
        screen.platform.restoreDisplay();
        failure = std::string("twin-paradox: ") + e.what() + "\n";
        return 1;
    } catch (...) {
        screen.platform.restoreDisplay();
        throw;
    }
}
}  // namespace

int runProgramToEnd(Screen& screen, std::ostream& errors, const ProgramOptions& options, PictureSaver* pictures) {
    std::string failure;
    const int status = runTellingFailure(screen, options, pictures, failure);
    errors << failure;
    return status;
}

int runProgramToEnd(Screen& screen, std::FILE* errors, const ProgramOptions& options, PictureSaver* pictures) {
    std::string failure;
    const int status = runTellingFailure(screen, options, pictures, failure);
    std::fputs(failure.c_str(), errors);
    return status;
}
