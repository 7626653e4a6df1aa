#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "screen/overlay.h"

// Presenter mode's status line and help panel as small 0xAARRGGBB images drawn
// with the screen's own font, and where they go on the output. Pure: shared by
// the window and tested without one.
struct OverlayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row by row, 0xAARRGGBB
    bool empty() const { return pixels.empty(); }
};

struct OutputRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const OutputRect&, const OutputRect&) = default;
};

// The text lines on an opaque panel, each character a cell of 8 x 16 pixels
// times `scale`, with half a cell of margin.
OverlayImage renderTextPanel(const std::vector<std::string>& lines, int scale, std::uint32_t ink, std::uint32_t paper);

struct OverlayPlacement {
    int scale = 1;        // of the help panel: the picture's own text size
    int statusScale = 1;  // of the status, smaller where only that fits the band
    bool statusShown = false;
    OutputRect status;
    bool helpShown = false;
    OutputRect help;
};

// Where the overlay goes on an output of the given size holding the picture in
// `picture`: the status in the band below the picture when it is tall enough
// (there it stays, at the picture's text size or else the font's own),
// otherwise over the picture's bottom left until it fades; the help panel
// centred on the picture.
OverlayPlacement placeOverlay(const ScreenOverlay& overlay, int outputWidth, int outputHeight, OutputRect picture,
                              Ticks now);

inline constexpr std::uint32_t statusInk = 0xFF55FFFF;   // light cyan, the prompts' colour
inline constexpr std::uint32_t statusPaper = 0xFF000000;
inline constexpr std::uint32_t helpInk = 0xFFFFFFFF;
inline constexpr std::uint32_t helpPaper = 0xFF0000AA;   // blue
