#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen/platform.h"

// CPU time of the whole process, every thread included (user and system).
Ticks processCpuTime();

// Real time on the monotonic clock, waits slept through, nothing shown: the
// program's own work with presenting left out. Keys come only from a wrapper.
class SleepingPlatform : public Platform {
public:
    void present(const Raster&) override {}
    void pumpEvents(KeyEvents&) override {}
    Ticks now() override;
    void waitUntil(Ticks deadline) override;
    void bell() override {}
    void restoreDisplay() override {}
};

// Wraps another platform: types scripted keys once the program has waited
// for a key long enough, and logs every present with its time and the
// process's CPU time just after it.
class KeyScriptPlatform : public Platform {
public:
    // Once the program has waited `idle` for a key, the keys are pressed; then,
    // before the program goes on, `then` is done. A step on any wait starts its
    // time at the first wait of any length, for keys pressed while the program
    // plays pictures.
    struct Step {
        std::string name;
        Ticks idle;
        std::vector<std::string> keys;
        bool onAnyWait = false;
        std::function<void()> then = {};
    };
    // When a step's wait began and when its keys were pressed.
    struct StepRecord {
        std::string name;
        Ticks idle{};
        Ticks waitStart{}, waitCpu{}, pressed{}, pressedCpu{};
    };
    struct PresentRecord {
        Ticks at{}, cpu{}, took{}, cpuTaken{};
        bool framePause = false;  // set by the caller for the presents of frame pauses
    };
    // Thrown when the program waits for a key and the script holds no further step.
    struct ScriptEnded {};

    explicit KeyScriptPlatform(Platform& inner) : inner_(inner) {}
    // The steps, in order, for the waits for a key from now on.
    void follow(std::vector<Step> steps) { steps_ = std::move(steps); }
    // Presses keys the next time the program takes in events, whatever it waits for.
    void pressAtNextPump(std::vector<std::string> keys) { pending_ = std::move(keys); }

    void present(const Raster& raster) override;
    void pumpEvents(KeyEvents& events) override;
    Ticks now() override { return inner_.now(); }
    void waitUntil(Ticks deadline) override;
    void bell() override { inner_.bell(); }
    void restoreDisplay() override { inner_.restoreDisplay(); }
    void setSidePicture(SidePicture* side) override { inner_.setSidePicture(side); }

    std::vector<PresentRecord> presents;
    std::vector<StepRecord> stepRecords;

private:
    Platform& inner_;
    std::vector<Step> steps_;
    std::vector<std::string> pending_;
    std::size_t next_ = 0;
    bool armed_ = false;
    Ticks due_{};
};

// CPU time (user and system) of another process, read from /proc; empty when it cannot be read.
std::optional<Ticks> otherProcessCpuTime(long pid);
