// Plays the program (runProgram, as the desktop entry does) at beta 0.5 in real
// time, with the keys typed by a script, and reports the pace of observation 1, the CPU time it takes,
// the CPU time of the waits for a key, the start-up time and the peak memory.
//
// In the window (the default), given the X server's process id, it also
// reports the server's CPU time over observation 1, which under Xvfb is where
// the pictures sent are drawn; scripts/measure-performance.sh sets both beside
// a bare SDL loop (twin-paradox-bare-loop).
// With --no-display the same flow runs on a platform that sleeps through its
// waits and shows nothing: the program's own work alone.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/picture_saver.h"
#include "app/program.h"
#include "measuring_platforms.h"
#include "platform/sdl/sdl_platform.h"
#include "screen/key_table.h"
#include "screen/program_end.h"
#include "display/scale_rule.h"
#include "screen/screen.h"

namespace {
constexpr const char* usage =
    "usage: twin-paradox-pace [--no-display] [--skip-second] [--presenter] [--launched-at NANOSECONDS] [--log FILE]\n"
    "                         [--scale auto|integer|fit] [--x-server-pid PID] [--diagram]\n"
    "Plays the program at beta 0.5 with scripted keys and reports pace, CPU, start-up and memory.\n"
    "  --no-display   run on a platform that sleeps in real time and shows nothing\n"
    "  --skip-second  end with SPACE at the pause after observation 1 (no observation 2)\n"
    "  --presenter    presenter mode instead: 2 s played, 5 s paused, Esc; the CPU of each wait\n"
    "  --launched-at  CLOCK_REALTIME of the launch (date +%s%N), for the start-up time;\n"
    "                 without it the process start time from /proc is used (10 ms steps)\n"
    "  --log FILE     write every present: seconds from the first, wall and CPU milliseconds\n"
    "                 it took, and whether it was a frame pause\n"
    "  --scale        the window's scale mode, as the program's option\n"
    "  --x-server-pid the X server's process, whose CPU over observation 1 is reported too\n"
    "  --diagram      the spacetime diagram beside the picture, as the program's option\n";

// The one-second wait of observation 1: 18 ticks of the 18.2065 Hz clock.
constexpr double oneSecondWait = 18 / 18.2065;
constexpr int observationOneFrames = 2002;
// Also the threshold for judging: a step that idles at least this long has its CPU share held to 1
// %, a shorter one is only printed.
constexpr Ticks promptIdle = std::chrono::seconds(5);

double inSeconds(Ticks t) { return std::chrono::duration<double>(t).count(); }
double inMilliseconds(Ticks t) { return std::chrono::duration<double, std::milli>(t).count(); }
// A length of time counted in frames: 25 ms is 1.5 periods of 1/60 s.
double periods(double seconds) { return seconds / inSeconds(framePeriod); }

// The wall clock that `date` prints, so the result can be compared with --launched-at. Platform
// times run on another clock and need an offset before they can be set against it.
Ticks realTimeNow() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return std::chrono::seconds(t.tv_sec) + Ticks(t.tv_nsec);
}

// How long ago the process started, from /proc (in steps of one clock tick).
std::optional<Ticks> sinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are counted from its closing parenthesis.
    const auto close = text.rfind(')');
    // Without a result main counts the start-up time from its own entry.
    if (close == std::string::npos) return {};
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 of the line is the start time; the state is field 3.
    for (int i = 3; i < 22; ++i) fields >> field;
    long long startTicks = 0;
    // The loop has read the 19 fields from 3 to 21, so the next number is field 22.
    if (!(fields >> startTicks)) return {};
    // Time since boot with suspends included, the base on which Linux gives the start time in
    // /proc. CLOCK_MONOTONIC leaves suspends out and would make the process look too young.
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const Ticks sinceBoot = std::chrono::seconds(boot.tv_sec) + Ticks(boot.tv_nsec);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    return sinceBoot - Ticks(startTicks * 1'000'000'000LL / ticksPerSecond);
}

// CPU time spent inside the present calls [first, end) of the log.
Ticks cpuInPresents(const std::vector<KeyScriptPlatform::PresentRecord>& log, std::size_t first, std::size_t end) {
    Ticks total{};
    // The second condition lets `end` lie past the log; the sum then stops at the last entry.
    for (std::size_t i = first; i < end && i < log.size(); ++i) total += log[i].cpuTaken;
    return total;
}

