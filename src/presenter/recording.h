#pragma once
#include <memory>

#include "presenter/picture_store.h"
#include "presenter/timeline.h"
#include "model/scene_state.h"
#include "screen/screen.h"

// Observation 1, the pause and observation 2 as the default mode presents
// them with no key pressed, and what they leave behind for the final prompt.
struct PresenterRecording {
    Timeline timeline;
    PictureStore pictures;
    SceneState endState;
    PictureStore::Pixels endPicture{};  // with observation 2's closing drawn, not yet presented
    DrawingState endDrawing;
};

// Runs the three steps of the repeat loop on a virtual clock from the given
// state and screen, which it leaves untouched, and keeps every presented picture.
std::unique_ptr<PresenterRecording> recordObservations(const SceneState& state, const Screen& screen);
