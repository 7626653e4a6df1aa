/*
 * Decodes a GIF from a file or from memory and lets tests query its size, colours, loop request
 * and frames, or replay it as composited canvases. Both factories hand a giflib handle to the
 * private constructor, which reads the whole file at once and falls back to a null handle when
 * that fails. Check ok() first, because the other queries dereference the handle. The object owns
 * the handle, and a move passes that ownership on.
 */
#pragma once
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "screen/palette.h"
#include "screen/raster.h"

// A GIF read whole with giflib, played frame by frame as a viewer composites it.
class DecodedGif {
public:
    struct Frame {
        int delay = 0;
        int left = 0, top = 0, width = 0, height = 0;
        int transparent = NO_TRANSPARENT_COLOR;
        int disposal = DISPOSAL_UNSPECIFIED;
    };

    static DecodedGif fromFile(const std::string& path) {
        int error = 0;
        return DecodedGif(DGifOpenFileName(path.c_str(), &error));
    }

    static DecodedGif fromBytes(std::string bytes) {
        // A local source is enough because the constructor's DGifSlurp reads all the bytes before
        // this function returns; nothing may read from the handle's source after that.
        Source source{std::move(bytes)};
        int error = 0;
        return DecodedGif(DGifOpen(&source, readFromSource, &error));
    }

    // Emptying the other object leaves one owner, so the handle is closed once.
    DecodedGif(DecodedGif&& other) noexcept : gif_(other.gif_) { other.gif_ = nullptr; }
    DecodedGif& operator=(DecodedGif&&) = delete;
    ~DecodedGif() {
        if (gif_) DGifCloseFile(gif_, nullptr);
    }

    bool ok() const { return gif_ != nullptr; }
    int width() const { return gif_->SWidth; }
    int height() const { return gif_->SHeight; }
    int frameCount() const { return gif_->ImageCount; }

    std::vector<Rgb> globalColours() const {
        std::vector<Rgb> colours;
        if (!gif_->SColorMap) return colours;
        for (int i = 0; i < gif_->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif_->SColorMap->Colors[i];
            colours.push_back({c.Red, c.Green, c.Blue});
        }
        return colours;
    }

    // Whether the first frame carries a NETSCAPE2.0 block asking to loop endlessly.
    bool loopsEndlessly() const {
        if (gif_->ImageCount == 0) return false;
        const SavedImage& first = gif_->SavedImages[0];
        // giflib keeps the application name and its data as two consecutive blocks, hence the
        // bound i + 1. Data bytes 1, 0, 0 ask for endless looping; 1, 5, 0 give a count of five
        // and return false.
        for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
            const ExtensionBlock& block = first.ExtensionBlocks[i];
            const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1)
                return data.Bytes[1] == 0 && data.Bytes[2] == 0;
        }
        return false;
    }

    Frame frame(int index) const {
        GraphicsControlBlock control{};
        // For a frame without a graphics control block giflib fills in delay 0 and no transparent
        // colour.
        DGifSavedExtensionToGCB(gif_, index, &control);
        const GifImageDesc& d = gif_->SavedImages[index].ImageDesc;
        return {control.DelayTime, d.Left, d.Top, d.Width, d.Height, control.TransparentColor,
                control.DisposalMode};
    }

    // Composites the frames in order on a canvas of colour indices, starting
    // from colour 0, and hands the canvas over after each frame.
    void play(const std::function<void(int index, const std::vector<std::uint8_t>& canvas)>& visit) const {
        std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width() * height()), 0);
        for (int index = 0; index < frameCount(); ++index) {
            const Frame f = frame(index);
            const GifByteType* bits = gif_->SavedImages[index].RasterBits;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    // The bits cover only the frame's own rectangle, so its offset is added on the
                    // canvas: on a canvas 640 wide, pixel (0, 0) of a frame at left 10, top 2
                    // lands at 2 * 640 + 10 = 1290. Transparent pixels keep what earlier frames
                    // drew.
                    const int colour = bits[y * f.width + x];
                    if (colour != f.transparent)
                        canvas[static_cast<std::size_t>((f.top + y) * width() + f.left + x)] =
                            static_cast<std::uint8_t>(colour);
                }
            visit(index, canvas);
        }
    }

    // A canvas of the screen's size as a raster.
    static Raster toRaster(const std::vector<std::uint8_t>& canvas) {
        // The canvas must hold at least Raster::width * Raster::height bytes, one colour index
        // each.
        Raster raster;
        for (int y = 0; y < Raster::height; ++y)
            std::memcpy(raster.mutableRow(y), &canvas[static_cast<std::size_t>(y * Raster::width)],
                        static_cast<std::size_t>(Raster::width));
        return raster;
    }

private:
    struct Source {
        std::string bytes;
        std::size_t at = 0;
    };

    static int readFromSource(GifFileType* gif, GifByteType* into, int length) {
        auto& source = *static_cast<Source*>(gif->UserData);
        // Never hands out more than is left; at the end the count is 0, which giflib sees as a
        // short read.
        const std::size_t count = std::min(static_cast<std::size_t>(length), source.bytes.size() - source.at);
        std::memcpy(into, source.bytes.data() + source.at, count);
        source.at += count;
        return static_cast<int>(count);
    }

    explicit DecodedGif(GifFileType* gif) : gif_(gif) {
        // A failed open arrives here as null and stays null; a failed read closes the handle
        // first, so both end with ok() false.
        if (gif_ && DGifSlurp(gif_) != GIF_OK) {
            DGifCloseFile(gif_, nullptr);
            gif_ = nullptr;
        }
    }

    GifFileType* gif_ = nullptr;
};
