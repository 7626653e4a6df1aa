/*
 * Turns timed pictures into an animated GIF in two stages. A pacer groups the pictures by how long
 * each was held and hands one per group, with a delay in hundredths, to a frame sink. The GIF
 * writer is such a sink: it keeps the newest frame back, since an equal picture or extra time may
 * still lengthen it, and writes it once a different picture or the finish arrives. Frames after
 * the first carry just what changed from the picture shown before. The pacer must finish before
 * the writer does, because its last group may still add or lengthen a frame.
 */
#include "gif_export/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "screen/palette.h"

namespace {
// Ticks count nanoseconds here: 10,000,000 of them make the hundredth of a second in which GIF
// delays are measured.
constexpr Ticks hundredth = Ticks(10'000'000);
constexpr Ticks minimumFrame = 2 * hundredth;
// Holds closer than this count as equal, so that nanoseconds of rounding in
// the frame period never decide which picture a frame shows.
constexpr Ticks holdTolerance = Ticks(1'000'000);

// giflib calls this for its output, with UserData holding the stream pointer given to EGifOpen.
// Returning less than `length` is how giflib learns of a failed write.
int writeToStream(GifFileType* gif, const GifByteType* bytes, int length) {
    auto& out = *static_cast<std::ostream*>(gif->UserData);
    out.write(reinterpret_cast<const char*>(bytes), length);
    return out ? length : 0;
}

// The smallest rectangle holding every pixel in which the pictures differ.
GifWriter::Box changedRectangle(const GifPicture& before, const GifPicture& after) {
    const int width = after.width();
    const auto rowBytes = static_cast<std::size_t>(width);
    int top = 0;
    while (top < Raster::height && std::memcmp(before.row(top), after.row(top), rowBytes) == 0) ++top;
    if (top == Raster::height) return {};
    // Needs no lower bound: row `top` is known to differ, so the upward scan stops there at the
    // latest.
    int bottom = Raster::height - 1;
    while (std::memcmp(before.row(bottom), after.row(bottom), rowBytes) == 0) --bottom;
    // Both start outside the picture, and each row is searched only beyond the span found so far.
    // With differences at columns 5 and 9 in one row and 3 in the next, left goes from 5 to 3,
    // right stays 9 and the width is 7.
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = before.row(y);
        const std::uint8_t* b = after.row(y);
        for (int x = 0; x < left; ++x)
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (a[x] != b[x]) {
                right = x;
                break;
            }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

// A colour that no pixel of the rectangle uses, or NO_TRANSPARENT_COLOR when it holds all 16.
int unusedColour(const GifPicture& picture, const GifWriter::Box& box) {
    std::array<bool, palette.size()> used{};
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) used[picture.at(x, y)] = true;
    for (std::size_t colour = 0; colour < used.size(); ++colour)
        if (!used[colour]) return static_cast<int>(colour);
    return NO_TRANSPARENT_COLOR;
}
}  // namespace

GifWriter::GifWriter(std::ostream& out, int scale, int width)
    : out_(out), scale_(scale), width_(width), shown_(std::make_unique<GifPicture>(width)),
      pending_(std::make_unique<GifPicture>(width)) {
    int error = 0;
    gif_ = EGifOpen(&out_, writeToStream, &error);
    if (!gif_) {
        fail("opening", error);
        return;
    }
    // The delays and the loop block need GIF89a.
    EGifSetGifVersion(gif_, true);
    GifColorType colours[palette.size()];
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(palette.size()), colours);
    const int written = map ? EGifPutScreenDesc(gif_, width_ * scale_, GifPicture::height * scale_, 8, 0, map)
                            : GIF_ERROR;
    // giflib copies the map into its own state, so this one is freed whether or not the write
    // succeeded.
    GifFreeMapObject(map);
    if (written == GIF_ERROR) {
        fail("writing the screen descriptor", gif_->Error);
        return;
    }
    // Loop count 0: play endlessly.
    const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        fail("writing the loop block", gif_->Error);
}

