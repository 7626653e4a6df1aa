#include "display/overlay_image.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "screen/font.h"

namespace {
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr int marginX = cellWidth / 2;
constexpr int marginY = cellHeight / 4;

void drawCharacter(OverlayImage& image, int left, int top, char c, int scale, std::uint32_t ink) {
    if (c < 32 || c > 126) c = '?';
    const auto& glyph = fontGlyphs[static_cast<std::size_t>(c - 32)];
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
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    if (lines.empty() || longest == 0) return image;
    image.width = (static_cast<int>(longest) * cellWidth + 2 * marginX) * scale;
    image.height = (static_cast<int>(lines.size()) * cellHeight + 2 * marginY) * scale;
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), paper);
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = 0; j < lines[i].size(); ++j)
            drawCharacter(image, (marginX + static_cast<int>(j) * cellWidth) * scale,
                          (marginY + static_cast<int>(i) * cellHeight) * scale, lines[i][j], scale, ink);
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

OverlayPlacement placeOverlay(const ScreenOverlay& overlay, int outputWidth, int outputHeight, PictureRect picture,
                              Ticks now) {
    OverlayPlacement place;
    place.scale = std::max(1, picture.height / 480);
    place.statusScale = place.scale;
    if (!overlay.status.empty()) {
        const int band = outputHeight - (picture.y + picture.height);
        // A band too low for the picture's text size may still hold the status at the font's own size.
        if (band < (cellHeight + 2 * marginY) * place.statusScale && band >= cellHeight + 2 * marginY)
            place.statusScale = 1;
        const int lineHeight = (cellHeight + 2 * marginY) * place.statusScale;
        const int width = (static_cast<int>(overlay.status.size()) * cellWidth + 2 * marginX) * place.statusScale;
        const int below = picture.y + picture.height;
        const PictureRect inBand{picture.x, below + (band - lineHeight) / 2, width, lineHeight};
        const PictureRect overPicture{picture.x, below - lineHeight, width, lineHeight};
        if (band >= lineHeight)
            place.statusShown = cut(inBand, outputWidth, outputHeight, place.status, place.statusFrom);
        else if (now < overlay.statusFadesAt)
            place.statusShown = cut(overPicture, outputWidth, outputHeight, place.status, place.statusFrom);
    }
    if (!overlay.help.empty()) {
        std::size_t longest = 0;
        for (const std::string& line : overlay.help) longest = std::max(longest, line.size());
        const int width = (static_cast<int>(longest) * cellWidth + 2 * marginX) * place.scale;
        const int height = (static_cast<int>(overlay.help.size()) * cellHeight + 2 * marginY) * place.scale;
        const PictureRect centred{picture.x + (picture.width - width) / 2, picture.y + (picture.height - height) / 2,
                                  width, height};
        place.helpShown = cut(centred, outputWidth, outputHeight, place.help, place.helpFrom);
    }
    return place;
}

void OverlayPanels::set(const ScreenOverlay& overlay) {
    if (overlay == overlay_) return;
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
        ++revision_;
    }
    if (place.statusShown && status_.empty()) status_ = renderTextPanel({overlay_.status}, statusScale_, statusInk, statusPaper);
    if (place.helpShown && help_.empty()) help_ = renderTextPanel(overlay_.help, scale_, helpInk, helpPaper);
    return place;
}
