/*
 * Tests the GIF exporter in this process through exportGif with string streams, and as a spawned
 * tool where signals, process ids or a moved folder matter. The expected frames come from running
 * the program itself: its pictures go through a FramePacer into a sink that keeps fingerprints and
 * delays, which are then compared with the decoded file. Tests that write files start from an
 * emptied folder, so a listing afterwards shows whatever an export left behind.
 */
#include "gif_export/gif_export.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/language.h"
#include "app/program.h"
#include "gif_export/gif_writer.h"
#include "platform/scripted/scripted_run.h"
#include "presenter/diagram_beside.h"
#include "scene/observation_sequence.h"
#include "support/cells.h"
#include "support/harness.h"
#include "screen/translation.h"
#include "tools/gif_decoding.h"

namespace fs = std::filesystem;

namespace {
// One hundredth of a second in nanoseconds, the unit in which a GIF stores its delays.
constexpr Ticks hundredth = Ticks(10'000'000);

// A fresh, empty folder for one test.
fs::path freshFolder(const std::string& name) {
    // Emptying the folder matters because tests compare its complete listing, and loops ask for
    // the same name again for each case. Tests that may run at the same time need different names.
    const fs::path folder = fs::path(TWIN_TEST_OUTPUT_DIR) / "gif_export" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Sorted because a directory is listed in no particular order; the tests compare the result with
// whole vectors. Subfolders appear by name, without their contents.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Outcome {
    int status = -1;
    std::string messages, errors;
};

// Calls the exporter directly, with string streams standing in for standard output and standard
// error. The views point into `arguments`, which outlives the call.
Outcome runTool(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream messages, errors;
    Outcome o;
    o.status = exportGif(views, messages, errors);
    o.messages = messages.str();
    o.errors = errors.str();
    return o;
}

// A fingerprint of one picture, eight pixels at a time in four independent lanes.
std::uint64_t pictureHash(const std::uint8_t* pixels, std::size_t size) {
    // The different starting values make a word count differently in each lane. Every round reads
    // 32 bytes, so the size must be a multiple of 32: 640 x 480 pixels take 9600 rounds and 960 x
    // 480 take 14400. Words are read in the machine's byte order, so compare fingerprints only
    // within one run and don't store them.
    std::uint64_t lanes[4] = {14695981039346656037ull, 1, 2, 3};
    for (std::size_t at = 0; at < size; at += sizeof lanes)
        for (std::size_t lane = 0; lane < 4; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, pixels + at + 8 * lane, 8);
            lanes[lane] = (lanes[lane] ^ word) * 1099511628211ull;
        }
    std::uint64_t hash = 0;
    for (std::uint64_t lane : lanes) hash = (hash ^ lane ^ (lane >> 31)) * 0x9E3779B97F4A7C15ull;
    return hash;
}

// Both overloads hash the plain pixel bytes, so a Raster decoded from a GIF and a GifPicture given
// to a sink have the same fingerprint when their pixels are equal.
std::uint64_t pictureHash(const Raster& picture) { return pictureHash(picture.pixels().data(), picture.pixels().size()); }
std::uint64_t pictureHash(const GifPicture& picture) {
    return pictureHash(picture.pixels().data(), picture.pixels().size());
}

// Frames as (picture fingerprint, delay), an equal picture lengthening the one before, as the GIF stores them.
struct FingerprintSink : FrameSink {
    std::vector<std::pair<std::uint64_t, int>> frames;
    void addFrame(const GifPicture& picture, int delay) override {
        const std::uint64_t hash = pictureHash(picture);
        // A picture shown for 2 hundredths and then presented again for 3 becomes one frame of 5.
        // Without this the frame count would differ from the GIF's wherever the program presents
        // an unchanged picture.
        if (!frames.empty() && frames.back().first == hash)
            frames.back().second += delay;
        else
            frames.push_back({hash, delay});
    }
    // Needs a frame added before, as back() of an empty vector is undefined.
    void lengthenLastFrame(int hundredths) override { frames.back().second += hundredths; }
};

// What the program itself shows at a speed: the pictures it presents from the
// first frame of observation 1 on, until SPACE answers the final prompt, and
// the frames they make for a clip [from, to).
struct ProgramPictures {
    // One entry per recorded picture, at the same index in both vectors; the first time is the
    // zero point from which clip limits count.
    std::vector<std::uint64_t> hashes;
    std::vector<Ticks> times;
    Raster finalPicture;
    FingerprintSink expected;

    explicit ProgramPictures(const std::string& typedSpeed, Ticks from = Ticks(0), Ticks to = Ticks::max()) {
        ScriptedRun run(typedSpeed + "\r");
        FramePacer pacer(expected, from, to);
        // In virtual time, so the wait costs nothing. The key has to come after the last frame of
        // the run, or it would not be there for the final prompt.
        run.platform.keyAt(seconds(1000), " ");
        const auto take = [&](const Raster& picture, Ticks at) {
            hashes.push_back(pictureHash(picture));
            times.push_back(at);
            pacer.present(picture, at);
        };
        // The first frame pause marks the first frame of observation 1. Its picture has already
        // been presented by then, so it is taken from the platform here. This entry also makes
        // `times` non-empty, which switches onPresent on; the screens before it, such as the speed
        // prompt, are thus left out, and later pauses add nothing.
        run.screen.onFramePause = [&] {
            if (times.empty()) take(run.platform.lastPresented, run.platform.now());
        };
        run.platform.onPresent = [&](const Raster& picture, Ticks at) {
            if (!times.empty()) take(picture, at);
        };
        EXPECT_TRUE(run.play([](Screen& screen) { runProgram(screen); })) << "SPACE did not answer the final prompt";
        finalPicture = run.platform.lastPresented;
        // The last picture has no successor to end it, so it is given finalPictureHold. If nothing
        // was recorded there is no last time to count from.
        if (!times.empty()) pacer.finish(times.back() + finalPictureHold);
    }
};

