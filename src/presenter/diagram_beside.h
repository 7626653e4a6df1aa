#pragma once
#include <optional>

#include "diagram/diagram.h"
#include "screen/side_picture.h"

class Screen;
struct SceneState;

// The spacetime diagram as the picture the platform shows beside the raster.
class DiagramBeside : public SidePicture {
public:
    Diagram diagram;
    bool shown = false;  // in presenter mode, whether D has it shown

    int width() const override { return Diagram::width; }
    const std::uint8_t* row(int y) const override { return diagram.row(y); }
    Change changed() const override;
    void markShown() override { diagram.markShown(); }
};

// Keeps the diagram in step with a run of the observations: each picture the
// screen presents, the diagram of that picture's state and of the part of the
// run announced last. The screen's present hook is its while it lasts.
class DiagramFeed {
public:
    DiagramFeed(Diagram& diagram, const SceneState& state, Screen& screen);
    ~DiagramFeed();
    DiagramFeed(const DiagramFeed&) = delete;
    DiagramFeed& operator=(const DiagramFeed&) = delete;

    // What the run's listener hears of its parts.
    void phaseBegins(int observation, RunPhase phase) { moment_ = DiagramMoment{observation, phase}; }
    // A listener that tells the feed each part of the run, and passes each on to `heard`.
    RunListener listener(const RunListener& heard = {});

private:
    Diagram& diagram_;
    const SceneState& state_;
    Screen& screen_;
    std::optional<DiagramMoment> moment_;  // none before the run's first part
};
