#include "app/program.h"

#include <cmath>
#include <exception>
#include <optional>
#include <ostream>
#include <utility>

#include "app/intro_pages.h"
#include "model/observations.h"
#include "model/scene_state.h"
#include "model/trip.h"
#include "scene/clocks.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/stage.h"
#include "screen/text.h"

namespace {
constexpr int promptColour = 11;
const std::string endKey = " ";
const std::string newSpeedKey = "\r";
}  // namespace

void startUp(SceneState& s, Screen& screen, Introduction intro) {
    s.delayCount = 5000;
    s.leftTopColour = 7;
    s.rightTopColour = 2;
    s.rightBottomColour = s.rightTopColour;
    s.leftBottomColour = s.leftTopColour;
    setGraphicsMode(screen);
    if (intro == Introduction::Show) showIntroPages(screen);
    s.pi = static_cast<float>(4.0 * std::atan(1.0));
    s.depthScale = 300;
    s.sizeScale = 160;
    setWorldWindow(screen, -320, 240, 320, -240);
    s.lastStep = 1100;
    s.nearDepth = 100;
    s.horizonY = 100;
    s.baseY = -180;
    s.perspective = static_cast<float>((double{s.horizonY} - s.baseY) / s.depthScale);
}

void printTitleBlock(Screen& screen) {
    clearScreen(screen);
    setTextCursor(screen, 3, 15);
    setTextColour(screen, 11);
    printLine(screen, programTitle);
    setTextCursor(screen, 5, 15);
    setTextColour(screen, 14);
    printLine(screen, creditsLine);
}

void promptSpeed(SceneState& s, Screen& screen) {
    const StageScope typing(screen, ProgramStage::SpeedPrompt);
    printTitleBlock(screen);
    setTextColour(screen, promptColour);
    setTextCursor(screen, 8, 1);
    s.beta = readNumber(screen, "           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : ");
    if (!speedAccepted(s.beta)) endProgram(screen);
    clearScreen(screen);
}

void pauseBetweenObservations(SceneState& s, Screen& screen) {
    const StageScope waiting(screen, ProgramStage::Pause);
    setTextColour(screen, promptColour);
    setTextCursor(screen, 1, 1);
    printLine(screen, "(Wait a sec...)");
    waitSecondsOrKey(screen, 3);
    if (pollKey(screen) == endKey) endProgram(screen);
    eraseClockHands(s, screen);
}

FinalAnswer finalPrompt(SceneState& s, Screen& screen) {
    const StageScope waiting(screen, ProgramStage::FinalPrompt);
    setTextColour(screen, promptColour);
    setTextCursor(screen, 1, 1);
    printLine(screen, "-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)");
    waitSecondsOrKey(screen, 0);
    const std::string answer = pollKey(screen);
    if (answer == endKey) endProgram(screen);
    eraseClockHands(s, screen);
    return answer == newSpeedKey ? FinalAnswer::NewSpeed : FinalAnswer::Repeat;
}

void runProgram(Screen& screen, const ProgramOptions& options) {
    SceneState state;
    startUp(state, screen, options.speed ? Introduction::Skip : Introduction::Show);
    std::optional<float> givenSpeed = options.speed;
    for (;;) {
        if (givenSpeed)
            state.beta = *std::exchange(givenSpeed, std::nullopt);
        else
            promptSpeed(state, screen);
        deriveTrip(state);
        do {
            resetScene(state);
            runHomeObservation(state, screen);
            pauseBetweenObservations(state, screen);
            runTravelObservation(state, screen);
        } while (finalPrompt(state, screen) == FinalAnswer::Repeat);
    }
}

int runProgramToEnd(Screen& screen, std::ostream& errors, const ProgramOptions& options) {
    try {
        runProgram(screen, options);
    } catch (const ProgramEnd& end) {
        screen.platform.restoreDisplay();
        return end.exitStatus;
    } catch (const std::exception& failure) {
        screen.platform.restoreDisplay();
        errors << "twin-paradox: " << failure.what() << "\n";
        return 1;
    } catch (...) {
        screen.platform.restoreDisplay();
        throw;
    }
}
