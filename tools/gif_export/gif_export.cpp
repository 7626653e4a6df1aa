/*
 * Turns a command line into a recorded run of the program and a GIF of it. exportGif answers help
 * and version requests first, then parses, selects the language and only then records, since the
 * run draws its texts in it. Pictures flow from the scripted run through recordRun's callback into
 * a pacer, which holds the clip's bounds, and on to the GIF writer. A named file is written under
 * a partial name and takes the target's place as the last step, so a failure before that leaves
 * the old file as it was.
 */
#include "gif_export/gif_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "app/language.h"
#include "model/trip.h"
#include "app/version.h"
#include "diagram/diagram.h"
#include "gif_export/gif_writer.h"
#include "gif_export/output_file.h"
#include "platform/scripted/scripted_run.h"
#include "screen/number_conversion.h"
#include "screen/translation.h"

namespace {
constexpr const char* usage = "usage: twin-paradox-gif [--scale N] [--from S] [--to S] [--diagram] [--lang CODE] [--] BETA OUT.gif";
constexpr const char* helpDetails =
    "Records a run of the program at the speed BETA (0.1 to 0.9999, as typed at its prompt)\n"
    "on a virtual clock, from the first frame of observation 1 to the final prompt, as an\n"
    "animated GIF in real time. OUT.gif is replaced only once the GIF is complete; a\n"
    "symbolic link writes the file it points to, and - writes to standard output.\n"
    "Each option is given at most once, as --name VALUE or --name=VALUE; -- ends the options.\n"
    "  --scale N   each pixel as N x N pixels, 1 to 4 (default 1)\n"
    "  --from S    begin S seconds into the recording (default 0)\n"
    "  --to S      end S seconds into the recording (default: its end)\n"
    "  --diagram   the spacetime diagram of the trip beside each picture (960 x 480)\n"
    "  --lang CODE the language of the picture's texts, such as de (default en, English)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";
// Long after any run has reached its final prompt.
constexpr Ticks answerTime = seconds(3600);

// from_chars stops at the first character it cannot use, so the end is compared too: "2x" reads 2
// but is refused. Empty text and a value too big for int come back as errors.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return {};
    return value;
}

std::optional<double> secondsValue(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which isfinite keeps out; "1e3" is accepted as 1000
    // seconds.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0) return {};
    return value;
}

Ticks ticksOf(double secondsValue) {
    // Beyond a billion seconds every run has ended.
    if (secondsValue >= 1e9) return Ticks::max();
    // Ticks are nanoseconds: 2.5 becomes 2'500'000'000. Below the limit above, the product stays
    // under 1e18 and fits 64 bits.
    return Ticks(std::llround(secondsValue * 1e9));
}

// The speed as the shortest text that converts back to the same single-precision value.
std::string typedSpeed(float beta) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, beta);
    std::string typed(text, result.ptr);
    // The run receives its speed only as typed text, so the text goes through convertLine here; a
    // difference would record another speed than the one asked for.
    const Conversion back = convertLine(typed);
    if (back.result != Conversion::Result::Number || back.value != beta)
        throw std::runtime_error("the speed " + typed + " does not convert back to itself");
    return typed;
}

std::string secondsText(Ticks duration) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(duration.count()) / 1e9);
    return text;
}

// Standard output as the output name.
constexpr std::string_view standardOutput = "-";
constexpr std::string_view diagramOption = "--diagram";
// The argument after which every argument is the speed or the output name.
constexpr std::string_view endOfOptions = "--";
constexpr Ticks gifTimeUnit = Ticks(10'000'000);

// Seconds as written on the command line, compared before they become ticks,
// which hold every run but not every number.
struct Clip {
    double from = 0;
    std::optional<double> to;
};
}  // namespace