// Takes its own copy, so sorting leaves the caller's list in order of time. The list must hold at
// least one value.
double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least q of all values at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    // Ranks count from 1 and indexes from 0. With five values, q = 0.5 gives rank 3 and index 2,
    // the middle one; q = 0 gives rank 0, kept at index 0, the smallest; q = 1 gives index 4, the
    // largest. The minimum and maximum in the report are found this way.
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Turns each check into the word for the report and remembers whether one has failed: once allMet
// is false it stays so, and it decides the exit status.
struct Verdicts {
    bool allMet = true;
    // Returns a temporary string; callers use its c_str() inside the same printf call, which is as
    // long as the text lives.
    std::string operator()(bool met) {
        allMet = allMet && met;
        return met ? "met" : "MISSED";
    }
};

// An empty launchedAt means that the launch time is worked out from /proc, an empty logPath that
// no log is written, and a serverPid of 0 that the server's CPU is not asked for.
struct Options {
    bool noDisplay = false;
    bool skipSecond = false;
    bool presenter = false;
    bool diagram = false;
    std::optional<Ticks> launchedAt;
    std::string logPath;
    ScaleMode scaleMode = ScaleMode::automatic;
    long serverPid = 0;
};

// Gives an empty result for an unknown argument, for a value that cannot be used, and for an
// option that lacks its value: the test for a following argument fails and the last branch takes
// it. Main then prints the usage and exits with 2.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--no-display") {
            options.noDisplay = true;
        } else if (argument == "--diagram") {
            options.diagram = true;
        } else if (argument == "--skip-second") {
            options.skipSecond = true;
        } else if (argument == "--presenter") {
            options.presenter = true;
        } else if (argument == "--scale" && i + 1 < argc) {
            const std::optional<ScaleMode> mode = scaleModeNamed(argv[++i]);
            if (!mode) return {};
            options.scaleMode = *mode;
        } else if (argument == "--x-server-pid" && i + 1 < argc) {
            options.serverPid = std::atol(argv[++i]);
        } else if (argument == "--log" && i + 1 < argc) {
            options.logPath = argv[++i];
        } else if (argument == "--launched-at" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            long long nanoseconds = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), nanoseconds);
            // Both tests are needed: from_chars stops without an error at the first character that
            // is not a digit, so "123x" is caught only by the comparison of the end.
            if (error != std::errc{} || end != value.data() + value.size()) return {};
            options.launchedAt = Ticks(nanoseconds);
        } else {
            return {};
        }
    }
    return options;
}
}  // namespace

// The measurement saves no pictures.
class PresenterNoPictures : public PictureSaver {
public:
    std::string save(const Raster&, const SidePicture*, const std::function<std::string(int)>&) override {
        return "Not saved";
    }
};

// Presenter mode at beta 0.5: observation 1 played for 2 s, paused for 5 s,
// Esc to the final prompt; the CPU of each wait, the paused one held to 1 %.
int measurePresenter(Platform& inner) {
    KeyScriptPlatform platform(inner);
    // The two presenter steps carry `true` so that their time starts at the first wait of any
    // length; the others start only at a wait without limit. The idle times are the lengths
    // measured: SPACE after 2 s of playing, Esc after 5 s of pause, and SPACE after 5 s at the
    // final prompt.
    platform.follow({
        {"first introduction page", std::chrono::milliseconds(300), {"x"}},
        {"second introduction page", std::chrono::milliseconds(300), {"x"}},
        {"speed prompt", std::chrono::milliseconds(300), {"0", ".", "5", keys::enter}},
        {"presenter, playing", std::chrono::seconds(2), {" "}, true},
        {"presenter, paused", promptIdle, {keys::escape}, true},
        {"final prompt", promptIdle, {" "}},
    });
    Screen screen(platform);
    PresenterNoPictures nowhere;
    ProgramOptions presenter;
    presenter.presenter = true;
    try {
        runProgram(screen, presenter, &nowhere);
    } catch (const ProgramEnd&) {
    }
    inner.restoreDisplay();
    Verdicts verdict;
    std::printf("twin-paradox-pace: presenter mode, beta 0.5\n");
    for (const auto& step : platform.stepRecords) {
        // A step whose keys were not pressed has no end, so there is no interval to report.
        if (step.pressed == Ticks{}) continue;
        const double waited = inSeconds(step.pressed - step.waitStart);
        const double cpu = inSeconds(step.pressedCpu - step.waitCpu);
        // Counts the presents after the wait began, up to the key press. The picture already on
        // screen when the wait began is not among them.
        const auto presentsDuring = std::count_if(platform.presents.begin(), platform.presents.end(), [&](const auto& p) {
            return p.at > step.waitStart && p.at <= step.pressed;
        });
        std::printf("%s: %.3f s, %td presents, CPU %.3f %% of one core", step.name.c_str(), waited, presentsDuring,
                    cpu / waited * 100);
        // Picks the pause and the final prompt, both 5 s long. The 2 s of playing are printed
        // without a verdict, as pictures are being drawn then.
        if (step.idle >= promptIdle)
            std::printf(": %s (< 1 %%)\n", verdict(cpu / waited < 0.01).c_str());
        else
            std::printf("\n");
    }
    return verdict.allMet ? 0 : 1;
}

