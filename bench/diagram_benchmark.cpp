// The spacetime diagram's own work beside the program's: the whole run of both
// observations with the diagram brought up to date at every frame pause, to
// set beside wholeRun; and the trip's layer, drawn once per trip.
#include <benchmark/benchmark.h>

#include "diagram/diagram.h"
#include "scene/observation_sequence.h"
#include "support/harness.h"

namespace {
void wholeRunWithDiagram(benchmark::State& bench) {
    Harness run(0.5f);
    run.platform.keepsLastPresented = false;
    Diagram diagram;
    DiagramMoment moment;
    RunListener heard;
    heard.phaseBegins = [&](int observation, RunPhase phase) { moment = {observation, phase}; };
    int framePauses = 0;
    run.screen.onFramePause = [&] {
        ++framePauses;
        diagram.showPicture(run.state, moment);
        diagram.markShown();
    };
    for (auto _ : bench) {
        framePauses = 0;
        resetScene(run.state);
        diagram.startTrip(run.state);
        runObservationSequence(run.state, run.screen, heard);
    }
    bench.counters["frames"] = framePauses;
    bench.counters["per_frame"] = benchmark::Counter(
        framePauses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(wholeRunWithDiagram)->Unit(benchmark::kMillisecond);

void diagramTripLayer(benchmark::State& bench) {
    Harness run(0.5f);
    Diagram diagram;
    for (auto _ : bench) diagram.startTrip(run.state);
}
BENCHMARK(diagramTripLayer)->Unit(benchmark::kMicrosecond);
}  // namespace
