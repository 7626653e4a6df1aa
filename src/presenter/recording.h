#pragma once
#include <memory>
#include <vector>

#include "diagram/diagram.h"
#include "presenter/picture_store.h"
#include "presenter/timeline.h"
#include "model/scene_state.h"
#include "screen/screen.h"

// Observation 1, the pause and observation 2 as the default mode presents
// them with no key pressed, and what they leave behind for the final prompt.
struct PresenterRecording {
    // What the diagram beside a picture is drawn from: the state at its present and the part of the run.
    struct DiagramSource {
        SceneState state;
        DiagramMoment moment;
    };

    Timeline timeline;
    PictureStore pictures;
    std::vector<DiagramSource> diagramSources;  // one for each picture, in the timeline's order
    SceneState endState;
    PictureStore::Pixels endPicture{};  // with observation 2's closing drawn, not yet presented
    DrawingState endDrawing;
};

// Runs the three steps of the repeat loop on a virtual clock from the given
// state and screen, which it leaves untouched, and keeps every presented picture.
std::unique_ptr<PresenterRecording> recordObservations(const SceneState& state, const Screen& screen);
