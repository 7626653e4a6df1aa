#include "screen/stage.h"

#include "screen/screen.h"

namespace {
void enterStage(Screen& screen, ProgramStage stage) {
    if (screen.stage == stage) return;
    screen.stage = stage;
    if (screen.onStageChange) screen.onStageChange(stage);
}
}  // namespace

std::string_view stageName(ProgramStage stage) {
    switch (stage) {
        case ProgramStage::Running: return "running";
        case ProgramStage::IntroPage: return "intro";
        case ProgramStage::SpeedPrompt: return "speed";
        case ProgramStage::Pause: return "pause";
        case ProgramStage::FinalPrompt: return "final";
        case ProgramStage::AnyKeyMessage: return "message";
        case ProgramStage::Presenting: return "presenting";
        case ProgramStage::Ended: return "ended";
    }
    return "running";
}

StageScope::StageScope(Screen& screen, ProgramStage stage) : screen_(screen), previous_(screen.stage) {
    enterStage(screen, stage);
}

StageScope::~StageScope() { enterStage(screen_, previous_); }
