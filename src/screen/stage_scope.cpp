/*
 * Swaps the screen's stage in on construction and back on destruction, so nested scopes unwind to
 * the outer stage.
 */
#include "screen/stage_scope.h"

#include "screen/screen.h"

namespace {
void enterStage(Screen& screen, ProgramStage stage) {
    if (screen.stage == stage) return;
    // Stored before the callback, which may read screen.stage.
    screen.stage = stage;
    if (screen.onStageChange) screen.onStageChange(stage);
}
}  // namespace

StageScope::StageScope(Screen& screen, ProgramStage stage) : screen_(screen), previous_(screen.stage) {
    enterStage(screen, stage);
}

StageScope::~StageScope() { enterStage(screen_, previous_); }
