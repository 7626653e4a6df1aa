// Reads a screenshot taken with `xwd -root` (or of one window, `xwd -id`: a
// DirectColor window's pixels are read through its colormap, as the screen
// shows them), finds the 640 x 480 picture in it
// (scaled by a whole number and centred, in the whole screen or in a given
// window rectangle) and checks what the text grid shows.
//
//   xwd_probe SHOT.xwd [--window X Y W H | --area X Y W H] [--scale MODE] [--png OUT.png] CHECK...
//   --window: the picture fills a window of that size, at the position xdotool
//             reports or up to 64 pixels up and left of it, instead of the screen
//   --area:   the picture fills exactly that rectangle of the screen
//   --scale:  the picture is placed by the program's rule for MODE (auto,
//             integer, fit); at a fractional scale its pixels are read at their
//             centres and the whole area must then equal that picture scaled
//             again, black around it
//   --status-below: the band below the picture may hold presenter mode's status line
//   CHECK: text ROW COLUMN COLOUR TEXT   the cells show exactly TEXT's glyphs in COLOUR on colour 0
//          blank ROW                     every pixel of the text row is colour 0
//          painted ROW COLOUR            the text row has pixels in COLOUR and none in another colour but 0
//          absent COLOUR                 no pixel of the picture has COLOUR
//          matches PNG                   every pixel equals the picture in the PNG file
//
// Exit status 0 when every check holds, 1 when one fails (the first failure is
// printed), 2 when the screenshot cannot be read or holds no such picture.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "display/png_image.h"
#include "screen/font.h"
#include "screen/palette.h"
#include "screen/raster.h"
#include "display/scale_rule.h"
#include "display/scaler.h"

namespace {
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr int maxFrameOffset = 64;
constexpr std::uint32_t trueColor = 4;  // X visual classes
constexpr std::uint32_t directColor = 5;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Screenshot {
public:
    explicit Screenshot(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) fail(path + ": cannot open");
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        if (bytes_.size() < 100) fail(path + ": too short for an XWD header");
        const std::uint32_t headerSize = field(0);
        const std::uint32_t version = field(1);
        const std::uint32_t format = field(2);
        width = static_cast<int>(field(4));
        height = static_cast<int>(field(5));
        littleEndian_ = field(7) == 0;
        bytesPerPixel_ = field(11) / 8;
        bytesPerLine_ = field(12);
        masks_ = {field(14), field(15), field(16)};
        const std::uint32_t visualClass = field(13);
        const std::uint32_t colourCount = field(19);
        if (version != 7 || format != 2 || (bytesPerPixel_ != 2 && bytesPerPixel_ != 3 && bytesPerPixel_ != 4))
            fail(path + ": not a 16/24/32-bit ZPixmap XWD file");
        if (visualClass != trueColor && visualClass != directColor)
            fail(path + ": neither TrueColor nor DirectColor (visual class " + std::to_string(visualClass) + ")");
        if (bytes_.size() < std::size_t{headerSize} + std::size_t{colourCount} * 12)
            fail(path + ": colormap cut short");
        if (visualClass == directColor) readColormap(headerSize, colourCount);
        // A 16-bit screen keeps fewer bits of each level; colours are compared as it keeps them.
        for (std::uint32_t mask : masks_) kept_ = kept_ << 8 | (0xFFu << (8 - std::min(8, std::popcount(mask))) & 0xFFu);
        dataOffset_ = std::size_t{headerSize} + std::size_t{colourCount} * 12;
        if (bytes_.size() < dataOffset_ + std::size_t{bytesPerLine_} * static_cast<std::size_t>(height))
            fail(path + ": image data cut short");
        pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels_[index(x, y)] = decode(x, y);
    }

    int width = 0;
    int height = 0;

    // The pixel as 0xRRGGBB; on a 16-bit screen the dropped low bits are 0.
    std::uint32_t rgb(int x, int y) const { return pixels_[index(x, y)]; }
    // A colour as this screen would hold it.
    std::uint32_t asShown(std::uint32_t rgb) const { return rgb & kept_; }

