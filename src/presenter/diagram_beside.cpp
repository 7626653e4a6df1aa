/*
 * Ties the diagram to a run: the run's phase calls set the moment, and each present of the screen
 * redraws the diagram from the scene state at that moment.
 */
#include "presenter/diagram_beside.h"

#include "screen/screen.h"

SidePicture::Change DiagramBeside::changed() const {
    const DiagramChange change = diagram.changed();
    return {change.x, change.y, change.width, change.height};
}

DiagramFeed::DiagramFeed(Diagram& diagram, const SceneState& state, Screen& screen)
    : diagram_(diagram), state_(state), screen_(screen) {
    screen_.onPresent = [this] {
        if (moment_) diagram_.showPicture(state_, *moment_);
    };
}

DiagramFeed::~DiagramFeed() { screen_.onPresent = nullptr; }

RunListener DiagramFeed::listener(const RunListener& heard) {
    RunListener told = heard;
    // Notes the new part before passing it on, so a picture presented from within heard is already
    // drawn for it.
    told.phaseBegins = [this, heard](int observation, RunPhase phase) {
        phaseBegins(observation, phase);
        if (heard.phaseBegins) heard.phaseBegins(observation, phase);
    };
    return told;
}
