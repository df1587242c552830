#pragma once
#include "glyphon/jpeg/PixelView.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace glyphon {

// The header of a binary PPM (P6) or PGM (P5) at the start of `bytes`, which
// may hold only the first part of the file: the picture's size and format
// (of its 8-bit form), its maximum value (1 to 65535; above 255 a sample
// takes two bytes, most significant first) and where its pixels begin.
struct NetpbmHeader {
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::Rgb888;
    int maxValue = 255;
    size_t pixelsAt = 0;
    int bytesPerSample() const { return maxValue > 255 ? 2 : 1; }
    size_t rowBytes() const {
        return size_t(width) * size_t(PixelView::bytesPerPixel(format)) * size_t(bytesPerSample());
    }
    size_t pixelBytes() const { return rowBytes() * size_t(height); }
};
// Rows of samples as the file has them into 8-bit samples, each v * 255 / maxValue rounded.
void netpbmTo8Bits(const NetpbmHeader& header, const uint8_t* from, size_t samples, uint8_t* into);
// false when the bytes start no such file
bool readNetpbmHeader(const uint8_t* bytes, size_t size, NetpbmHeader& header);

// A binary PPM (P6) or PGM (P5) with maximum value 255 as pixels that point
// into `bytes`, with no decoding pass or copy: the bytes must outlive the
// view. A null view when the bytes are no such file or hold fewer pixels
// than the header claims.
PixelView netpbmPixels(const uint8_t* bytes, size_t size);

// Why a PNG cannot be whole: a chunk that claims more bytes than the file has
// left (a PNG reader would set aside memory for all of them, gigabytes for a
// damaged length field of a 1 KB file). Empty for a PNG whose chunks fit, and
// for anything that is no PNG.
std::string pngChunkProblem(const uint8_t* bytes, size_t size);

} // namespace glyphon