    [[noreturn]] static void fail(const std::string& message) {
        std::cerr << "xwd_probe: " << message << "\n";
        std::exit(2);
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
    std::uint32_t decode(int x, int y) const {
        const std::size_t at = dataOffset_ + std::size_t{bytesPerLine_} * static_cast<std::size_t>(y) +
                               std::size_t{bytesPerPixel_} * static_cast<std::size_t>(x);
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < bytesPerPixel_; ++i) {
            const std::uint32_t byte = static_cast<unsigned char>(bytes_[at + i]);
            value |= littleEndian_ ? byte << (8 * i) : byte << (8 * (bytesPerPixel_ - 1 - i));
        }
        std::uint32_t result = 0;
        for (std::size_t c = 0; c < masks_.size(); ++c) {
            std::uint32_t level = (value & masks_[c]) >> std::countr_zero(masks_[c]);
            if (!colormap_[c].empty()) {
                level = colormap_[c][level];
                if (level == unlisted) fail("a pixel's level is not in the window's colormap");
            }
            result = result << 8 | widened(level, masks_[c]);
        }
        return result;
    }
    // A DirectColor pixel's channels each pick a level of the colormap; a level
    // kept to as many bits as the channel has reads as TrueColor's would, so a
    // linear colormap gives the same colours as a TrueColor visual.
    void readColormap(std::uint32_t headerSize, std::uint32_t colourCount) {
        for (std::size_t c = 0; c < masks_.size(); ++c)
            colormap_[c].assign(std::size_t{masks_[c] >> std::countr_zero(masks_[c])} + 1, unlisted);
        for (std::uint32_t k = 0; k < colourCount; ++k) {
            const std::size_t at = std::size_t{headerSize} + std::size_t{k} * 12;
            const std::uint32_t pixel = bigEndian(at, 4);
            for (std::size_t c = 0; c < masks_.size(); ++c) {
                const std::uint32_t index = (pixel & masks_[c]) >> std::countr_zero(masks_[c]);
                const std::uint32_t level = bigEndian(at + 4 + 2 * c, 2);
                const int bits = std::popcount(masks_[c]);
                if (colormap_[c][index] == unlisted) colormap_[c][index] = level >> (16 - bits);
            }
        }
    }
    std::uint32_t bigEndian(std::size_t at, int size) const {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes_[at + static_cast<std::size_t>(i)]);
        return value;
    }
    std::uint32_t field(int index) const { return bigEndian(static_cast<std::size_t>(index) * 4, 4); }
    // A channel's level of as many bits as its mask widened to 8 bits.
    static std::uint32_t widened(std::uint32_t level, std::uint32_t mask) {
        if (mask == 0) return 0;
        const int bits = std::popcount(mask);
        return (bits > 8 ? level >> (bits - 8) : level << (8 - bits)) & 0xFF;
    }

    std::string bytes_;
    bool littleEndian_ = true;
    std::uint32_t bytesPerPixel_ = 4;
    std::uint32_t bytesPerLine_ = 0;
    std::vector<std::uint32_t> masks_;
    std::vector<std::uint32_t> colormap_[3];  // of a DirectColor window: each channel's levels
    static constexpr std::uint32_t unlisted = 0xFFFFFFFF;
    std::uint32_t kept_ = 0;
    std::size_t dataOffset_ = 0;
    std::vector<std::uint32_t> pixels_;
};

