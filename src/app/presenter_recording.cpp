/*
 * Plays both observations and the pause between them at once on a virtual clock, and keeps the
 * pictures with a timeline of when each was shown and for how long. The run draws on a copy of the
 * screen; each presented picture stays pending until the next one, the next part or the end closes
 * it, because only then is its duration known. The state, picture and text left at the end are
 * stored too.
 */
#include "app/presenter_recording.h"

#include <stdexcept>

#include "app/program.h"
#include "model/observations.h"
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
        // No key ever arrives here, so an endless wait could not finish.
        if (deadline == forever) throw std::logic_error("the observations waited for a key");
        if (deadline > now_) now_ = deadline;
    }
    void bell() override {}
    void restoreDisplay() override {}

private:
    Ticks now_{0};
};

// Tells each picture's phase from the long waits that divide the observations.
class Recorder {
public:
    Recorder(PresenterRecording& recording, VirtualPlatform& platform) : recording_(recording), platform_(platform) {}

    // The pending picture is closed first, since its entry still needs the old part's number,
    // pause flag and wait count. A pause keeps the observation's start, so its times go on
    // counting from there.
    void beginPart(int observation, bool pause) {
        finishPicture();
        observation_ = observation;
        pause_ = pause;
        waitsSeen_ = 0;
        if (!pause) observationStart_ = platform_.now();
    }

    void presented(const Raster& raster) {
        finishPicture();
        recording_.pictures.append(raster.pixels(), raster.dirtyRows());
        pending_ = true;
        pendingIsFrame_ = false;
        pendingStart_ = platform_.now();
    }

    // Marks the pending picture as an animation frame. One closed without this call counts as a
    // long wait and moves the phase on.
    void framePaused() { pendingIsFrame_ = true; }

    void finishPicture() {
        if (!pending_) return;
        pending_ = false;
        const bool wait = !pendingIsFrame_;
        TimelineEntry entry;
        entry.start = pendingStart_;
        entry.duration = platform_.now() - pendingStart_;
        entry.observation = observation_;
        entry.phase = phaseOf(wait);
        entry.sinceObservationStart = pendingStart_ - observationStart_;
        recording_.timeline.add(entry);
        if (wait) ++waitsSeen_;
    }

private:
    // Observation 1 waits once, at the turn-around; observation 2 at the start,
    // the rest point and the end of its turn-around sweep.
    RunPhase phaseOf(bool wait) const {
        if (pause_) return RunPhase::Pause;
        if (observation_ == 1) {
            if (waitsSeen_ == 0) return wait ? RunPhase::TurnAround : RunPhase::OutTrip;
            return RunPhase::WayBack;
        }
        // The wait that ends a stretch is counted only after its own entry. In observation 2,
        // frames before the first wait are OutTrip, that wait and everything up to and including
        // the second are TurnToRest, then up to and including the third TurnFromRest, and the rest
        // WayBack.
        switch (waitsSeen_) {
            case 0: return wait ? RunPhase::TurnToRest : RunPhase::OutTrip;
            case 1: return RunPhase::TurnToRest;
            case 2: return RunPhase::TurnFromRest;
            default: return RunPhase::WayBack;
        }
    }

    PresenterRecording& recording_;
    VirtualPlatform& platform_;
    int observation_ = 1;
    bool pause_ = false;
    int waitsSeen_ = 0;
    Ticks observationStart_{0};
    bool pending_ = false;
    bool pendingIsFrame_ = false;
    Ticks pendingStart_{0};
};
}  // namespace

std::unique_ptr<PresenterRecording> recordObservations(const SceneState& state, const Screen& screen) {
    auto recording = std::make_unique<PresenterRecording>();
    VirtualPlatform platform;
    Screen virtualScreen(platform);
    virtualScreen.raster = screen.raster;
    // The first picture recorded must report all its rows as changed, not just those altered since
    // the real screen was last shown.
    virtualScreen.raster.markAllDirty();
    virtualScreen.window = screen.window;
    virtualScreen.position = screen.position;
    virtualScreen.text = screen.text;
    SceneState s = state;

    Recorder recorder(*recording, platform);
    platform.onPresent = [&](const Raster& raster) { recorder.presented(raster); };
    virtualScreen.onFramePause = [&] { recorder.framePaused(); };

    recorder.beginPart(1, false);
    runHomeObservation(s, virtualScreen);
    recorder.beginPart(1, true);
    pauseBetweenObservations(s, virtualScreen);
    recorder.beginPart(2, false);
    runTravelObservation(s, virtualScreen);
    // No further picture follows to close the last one; without this its pixels would be stored
    // but have no timeline entry.
    recorder.finishPicture();

    recording->endState = s;
    recording->endPicture = virtualScreen.raster.pixels();
    recording->endWindow = virtualScreen.window;
    recording->endPosition = virtualScreen.position;
    recording->endText = virtualScreen.text;
    return recording;
}
