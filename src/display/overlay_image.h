#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "screen/overlay.h"
#include "display/scale_rule.h"

// Presenter mode's status line and help panel as small 0xAARRGGBB images drawn
// with the screen's own font, and where they go on the output. Pure: shared by
// the window and tested without one.
struct OverlayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row by row, 0xAARRGGBB
    bool empty() const { return pixels.empty(); }
};

// The text lines on an opaque panel, each character a cell of 8 x 16 pixels
// times `scale`, with half a cell of margin.
OverlayImage renderTextPanel(const std::vector<std::string>& lines, int scale, std::uint32_t ink, std::uint32_t paper);

// Each panel's rectangle is the part of it that lies on the output, and its
// `From` rectangle, of the same size, the same part of the panel's image: a
// panel larger than a small output shows only its middle.
struct OverlayPlacement {
    int scale = 1;        // of the help panel: the picture's own text size, or less where it would not fit
    int statusScale = 1;  // of the status, smaller where only that fits the band below the picture
    bool statusShown = false;
    PictureRect status, statusFrom;
    bool helpShown = false;
    PictureRect help, helpFrom;
    friend bool operator==(const OverlayPlacement&, const OverlayPlacement&) = default;
};

// Where the overlay goes on an output of the given size holding the picture in
// `picture`, drawn at the picture's text size (the whole number of output
// pixels per font pixel nearest the picture's scale, at least 1, and smaller
// only where the output is too small for it). The status goes in the band below
// the picture where that is tall enough (at a smaller size if need be), else at
// the output's bottom left, over the band beside the picture and the picture's
// bottom rows; it stays where it covers no picture, and over the picture until
// it fades. The help goes beside, above or below the picture where a band holds
// it whole, else centred on the picture. A panel that falls wholly off the
// output is not shown.
OverlayPlacement placeOverlay(const ScreenOverlay& overlay, int outputWidth, int outputHeight, PictureRect picture,
                              Ticks now);

// The part of a rectangle that lies on an output of the given size; empty
// (width and height 0) when none of it does.
PictureRect clipToOutput(PictureRect rect, int outputWidth, int outputHeight);
inline bool isEmpty(const PictureRect& rect) { return rect.width <= 0 || rect.height <= 0; }

// The overlay to show and its panels, drawn once for the scales they are shown
// at: what a window needs to put them on its output frame after frame.
class OverlayPanels {
public:
    // Takes the overlay to show from the next placement on.
    void set(const ScreenOverlay& overlay);
    bool empty() const { return overlay_.status.empty() && overlay_.help.empty(); }
    // Where the panels go now; their images are made anew when a scale changed.
    OverlayPlacement place(int outputWidth, int outputHeight, PictureRect picture, Ticks now);
    const OverlayImage& status() const { return status_; }
    const OverlayImage& help() const { return help_; }
    // Counts the changes of the images, so that copies of them know when to follow.
    unsigned revision() const { return revision_; }
    // The part of the status image drawn anew since the last call, in its
    // pixels, where only some of the status's characters changed (its time
    // while playing): that change counts no revision. Empty when there is none.
    PictureRect takeStatusChange();

private:
    // Draws the characters of a status of the same length that differ into its image.
    void redrawStatusCharacters(const std::string& status);

    ScreenOverlay overlay_;
    int scale_ = 0, statusScale_ = 0;
    OverlayImage status_, help_;
    unsigned revision_ = 0;
    PictureRect statusChange_{};
};

inline constexpr std::uint32_t statusInk = 0xFF55FFFF;   // light cyan, the prompts' colour
inline constexpr std::uint32_t statusPaper = 0xFF000000;
inline constexpr std::uint32_t helpInk = 0xFFFFFFFF;
inline constexpr std::uint32_t helpPaper = 0xFF0000AA;   // blue
