#include "presenter/recording.h"

#include <stdexcept>

#include "scene/observation_sequence.h"
#include "screen/key_queue.h"

namespace {
// A clock that moves only when the program waits, no keys and no window: every
// wait runs its whole length, as in a run where nobody touches the keyboard.
class VirtualPlatform : public Platform {
public:
    std::function<void(const Raster&)> onPresent;

    void present(const Raster& raster) override { onPresent(raster); }
    void pumpEvents(KeyEvents&) override {}
    Ticks now() override { return now_; }
    void waitUntil(Ticks deadline) override {
        if (deadline == forever) throw std::logic_error("the observations waited for a key");
        if (deadline > now_) now_ = deadline;
    }
    void bell() override {}
    void restoreDisplay() override {}

private:
    Ticks now_{0};
};

// Gives each picture the phase the run announced before presenting it.
class Recorder {
public:
    Recorder(PresenterRecording& recording, VirtualPlatform& platform) : recording_(recording), platform_(platform) {}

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
    VirtualPlatform& platform_;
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
    VirtualPlatform platform;
    Screen virtualScreen(platform);
    virtualScreen.raster = screen.raster;
    virtualScreen.raster.markAllDirty();
    virtualScreen.drawing() = screen.drawing();
    SceneState s = state;

    Recorder recorder(*recording, platform);
    platform.onPresent = [&](const Raster& raster) { recorder.presented(raster); };
    runObservationSequence(s, virtualScreen,
                           [&](int observation, RunPhase phase) { recorder.phaseBegins(observation, phase); });
    recorder.finishPicture();

    recording->endState = s;
    recording->endPicture = virtualScreen.raster.pixels();
    recording->endDrawing = virtualScreen.drawing();
    return recording;
}