std::optional<std::uint8_t> colourOf(const Screenshot& shot, std::uint32_t rgb) {
    for (int i = 0; i < 16; ++i)
        if (shot.asShown(paletteRgb(i)) == rgb) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

// The palette colour nearest to a mixed one.
std::uint8_t nearestColour(std::uint32_t rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            const long d = static_cast<long>(rgb >> shift & 0xFF) - static_cast<long>(paletteRgb(i) >> shift & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::string hex(std::uint32_t rgb) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) text += digits[(rgb >> shift) & 15];
    return text;
}

// The screen pixel, along one axis, that lies most inside source pixel `source`.
int mostInside(int source, int sourceSize, int outputSize) {
    const double start = static_cast<double>(source) * outputSize / sourceSize;
    const double end = static_cast<double>(source + 1) * outputSize / sourceSize;
    int best = static_cast<int>(start);
    double bestInside = 0;
    for (int out = static_cast<int>(start); out < end; ++out) {
        const double inside = std::min<double>(out + 1, end) - std::max<double>(out, start);
        if (inside > bestInside) {
            best = out;
            bestInside = inside;
        }
    }
    return best;
}

// Reads a picture placed at a fractional scale: each raster pixel first from
// the screen pixel most inside it, then, where the picture scaled again differs
// from the screen, the colour of each raster pixel under the difference that
// fits the screen best, until nothing differs. A mixed pixel alone can be
// ambiguous (64 % of colour 11 on black looks much like colour 3); its
// neighbours settle it. The whole area must then equal the picture scaled again.
std::string extractFractional(const Screenshot& shot, Rect area, PictureRect placed, Raster& raster) {
    for (int py = 0; py < Raster::height; ++py)
        for (int px = 0; px < Raster::width; ++px) {
            const int x = area.x + placed.x + mostInside(px, Raster::width, placed.width);
            const int y = area.y + placed.y + mostInside(py, Raster::height, placed.height);
            raster.set(px, py, nearestColour(shot.rgb(x, y)));
        }
    const PictureScaler scaler(placed.width, placed.height, PixelFormat{});
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(placed.width) * static_cast<std::size_t>(placed.height));
    const ScaleTarget target{scaled.data(), placed.width * static_cast<int>(sizeof(std::uint32_t)), 0, 0};
    scaler.scaleRows(raster.pixels().data(), {0, placed.height - 1}, target);
    const auto scaledAt = [&](int x, int y) {
        return shot.asShown(scaled[static_cast<std::size_t>(y) * static_cast<std::size_t>(placed.width) +
                                   static_cast<std::size_t>(x)]);
    };
    const auto screenAt = [&](int x, int y) { return shot.rgb(area.x + placed.x + x, area.y + placed.y + y); };
    const auto difference = [](std::uint32_t a, std::uint32_t b) {
        int total = 0;
        for (int shift : {16, 8, 0}) total += std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
        return total;
    };
    // A misplaced area differs almost everywhere; a right one only at a few mixed pixels.
    const long mostDiffering = static_cast<long>(placed.width) * placed.height / 50;
    for (int pass = 0; pass < 30; ++pass) {
        std::vector<std::pair<int, int>> suspects;
        long differing = 0;
        for (int y = 0; y < placed.height; ++y)
            for (int x = 0; x < placed.width; ++x) {
                if (scaledAt(x, y) == screenAt(x, y)) continue;
                if (++differing > mostDiffering) return "the area does not hold the picture at " + std::to_string(placed.width) + "x" + std::to_string(placed.height);
                const int firstColumn = static_cast<int>(static_cast<long long>(x) * Raster::width / placed.width);
                const int lastColumn = std::min(Raster::width - 1, static_cast<int>((static_cast<long long>(x + 1) * Raster::width - 1) / placed.width));
                const int firstRow = static_cast<int>(static_cast<long long>(y) * Raster::height / placed.height);
                const int lastRow = std::min(Raster::height - 1, static_cast<int>((static_cast<long long>(y + 1) * Raster::height - 1) / placed.height));
                for (int py = firstRow; py <= lastRow; ++py)
                    for (int px = firstColumn; px <= lastColumn; ++px) suspects.emplace_back(px, py);
            }
        if (suspects.empty()) break;
        std::sort(suspects.begin(), suspects.end());
        suspects.erase(std::unique(suspects.begin(), suspects.end()), suspects.end());
        for (const auto& [px, py] : suspects) {
            const RowSpan rows = scaler.rowsReached(py, py);
            const ColumnSpan columns = scaler.columnsReached(px, px);
            int best = raster.at(px, py), bestError = -1;
            for (int colour = 0; colour < 16; ++colour) {
                raster.set(px, py, static_cast<std::uint8_t>(colour));
                scaler.scaleRows(raster.pixels().data(), rows, columns, target);
                int error = 0;
                for (int y = rows.first; y <= rows.last; ++y)
                    for (int x = columns.first; x <= columns.last; ++x) error += difference(scaledAt(x, y), screenAt(x, y));
                if (bestError < 0 || error < bestError) {
                    best = colour;
                    bestError = error;
                }
            }
            raster.set(px, py, static_cast<std::uint8_t>(best));
            scaler.scaleRows(raster.pixels().data(), rows, columns, target);
        }
    }
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            const bool inside = x >= placed.x && x < placed.x + placed.width && y >= placed.y && y < placed.y + placed.height;
            const std::uint32_t expected = inside ? scaledAt(x - placed.x, y - placed.y) : 0;
            const std::uint32_t got = shot.rgb(area.x + x, area.y + y);
            if (got != expected)
                return "pixel (" + std::to_string(area.x + x) + ", " + std::to_string(area.y + y) + ") is " + hex(got) +
                       ", not " + hex(expected) + " of the picture at " + std::to_string(placed.width) + "x" +
                       std::to_string(placed.height) + (inside ? "" : " (black around it)");
        }
    return {};
}

