#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"

namespace {
using Pixels = std::array<std::uint8_t, Raster::width * Raster::height>;

struct UnmarkedChange {
    int presents = 0;
    int rowsChanged = 0;
    std::string first;
};

// Checks each row of the raster presented against the same row presented before.
void checkRows(const Raster& raster, Pixels& shown, UnmarkedChange& found) {
    for (int y = 0; y < Raster::height; ++y) {
        std::uint8_t* before = &shown[static_cast<std::size_t>(y) * Raster::width];
        const std::uint8_t* now = raster.row(y);
        if (std::memcmp(before, now, Raster::width) == 0) continue;
        ++found.rowsChanged;
        int first = 0, last = Raster::width - 1;
        while (before[first] == now[first]) ++first;
        while (before[last] == now[last]) --last;
        const Raster::ColumnRange marked = raster.changedColumns(y);
        if (found.first.empty() && (first < marked.first || last > marked.last))
            found.first = "present " + std::to_string(found.presents) + ", row " + std::to_string(y) + ": columns " +
                          std::to_string(first) + " to " + std::to_string(last) + " changed, marked " +
                          std::to_string(marked.first) + " to " + std::to_string(marked.last);
        std::memcpy(before, now, Raster::width);
    }
    ++found.presents;
}
}  // namespace

// The window and the page compare and send only the columns the raster marks
// as changed: a drawing that changed a pixel without marking it would leave
// the old colour on the screen.
TEST(ChangedColumns, EveryPixelThatDiffersFromThePresentBeforeIsMarkedThroughAWholeRun) {
    for (const std::string speed : {"0.5", "0.95"}) {
        SCOPED_TRACE("beta " + speed);
        ScriptedRun run(speed + "\r");
        Pixels shown{};
        UnmarkedChange found;
        run.platform.onPresent = [&](const Raster& raster, Ticks) { checkRows(raster, shown, found); };
        run.play([](Screen& screen) { runProgram(screen); });
        EXPECT_EQ("", found.first);
        // Introduction, prompt, both observations, the final prompt.
        EXPECT_GT(found.presents, 3000);
        EXPECT_GT(found.rowsChanged, 100000);
    }
}
