#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "screen/platform.h"
#include "gif_export/gif_picture.h"
#include "screen/raster.h"

// Where timed pictures go: one picture per frame, its delay in hundredths of a second.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void addFrame(const GifPicture& picture, int delayHundredths) = 0;
    // Adds time to the frame added last.
    virtual void lengthenLastFrame(int hundredths) = 0;
};

// The longest delay one GIF frame can hold (a 16-bit field); longer ones take several frames.
inline constexpr int maxGifDelay = 65535;

struct GifFileType;

// Writes an endlessly looping GIF of pictures in the 16 screen colours, all
// `width` wide, each pixel enlarged to scale x scale. Each frame holds only the rectangle that
// changed since the frame before; a picture equal to the one before lengthens
// it instead of adding a frame.
class GifWriter : public FrameSink {
public:
    // Writes the header, the 16-entry colour map and the loop block to `out`.
    GifWriter(std::ostream& out, int scale, int width = Raster::width);
    ~GifWriter() override;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // delayHundredths of 1 or more; a picture equal to the last one lengthens it.
    void addFrame(const GifPicture& picture, int delayHundredths) override;
    void lengthenLastFrame(int hundredths) override;
    // Writes the last frame and the trailer. False when anything could not be
    // written; problem() then says why.
    bool finish();

    const std::string& problem() const { return problem_; }
    int framesWritten() const { return framesWritten_; }

    // A rectangle of the picture's pixels.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width == 0; }
    };

private:
    void writePending();
    void writeImage(const Box& box, int delayHundredths);
    void fail(const char* step, int errorCode);

    std::ostream& out_;
    int scale_;
    int width_;
    GifFileType* gif_ = nullptr;
    std::string problem_;
    int framesWritten_ = 0;
    // The picture the GIF shows after the frames written so far.
    std::unique_ptr<GifPicture> shown_;
    // The frame not yet written, because an equal picture may still lengthen it.
    std::unique_ptr<GifPicture> pending_;
    int pendingDelay_ = 0;
    bool hasPending_ = false;
};

// Turns the pictures of a run, presented at virtual times, into frames of at
// least two hundredths of a second, because browsers play shorter delays as
// ten hundredths. Pictures are grouped from the first on: a group closes once
// it spans 2 hundredths or more, and shows the picture held longest within it
// (the earlier one when the holds differ by a millisecond or less). Frame edges fall on whole hundredths counted from
// the start, rounded down, so the delays add up to the run's length. At 60
// pictures a second this gives every second picture, at 3, 3 and 4 hundredths.
//
// An optional clip [clipStart, clipEnd), as offsets from the first picture,
// keeps only that part of the run; the picture on screen at clipStart opens it.
class FramePacer {
public:
    explicit FramePacer(FrameSink& sink, Ticks clipStart = Ticks(0), Ticks clipEnd = Ticks::max());

    // `at` never decreases from one call to the next.
    void present(const GifPicture& picture, Ticks at);
    void present(const Raster& picture, Ticks at);
    // The last picture stays until `end`; writes the last group.
    void finish(Ticks end);

    // Whether any frame reached the sink.
    bool framesAdded() const { return framesAdded_; }

private:
    void holdUntil(Ticks until);
    int hundredths(Ticks at) const;

    FrameSink& sink_;
    Ticks clipStart_;
    Ticks clipEnd_;
    bool started_ = false;
    Ticks origin_{0};  // where the clip begins, in the run's time
    Ticks end_{0};     // where the clip ends, in the run's time
    void begin(Ticks at);
    // False for a picture past the clip; otherwise holds the current one until `at`, if it is inside the clip.
    bool takes(Ticks at);

    std::unique_ptr<GifPicture> current_;
    Ticks currentAt_{0};
    std::unique_ptr<GifPicture> best_;
    Ticks bestHeld_{0};
    bool hasBest_ = false;
    Ticks groupStart_{0};
    bool framesAdded_ = false;
};