// Set by --status-below.
bool statusBelowAllowed = false;

// Reads the picture inside `area` (every k x k block one screen colour, black
// around it) into `raster`; returns what is wrong, or empty text. With a
// scale mode the picture is where the program's rule puts it.
// With --side: the width of the picture beside the raster, and its pixels as read (in the left columns).
int sideWidth = 0;
Raster sidePixels;

// Reads `width` x 480 solid blocks of scale x scale from (left, top) into the raster's left columns.
std::string readBlocks(const Screenshot& shot, int left, int top, int scale, int width, Raster& into) {
    for (int py = 0; py < Raster::height; ++py)
        for (int px = 0; px < width; ++px) {
            const int x0 = left + px * scale;
            const int y0 = top + py * scale;
            const std::uint32_t rgb = shot.rgb(x0, y0);
            const std::optional<std::uint8_t> colour = colourOf(shot, rgb);
            const auto where = [&] { return "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ")"; };
            if (!colour) return where() + " is " + hex(rgb) + ", not one of the 16 colours";
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (shot.rgb(x0 + dx, y0 + dy) != rgb)
                        return where() + " is not one solid block of " + std::to_string(scale) + "x" + std::to_string(scale);
            into.set(px, py, *colour);
        }
    return {};
}

// The raster and the picture beside it, placed as one by the rule at a whole-number scale, black around them.
std::string extractBeside(const Screenshot& shot, Rect area, ScaleMode mode, Raster& raster) {
    const PictureRect both = picturePlacement(area.w, area.h, mode, Raster::width + sideWidth);
    const SplitPlacement split = splitPlacement(both, sideWidth);
    if (split.raster.width % Raster::width != 0 || split.raster.height != split.raster.width / Raster::width * Raster::height)
        return "the picture and the one beside it are not at a whole-number scale in " + std::to_string(area.w) + "x" +
               std::to_string(area.h);
    const int scale = split.raster.width / Raster::width;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const bool inside = x >= area.x + both.x && x < area.x + both.x + both.width && y >= area.y + both.y &&
                                y < area.y + both.y + both.height;
            if (!inside && shot.rgb(x, y) != 0)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") around the pictures is " +
                       hex(shot.rgb(x, y)) + ", not black";
        }
    const std::string problem = readBlocks(shot, area.x + split.raster.x, area.y + split.raster.y, scale, Raster::width, raster);
    if (!problem.empty()) return "raster " + problem;
    const std::string sideProblem =
        readBlocks(shot, area.x + split.side.x, area.y + split.side.y, scale, sideWidth, sidePixels);
    return sideProblem.empty() ? sideProblem : "side picture " + sideProblem;
}

