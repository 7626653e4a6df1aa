// The program's own drawing work, timed on a virtual clock so that no frame
// pause sleeps: one frame of each observation, the whole run of both, and the
// conversion of the raster into the window's texture format.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "display/shown_copy.h"
#include "scene/clocks.h"
#include "scene/data_panel.h"
#include "scene/observation_sequence.h"
#include "scene/observations.h"
#include "display/scaled_view.h"
#include "display/scaler.h"
#include "support/harness.h"

namespace {
constexpr float benchmarkBeta = 0.5f;

// Start-up done, the introduction paged through, the speed derived; without
// the platform's copy of every presented raster, which would cost more than the frame itself.
struct Run : Harness {
    int framePauses = 0;

    Run() : Harness(benchmarkBeta) {
        platform.keepsLastPresented = false;
        screen.onFramePause = [this] { ++framePauses; };
    }
};

// Seconds per frame, from the time of all iterations.
benchmark::Counter perFrame(int framesPerIteration) {
    return benchmark::Counter(framesPerIteration,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs `play` once per iteration from a fresh repeat and reports its time per frame.
void benchmarkFrames(benchmark::State& bench, void (*play)(SceneState&, Screen&)) {
    Run run;
    for (auto _ : bench) {
        run.framePauses = 0;
        resetScene(run.state);
        play(run.state, run.screen);
    }
    bench.counters["frames"] = run.framePauses;
    bench.counters["per_frame"] = perFrame(run.framePauses);
}

// Every frame of observation 1: compute, draw, panel, pause, erase.
void homeObservationFrame(benchmark::State& bench) { benchmarkFrames(bench, [](SceneState& s, Screen& screen) { runHomeObservation(s, screen); }); }
BENCHMARK(homeObservationFrame)->Unit(benchmark::kMillisecond);

// Every frame of observation 2, the turn-around included.
void travelObservationFrame(benchmark::State& bench) { benchmarkFrames(bench, [](SceneState& s, Screen& screen) { runTravelObservation(s, screen); }); }
BENCHMARK(travelObservationFrame)->Unit(benchmark::kMillisecond);

// One repeat as the program plays it: both observations and the pause between them.
void playRepeat(SceneState& state, Screen& screen) { runObservationSequence(state, screen); }
void wholeRun(benchmark::State& bench) { benchmarkFrames(bench, playRepeat); }
BENCHMARK(wholeRun)->Unit(benchmark::kMillisecond);

// The parts of a frame, to see where its time goes.
// The read-outs of observation 1 at the start of its turn phase.
void setFrameValues(SceneState& s) {
    s.leftTopTime = 37.55f;
    s.leftBottomTime = 37.55f;
    s.rightTopTime = 32.519f;
    s.rightBottomTime = 43.3f;
    s.leftDistance = 18.775f;
    s.rightDistance = -21.65f;
}

void dataPanel(benchmark::State& bench) {
    Run run;
    run.state.leftTitle = "1: OBSERVATION HOMETWIN";
    run.state.rightTitle = "(corresp. data TravTwin)";
    setFrameValues(run.state);
    for (auto _ : bench) printDataPanel(run.state, run.screen);
}
BENCHMARK(dataPanel)->Unit(benchmark::kMicrosecond);

void clockHandsDrawnAndErased(benchmark::State& bench) {
    Run run;
    setFrameValues(run.state);
    for (auto _ : bench) {
        drawClockHands(run.state, run.screen);
        eraseClockHands(run.state, run.screen);
    }
}
BENCHMARK(clockHandsDrawnAndErased)->Unit(benchmark::kMicrosecond);

// Two pictures of observation 1 presented one after the other in the middle
// of the out-trip, each with the rows that changed since the present before.
std::pair<Raster, Raster> typicalFrames() {
    Run run;
    std::pair<Raster, Raster> captured;
    int presents = 0;
    run.platform.onPresent = [&](const Raster& raster, Ticks) {
        ++presents;
        if (presents == 499) captured.first = raster;
        if (presents == 500) captured.second = raster;
    };
    runHomeObservation(run.state, run.screen);
    return captured;
}

// The typical frames, to go back and forth between: each way, what differs
// lies where the later picture changed, so `before` claims as changed what
// `after` changed.
std::pair<Raster, Raster> typicalFramesBackAndForth() {
    auto frames = typicalFrames();
    auto& [before, after] = frames;
    before.clearDirty();
    for (int y = 0; y < Raster::height; ++y)
        if (const Raster::ColumnRange changed = after.changedColumns(y); !changed.empty())
            before.mutableRect(changed.first, y, changed.last - changed.first + 1, 1);
    return frames;
}

constexpr int rowPitch = Raster::width * static_cast<int>(sizeof(std::uint32_t));

// The worst case, every row changed, as after the screen is cleared.
void argbFullRaster(benchmark::State& bench) {
    Raster raster = typicalFrames().second;
    raster.markAllDirty();
    ShownCopy copy;
    copy.update(raster, [](int, int) {});
    std::vector<std::uint32_t> texture(static_cast<std::size_t>(Raster::width) * Raster::height);
    for (auto _ : bench) {
        copy.writeRows(0, Raster::height, texture.data(), rowPitch);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(argbFullRaster)->Unit(benchmark::kMicrosecond);

// What the window does with a frame before drawing it: the rows of the dirty
// range compared with the texture's copy, and the changed ones converted into it.
void shownCopyTypicalFrame(benchmark::State& bench) {
    auto [before, after] = typicalFramesBackAndForth();
    const Raster::RowRange rows = after.dirtyRows();
    ShownCopy copy;
    std::vector<std::uint32_t> texture(static_cast<std::size_t>(Raster::width) * Raster::height);
    auto send = [&](int firstRow, int rowCount) {
        copy.writeRows(firstRow, rowCount, &texture[static_cast<std::size_t>(firstRow) * Raster::width], rowPitch);
    };
    copy.update(before, send);
    int rowsSent = 0;
    for (auto _ : bench) {
        copy.update(after, [&](int firstRow, int rowCount) {
            send(firstRow, rowCount);
            rowsSent += rowCount;
        });
        copy.update(before, [&](int firstRow, int rowCount) {
            send(firstRow, rowCount);
            rowsSent += rowCount;
        });
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
    bench.counters["dirty_rows"] = rows.last - rows.first + 1;
    bench.counters["rows_sent"] = benchmark::Counter(rowsSent / 2.0, benchmark::Counter::kAvgIterations);
    bench.counters["per_frame"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(shownCopyTypicalFrame)->Unit(benchmark::kMicrosecond);

// The window's share of a picture: the raster scaled into the window's
// framebuffer at 1024 x 768 (sharp, 1.6) and 1280 x 960 (crisp, 2), every row
// or the rows that a typical frame changes.
struct ScaledWindow {
    PictureScaler scaler;
    std::vector<std::uint32_t> pixels;
    ScaledWindow(int width, int height)
        : scaler(width, height, PixelFormat{}),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
    ScaleTarget target() { return {pixels.data(), scaler.width() * static_cast<int>(sizeof(std::uint32_t)), 0, 0}; }
};

void scaledFullRepaint(benchmark::State& bench) {
    const Raster raster = typicalFrames().second;
    ScaledWindow window(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    for (auto _ : bench) {
        window.scaler.scaleRows(raster.pixels().data(), {0, window.scaler.height() - 1}, window.target());
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(scaledFullRepaint)->Args({1024, 768})->Args({1280, 960})->Args({321, 241})->Args({320, 240})->Unit(benchmark::kMicrosecond);

// The output of a window of that size filled by the picture (the fit rule:
// 1024 x 768 is sharp 1.6, 1280 x 960 crisp 2), seen through the scaled view
// as the window and the page see it.
struct ViewedWindow {
    ScaledView view{ScaleMode::fit};
    std::vector<std::uint32_t> pixels;
    int width;
    ViewedWindow(int outputWidth, int outputHeight)
        : pixels(static_cast<std::size_t>(outputWidth) * static_cast<std::size_t>(outputHeight)), width(outputWidth) {
        view.fit(outputWidth, outputHeight, PixelFormat{});
    }
    ScaleTarget target() { return view.onOutput(pixels.data(), width * static_cast<int>(sizeof(std::uint32_t))); }
};

// As the window does it: what differs from what it shows, each changed area
// scaled with the output rows and columns it reaches.
void scaledTypicalFrame(benchmark::State& bench) {
    auto [before, after] = typicalFramesBackAndForth();
    ViewedWindow window(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    window.view.present(before, window.target());
    long long outputPixels = 0;
    const auto count = [&](const std::vector<PictureRect>& drawn) {
        for (const PictureRect& rect : drawn) outputPixels += static_cast<long long>(rect.width) * rect.height;
    };
    for (auto _ : bench) {
        count(window.view.present(after, window.target()));
        count(window.view.present(before, window.target()));
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    bench.counters["output_pixels"] =
        benchmark::Counter(static_cast<double>(outputPixels) / 2, benchmark::Counter::kAvgIterations);
    bench.counters["per_frame"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(scaledTypicalFrame)->Args({1024, 768})->Args({1280, 960})->Args({321, 241})->Unit(benchmark::kMicrosecond);

// The window's share of every frame of observation 1, as the window does it:
// compared with what it shows, and the areas that changed scaled into it.
// Only that work is timed, not the drawing.
void scaledObservation(benchmark::State& bench) {
    ViewedWindow window(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    Run run;
    std::chrono::steady_clock::duration presenting{};
    run.platform.onPresent = [&](const Raster& raster, Ticks) {
        const auto start = std::chrono::steady_clock::now();
        window.view.present(raster, window.target());
        benchmark::DoNotOptimize(window.pixels.data());
        presenting += std::chrono::steady_clock::now() - start;
    };
    for (auto _ : bench) {
        presenting = {};
        run.framePauses = 0;
        resetScene(run.state);
        runHomeObservation(run.state, run.screen);
        bench.SetIterationTime(std::chrono::duration<double>(presenting).count());
    }
    bench.counters["per_frame"] = perFrame(run.framePauses);
}
BENCHMARK(scaledObservation)->Args({1024, 768})->Args({1280, 1024})->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
