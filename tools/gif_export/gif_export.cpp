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
#include <stdexcept>
#include <vector>

#include "app/program.h"
#include "app/version.h"
#include "gif_export/gif_writer.h"
#include "platform/scripted_platform.h"
#include "screen/number_conversion.h"
#include "screen/program_end.h"
#include "screen/screen.h"

namespace {
constexpr const char* usage = "usage: twin-paradox-gif [--scale N] [--from S] [--to S] BETA OUT.gif";
constexpr const char* helpDetails =
    "Records a run of the program at the speed BETA (0.1 to 0.9999, as typed at its prompt)\n"
    "on a virtual clock, from the first frame of observation 1 to the final prompt, as an\n"
    "animated GIF in real time.\n"
    "  --scale N   each pixel as N x N pixels, 1 to 4 (default 1)\n"
    "  --from S    begin S seconds into the recording (default 0)\n"
    "  --to S      end S seconds into the recording (default: its end)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";
// Long after any run has reached its final prompt.
constexpr Ticks answerTime = seconds(3600);

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return {};
    return value;
}

std::optional<Ticks> secondsValue(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0) return {};
    // Beyond a billion seconds every run has ended.
    if (value >= 1e9) return Ticks::max();
    return Ticks(std::llround(value * 1e9));
}

// The speed as the shortest text that converts back to the same single-precision value.
std::string typedSpeed(float beta) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, beta);
    std::string typed(text, result.ptr);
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

// Removes the temporary file unless it has become the output.
struct TemporaryFile {
    std::string path;
    bool kept = false;
    ~TemporaryFile() {
        if (!kept) std::remove(path.c_str());
    }
};
}  // namespace

std::optional<ExportOptions> parseArguments(std::span<const std::string_view> arguments, std::string& problem) {
    ExportOptions options;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A single dash may start a (negative) speed, so only "--" marks an option.
        if (!argument.starts_with("--")) {
            positional.push_back(argument);
            continue;
        }
        if (argument != "--scale" && argument != "--from" && argument != "--to") {
            problem = "unknown option " + std::string(argument) + "; " + usage;
            return {};
        }
        if (i + 1 == arguments.size()) {
            problem = std::string(argument) + " needs a value";
            return {};
        }
        const std::string_view value = arguments[++i];
        if (argument == "--scale") {
            const std::optional<int> scale = wholeNumber(value);
            if (!scale || *scale < 1 || *scale > 4) {
                problem = "--scale " + quoted(value) + " is not a whole number from 1 to 4";
                return {};
            }
            options.scale = *scale;
        } else {
            const std::optional<Ticks> at = secondsValue(value);
            if (!at) {
                problem = std::string(argument) + " " + quoted(value) + " is not a number of seconds";
                return {};
            }
            (argument == "--from" ? options.from : options.to) = *at;
        }
    }
    if (positional.size() != 2) {
        problem = std::string("expects a speed and an output file; ") + usage;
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
    if (options.to <= options.from) {
        problem = "--to must lie after --from";
        return {};
    }
    return options;
}

void recordRun(float beta, const std::function<void(const Raster&, Ticks)>& onPicture) {
    ScriptedPlatform platform;
    Screen screen(platform);
    platform.keyAt(seconds(1), "a");
    platform.keyAt(seconds(2), "b");
    platform.typeAt(seconds(3), typedSpeed(beta) + "\r");
    platform.keyAt(answerTime, " ");
    // Nothing between the speed entry and the first frame pause presents, so the
    // picture presented just before that pause is the first of observation 1.
    bool recording = false;
    screen.onFramePause = [&] {
        if (recording) return;
        recording = true;
        onPicture(platform.lastPresented, platform.now());
    };
    platform.onPresent = [&](const Raster& picture, Ticks at) {
        if (recording) onPicture(picture, at);
    };
    try {
        runProgram(screen);
    } catch (const ProgramEnd& end) {
        if (recording && end.exitStatus == 0 && platform.now() == answerTime) return;
    } catch (const ScriptedPlatform::ScriptExhausted&) {
    }
    throw std::runtime_error("the run did not end at its final prompt");
}

int exportGif(std::span<const std::string_view> arguments, std::ostream& messages, std::ostream& errors) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        messages << usage << "\n" << helpDetails;
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        messages << "twin-paradox-gif " << programVersion << "\n";
        return 0;
    }
    std::string problem;
    const std::optional<ExportOptions> options = parseArguments(arguments, problem);
    if (!options) {
        errors << "twin-paradox-gif: " << problem << "\n";
        return 2;
    }

    // Written beside the output and renamed over it only when complete.
    TemporaryFile temporary{options->output + ".partial-XXXXXX"};
    const int descriptor = ::mkstemp(temporary.path.data());
    if (descriptor < 0) {
        errors << "twin-paradox-gif: cannot create a file beside " << options->output << ": " << std::strerror(errno)
               << "\n";
        temporary.kept = true;
        return 1;
    }
    ::close(descriptor);
    try {
        std::ofstream file(temporary.path, std::ios::binary | std::ios::trunc);
        GifWriter writer(file, options->scale);
        FramePacer pacer(writer, options->from, options->to);
        Ticks first{-1}, last{0};
        recordRun(options->beta, [&](const Raster& picture, Ticks at) {
            if (first < Ticks(0)) first = at;
            last = at;
            pacer.present(picture, at);
        });
        const Ticks runEnd = last + finalPictureHold;
        pacer.finish(runEnd);
        if (!pacer.framesAdded()) {
            errors << "twin-paradox-gif: --from lies beyond the end of the run at " << secondsText(runEnd - first)
                   << "\n";
            return 2;
        }
        const bool written = writer.finish();
        file.close();
        if (!written || !file) {
            errors << "twin-paradox-gif: cannot write " << temporary.path << ": "
                   << (written ? std::strerror(errno) : writer.problem()) << "\n";
            return 1;
        }
        // mkstemp makes the file private; an output gets the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.path.c_str(), 0666 & ~mask);
        if (std::rename(temporary.path.c_str(), options->output.c_str()) != 0) {
            errors << "twin-paradox-gif: cannot replace " << options->output << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        temporary.kept = true;
        const Ticks clipEnd = std::min(options->to, runEnd - first);
        std::error_code unknownSize;
        messages << "twin-paradox-gif: wrote " << options->output << ": " << writer.framesWritten() << " frames, "
                 << secondsText(clipEnd - options->from) << ", "
                 << std::filesystem::file_size(options->output, unknownSize) << " bytes\n";
        return 0;
    } catch (const std::exception& failure) {
        errors << "twin-paradox-gif: " << failure.what() << "\n";
        return 1;
    }
}
