/*
 * Reads CPU times for the measurements and implements two platforms: one that sleeps in real time,
 * and one that types a script on top of another platform. The script moves on in two calls:
 * waitUntil arms the next step and cuts the wait short at its due time, and pumpEvents, once that
 * time has come, delivers the keys and disarms it. While a step is armed, the last entry of
 * stepRecords belongs to it.
 */
#include "measuring_platforms.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "screen/key_table.h"

namespace {
Ticks fromTimeval(const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); }
}  // namespace

Ticks processCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return fromTimeval(usage.ru_utime) + fromTimeval(usage.ru_stime);
}

std::optional<Ticks> otherProcessCpuTime(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; fields are counted from its closing parenthesis.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Fields 14 and 15 of the line are user and system time in clock ticks; the state is field 3.
    for (int i = 3; i < 14; ++i) fields >> field;
    long long user = 0, system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // Multiplied before the division to keep parts of a second: at 100 ticks a second, 250 ticks
    // give 2,500,000,000 ns.
    return Ticks((user + system) * 1'000'000'000LL / ticksPerSecond);
}

Ticks SleepingPlatform::now() {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
}

void SleepingPlatform::waitUntil(Ticks deadline) {
    // Nothing could end a wait without limit here: no key ever arrives by itself.
    if (deadline == forever) throw std::logic_error("the program waits for a key that nobody will type");
    // The deadline is absolute, so the call can be repeated after a signal without lengthening the
    // wait.
    timespec until{};
    until.tv_sec = static_cast<time_t>(deadline.count() / 1'000'000'000);
    until.tv_nsec = static_cast<long>(deadline.count() % 1'000'000'000);
    // steady_clock is CLOCK_MONOTONIC on Linux.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void KeyScriptPlatform::present(const Raster& raster) {
    const Ticks before = inner_.now();
    const Ticks cpuBefore = processCpuTime();
    inner_.present(raster);
    const Ticks after = inner_.now();
    const Ticks cpuAfter = processCpuTime();
    // Both stamps are taken after the present, so the difference between two entries covers the
    // later present and not the earlier.
    presents.push_back({after, cpuAfter, after - before, cpuAfter - cpuBefore, false});
}

void KeyScriptPlatform::pumpEvents(KeyEvents& events) {
    inner_.pumpEvents(events);
    // The list is emptied as it is read, so these keys go out once, whether or not a step is
    // armed.
    for (const std::string& key : std::exchange(pending_, {}))
        if (const std::optional<KeyEvent> down = keyDownFor(key)) events.push_back(*down);
    if (!armed_ || inner_.now() < due_) return;
    stepRecords.back().pressed = inner_.now();
    stepRecords.back().pressedCpu = processCpuTime();
    const Step& step = steps_[next_];
    for (const std::string& key : step.keys) {
        if (const std::optional<KeyEvent> down = keyDownFor(key)) events.push_back(*down);
    }
    armed_ = false;
    ++next_;
    if (step.then) step.then();
}

void KeyScriptPlatform::waitUntil(Ticks deadline) {
    // An armed step keeps its due time through later waits. A wait with a deadline arms only a
    // step marked onAnyWait; a wait without limit arms whichever is next.
    if (!armed_ && (deadline == forever || (next_ < steps_.size() && steps_[next_].onAnyWait))) {
        if (next_ == steps_.size()) throw ScriptEnded{};
        armed_ = true;
        due_ = inner_.now() + steps_[next_].idle;
        stepRecords.push_back({steps_[next_].name, steps_[next_].idle, inner_.now(), processCpuTime(), {}, {}});
    }
    inner_.waitUntil(armed_ ? std::min(deadline, due_) : deadline);
}
