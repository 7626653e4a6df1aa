#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "screen/platform.h"
#include "screen/raster.h"
#include "screen/side_picture.h"

struct ExportOptions {
    float beta = 0;
    int scale = 1;
    Ticks from{0};
    Ticks to = Ticks::max();
    bool toGiven = false;  // --to was given, so a run ending before it says so
    bool diagram = false;  // each frame with the spacetime diagram beside the picture
    std::string output;
    std::string language = "en";  // of the picture's texts
};

// How long the GIF holds the final picture, where the program waits for a key, before it loops.
inline constexpr Ticks finalPictureHold = Ticks(5'000'000'000);

// Reads `[--scale N] [--from S] [--to S] [--diagram] [--lang CODE] BETA OUT.gif`. BETA is checked as
// the speed prompt checks a typed line. Empty, with the reason in `problem`,
// when the command line is not valid.
std::optional<ExportOptions> parseArguments(std::span<const std::string_view> arguments, std::string& problem);

// Runs the program at the speed on the scripted platform: pages through the
// introduction, types the speed and answers the final prompt with SPACE.
// Hands over every picture presented from the first frame of observation 1
// to the final prompt, with its virtual time; with `diagram`, run as with
// --diagram, and with the diagram shown beside it (else null). Throws
// std::runtime_error when the run does not end at the final prompt.
void recordRun(float beta, const std::function<void(const Raster&, Ticks)>& onPicture);
void recordRun(float beta, bool diagram,
               const std::function<void(const Raster&, const SidePicture* beside, Ticks)>& onPicture);

// The whole tool: arguments without the program name. Returns the exit status:
// 0 when the GIF is written, 2 for a bad command line, 1 when writing fails.
// Messages go to `messages` (one line on success) and `errors`.
int exportGif(std::span<const std::string_view> arguments, std::ostream& messages, std::ostream& errors);