std::string extract(const Screenshot& shot, Rect area, std::optional<ScaleMode> mode, Raster& raster) {
    if (area.x < 0 || area.y < 0 || area.w < 1 || area.h < 1 || area.x + area.w > shot.width ||
        area.y + area.h > shot.height)
        return "the area is not inside the screenshot";
    int scale = std::min(area.w / Raster::width, area.h / Raster::height);
    if (mode && sideWidth > 0) return extractBeside(shot, area, *mode, raster);
    if (mode) {
        const PictureRect placed = picturePlacement(area.w, area.h, *mode);
        if (placed.width % Raster::width != 0 || placed.height != placed.width / Raster::width * Raster::height)
            return extractFractional(shot, area, placed, raster);
        scale = placed.width / Raster::width;
    }
    if (scale < 1) return "area " + std::to_string(area.w) + "x" + std::to_string(area.h) + " is smaller than the picture";
    // The area's edges first: a misplaced area usually shows frame pixels there.
    for (int x = area.x; x < area.x + area.w; ++x)
        for (int y : {area.y, area.y + area.h - 1})
            if (!colourOf(shot, shot.rgb(x, y))) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + hex(shot.rgb(x, y)) + ", not a screen colour";
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x : {area.x, area.x + area.w - 1})
            if (!colourOf(shot, shot.rgb(x, y))) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + hex(shot.rgb(x, y)) + ", not a screen colour";
    const int left = area.x + (area.w - Raster::width * scale) / 2;
    const int top = area.y + (area.h - Raster::height * scale) / 2;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const bool inside = x >= left && x < left + Raster::width * scale && y >= top && y < top + Raster::height * scale;
            const bool statusBand = statusBelowAllowed && y >= top + Raster::height * scale;
            if (!inside && !statusBand && shot.rgb(x, y) != 0)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") around the picture is " +
                       hex(shot.rgb(x, y)) + ", not black";
        }
    if (std::string problem = readBlocks(shot, left, top, scale, Raster::width, raster); !problem.empty())
        return "raster " + problem;
    return {};
}

// Empty when the cell shows the character in the colour on black, else what differs.
std::string cellMismatch(const Raster& raster, int row, int column, char character, int colour) {
    const unsigned code = static_cast<unsigned char>(character);
    if (code < 32 || code > 126) return "character " + std::to_string(code) + " has no glyph";
    const auto& glyph = fontGlyphs[code - 32];
    for (int r = 0; r < cellHeight; ++r)
        for (int c = 0; c < cellWidth; ++c) {
            const int x = (column - 1) * cellWidth + c;
            const int y = (row - 1) * cellHeight + r;
            const bool lit = (glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) != 0;
            const int expected = lit ? colour : 0;
            if (raster.at(x, y) != expected)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is colour " +
                       std::to_string(raster.at(x, y)) + ", not " + std::to_string(expected);
        }
    return {};
}

int number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0') Screenshot::fail(std::string("not a number: ") + text);
    return static_cast<int>(value);
}
}  // namespace

// Whether the first `width` columns of the picture equal the PNG's; else says
// where the first difference is and how many pixels differ.
bool matchesPng(const Raster& shown, int width, const char* what, const char* file) {
    Raster reference;
    try {
        reference = readPng(file);
    } catch (const PngError& error) {
        Screenshot::fail(error.what());
    }
    int differing = 0;
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < width; ++x)
            if (shown.at(x, y) != reference.at(x, y) && differing++ == 0)
                std::cout << what << " (" << x << ", " << y << ") is colour " << int{shown.at(x, y)} << ", not "
                          << int{reference.at(x, y)} << " as in " << file;
    if (differing) std::cout << " (" << differing << " pixels differ)\n";
    return differing == 0;
}

