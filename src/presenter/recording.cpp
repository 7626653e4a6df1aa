#include "presenter/recording.h"

#include <utility>

#include "platform/scripted/scripted_platform.h"
#include "scene/observation_sequence.h"
#include "screen/palette.h"

namespace {
bool isTravelTurn(int observation, RunPhase phase) {
    return observation == 2 && (phase == RunPhase::TurnToRest || phase == RunPhase::TurnFromRest);
}

// Gives each picture the phase the run announced before presenting it, whether
// the run drew it whole, and the momentary system it shows, from the state at its present.
class Recorder {
public:
    Recorder(PresenterRecording& recording, ScriptedPlatform& platform, const SceneState& state)
        : recording_(recording), platform_(platform), state_(state) {}

    void phaseBegins(int observation, RunPhase phase) {
        if (observation != observation_) observationStart_ = platform_.now();
        observation_ = observation;
        phase_ = phase;
        if (phase == RunPhase::TurnToRest) turnFrameSeen_ = false;
    }

    void partialPictureNext() { partialNext_ = true; }

    void presented(const Raster& raster) {
        finishPicture();
        recording_.pictures.append(raster.pixels(), raster.dirtyRows());
        recording_.diagramSources.push_back({state_, DiagramMoment{observation_, phase_}});
        pending_ = true;
        pendingStart_ = platform_.now();
        pendingEntry_.observation = observation_;
        pendingEntry_.phase = phase_;
        pendingEntry_.sinceObservationStart = pendingStart_ - observationStart_;
        pendingEntry_.whole = !std::exchange(partialNext_, false);
        pendingEntry_.momentary = isTravelTurn(observation_, phase_) ||
                                  (observation_ == 1 && state_.rightBottomColour == colour::magenta);
        // Before its first momentary system, observation 2's turn-around still shows the forth system.
        const bool forthSystem = isTravelTurn(observation_, phase_) && !turnFrameSeen_;
        pendingEntry_.momentaryBeta = pendingEntry_.momentary ? (forthSystem ? state_.beta : state_.turnBeta) : 0;
    }

    // A frame pause follows its frame's present, with the frame's momentary system computed.
    void framePaused() {
        if (!pending_ || pendingStart_ != platform_.now() || !isTravelTurn(observation_, phase_)) return;
        turnFrameSeen_ = true;
        pendingEntry_.momentaryBeta = state_.turnBeta;
    }

    void finishPicture() {
        if (!pending_) return;
        pending_ = false;
        pendingEntry_.start = pendingStart_;
        pendingEntry_.duration = platform_.now() - pendingStart_;
        recording_.timeline.add(pendingEntry_);
    }

private:
    PresenterRecording& recording_;
    ScriptedPlatform& platform_;
    const SceneState& state_;
    int observation_ = 0;
    RunPhase phase_ = RunPhase::OutTrip;
    Ticks observationStart_{0};
    bool pending_ = false;
    Ticks pendingStart_{0};
    TimelineEntry pendingEntry_;
    bool partialNext_ = false;
    bool turnFrameSeen_ = false;
};
}  // namespace

std::unique_ptr<PresenterRecording> recordObservations(const SceneState& state, const Screen& screen) {
    auto recording = std::make_unique<PresenterRecording>();
    // No keys and a clock that moves only when the program waits: every wait
    // runs its whole length, as in a run where nobody touches the keyboard.
    ScriptedPlatform platform;
    platform.keepsLastPresented = false;
    Screen virtualScreen(platform);
    virtualScreen.raster = screen.raster;
    virtualScreen.raster.markAllDirty();
    virtualScreen.drawing() = screen.drawing();
    SceneState s = state;

    Recorder recorder(*recording, platform, s);
    platform.onPresent = [&](const Raster& raster, Ticks) { recorder.presented(raster); };
    virtualScreen.onFramePause = [&] { recorder.framePaused(); };
    RunListener listener;
    listener.phaseBegins = [&](int observation, RunPhase phase) { recorder.phaseBegins(observation, phase); };
    listener.partialPictureNext = [&] { recorder.partialPictureNext(); };
    runObservationSequence(s, virtualScreen, listener);
    recorder.finishPicture();

    recording->endState = s;
    recording->endPicture = virtualScreen.raster.pixels();
    recording->endDrawing = virtualScreen.drawing();
    return recording;
}
