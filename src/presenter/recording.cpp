#include "presenter/recording.h"

#include "platform/scripted/scripted_platform.h"
#include "scene/observation_sequence.h"

namespace {
// Gives each picture the phase the run announced before presenting it.
class Recorder {
public:
    Recorder(PresenterRecording& recording, ScriptedPlatform& platform) : recording_(recording), platform_(platform) {}

    void phaseBegins(int observation, RunPhase phase) {
        if (observation != observation_) observationStart_ = platform_.now();
        observation_ = observation;
        phase_ = phase;
    }

    void presented(const Raster& raster) {
        finishPicture();
        recording_.pictures.append(raster.pixels(), raster.dirtyRows());
        pending_ = true;
        pendingStart_ = platform_.now();
        pendingEntry_.observation = observation_;
        pendingEntry_.phase = phase_;
        pendingEntry_.sinceObservationStart = pendingStart_ - observationStart_;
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
    int observation_ = 0;
    RunPhase phase_ = RunPhase::OutTrip;
    Ticks observationStart_{0};
    bool pending_ = false;
    Ticks pendingStart_{0};
    TimelineEntry pendingEntry_;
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

    Recorder recorder(*recording, platform);
    platform.onPresent = [&](const Raster& raster, Ticks) { recorder.presented(raster); };
    runObservationSequence(s, virtualScreen,
                           [&](int observation, RunPhase phase) { recorder.phaseBegins(observation, phase); });
    recorder.finishPicture();

    recording->endState = s;
    recording->endPicture = virtualScreen.raster.pixels();
    recording->endDrawing = virtualScreen.drawing();
    return recording;
}