int main(int argc, char** argv) {
    if (argc < 2)
        Screenshot::fail("usage: xwd_probe SHOT.xwd [--window X Y W H] [--side WIDTH] [--png OUT.png] CHECK...");
    const Screenshot shot(argv[1]);
    Rect area{0, 0, shot.width, shot.height};
    bool window = false;
    std::optional<ScaleMode> mode;
    std::string pngPath;
    int i = 2;
    for (; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--window" && i + 4 < argc) {
            area = {number(argv[i + 1]), number(argv[i + 2]), number(argv[i + 3]), number(argv[i + 4])};
            window = true;
            i += 4;
        } else if (option == "--area" && i + 4 < argc) {
            area = {number(argv[i + 1]), number(argv[i + 2]), number(argv[i + 3]), number(argv[i + 4])};
            i += 4;
        } else if (option == "--scale" && i + 1 < argc) {
            mode = scaleModeNamed(argv[++i]);
            if (!mode) Screenshot::fail(std::string("not a scale mode: ") + argv[i]);
        } else if (option == "--side" && i + 1 < argc) {
            sideWidth = number(argv[++i]);
        } else if (option == "--png" && i + 1 < argc) {
            pngPath = argv[++i];
        } else if (option == "--status-below") {
            statusBelowAllowed = true;
        } else {
            break;
        }
    }
    Raster raster;
    std::string problem = extract(shot, area, mode, raster);
    // xdotool adds the window's offset inside its frame (border, title bar) to
    // the position it reports, so the window may be up to that much further up and left.
    for (int dy = -maxFrameOffset; window && !problem.empty() && dy <= 2; ++dy)
        for (int dx = -maxFrameOffset; !problem.empty() && dx <= 2; ++dx)
            if (extract(shot, {area.x + dx, area.y + dy, area.w, area.h}, mode, raster).empty()) problem.clear();
    if (!problem.empty()) Screenshot::fail(problem);
    if (!pngPath.empty()) {
        try {
            writePng(raster, pngPath);
        } catch (const PngError& error) {
            Screenshot::fail(error.what());
        }
    }

    while (i < argc) {
        const std::string check = argv[i];
        if (check == "text" && i + 4 < argc) {
            const int row = number(argv[i + 1]);
            const int column = number(argv[i + 2]);
            const int colour = number(argv[i + 3]);
            const std::string text = argv[i + 4];
            if (row < 1 || row > 30 || column < 1 || column + static_cast<int>(text.size()) - 1 > 80)
                Screenshot::fail("text outside the grid");
            for (std::size_t k = 0; k < text.size(); ++k) {
                const int at = column + static_cast<int>(k);
                const std::string mismatch = cellMismatch(raster, row, at, text[k], colour);
                if (!mismatch.empty()) {
                    std::cout << "row " << row << ", column " << at << " is not '" << text[k] << "' in colour " << colour
                              << ": " << mismatch << "\n";
                    return 1;
                }
            }
            i += 5;
        } else if (check == "blank" && i + 1 < argc) {
            const int row = number(argv[i + 1]);
            if (row < 1 || row > 30) Screenshot::fail("row outside the grid");
            for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y)
                for (int x = 0; x < Raster::width; ++x)
                    if (raster.at(x, y) != 0) {
                        std::cout << "row " << row << " is not blank: pixel (" << x << ", " << y << ") is colour "
                                  << int{raster.at(x, y)} << "\n";
                        return 1;
                    }
            i += 2;
        } else if (check == "painted" && i + 2 < argc) {
            const int row = number(argv[i + 1]);
            const int colour = number(argv[i + 2]);
            if (row < 1 || row > 30) Screenshot::fail("row outside the grid");
            bool seen = false;
            for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y)
                for (int x = 0; x < Raster::width; ++x) {
                    const int here = raster.at(x, y);
                    if (here != 0 && here != colour) {
                        std::cout << "row " << row << " has colour " << here << " at pixel (" << x << ", " << y << ")\n";
                        return 1;
                    }
                    seen = seen || here == colour;
                }
            if (!seen) {
                std::cout << "row " << row << " has no pixel in colour " << colour << "\n";
                return 1;
            }
            i += 3;
        } else if (check == "absent" && i + 1 < argc) {
            const int colour = number(argv[i + 1]);
            for (int y = 0; y < Raster::height; ++y)
                for (int x = 0; x < Raster::width; ++x)
                    if (raster.at(x, y) == colour) {
                        std::cout << "colour " << colour << " is present at pixel (" << x << ", " << y << ")\n";
                        return 1;
                    }
            i += 2;
        } else if (check == "matches" && i + 1 < argc) {
            if (!matchesPng(raster, Raster::width, "pixel", argv[i + 1])) return 1;
            i += 2;
        } else if (check == "side-matches" && i + 1 < argc) {
            // The reference holds the side picture in its left columns.
            if (sideWidth <= 0) Screenshot::fail("side-matches needs --side");
            if (!matchesPng(sidePixels, sideWidth, "side pixel", argv[i + 1])) return 1;
            i += 2;
        } else {
            Screenshot::fail("unknown or incomplete check: " + check);
        }
    }
    return 0;
}