// The picture a canvas shows at `scale`, and whether every pixel is repeated scale x scale times.
Raster reduced(const std::vector<std::uint8_t>& canvas, int scale, bool& repeated) {
    if (scale == 1) {
        repeated = true;
        return DecodedGif::toRaster(canvas);
    }
    const int width = Raster::width * scale;
    Raster picture;
    repeated = true;
    for (int y = 0; y < Raster::height * scale; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t colour = canvas[static_cast<std::size_t>(y * width + x)];
            // The top left pixel of each block sets the colour and the others are compared with
            // it. Going row by row visits that pixel first: at scale 2, canvas pixel (5, 3) is
            // checked against picture pixel (2, 1), which was set from (4, 2).
            if (x % scale == 0 && y % scale == 0)
                picture.set(x / scale, y / scale, colour);
            else if (colour != picture.at(x / scale, y / scale))
                repeated = false;
        }
    return picture;
}
}  // namespace

struct ExportCase {
    const char* name;
    std::string speed;
    std::vector<std::string> options;
    int scale;
    Ticks from, to;  // the clip asked for; to = max: up to the end
};

// googletest finds this by its name and prints the case's name in failure messages instead of its
// raw bytes.
void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

class GifExportRun : public testing::TestWithParam<ExportCase> {};

// The clips cover a whole run, one open at its end, one inside an observation and one enlarged
// across the pause. Each name also becomes part of a test name, where only letters, digits and
// underscores are allowed, and names the output folder.
INSTANTIATE_TEST_SUITE_P(
    Clips, GifExportRun,
    testing::Values(ExportCase{"WholeRunAtHalf", "0.5", {}, 1, Ticks(0), Ticks::max()},
                    ExportCase{"EndOfARunAt0_9999", "0.9999", {"--from", "70"}, 1, seconds(70), Ticks::max()},
                    ExportCase{"ThreeSecondsFrom10s", "0.5", {"--from", "10", "--to", "13"}, 1, seconds(10),
                               seconds(13)},
                    ExportCase{"AcrossThePauseEnlarged", "0.5", {"--scale", "2", "--from", "33.5", "--to", "38.5"}, 2,
                               seconds(33.5), seconds(38.5)}),
    [](const testing::TestParamInfo<ExportCase>& each) { return std::string(each.param.name); });

TEST_P(GifExportRun, WritesWhatTheProgramShowsWithDelaysOfTwoHundredthsOrMore) {
    const ExportCase& c = GetParam();
    const fs::path folder = freshFolder(c.name);
    const fs::path output = folder / "run.gif";
    std::vector<std::string> arguments = c.options;
    arguments.push_back(c.speed);
    arguments.push_back(output.string());
    const Outcome o = runTool(arguments);
    ASSERT_EQ(0, o.status) << o.errors;
    EXPECT_EQ("", o.errors);
    // The output alone: no partial file may stay beside it.
    EXPECT_EQ(std::vector<std::string>{"run.gif"}, filesIn(folder));

    const ProgramPictures program(c.speed, c.from, c.to);
    // Keeps the comparisons below from passing on a run that was hardly recorded; at 0.5
    // observation 1 alone has 2002 frames.
    ASSERT_GT(program.times.size(), 2000u);
    // Runs from the first recorded picture to the end of the final picture's hold. For a clip
    // without an end, min() then chooses this length; for 10 s to 13 s the clip length is 3 s, or
    // 300 hundredths.
    const Ticks runLength = program.times.back() + finalPictureHold - program.times.front();
    const Ticks clipLength = std::min(c.to, runLength) - c.from;

    const DecodedGif gif = DecodedGif::fromFile(output.string());
    ASSERT_TRUE(gif.ok());
    ASSERT_EQ(640 * c.scale, gif.width());
    ASSERT_EQ(480 * c.scale, gif.height());
    const std::vector<Rgb> colours = gif.globalColours();
    ASSERT_EQ(palette.size(), colours.size());
    for (std::size_t i = 0; i < palette.size(); ++i)
        EXPECT_TRUE(colours[i].red == palette[i].red && colours[i].green == palette[i].green &&
                    colours[i].blue == palette[i].blue)
            << "colour " << i;
    EXPECT_TRUE(gif.loopsEndlessly());

    // The frames that the program's own pictures make.
    const auto& expected = program.expected.frames;
    // Must stop the test on a difference, because the frame index is used to look into `expected`
    // below.
    ASSERT_EQ(static_cast<int>(expected.size()), gif.frameCount());
    int elapsed = 0;  // hundredths
    int framesNotAsExpected = 0;
    int framesNotRepeated = 0;
    Raster last;
    gif.play([&](int index, const std::vector<std::uint8_t>& canvas) {
        const int delay = gif.frame(index).delay;
        // Many viewers slow down delays of 0 or 1 hundredth, which would stretch the run.
        EXPECT_GE(delay, 2) << "frame " << index;
        bool repeated = false;
        last = reduced(canvas, c.scale, repeated);
        if (!repeated) ++framesNotRepeated;
        const auto& [hash, expectedDelay] = expected[static_cast<std::size_t>(index)];
        // Mismatches are counted instead of reported one by one, so that a shifted run gives one
        // failure and not thousands.
        if (pictureHash(last) != hash || delay != expectedDelay) ++framesNotAsExpected;
        elapsed += delay;
    });
    EXPECT_EQ(0, framesNotAsExpected);
    EXPECT_EQ(0, framesNotRepeated);
    // Single delays are whole hundredths and so are rounded, but the rounding must not add up:
    // over any number of frames the sum stays within one hundredth of the clip's length.
    EXPECT_LT(std::chrono::abs(elapsed * hundredth - clipLength), hundredth)
        << elapsed << " hundredths for " << clipLength.count() << " ns";
    // Only a clip that runs to the end closes with the final prompt. `last` still holds the canvas
    // of the last frame visited.
    if (c.to == Ticks::max()) {
        EXPECT_TRUE(last == program.finalPicture) << "the last frame is not the final prompt";
    }
}

