#pragma once
#include <cstddef>
#include <cstdint>

namespace glyphon {

// How a row of pixels lies in memory.
enum class PixelFormat {
    Rgb888, // red, green, blue: 3 bytes a pixel
    Xrgb32, // one 32-bit word 0xXXRRGGBB a pixel, in the machine's byte order (the fourth byte is ignored)
    Grey8   // one byte a pixel
};

// Pixels someone else owns, read in place.
struct PixelView {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    ptrdiff_t bytesPerLine = 0;
    PixelFormat format = PixelFormat::Rgb888;

    bool isNull() const { return !pixels || width <= 0 || height <= 0; }
    static int bytesPerPixel(PixelFormat f) {
        return f == PixelFormat::Rgb888 ? 3 : f == PixelFormat::Xrgb32 ? 4 : 1;
    }
    const uint8_t* line(int y) const { return pixels + ptrdiff_t(y) * bytesPerLine; }
    // the rectangle (left, top, w, h), which the caller has checked lies inside
    PixelView part(int left, int top, int w, int h) const {
        return {line(top) + ptrdiff_t(left) * bytesPerPixel(format), w, h, bytesPerLine, format};
    }
};

} // namespace glyphon