GifWriter::~GifWriter() {
    // Reached with an open file when finish() was not called; a frame still pending is then not
    // written.
    if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifWriter::fail(const char* step, int errorCode) {
    // The first failure is kept, because later ones tend to be its consequences.
    if (!problem_.empty()) return;
    const char* reason = GifErrorString(errorCode);
    problem_ = std::string(step) + ": " + (reason ? reason : "unknown giflib error");
}

void GifWriter::addFrame(const GifPicture& picture, int delayHundredths) {
    if (hasPending_ && picture == *pending_) {
        pendingDelay_ += delayHundredths;
        return;
    }
    // Must come before the copy below, which overwrites the pending picture.
    writePending();
    *pending_ = picture;
    pendingDelay_ = delayHundredths;
    hasPending_ = true;
}

// Works because the frame added last is still pending, with none of it written yet.
void GifWriter::lengthenLastFrame(int hundredths) { pendingDelay_ += hundredths; }

void GifWriter::writePending() {
    if (!hasPending_) return;
    hasPending_ = false;
    const Box box = framesWritten_ == 0 ? Box{0, 0, width_, GifPicture::height}
                                              : changedRectangle(*shown_, *pending_);
    // A delay beyond the 16-bit field is spread evenly over repeats of the picture.
    const int parts = (pendingDelay_ + maxGifDelay - 1) / maxGifDelay;
    for (int part = 0; part < parts; ++part) {
        const int delay = pendingDelay_ / parts + (part < pendingDelay_ % parts ? 1 : 0);
        // An image needs at least one pixel; this one repeats what is shown.
        writeImage(part == 0 && !box.empty() ? box : Box{0, 0, 1, 1}, delay);
    }
    // Follows the writes, which compare the two pictures. The old shown picture becomes the buffer
    // for the next pending one.
    std::swap(shown_, pending_);
}

void GifWriter::writeImage(const Box& box, int delayHundredths) {
    // Also covers a null gif_, since a failed open has already set problem_.
    if (!problem_.empty()) return;
    // Pixels that stay as they are go out as a colour the rectangle does not
    // use, marked transparent: long runs of one index pack far tighter.
    const int keep = framesWritten_ == 0 ? NO_TRANSPARENT_COLOR : unusedColour(*pending_, box);
    GraphicsControlBlock control{};
    // Leaves the frame on screen, which partial rectangles and transparent pixels rely on.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayHundredths;
    control.TransparentColor = keep;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR ||
        EGifPutImageDesc(gif_, box.x * scale_, box.y * scale_, box.width * scale_, box.height * scale_, false,
                         nullptr) == GIF_ERROR)
        return fail("writing a frame", gif_->Error);
    std::vector<GifPixelType> line(static_cast<std::size_t>(box.width * scale_));
    for (int y = box.y; y < box.y + box.height; ++y) {
        const std::uint8_t* now = pending_->row(y) + box.x;
        const std::uint8_t* before = shown_->row(y) + box.x;
        for (std::size_t x = 0; x < line.size(); ++x) {
            // Enlarges across: at scale 3, output columns 0 to 2 read pixel 0 and columns 3 to 5
            // read pixel 1. The finished line is then written scale_ times to enlarge downwards.
            const std::size_t pixel = x / static_cast<std::size_t>(scale_);
            line[x] = keep != NO_TRANSPARENT_COLOR && now[pixel] == before[pixel] ? static_cast<GifPixelType>(keep)
                                                                                 : now[pixel];
        }
        for (int copy = 0; copy < scale_; ++copy)
            if (EGifPutLine(gif_, line.data(), static_cast<int>(line.size())) == GIF_ERROR)
                return fail("writing a frame", gif_->Error);
    }
    ++framesWritten_;
}

bool GifWriter::finish() {
    writePending();
    if (gif_) {
        int error = 0;
        if (EGifCloseFile(gif_, &error) == GIF_ERROR) fail("closing", error);
        // Keeps the destructor from closing the file a second time.
        gif_ = nullptr;
    }
    // Flushing can bring a buffered write error to light, so the stream is tested afterwards.
    out_.flush();
    if (!out_ && problem_.empty()) problem_ = "writing failed";
    return problem_.empty();
}

FramePacer::FramePacer(FrameSink& sink, Ticks clipStart, Ticks clipEnd)
    : sink_(sink), clipStart_(clipStart), clipEnd_(clipEnd), current_(std::make_unique<GifPicture>()),
      best_(std::make_unique<GifPicture>()) {}

// Counts from the origin rather than from the group's start, so rounding does not pile up: edges
// at 33.3, 66.7 and 100 ms become 3, 6 and 10, giving delays of 3, 3 and 4.
int FramePacer::hundredths(Ticks at) const { return static_cast<int>((at - origin_) / hundredth); }

void FramePacer::begin(Ticks at) {
    if (started_) return;
    started_ = true;
    // Offsets beyond any run stand for "never", not for a time that wraps round.
    origin_ = clipStart_ >= Ticks::max() - at ? Ticks::max() : at + clipStart_;
    // Comparing with max() - at avoids an overflowing sum; the default clipEnd thus leaves the
    // clip without an end.
    end_ = clipEnd_ >= Ticks::max() - at ? Ticks::max() : at + clipEnd_;
    groupStart_ = origin_;
}

bool FramePacer::takes(Ticks at) {
    begin(at);
    if (at >= end_) return false;
    // A picture from before the clip just replaces the current one, and its hold counts from the
    // origin. The last such picture therefore opens the clip.
    if (at <= origin_) {
        currentAt_ = origin_;
        return true;
    }
    // The old picture's hold must be settled before its time and, in present(), its pixels are
    // replaced.
    holdUntil(at);
    currentAt_ = at;
    return true;
}

void FramePacer::present(const GifPicture& picture, Ticks at) {
    if (takes(at)) *current_ = picture;
}

void FramePacer::present(const Raster& picture, Ticks at) {
    if (takes(at)) current_->assign(picture);
}

void FramePacer::holdUntil(Ticks until) {
    const Ticks held = until - currentAt_;
    // Holds of 10 and then 15 ms make the second picture the best, as 15 exceeds 10 + 1. The group
    // closes at 25 ms and shows it for 2 hundredths.
    if (!hasBest_ || held > bestHeld_ + holdTolerance) {
        *best_ = *current_;
        bestHeld_ = held;
        hasBest_ = true;
    }
    if (until - groupStart_ < minimumFrame) return;
    sink_.addFrame(*best_, hundredths(until) - hundredths(groupStart_));
    framesAdded_ = true;
    groupStart_ = until;
    hasBest_ = false;
}

void FramePacer::finish(Ticks end) {
    end = std::min(end, end_);
    if (!started_ || end <= origin_) return;
    holdUntil(end);
    // No best picture means that holdUntil has just closed the group, so no time is left over.
    if (!hasBest_) return;
    // A last group shorter than two hundredths.
    const int rest = hundredths(end) - hundredths(groupStart_);
    if (framesAdded_) {
        sink_.lengthenLastFrame(rest);
    } else {
        // The whole clip was shorter than two hundredths; it still gets one frame, of the minimum
        // length.
        sink_.addFrame(*best_, std::max(rest, 2));
        framesAdded_ = true;
    }
}
