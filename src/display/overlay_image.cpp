#include "display/overlay_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "screen/font.h"
#include "screen/raster.h"
#include "screen/utf8.h"

namespace {
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr int marginX = cellWidth / 2;
constexpr int marginY = cellHeight / 4;

int panelWidth(std::size_t longest, int scale) { return (static_cast<int>(longest) * cellWidth + 2 * marginX) * scale; }
int panelHeight(std::size_t lines, int scale) { return (static_cast<int>(lines) * cellHeight + 2 * marginY) * scale; }

// The character cells a UTF-8 line takes: one a character.
std::size_t cellsOf(const std::string& line) { return decodeUtf8(line).size(); }

void drawCharacter(OverlayImage& image, int left, int top, char32_t c, int scale, std::uint32_t ink) {
    const GlyphRows* found = glyphFor(c);
    const GlyphRows& glyph = found ? *found : *glyphFor(U'?');
    for (int row = 0; row < cellHeight; ++row)
        for (int column = 0; column < cellWidth; ++column) {
            if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
            for (int dy = 0; dy < scale; ++dy) {
                std::uint32_t* out = &image.pixels[static_cast<std::size_t>(top + row * scale + dy) *
                                                       static_cast<std::size_t>(image.width) +
                                                   static_cast<std::size_t>(left + column * scale)];
                std::fill_n(out, scale, ink);
            }
        }
}

// The smallest rectangle holding both; an empty one holds nothing.
PictureRect united(const PictureRect& a, const PictureRect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Cuts a panel placed at `panel` to the output: its part there, and the same
// part of its image. False when nothing of it is left.
bool cut(PictureRect panel, int outputWidth, int outputHeight, PictureRect& onto, PictureRect& from) {
    onto = clipToOutput(panel, outputWidth, outputHeight);
    from = {onto.x - panel.x, onto.y - panel.y, onto.width, onto.height};
    return !isEmpty(onto);
}
}  // namespace

OverlayImage renderTextPanel(const std::vector<std::string>& lines, int scale, std::uint32_t ink, std::uint32_t paper) {
    OverlayImage image;
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, cellsOf(line));
    if (lines.empty() || longest == 0) return image;
    image.width = panelWidth(longest, scale);
    image.height = panelHeight(lines.size(), scale);
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), paper);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<char32_t> characters = decodeUtf8(lines[i]);
        for (std::size_t j = 0; j < characters.size(); ++j)
            drawCharacter(image, (marginX + static_cast<int>(j) * cellWidth) * scale,
                          (marginY + static_cast<int>(i) * cellHeight) * scale, characters[j], scale, ink);
    }
    return image;
}

PictureRect clipToOutput(PictureRect rect, int outputWidth, int outputHeight) {
    // In 64 bits: a far-off rectangle must not wrap round onto the output.
    const auto span = [](int start, int size, int limit) {
        const std::int64_t first = std::clamp<std::int64_t>(start, 0, limit);
        const std::int64_t end = std::clamp<std::int64_t>(std::int64_t{start} + size, first, limit);
        return std::pair{static_cast<int>(first), static_cast<int>(end - first)};
    };
    const auto [x, width] = span(rect.x, rect.width, std::max(0, outputWidth));
    const auto [y, height] = span(rect.y, rect.height, std::max(0, outputHeight));
    if (width == 0 || height == 0) return {};
    return {x, y, width, height};
}

namespace {

bool overlaps(const PictureRect& a, const PictureRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The picture's own text size: whole screen pixels per font pixel, the nearest
// to the picture's scale, so that the panels stay as sharp as the font.
int textScale(const PictureRect& picture) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(picture.height) / Raster::height)));
}

// The largest scale, from `scale` down to 1, at which a panel fits in that room.
int scaleToFit(int scale, std::size_t longest, std::size_t lines, int roomWidth, int roomHeight) {
    while (scale > 1 && (panelWidth(longest, scale) > roomWidth || panelHeight(lines, scale) > roomHeight)) --scale;
    return scale;
}

// The status goes in the band below the picture where that holds it whole, at
// the largest scale it holds up to the text size; otherwise at the output's
// bottom left, at the text size, in the band beside the picture as far as there
// is one and over the picture's bottom rows.
PictureRect statusRect(const std::string& status, int outputWidth, int outputHeight, PictureRect picture, int& scale) {
    const int below = picture.y + picture.height;
    const int band = outputHeight - below;
    const std::size_t cells = cellsOf(status);
    scale = scaleToFit(textScale(picture), cells, 1, outputWidth, outputHeight);
    const int inBand = scaleToFit(scale, cells, 1, outputWidth, band);
    if (panelHeight(1, inBand) <= band) {
        scale = inBand;
        const int height = panelHeight(1, scale);
        return {picture.x, below + (band - height) / 2, panelWidth(cells, scale), height};
    }
    const int height = panelHeight(1, scale);
    return {0, outputHeight - height, panelWidth(cells, scale), height};
}