// Walks the arguments once, so options may stand before, between or after the speed and the output
// name. The first fault sets the problem and ends the parse. Checks that need several values, such
// as --from against --to, wait until the walk is over, which makes the order of the options
// irrelevant.
std::optional<ExportOptions> parseArguments(std::span<const std::string_view> arguments, std::string& problem) {
    ExportOptions options;
    Clip clip;
    std::vector<std::string_view> positional;
    std::vector<std::string_view> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == endOfOptions) {
            optionsEnded = true;
            continue;
        }
        // A single dash may start a (negative) speed, so only "--" marks an option.
        if (optionsEnded || !argument.starts_with("--")) {
            positional.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        // For "--scale=2" this is "--scale"; without an equals sign the position is npos and
        // substr takes the whole argument.
        const std::string_view name = argument.substr(0, equals);
        if (name != "--scale" && name != "--from" && name != "--to" && name != diagramOption && name != "--lang") {
            problem = "unknown option " + std::string(name) + "; " + usage;
            return {};
        }
        if (std::find(given.begin(), given.end(), name) != given.end()) {
            problem = std::string(name) + " is given more than once";
            return {};
        }
        given.push_back(name);
        if (name == diagramOption) {
            if (equals != std::string_view::npos) {
                problem = std::string(diagramOption) + " takes no value";
                return {};
            }
            options.diagram = true;
            continue;
        }
        if (equals == std::string_view::npos && i + 1 == arguments.size()) {
            problem = std::string(name) + " needs a value";
            return {};
        }
        // The separate form advances i past the value, which is taken whatever it looks like: in
        // "--from --to 5", "--to" becomes the value of --from and is refused as no number of
        // seconds.
        const std::string_view value = equals == std::string_view::npos ? arguments[++i] : argument.substr(equals + 1);
        if (name == "--lang") {
            if (const std::string refused = languageRefused(value); !refused.empty()) {
                problem = "--lang: " + refused;
                return {};
            }
            options.language = value;
        } else if (name == "--scale") {
            const std::optional<int> scale = wholeNumber(value);
            if (!scale || *scale < 1 || *scale > 4) {
                problem = "--scale " + quoted(value) + " is not a whole number from 1 to 4";
                return {};
            }
            options.scale = *scale;
        } else {
            const std::optional<double> at = secondsValue(value);
            if (!at) {
                problem = std::string(name) + " " + quoted(value) + " is not a number of seconds";
                return {};
            }
            if (name == "--from")
                clip.from = *at;
            else
                clip.to = *at;
        }
    }
    if (positional.size() != 2) {
        problem = std::string("expects a speed and an output file; ") + usage;
        return {};
    }
    // The prompt reads a blank line as 0; here it is a speed left out.
    if (positional[0].find_first_not_of(' ') == std::string_view::npos) {
        problem = "speed " + quoted(positional[0]) + ": no number was given";
        return {};
    }
    const Conversion speed = convertLine(positional[0]);
    if (speed.result == Conversion::Result::Redo) {
        problem = "speed " + quoted(positional[0]) + " is not a number";
        return {};
    }
    if (speed.result == Conversion::Result::Overflow || !speedAccepted(speed.value)) {
        problem = "speed " + quoted(positional[0]) + " lies outside 0.1 to 0.9999";
        return {};
    }
    options.beta = speed.value;
    if (positional[1].empty()) {
        problem = "the output file name is empty";
        return {};
    }
    options.output = positional[1];
    // Compared as doubles: --from 2e9 --to 3e9 is a valid order, though both become Ticks::max()
    // below and would look equal.
    if (clip.to && *clip.to <= clip.from) {
        problem = "--to must lie after --from";
        return {};
    }
    // With --from 1, --to 1.005 leaves 5'000'000 ticks and is refused below, while --to 1.01
    // leaves exactly one unit and passes.
    options.from = ticksOf(clip.from);
    if (clip.to) options.to = ticksOf(*clip.to);
    // The GIF counts time in hundredths of a second: a shorter clip holds no frame.
    // (A clip that starts beyond every run is told so once the run is known.)
    if (clip.to && options.from != Ticks::max() && options.to - options.from < gifTimeUnit) {
        problem = "the clip from --from to --to is shorter than one frame (0.01 s)";
        return {};
    }
    // The default end is Ticks::max() too, so the value alone cannot tell whether a late end was
    // asked for.
    options.toGiven = clip.to.has_value();
    return options;
}

void recordRun(float beta, const std::function<void(const Raster&, Ticks)>& onPicture) {
    recordRun(beta, false, [&](const Raster& picture, const SidePicture*, Ticks at) { onPicture(picture, at); });
}

void recordRun(float beta, bool diagram,
               const std::function<void(const Raster&, const SidePicture* beside, Ticks)>& onPicture) {
    ScriptedRun run(typedSpeed(beta) + "\r");
    run.platform.keyAt(answerTime, " ");
    // Nothing between the speed entry and the first frame pause presents, so the
    // picture presented just before that pause is the first of observation 1
    // (and the diagram beside it has not changed since).
    bool recording = false;
    // The first frame pause switches recording on and hands over the picture already on show;
    // later pauses return at once, and from then on onPresent delivers the pictures. Those of the
    // introduction and the speed prompt come earlier and are dropped.
    run.screen.onFramePause = [&] {
        if (recording) return;
        recording = true;
        onPicture(run.platform.lastPresented, run.platform.side, run.platform.now());
    };
    run.platform.onPresent = [&](const Raster& picture, Ticks at) {
        if (recording) onPicture(picture, run.platform.side, at);
    };
    ProgramOptions options;
    options.diagram = diagram;
    const std::optional<int> exitStatus = run.play([&](Screen& screen) { runProgram(screen, options); });
    // The answer comes an hour into virtual time, so the clock has to stand exactly there when the
    // run ends. One that ended sooner, or gave no exit status (an empty optional does not equal
    // 0), is an error.
    if (recording && exitStatus == 0 && run.platform.now() == answerTime) return;
    throw std::runtime_error("the run did not end at its final prompt");
}