TEST(GifExport, RecordsFromTheFirstFrameOfObservationOneToTheFinalPrompt) {
    int pictures = 0;
    Raster first, last;
    recordRun(0.5f, [&](const Raster& picture, Ticks) {
        // Keeps the first picture and overwrites the other on every call, so that both ends of the
        // recording can be examined.
        if (pictures++ == 0) first = picture;
        last = picture;
    });
    // Every frame of both observations (2002 and 1872 at 0.5), the one-second
    // pauses (one in observation 1, three in observation 2), the pause between
    // the observations and the final prompt.
    EXPECT_EQ(2002 + 1872 + 4 + 1 + 1, pictures);
    EXPECT_TRUE(textShows(first, 3, 35, "(v = 0.50c)", 11));
    EXPECT_TRUE(textShows(first, 7, 10, "time:   0.00 Ys", 7));
    EXPECT_TRUE(textShows(last, 1, 1, "-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)", 11));
}

TEST(GifExport, RecordsInTheLanguageAskedFor) {
    std::string problem;
    const std::vector<std::string_view> arguments{"--lang=de", "0.5", "a.gif"};
    const std::optional<ExportOptions> options = parseArguments(arguments, problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ("de", options->language);
    EXPECT_EQ("en", parseArguments(std::vector<std::string_view>{"0.5", "a.gif"}, problem)->language);
    // recordRun takes no language, so the catalogue has to be chosen before it. That choice is
    // shared by the whole process and is undone right after the recording, or later tests would
    // see German texts.
    useCatalogue(catalogueFor("de"));
    Raster first;
    bool seen = false;
    recordRun(0.5f, [&](const Raster& picture, Ticks) {
        if (!std::exchange(seen, true)) first = picture;
    });
    useCatalogue(nullptr);
    // German writes the decimal comma.
    EXPECT_TRUE(textShows(first, 3, 35, "(v = 0,50c)", 11));
    EXPECT_TRUE(textShows(first, 7, 10, "Zeit:   0,00 a", 7));
}

TEST(GifExport, TakesSpeedsAndOptionsAsThePromptWouldTakeThem) {
    struct Case {
        std::vector<std::string_view> arguments;
        float beta;
        int scale;
    };
    // Speeds may start with the point, carry a sign or spaces around them, and use D or E for the
    // exponent. Options may stand before, between or after the two plain arguments, with the value
    // separate or after an equals sign, and `--` ends them.
    const Case cases[] = {
        {{"0.1", "a.gif"}, 0.1f, 1},
        {{".1", "a.gif"}, 0.1f, 1},
        {{"1D-1", "a.gif"}, 0.1f, 1},
        {{"0.9999", "a.gif"}, 0.9999f, 1},
        {{"0.99990", "a.gif"}, 0.9999f, 1},
        {{" +.5 ", "a.gif"}, 0.5f, 1},
        {{"--scale", "4", "5E-1", "a.gif"}, 0.5f, 4},
        {{"0.5", "--scale", "1", "a.gif"}, 0.5f, 1},
        {{"--scale=3", "0.5", "a.gif"}, 0.5f, 3},
        {{"0.5", "a.gif", "--scale=2"}, 0.5f, 2},
        {{"--scale", "2", "--", "0.5", "a.gif"}, 0.5f, 2},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<ExportOptions> options = parseArguments(c.arguments, problem);
        ASSERT_TRUE(options) << c.arguments[0] << ": " << problem;
        // An exact comparison: the text has to be converted to the very float that the literal
        // gives, however it is written.
        EXPECT_EQ(c.beta, options->beta) << c.arguments[0];
        EXPECT_EQ(c.scale, options->scale) << c.arguments[0];
        EXPECT_EQ("a.gif", options->output);
    }
}

TEST(GifExport, BadCommandLinesEndWithStatusTwoAndWriteNothing) {
    // OUT stands for the output path and is replaced below. The speeds 0.09 and 0.99995 lie just
    // outside the accepted range, which includes 0.1 and 0.9999. A trailing --scale has no value,
    // 1e-300 is positive but gives a clip shorter than a frame, and after `--` even --scale counts
    // as a plain argument, leaving too many of them.
    const std::vector<std::vector<std::string>> cases = {
        {"abc", "OUT"},
        {"0.5x", "OUT"},
        {"", "OUT"},
        {"0", "OUT"},
        {"0.09", "OUT"},
        {"1", "OUT"},
        {"0.99995", "OUT"},
        {"-0.5", "OUT"},
        {"1E99", "OUT"},
        {"--scale", "0", "0.5", "OUT"},
        {"--scale", "5", "0.5", "OUT"},
        {"--scale", "2.5", "0.5", "OUT"},
        {"--scale", "two", "0.5", "OUT"},
        {"0.5", "OUT", "--scale"},
        {"--size", "2", "0.5", "OUT"},
        {"--from", "-1", "0.5", "OUT"},
        {"--from", "5", "--to", "5", "0.5", "OUT"},
        {"--from", "1000", "0.5", "OUT"},
        {"--scale", "2", "--scale", "3", "0.5", "OUT"},
        {"--from", "1", "--from", "2", "0.5", "OUT"},
        {"--to=1", "--to", "1", "0.5", "OUT"},
        {"--to", "1e-300", "0.5", "OUT"},
        {"--from", "1e-10", "--to", "2e-10", "0.5", "OUT"},
        {"--scale=", "0.5", "OUT"},
        {"--scale=2=2", "0.5", "OUT"},
        {"--fps=10", "0.5", "OUT"},
        {"--", "--scale", "2", "0.5", "OUT"},
        {"0.5", "--", "--to", "OUT"},
        {"0.5"},
        {"0.5", "OUT", "OUT"},
        {},
    };
    // A refused command line must neither create an output nor touch one that exists, so each case
    // runs both ways.
    for (const bool outputExists : {false, true}) {
        for (const std::vector<std::string>& pattern : cases) {
            const fs::path folder = freshFolder("bad");
            const fs::path output = folder / "out.gif";
            if (outputExists) std::ofstream(output) << "earlier output";
            std::vector<std::string> arguments = pattern;
            std::string line;
            for (std::string& argument : arguments) {
                if (argument == "OUT") argument = output.string();
                // The brackets make empty arguments and spaces visible when a case fails.
                line += " [" + argument + "]";
            }
            const Outcome o = runTool(arguments);
            EXPECT_EQ(2, o.status) << line;
            EXPECT_TRUE(o.errors.starts_with("twin-paradox-gif: ")) << line << ": " << o.errors;
            // One line break means the message is exactly one line, without a usage text below it.
            EXPECT_EQ(1, std::count(o.errors.begin(), o.errors.end(), '\n')) << line << ": " << o.errors;
            if (outputExists) {
                EXPECT_EQ(std::vector<std::string>{"out.gif"}, filesIn(folder)) << line;
                EXPECT_EQ("earlier output", contentOf(output)) << line;
            } else {
                EXPECT_TRUE(filesIn(folder).empty()) << line;
            }
        }
    }
}

TEST(GifExport, ReplacesAnExistingOutputOnlyWithACompleteOne) {
    const fs::path folder = freshFolder("replace");
    const fs::path output = folder / "out.gif";
    std::ofstream(output) << "earlier output";
    const Outcome o = runTool({"--to", "1", "0.5", output.string()});
    ASSERT_EQ(0, o.status) << o.errors;
    EXPECT_EQ(std::vector<std::string>{"out.gif"}, filesIn(folder));
    // The earlier content is no GIF, so decoding the file proves that it was replaced.
    EXPECT_TRUE(DecodedGif::fromFile(output.string()).ok());
}

TEST(GifExport, AnOutputThatCannotBeWrittenEndsWithStatusOneAndLeavesNothing) {
    struct Case {
        const char* what;
        const char* output;
    };
    const Case cases[] = {
        {"a folder of that name", "taken"},
        {"a missing folder", "missing/out.gif"},
    };
    for (const Case& c : cases) {
        // The folder `taken` exists in both cases. The listing below therefore shows that no
        // partial file stayed and also that the absent folder `missing` was not created. The
        // status is 1 for a failed write, against 2 for a bad command line.
        const fs::path folder = freshFolder("unwritable");
        fs::create_directory(folder / "taken");
        const Outcome o = runTool({"--to", "1", "0.5", (folder / c.output).string()});
        EXPECT_EQ(1, o.status) << c.what;
        EXPECT_TRUE(o.errors.starts_with("twin-paradox-gif: ")) << c.what << ": " << o.errors;
        EXPECT_EQ(std::vector<std::string>{"taken"}, filesIn(folder)) << c.what;
        EXPECT_TRUE(fs::is_directory(folder / "taken")) << c.what;
    }
}

namespace {
// A short clip: the run is recorded whole, but little is written.
const std::vector<std::string> shortClip = {"--to", "1", "0.5"};

std::vector<std::string> withOutput(std::vector<std::string> arguments, const std::string& output) {
    arguments.push_back(output);
    return arguments;
}

// symlink_status does not follow links, so a link is reported as a link and not as what it points
// to.
fs::file_type typeOf(const fs::path& path) { return fs::symlink_status(path).type(); }

// A UNIX socket bound at `path`, left open so that it stays a socket.
int boundSocket(const fs::path& path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most one byte less than the array is copied into the zeroed address, which keeps the path
    // null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
    return descriptor;
}
}  // namespace

TEST(GifExport, AnOutputLinkWritesItsTargetAndStaysALink) {
    struct Case {
        const char* what;
        bool targetExists;
        bool relative;
    };
    for (const Case& c : {Case{"a link to a file", true, false}, Case{"a relative link to a file", true, true},
                          Case{"a link to a file not yet there", false, false}}) {
        const fs::path folder = freshFolder("link");
        fs::create_directory(folder / "elsewhere");
        const fs::path target = folder / "elsewhere" / "clip.gif";
        if (c.targetExists) std::ofstream(target) << "earlier output";
        // A relative target counts from the link's folder, not from the working directory, so the
        // tool has to resolve it that way to find clip.gif.
        fs::create_symlink(c.relative ? fs::path("elsewhere/clip.gif") : target, folder / "out.gif");
        const Outcome o = runTool(withOutput(shortClip, (folder / "out.gif").string()));
        ASSERT_EQ(0, o.status) << c.what << ": " << o.errors;
        EXPECT_EQ(fs::file_type::symlink, typeOf(folder / "out.gif")) << c.what;
        // Shows that the target was written in its own folder and that no partial file remains
        // there.
        EXPECT_EQ(std::vector<std::string>{"clip.gif"}, filesIn(folder / "elsewhere")) << c.what;
        EXPECT_TRUE(DecodedGif::fromFile(target.string()).ok()) << c.what;
    }
}

TEST(GifExport, AnOutputThatIsNoRegularFileIsRefusedAndLeftAlone) {
    int socket = -1;
    // Each case makes its own kind of output, then the type and the folder's listing must be the
    // same after the refused export as before it.
    struct Case {
        const char* what;
        // Makes the output at `output` in `folder`; false where this system cannot.
        std::function<bool(const fs::path& folder, const fs::path& output)> make;
        fs::file_type type;  // of the output afterwards: as it was
        std::vector<std::string> files;
    };
    const std::vector<std::string> onlyOutput = {"out.gif"};
    const Case cases[] = {
        {"a folder", [](const fs::path&, const fs::path& out) { return fs::create_directory(out); },
         fs::file_type::directory, onlyOutput},
        {"a link to a folder",
         [](const fs::path& folder, const fs::path& out) {
             fs::create_directory(folder / "pictures");
             fs::create_directory_symlink(folder / "pictures", out);
             return true;
         },
         fs::file_type::symlink, {"out.gif", "pictures"}},
        {"a FIFO", [](const fs::path&, const fs::path& out) { return ::mkfifo(out.c_str(), 0600) == 0; },
         fs::file_type::fifo, onlyOutput},
        {"a socket", [&](const fs::path&, const fs::path& out) { return (socket = boundSocket(out)) >= 0; },
         fs::file_type::socket, onlyOutput},
        {"a link to /dev/null",
         [](const fs::path&, const fs::path& out) {
             fs::create_symlink("/dev/null", out);
             return true;
         },
         fs::file_type::symlink, onlyOutput},
        {"a device node",
         [](const fs::path&, const fs::path& out) { return ::mknod(out.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         fs::file_type::character, onlyOutput},
    };
    for (const Case& c : cases) {
        const fs::path folder = freshFolder("refused");
        const fs::path output = folder / "out.gif";
        if (!c.make(folder, output)) {
            // Making device nodes takes privileges a test seldom has.
            std::cout << "cannot make " << c.what << " here (" << std::strerror(errno) << "): case skipped\n";
            continue;
        }
        const Outcome o = runTool(withOutput(shortClip, output.string()));
        // The socket stays open until the export has met it. Resetting the variable keeps the
        // following cases from closing the same descriptor number again.
        if (socket >= 0) ::close(socket);
        socket = -1;
        EXPECT_EQ(1, o.status) << c.what;
        EXPECT_TRUE(o.errors.starts_with("twin-paradox-gif: ")) << c.what << ": " << o.errors;
        EXPECT_NE(std::string::npos, o.errors.find("not a regular file")) << c.what << ": " << o.errors;
        EXPECT_EQ(1, std::count(o.errors.begin(), o.errors.end(), '\n')) << c.what << ": " << o.errors;
        // A tool that wrote a new file and renamed it over the output would turn the type into a
        // regular file.
        EXPECT_EQ(c.type, typeOf(output)) << c.what;
        EXPECT_EQ(c.files, filesIn(folder)) << c.what;
    }
    // Run with enough privileges, a tool that follows the link and replaces its target would have
    // put a regular file in place of the device.
    EXPECT_EQ(fs::file_type::character, fs::status("/dev/null").type());
}

TEST(GifExport, DashWritesTheGifToStandardOutput) {
    const fs::path folder = freshFolder("dash");
    const fs::path before = fs::current_path();
    // The working folder is changed so that a file literally named \"-\" would show up in the
    // listing below. It is restored directly after the export, before an ASSERT can leave the
    // test.
    fs::current_path(folder);
    const Outcome o = runTool(withOutput(shortClip, "-"));
    fs::current_path(before);
    ASSERT_EQ(0, o.status) << o.errors;
    // The GIF has standard output to itself and the report goes to the error stream; mixed
    // together, the bytes would not decode.
    EXPECT_TRUE(DecodedGif::fromBytes(o.messages).ok());
    EXPECT_TRUE(o.errors.starts_with("twin-paradox-gif: wrote standard output: ")) << o.errors;
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST(GifExport, ClipLimitsBeyondTheRunSaySo) {
    const fs::path folder = freshFolder("beyond");
    // A start beyond the run leaves nothing to write and is an error, while an end beyond it only
    // brings a notice and the clip stops with the run. The values are large on purpose: 2e9 s is
    // 2e18 ns, which a signed 64-bit count still holds, but 1e12 s is 1e21 ns, which it does not.
    const Outcome late = runTool({"--from", "2e9", "0.5", (folder / "out.gif").string()});
    EXPECT_EQ(2, late.status);
    EXPECT_TRUE(late.errors.starts_with("twin-paradox-gif: --from lies beyond the end of the run at ")) << late.errors;
    const Outcome long_ = runTool({"--from", "70", "--to", "1e12", "0.5", (folder / "out.gif").string()});
    EXPECT_EQ(0, long_.status) << long_.errors;
    EXPECT_TRUE(long_.errors.starts_with("twin-paradox-gif: --to lies beyond the end of the run at ")) << long_.errors;
    EXPECT_EQ(std::vector<std::string>{"out.gif"}, filesIn(folder));
}

TEST(GifExport, AnExportEndedBySignalRemovesItsPartialFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const fs::path folder = freshFolder("signal");
        const fs::path output = folder / "out.gif";
        std::ofstream(output) << "earlier output";
        // A separate process is needed here, since a signal that ends the exporter would end the
        // test program as well. It exports the whole run, so that there is time to catch it
        // writing.
        const std::string tool = TWIN_GIF_TOOL;
        const std::string name = output.string();
        const char* arguments[] = {tool.c_str(), "0.5", name.c_str(), nullptr};
        pid_t child = -1;
        ASSERT_EQ(0, ::posix_spawn(&child, tool.c_str(), nullptr, nullptr, const_cast<char* const*>(arguments), environ));
        // Signalled once it writes: the partial file is there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Two files are the earlier output and the partial one. The deadline keeps a tool that
        // never writes from hanging the test.
        while (filesIn(folder).size() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(2u, filesIn(folder).size()) << "no partial file appeared";
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        // The tool has to catch the signal, clean up and exit by itself. Its status follows the
        // shell's convention of 128 plus the signal number: 130 for SIGINT, 143 for SIGTERM and
        // 129 for SIGHUP.
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed the tool instead of ending it";
        EXPECT_EQ(128 + signal, WEXITSTATUS(status));
        EXPECT_EQ(std::vector<std::string>{"out.gif"}, filesIn(folder)) << "signal " << signal;
        // The earlier output is untouched because it is replaced only by a complete file.
        EXPECT_EQ("earlier output", contentOf(output)) << "signal " << signal;
    }
}

TEST(GifExport, RefusalsSayWhatIsWrong) {
    // The full text of each message is compared. Some cases pin the finer rules: repeating an
    // option is refused even with the same value, 10 to 10.005 is only 0.005 s long, an
    // unprintable byte is shown as an escape, and after `--` the word --help is read as a speed.
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"--scale", "2", "--scale", "3", "0.5", "o.gif"}, "--scale is given more than once"},
        {{"--scale", "2", "--scale", "2", "0.5", "o.gif"}, "--scale is given more than once"},
        {{"--from", "1", "--from=2", "0.5", "o.gif"}, "--from is given more than once"},
        {{"--to", "1e-300", "0.5", "o.gif"}, "the clip from --from to --to is shorter than one frame (0.01 s)"},
        {{"--from", "1e-10", "--to", "2e-10", "0.5", "o.gif"},
         "the clip from --from to --to is shorter than one frame (0.01 s)"},
        {{"--from=10", "--to=10.005", "0.5", "o.gif"}, "the clip from --from to --to is shorter than one frame (0.01 s)"},
        {{"--from", "5", "--to", "4", "0.5", "o.gif"}, "--to must lie after --from"},
        {{"", "o.gif"}, "speed \"\": no number was given"},
        {{" ", "o.gif"}, "speed \" \": no number was given"},
        {{"0.5\x01", "o.gif"}, "speed \"0.5\\x01\" is not a number"},
        {{"--scale=", "0.5", "o.gif"}, "--scale \"\" is not a whole number from 1 to 4"},
        {{"--from=x", "0.5", "o.gif"}, "--from \"x\" is not a number of seconds"},
        {{"--lang", "xx", "0.5", "o.gif"}, "--lang: " + languageRefused("xx")},
        {{"--fps=10", "0.5", "o.gif"}, "unknown option --fps; usage: twin-paradox-gif [--scale N] [--from S] [--to S] [--diagram] [--lang CODE] [--] BETA OUT.gif"},
        {{"--", "--help", "o.gif"}, "speed \"--help\" is not a number"},
        {{"--diagram=yes", "0.5", "o.gif"}, "--diagram takes no value"},
        {{"--diagram", "--diagram", "0.5", "o.gif"}, "--diagram is given more than once"},
        {{"0.5", "--", "-", "o.gif"}, "expects a speed and an output file; usage: twin-paradox-gif [--scale N] [--from S] [--to S] [--diagram] [--lang CODE] [--] BETA OUT.gif"},
    };
    const fs::path folder = freshFolder("refusals");
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // Only an argument that is exactly o.gif is replaced, so the usage text and other
        // arguments keep their wording while any file written would land in the watched folder.
        std::replace(arguments.begin(), arguments.end(), std::string("o.gif"), (folder / "o.gif").string());
        const Outcome o = runTool(arguments);
        EXPECT_EQ(2, o.status) << c.line;
        EXPECT_EQ("twin-paradox-gif: " + c.line + "\n", o.errors);
        EXPECT_EQ("", o.messages) << c.line;
    }
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST(GifExport, HelpAndVersionAnywhereBeforeTheEndOfTheOptions) {
    // Help and version take precedence over the rest of the line: `--scale 9` would be refused by
    // itself, yet with -h the status is 0 and nothing goes to the error stream.
    const struct {
        std::vector<std::string> arguments;
        const char* starts;
    } cases[] = {
        {{"--help"}, "usage: twin-paradox-gif "},
        {{"0.5", "o.gif", "--help"}, "usage: twin-paradox-gif "},
        {{"--scale", "9", "-h"}, "usage: twin-paradox-gif "},
        {{"--from", "1", "--version", "--", "x"}, "twin-paradox-gif "},
    };
    for (const auto& c : cases) {
        const Outcome o = runTool(c.arguments);
        EXPECT_EQ(0, o.status) << c.arguments.back();
        EXPECT_TRUE(o.messages.starts_with(c.starts)) << o.messages;
        EXPECT_EQ("", o.errors);
    }
    EXPECT_EQ(runTool({"--help"}).messages, runTool({"0.5", "o.gif", "--help"}).messages);
}

// As coreutils do: help or version that cannot be written is an error.
TEST(GifExport, HelpAndVersionThatCannotBeWrittenEndWithStatusOne) {
    for (const std::string_view asked : {"--help", "--version"}) {
        // A stream without a buffer is in the bad state from the start, so every write to it
        // fails.
        std::ostream unwritable(nullptr);
        std::ostringstream errors;
        const std::vector<std::string_view> arguments = {asked};
        EXPECT_EQ(1, exportGif(arguments, unwritable, errors)) << asked;
        EXPECT_EQ("twin-paradox-gif: write error\n", errors.str()) << asked;
    }
}

namespace {
pid_t spawnTool(const std::vector<std::string>& arguments) {
    const std::string tool = TWIN_GIF_TOOL;
    // The pointers refer to `tool` and `arguments`, both alive until posix_spawn returns. The
    // closing null ends the list, and the const_cast only satisfies the C signature.
    std::vector<const char*> argv = {tool.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn returns an error number and not -1; callers of this function see -1 for a tool
    // that did not start.
    if (::posix_spawn(&child, tool.c_str(), nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
        return -1;
    return child;
}

// The exit status of a child, or -1 when a signal killed it.
int exitStatusOf(pid_t child) {
    int status = 0;
    // Waiting also reaps the child, so ask for each child's status once.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Polls every millisecond for up to 30 seconds. The final comparison is for equality, so more
// files than expected also give false.
bool waitForFiles(const fs::path& folder, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (filesIn(folder).size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return filesIn(folder).size() == count;
}

// A process id no process has: that of a child that has ended.
pid_t endedProcess() {
    // The id is free only once the child has been waited for; before that it would still belong to
    // a zombie process and count as taken.
    const pid_t child = spawnTool({"--version"});
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
}  // namespace

TEST(GifExport, AnExportThatFailsBecauseItsFolderMovedRemovesItsPartialFile) {
    const fs::path folder = freshFolder("moved");
    fs::create_directory(folder / "clips");
    const pid_t child = spawnTool({"0.5", (folder / "clips" / "out.gif").string()});
    ASSERT_GT(child, 0);
    // One file is enough here: there is no earlier output, so the first to appear is the partial
    // one.
    ASSERT_TRUE(waitForFiles(folder / "clips", 1)) << "no partial file appeared";
    const std::string partial = filesIn(folder / "clips").front();
    // The partial file carries the process id of the tool, which is what lets a later run tell
    // whether its writer is still alive.
    EXPECT_TRUE(partial.starts_with("out.gif.partial-" + std::to_string(child) + "-")) << partial;
    // Moved while the tool is still recording, so its last step cannot find the output's folder.
    // The partial file now lies under a path the tool was never given and still has to be removed.
    fs::rename(folder / "clips", folder / "moved");
    EXPECT_EQ(1, exitStatusOf(child));
    EXPECT_TRUE(filesIn(folder / "moved").empty()) << filesIn(folder / "moved").front();
    EXPECT_EQ(std::vector<std::string>{"moved"}, filesIn(folder));
}

// A run killed outright leaves its partial file; the next run for the same output
// removes it, and leaves those of live runs, of other outputs and of other names.
TEST(GifExport, ARunRemovesThePartialFilesOfEndedRunsForItsOutput) {
    const fs::path folder = freshFolder("stale");
    const pid_t child = spawnTool({"0.5", (folder / "out.gif").string()});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitForFiles(folder, 1)) << "no partial file appeared";
    // The name is kept because SIGKILL cannot be caught: the tool gets no chance to clean up, and
    // this file has to be there for the next run.
    const std::string killed = filesIn(folder).front();
    ::kill(child, SIGKILL);
    EXPECT_EQ(-1, exitStatusOf(child));
    ASSERT_EQ(std::vector<std::string>{killed}, filesIn(folder));

    const std::string ended = std::to_string(endedProcess());
    // This test's own process, certain to be running during the export.
    const std::string alive = std::to_string(::getpid());
    // Each name misses the removable form, which is the output's name, the id of an ended process
    // and six letters or digits. In order: another output, a live process, a suffix of three
    // characters, an id that is no number, something after the suffix, and nothing after the
    // prefix.
    const std::vector<std::string> kept = {
        "other.gif.partial-" + ended + "-abcdef", "out.gif.partial-" + alive + "-abcdef",
        "out.gif.partial-" + ended + "-abc",      "out.gif.partial-x" + ended + "-abcdef",
        "out.gif.partial-" + ended + "-abcdef-2", "out.gif.partial-",
    };
    for (const std::string& name : kept) std::ofstream(folder / name) << "kept";
    std::ofstream(folder / ("out.gif.partial-" + ended + "-Zz09Aa")) << "stale";
    // The suffix \"folder\" has six letters, so the name fits the removable form, but a folder is
    // not a partial file and has to stay.
    fs::create_directory(folder / ("out.gif.partial-" + ended + "-folder"));

    const Outcome o = runTool(withOutput(shortClip, (folder / "out.gif").string()));
    ASSERT_EQ(0, o.status) << o.errors;
    // The killed run's file and the one marked stale are left out, so the comparison fails if
    // either survives.
    std::vector<std::string> expected = kept;
    expected.push_back("out.gif");
    expected.push_back("out.gif.partial-" + ended + "-folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, filesIn(folder));
}

namespace {
// Frames as their fingerprints and delays, and the pictures themselves, an equal picture lengthening the one before.
struct KeepingSink : FrameSink {
    std::vector<std::pair<std::uint64_t, int>> frames;
    std::vector<GifPicture> pictures;
    void addFrame(const GifPicture& picture, int delay) override {
        const std::uint64_t hash = pictureHash(picture);
        // Returning early keeps both vectors in step: pictures[i] is the picture of frames[i], and
        // a repeated picture adds to neither.
        if (!frames.empty() && frames.back().first == hash) {
            frames.back().second += delay;
            return;
        }
        frames.push_back({hash, delay});
        pictures.push_back(picture);
    }
    void lengthenLastFrame(int hundredths) override { frames.back().second += hundredths; }
};

// Each picture of a run from the first frame of observation 1 on, with the
// diagram that a diagram of its own, started afresh, draws of that picture's
// state and part of the run; and the frames they make for a clip [from, to).
struct PicturesWithDiagrams {
    KeepingSink expected;

    PicturesWithDiagrams(float beta, Ticks from, Ticks to) {
        Harness h(beta);
        FramePacer pacer(expected, from, to);
        DiagramMoment moment;
        RunListener listener;
        // Called as a phase starts, so that the pictures presented after it are drawn with the
        // right observation and phase.
        listener.phaseBegins = [&](int observation, RunPhase phase) { moment = {observation, phase}; };
        // Negative until the first picture arrives; clip times count from that picture.
        Ticks first{-1};
        h.platform.onPresent = [&](const Raster& picture, Ticks at) {
            if (first < Ticks(0)) first = at;
            // Only the pictures about the clip need their diagram; no wait of the run is longer than this margin.
            const Ticks since = at - first;
            // A picture from before the clip can still be showing when it begins and then becomes
            // its first frame, hence the margin: for a clip from 16 s to 18.5 s, pictures from 12
            // s to 18.5 s get a diagram. The others still go to the pacer, which needs their
            // times.
            if (since + seconds(4) < from || since > to) return pacer.present(picture, at);
            // A new diagram for each picture carries nothing over from the one before, so the
            // frames match only if the exporter's diagram depends on the current state and phase
            // alone.
            DiagramBeside beside;
            beside.diagram.startTrip(h.state);
            beside.diagram.showPicture(h.state, moment);
            GifPicture both;
            both.assign(picture, &beside);
            pacer.present(both, at);
        };
        runObservationSequence(h.state, h.screen, listener);
        pacer.finish(h.platform.now() + finalPictureHold);
    }
};
}  // namespace

// The frames are the program's pictures with the diagram of each beside it, 960 x 480.
TEST(GifExport, WithTheDiagramEachFrameIsThePictureWithItsDiagramBesideIt) {
    struct Clip {
        const char* name;
        const char* speed;
        double from, to;
    };
    // Both clips lie around a turn-around, at two different speeds.
    for (const Clip& c : {Clip{"Observation1TurnAround", "0.5", 16.0, 18.5}, Clip{"Observation2TurnAround", "0.8", 50.0, 52.0}}) {
        const fs::path output = freshFolder(std::string("diagram-") + c.name) / "run.gif";
        const Outcome o = runTool({"--diagram", "--from", std::to_string(c.from), "--to", std::to_string(c.to), c.speed,
                                   output.string()});
        ASSERT_EQ(0, o.status) << o.errors;
        const DecodedGif gif = DecodedGif::fromFile(output.string());
        ASSERT_TRUE(gif.ok());
        ASSERT_EQ(960, gif.width()) << c.name;
        ASSERT_EQ(480, gif.height()) << c.name;

        const PicturesWithDiagrams program(std::stof(c.speed), seconds(c.from), seconds(c.to));
        const auto& expected = program.expected.frames;
        ASSERT_EQ(static_cast<int>(expected.size()), gif.frameCount()) << c.name;
        int framesNotAsExpected = 0;
        gif.play([&](int index, const std::vector<std::uint8_t>& canvas) {
            const auto frame = static_cast<std::size_t>(index);
            // The fingerprint covers the whole canvas, picture and diagram together, so a change
            // in either half counts.
            if (pictureHash(canvas.data(), canvas.size()) != expected[frame].first ||
                gif.frame(index).delay != expected[frame].second)
                ++framesNotAsExpected;
            // A few frames pixel by pixel: the picture on the left, its diagram on the right.
            if (index % 25 != 0) return;
            // Costly, so done for every 25th frame only; where the fingerprint merely says that
            // frames differ, this tells by how many pixels.
            const GifPicture& both = program.expected.pictures[frame];
            int pixelsOff = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 960; ++x)
                    if (canvas[static_cast<std::size_t>(y * 960 + x)] != both.at(x, y)) ++pixelsOff;
            EXPECT_EQ(0, pixelsOff) << c.name << " frame " << index;
        });
        EXPECT_EQ(0, framesNotAsExpected) << c.name;
    }
}