// The help goes beside the picture, or else above or below it, where a band
// holds it whole, so that all the picture's read-outs stay in view; where none
// does, it is centred on the picture.
PictureRect helpRect(const std::vector<std::string>& help, int outputWidth, int outputHeight, PictureRect picture,
                     int& scale) {
    std::size_t longest = 0;
    for (const std::string& line : help) longest = std::max(longest, cellsOf(line));
    scale = scaleToFit(textScale(picture), longest, help.size(), outputWidth, outputHeight);
    const int width = panelWidth(longest, scale);
    const int height = panelHeight(help.size(), scale);
    const int left = picture.x;
    const int right = outputWidth - (picture.x + picture.width);
    const int above = picture.y;
    const int below = outputHeight - (picture.y + picture.height);
    const int besideY = std::max(0, picture.y + (picture.height - height) / 2);
    const int aboveOrBelowX = std::max(0, picture.x + (picture.width - width) / 2);
    if (height <= outputHeight) {
        if (width <= right) return {picture.x + picture.width + (right - width) / 2, besideY, width, height};
        if (width <= left) return {(left - width) / 2, besideY, width, height};
    }
    if (width <= outputWidth) {
        // Above first: the band below may hold the status.
        if (height <= above) return {aboveOrBelowX, (above - height) / 2, width, height};
        if (height <= below) return {aboveOrBelowX, picture.y + picture.height + (below - height) / 2, width, height};
    }
    return {picture.x + (picture.width - width) / 2, picture.y + (picture.height - height) / 2, width, height};
}
}  // namespace

OverlayPlacement placeOverlay(const ScreenOverlay& overlay, int outputWidth, int outputHeight, PictureRect picture,
                              Ticks now) {
    OverlayPlacement place;
    place.scale = textScale(picture);
    place.statusScale = place.scale;
    if (!overlay.status.empty()) {
        const PictureRect status = statusRect(overlay.status, outputWidth, outputHeight, picture, place.statusScale);
        // Over the picture it goes at its time; beside or below it, it stays.
        if (!overlaps(status, picture) || now < overlay.statusFadesAt)
            place.statusShown = cut(status, outputWidth, outputHeight, place.status, place.statusFrom);
    }
    if (!overlay.help.empty()) {
        const PictureRect help = helpRect(overlay.help, outputWidth, outputHeight, picture, place.scale);
        place.helpShown = cut(help, outputWidth, outputHeight, place.help, place.helpFrom);
    }
    return place;
}

void OverlayPanels::set(const ScreenOverlay& overlay) {
    if (overlay == overlay_) return;
    const bool onlyStatusCharacters = !status_.empty() && overlay.status.size() == overlay_.status.size() &&
                                      overlay.help == overlay_.help && overlay.statusFadesAt == overlay_.statusFadesAt;
    if (onlyStatusCharacters) {
        redrawStatusCharacters(overlay.status);
        overlay_.status = overlay.status;
        return;
    }
    statusChange_ = {};
    if (overlay.status != overlay_.status) status_ = {};
    if (overlay.help != overlay_.help) help_ = {};
    overlay_ = overlay;
    ++revision_;
}

OverlayPlacement OverlayPanels::place(int outputWidth, int outputHeight, PictureRect picture, Ticks now) {
    if (empty()) return {};
    const OverlayPlacement place = placeOverlay(overlay_, outputWidth, outputHeight, picture, now);
    if (place.scale != scale_ || place.statusScale != statusScale_) {
        scale_ = place.scale;
        statusScale_ = place.statusScale;
        status_ = {};
        help_ = {};
        statusChange_ = {};
        ++revision_;
    }
    if (place.statusShown && status_.empty()) status_ = renderTextPanel({overlay_.status}, statusScale_, statusInk, statusPaper);
    if (place.helpShown && help_.empty()) help_ = renderTextPanel(overlay_.help, scale_, helpInk, helpPaper);
    return place;
}

void OverlayPanels::redrawStatusCharacters(const std::string& status) {
    const int scale = statusScale_;
    for (std::size_t i = 0; i < status.size(); ++i) {
        if (status[i] == overlay_.status[i]) continue;
        const PictureRect cell{(marginX + static_cast<int>(i) * cellWidth) * scale, marginY * scale, cellWidth * scale,
                               cellHeight * scale};
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            std::fill_n(&status_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(status_.width) +
                                        static_cast<std::size_t>(cell.x)],
                        cell.width, statusPaper);
        drawCharacter(status_, cell.x, cell.y, status[i], scale, statusInk);
        statusChange_ = united(statusChange_, cell);
    }
}

PictureRect OverlayPanels::takeStatusChange() { return std::exchange(statusChange_, PictureRect{}); }