namespace {
// Help or the version; as in coreutils, a write that fails (a full disk, a closed pipe) is an error.
int showText(const std::string& text, std::ostream& messages, std::ostream& errors) {
    // Cleared so that an older error is not reported as the cause; the flush brings a failed write
    // to light before the stream is tested.
    errno = 0;
    messages << text << std::flush;
    if (messages) return 0;
    errors << "twin-paradox-gif: write error" << (errno ? std::string(": ") + std::strerror(errno) : "") << "\n";
    return 1;
}

std::string outputName(const ExportOptions& options) {
    return options.output == standardOutput ? "standard output" : options.output;
}

// Records the run and writes the GIF to `out`; `summary` becomes the line that
// says what was written. Returns the exit status.
int writeGif(const ExportOptions& options, std::ostream& out, std::string& summary, std::ostream& errors) {
    GifWriter writer(out, options.scale, Raster::width + (options.diagram ? Diagram::width : 0));
    FramePacer pacer(writer, options.from, options.to);
    // The negative start marks that no picture has come yet, so it relies on times from 0 up. The
    // first time then stays fixed while the last moves with each picture.
    Ticks first{-1}, last{0};
    GifPicture combined;
    recordRun(options.beta, options.diagram, [&](const Raster& picture, const SidePicture* beside, Ticks at) {
        if (first < Ticks(0)) first = at;
        last = at;
        if (!beside) {
            pacer.present(picture, at);
            return;
        }
        combined.assign(picture, beside);
        pacer.present(combined, at);
    });
    // The hold counts from the last picture: with the first at 2 s and the last at 62 s, the run
    // ends at 67 s and is 65 s long.
    const Ticks runEnd = last + finalPictureHold;
    const Ticks runLength = runEnd - first;
    pacer.finish(runEnd);
    if (!pacer.framesAdded()) {
        errors << "twin-paradox-gif: --from lies beyond the end of the run at " << secondsText(runLength) << "\n";
        return 2;
    }
    // Buffered bytes can still fail to land, so the flush is part of the check. The writer's own
    // reason comes first; without one, errno's text is used.
    if (!writer.finish() || !out.flush()) {
        errors << "twin-paradox-gif: cannot write " << outputName(options) << ": "
               << (writer.problem().empty() ? std::strerror(errno) : writer.problem()) << "\n";
        return 1;
    }
    if (options.toGiven && options.to > runLength)
        errors << "twin-paradox-gif: --to lies beyond the end of the run at " << secondsText(runLength)
               << "; the GIF ends there\n";
    // An open end or a late --to is cut to the run's length, so the summary gives the real
    // duration: from 2 s in a run of 65 s it says "63.00 s".
    const Ticks clipEnd = std::min(options.to, runLength);
    summary = "twin-paradox-gif: wrote " + outputName(options) + ": " + std::to_string(writer.framesWritten()) +
              " frames, " + secondsText(clipEnd - options.from);
    // tellp gives -1 on a stream that has no position, such as a pipe, and the size is then left
    // out.
    if (const std::streamoff size = out.tellp(); size >= 0) summary += ", " + std::to_string(size) + " bytes";
    summary += "\n";
    return 0;
}
}  // namespace

int exportGif(std::span<const std::string_view> arguments, std::ostream& messages, std::ostream& errors) {
    // Only arguments before "--" ask for help, so after it "--help" can name an output file. The
    // search comes before the parse, which would refuse a command line without speed and output.
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), endOfOptions);
    const auto given = [&](std::string_view option) { return std::find(arguments.begin(), optionsEnd, option) != optionsEnd; };
    if (given("--help") || given("-h")) return showText(std::string(usage) + "\n" + helpDetails, messages, errors);
    if (given("--version")) return showText("twin-paradox-gif " + std::string(programVersion) + "\n", messages, errors);
    std::string problem;
    const std::optional<ExportOptions> options = parseArguments(arguments, problem);
    if (!options) {
        errors << "twin-paradox-gif: " << problem << "\n";
        return 2;
    }

    useCatalogue(catalogueFor(options->language));
    try {
        std::string summary;
        if (options->output == standardOutput) {
            // The GIF is what standard output carries; the summary goes with the other messages.
            const int status = writeGif(*options, messages, summary, errors);
            // Empty when writeGif failed, since it fills the summary only on success.
            errors << summary;
            return status;
        }
        const std::optional<std::string> target = outputTarget(options->output, problem);
        if (!target) {
            errors << "twin-paradox-gif: " << problem << "\n";
            return 1;
        }
        // Written beside the target and renamed over it only when complete.
        PartialFile partial;
        if (!partial.create(*target, problem)) {
            errors << "twin-paradox-gif: " << problem << "\n";
            return 1;
        }
        // Declared after the partial file, so on an early return the stream is closed before that
        // object is destroyed.
        std::ofstream file(partial.path(), std::ios::binary | std::ios::trunc);
        const int status = writeGif(*options, file, summary, errors);
        if (status != 0) return status;
        // Closing writes out what is left and sets the stream's fail bit on error, so it has to
        // come before the test and before the file takes the target's name.
        file.close();
        if (!file) {
            errors << "twin-paradox-gif: cannot write " << partial.path() << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        if (!partial.replaceTarget(problem)) {
            errors << "twin-paradox-gif: " << problem << "\n";
            return 1;
        }
        messages << summary;
        return 0;
    } catch (const std::exception& failure) {
        errors << "twin-paradox-gif: " << failure.what() << "\n";
        return 1;
    }
}