int main(int argc, char** argv) {
    // Read before anything else, together with the process's age on the next line: the launch time
    // is this moment less that age, so work put between the two would make the launch seem earlier
    // than it was.
    const Ticks mainEntered = realTimeNow();
    const std::optional<Ticks> startedAgo = sinceProcessStart();
    const std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        std::cerr << usage;
        return 2;
    }
    const Options options = *parsed;
    // The age comes from the boot clock, but as a length of time it can be taken from a wall-clock
    // moment. An age that could not be read counts as zero, which puts the launch at main's entry.
    const Ticks launched = options.launchedAt ? *options.launchedAt : mainEntered - startedAgo.value_or(Ticks{});

    std::unique_ptr<Platform> inner;
    if (options.noDisplay) {
        inner = std::make_unique<SleepingPlatform>();
    } else {
        std::string problem;
        inner = SdlPlatform::open({.scale = options.scaleMode}, problem);
        if (!inner) {
            std::cerr << "twin-paradox-pace: " << problem << "\n";
            return 1;
        }
    }
    // Presenter mode has a script and report of its own. Of the other options only --no-display
    // and --scale still matter here, since they chose the platform; the log, the server's CPU, the
    // diagram and --skip-second belong to the run below.
    if (options.presenter) return measurePresenter(*inner);
    const Ticks opened = realTimeNow();
    // The offset from the platform's clock to the wall clock. The log holds platform times, and
    // adding this makes the first present comparable with the launch time.
    const Ticks realMinusSteady = realTimeNow() - inner->now();

    KeyScriptPlatform platform(*inner);
    Screen screen(platform);
    // No step is marked for any wait, so the script stays still while the observations play and
    // moves on only when the program waits without limit. The speed prompt is left idle for 5 s so
    // that its CPU share can be judged.
    platform.follow({
        {"first introduction page", std::chrono::milliseconds(300), {"x"}},
        {"second introduction page", std::chrono::milliseconds(300), {"x"}},
        {"speed prompt", promptIdle, {"0", ".", "5", keys::enter}},
        {"final prompt", promptIdle, {" "}},
    });
    // Observation 1 is the first 2002 frame pauses of the run. A frame pause
    // presents only a changed raster; a frame that changed nothing leaves the
    // picture before it on screen for one more period.
    std::size_t presentsAtLastPause = 0, framePauses = 0;
    // Indexes into the log of presents. observationStart is the present of the first frame pause;
    // observationEnd is the first present after the last frame pause of observation 1, which ends
    // that frame's hold; secondStart is the present of the first frame pause of observation 2.
    std::size_t observationStart = 0, observationEnd = 0, secondStart = 0;
    std::optional<Ticks> serverAtStart, serverAtEnd;
    const auto serverCpu = [&]() -> std::optional<Ticks> {
        if (options.serverPid == 0) return std::nullopt;
        return otherProcessCpuTime(options.serverPid);
    };
    screen.onFramePause = [&] {
        // The log is compared with its length at the pause before, so a pause that added no
        // present does not mark one.
        if (platform.presents.size() > presentsAtLastPause) platform.presents.back().framePause = true;
        presentsAtLastPause = platform.presents.size();
        ++framePauses;
        if (framePauses == 1) {
            observationStart = platform.presents.size() - 1;
            serverAtStart = serverCpu();
        }
        if (framePauses == observationOneFrames) {
            // The size and not the size less one: it is the index that the next present will get,
            // and that present has not happened yet.
            observationEnd = platform.presents.size();
            // The server's figure runs from the callback of the first frame pause to this one. It
            // therefore leaves out the last frame's hold, which the program's own CPU figure
            // includes.
            serverAtEnd = serverCpu();
            // Goes round the script, whose steps start only at a wait without limit. The key is
            // delivered the next time the program takes in events.
            if (options.skipSecond) platform.pressAtNextPump({" "});
        }
        if (framePauses == observationOneFrames + 1) secondStart = platform.presents.size() - 1;
    };
    ProgramOptions shown;
    shown.diagram = options.diagram;
    try {
        runProgram(screen, shown);
    } catch (const ProgramEnd&) {
    } catch (const KeyScriptPlatform::ScriptEnded&) {
        std::cerr << "twin-paradox-pace: the program waited for a key the script does not hold\n";
        return 1;
    }

    inner->restoreDisplay();

    rusage usage{};
    // Read before the log is written and the figures are worked out, so that the memory these take
    // does not count in the peak.
    getrusage(RUSAGE_SELF, &usage);

    const auto& log = platform.presents;
    if (!options.logPath.empty()) {
        std::ofstream out(options.logPath);
        for (const auto& present : log)
            out << inSeconds(present.at - log.front().at) << ' ' << inMilliseconds(present.took) << ' '
                << inMilliseconds(present.cpuTaken) << ' ' << (present.framePause ? 1 : 0) << '\n';
    }
    // The entry at observationEnd must exist, because it closes the last hold. The test also
    // catches a run that ended before 2002 frame pauses: observationEnd is then still 0.
    if (observationEnd >= log.size() || observationStart >= observationEnd) {
        std::cerr << "twin-paradox-pace: observation 1 presented nothing\n";
        return 1;
    }
    // Each frame is held from its present to the next one; the one present that
    // is not a frame pause shows the picture during the one-second wait.
    std::vector<double> frameHolds;
    double waitHold = 0;
    for (std::size_t i = observationStart; i < observationEnd; ++i) {
        // The entry at i + 1 exists, since observationEnd itself lies within the log. A frame
        // followed by one that changed nothing counts as a single hold of about two periods, 33.3
        // ms.
        const double held = inSeconds(log[i + 1].at - log[i].at);
        if (log[i].framePause)
            frameHolds.push_back(held);
        else
            waitHold += held;
    }
    const double whole = inSeconds(log[observationEnd].at - log[observationStart].at);
    // About 33.367 s of frames and 0.989 s of waiting, 34.355 s in all, so the 1 % allowed below
    // is about 0.34 s either way.
    const double expectedWhole = observationOneFrames * inSeconds(framePeriod) + oneSecondWait;
    // The CPU readings in the log are running totals taken after each present. The difference
    // leaves out the work of the first present and takes in that of the closing one.
    const double observationCpu = inSeconds(log[observationEnd].cpu - log[observationStart].cpu);
    const double median = quantile(frameHolds, 0.5);
    // With 2002 holds this is the 1982nd in order of length, so twenty longer ones leave it
    // unchanged.
    const double p99 = quantile(frameHolds, 0.99);
    std::vector<double> presentTimes;
    // Unlike the holds, this includes the entry at observationEnd: a present has a duration of its
    // own and needs no successor.
    for (std::size_t i = observationStart; i <= observationEnd; ++i) presentTimes.push_back(inMilliseconds(log[i].took));

    Verdicts verdict;
    std::printf("twin-paradox-pace: beta 0.5, %s\n",
                options.noDisplay ? "no display (real-time waits, nothing drawn on screen)" : "SDL window");
    // Start-up is judged only with a window, because the sleeping platform puts no picture on
    // screen.
    if (!options.noDisplay && !log.empty()) {
        const double firstPicture = inMilliseconds(log.front().at + realMinusSteady - launched);
        std::printf("start-up: first picture presented %.0f ms after launch (window open after %.0f ms): %s (< 300 ms)\n",
                    firstPicture, inMilliseconds(opened - launched), verdict(firstPicture < 300).c_str());
    }
    std::printf("observation 1: %zu frames presented\n", frameHolds.size());
    // One per cent either way allows a median from 16.50 to 16.83 ms.
    std::printf("  frame interval: median %.3f ms (%+.2f %% of 1/60 s): %s (within 1 %%)\n", median * 1e3,
                (periods(median) - 1) * 100, verdict(std::fabs(periods(median) - 1) <= 0.01).c_str());
    // The limit is 25 ms, halfway between a frame held for one period and one held for two.
    std::printf("  frame interval: 99th percentile %.3f ms (%.3f periods): %s (< 1.5 periods)\n", p99 * 1e3,
                periods(p99), verdict(periods(p99) < 1.5).c_str());
    std::printf("  frame interval: min %.3f ms, max %.3f ms\n", frameHolds.empty() ? 0 : quantile(frameHolds, 0) * 1e3,
                frameHolds.empty() ? 0 : quantile(frameHolds, 1) * 1e3);
    std::printf("  one-second wait held %.4f s (18 ticks: %.5f s)\n", waitHold, oneSecondWait);
    std::printf("  whole observation %.4f s, expected %.4f s (%+.3f %%): %s (within 1 %%)\n", whole, expectedWhole,
                (whole / expectedWhole - 1) * 100, verdict(std::fabs(whole / expectedWhole - 1) <= 0.01).c_str());
    std::printf("  present calls: median %.3f ms, 99th percentile %.3f ms\n", quantile(presentTimes, 0.5),
                quantile(presentTimes, 0.99));
    // Both bounds are moved on by one to match the span of observationCpu, which starts after the
    // first present and ends after the closing one.
    std::printf("  CPU %.3f s, %.2f %% of one core; %.3f s of it in present calls\n", observationCpu,
                observationCpu / whole * 100, inSeconds(cpuInPresents(log, observationStart + 1, observationEnd + 1)));
    // The 2 % limit applies only where presenting does nothing. With a window the CPU time
    // includes showing the pictures, and it is printed without a verdict.
    if (options.noDisplay) {
        std::printf("  program's own work: %.2f %% of one core: %s (< 2 %%)\n", observationCpu / whole * 100,
                    verdict(observationCpu / whole < 0.02).c_str());
    } else if (serverAtStart && serverAtEnd) {
        std::printf("  X server meanwhile: CPU %.3f s\n", inSeconds(*serverAtEnd - *serverAtStart));
    }
    // secondStart stays 0 if observation 2 had no frame pause, and the comparison then drops this
    // line of the report. The pause is measured from the first present after observation 1 to the
    // first frame of observation 2.
    if (!options.skipSecond && secondStart > observationEnd && secondStart < log.size()) {
        const double pause = inSeconds(log[secondStart].at - log[observationEnd].at);
        const double pauseCpu = inSeconds(log[secondStart].cpu - log[observationEnd].cpu);
        std::printf("pause between the observations: %.4f s, CPU %.3f %% of one core\n", pause,
                    pauseCpu / pause * 100);
    }
    for (const auto& step : platform.stepRecords) {
        if (step.pressed == Ticks{}) continue;
        const double waited = inSeconds(step.pressed - step.waitStart);
        const double cpu = inSeconds(step.pressedCpu - step.waitCpu);
        const auto presentsDuring = std::count_if(log.begin(), log.end(), [&](const auto& present) {
            return present.at > step.waitStart && present.at <= step.pressed;
        });
        std::printf("wait for a key at the %s: %.3f s, %td presents, CPU %.3f %% of one core", step.name.c_str(),
                    waited, presentsDuring, cpu / waited * 100);
        // Here the speed prompt and the final prompt are judged; the introduction pages, left
        // after 300 ms, are only printed.
        if (step.idle >= promptIdle)
            std::printf(": %s (< 1 %%)\n", verdict(cpu / waited < 0.01).c_str());
        else
            std::printf("\n");
    }
    // Linux gives ru_maxrss in kilobytes, so 61440 comes out as 60.0. The figure is for the whole
    // process, the log of presents included.
    const double residentMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
    std::printf("peak resident set: %.1f MB: %s (< 60 MB)\n", residentMegabytes,
                verdict(residentMegabytes < 60).c_str());
    // Status 1 stands for a missed target as well as for a run that gave no figures; the latter
    // has a message on stderr.
    return verdict.allMet ? 0 : 1;
}
