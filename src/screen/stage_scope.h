#pragma once

#include "screen/stage.h"

class Screen;

// Enters a stage for the scope's lifetime and returns to the one before on leaving,
// also when the program ends inside it. Tells screen.onStageChange of each change.
class StageScope {
public:
    StageScope(Screen& screen, ProgramStage stage);
    ~StageScope();
    StageScope(const StageScope&) = delete;
    StageScope& operator=(const StageScope&) = delete;

private:
    Screen& screen_;
    ProgramStage previous_;
};
