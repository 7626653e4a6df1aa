// Presenter mode's seeks: how long a step, a one-second step and a phase jump
// take from pressing the key to the picture in the raster, over every picture
// of the run. Google Benchmark gives the mean; the p99 and the maximum are counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "presenter/controls.h"
#include "presenter/recording.h"
#include "support/harness.h"

namespace {
struct Recorded : Harness {
    std::unique_ptr<PresenterRecording> recording;

    explicit Recorded(float beta) : Harness(beta), recording(recordObservations(state, screen)) {}
};

// From every picture of the run in turn: the control, the seek and the changed rows into the raster.
void benchmarkControl(benchmark::State& bench, float beta, Control forward, Control back) {
    Recorded r(beta);
    const Timeline& timeline = r.recording->timeline;
    PictureStore::Cursor cursor(r.recording->pictures);
    Raster raster;
    PlaybackState play;
    play.paused = true;
    std::vector<double> microseconds;
    bool forwards = true;
    for (auto _ : bench) {
        const auto start = std::chrono::steady_clock::now();
        play = applyControl(timeline, play, forwards ? forward : back);
        cursor.seek(play.picture);
        cursor.copyTo(raster);
        const auto end = std::chrono::steady_clock::now();
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        benchmark::DoNotOptimize(raster);
        if (play.picture == timeline.last()) forwards = false;
        if (play.picture == 0) forwards = true;
    }
    std::sort(microseconds.begin(), microseconds.end());
    bench.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
    bench.counters["max_us"] = microseconds.back();
    bench.counters["pictures"] = static_cast<double>(timeline.size());
}

void pictureStep(benchmark::State& bench, float beta) {
    benchmarkControl(bench, beta, Control::NextPicture, Control::PreviousPicture);
}
void secondStep(benchmark::State& bench, float beta) {
    benchmarkControl(bench, beta, Control::SecondForward, Control::SecondBack);
}
void phaseJump(benchmark::State& bench, float beta) {
    benchmarkControl(bench, beta, Control::NextPhase, Control::EarlierPhase);
}

// Recording the run is what presenter mode does before observation 1 starts.
void recordRun(benchmark::State& bench, float beta) {
    for (auto _ : bench) {
        Recorded r(beta);
        benchmark::DoNotOptimize(r.recording);
    }
}
}  // namespace

BENCHMARK_CAPTURE(pictureStep, beta_0_1, 0.1f)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK_CAPTURE(pictureStep, beta_0_9999, 0.9999f)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK_CAPTURE(secondStep, beta_0_1, 0.1f)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_CAPTURE(secondStep, beta_0_9999, 0.9999f)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_CAPTURE(phaseJump, beta_0_1, 0.1f)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_CAPTURE(phaseJump, beta_0_9999, 0.9999f)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_CAPTURE(recordRun, beta_0_1, 0.1f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordRun, beta_0_9999, 0.9999f)->Unit(benchmark::kMillisecond);
